/*
 * Emits the data set's signals unless disabled. Disabling nests, and the reset from the last
 * enable() stands in for signals dropped meanwhile.
 */
#include "dataset_events.h"

#include "dataset.h"

namespace cota::db {

void DataSetNotifier::enable()
{
    if (m_disabled > 0 && --m_disabled == 0)
        notify(&DataSet::reset);
}

void DataSetNotifier::notify(void (DataSet::*signal)(int), int row) const
{
    if (!m_disabled)
        (m_dataSet.*signal)(row);
}

void DataSetNotifier::notify(void (DataSet::*signal)()) const
{
    if (!m_disabled)
        (m_dataSet.*signal)();
}

} // namespace cota::db

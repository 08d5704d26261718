#pragma once

#include <functional>

namespace cota::db {

class DataSet;

// The hooks a screen hangs on a data set's operations. A before-hook that throws stops its
// operation (AbortSilently stops it without a message); the after-hooks run once it is done.
struct DataSetEvents
{
    using Event = std::function<void(DataSet &)>;

    Event beforeOpen, afterOpen, beforeClose, afterClose;
    Event beforeScroll, afterScroll;
    Event beforeInsert, afterInsert, onNewRecord;
    Event beforeEdit, afterEdit;
    Event beforePost, afterPost;
    Event beforeCancel, afterCancel;
    Event beforeDelete, afterDelete;

    // Runs a hook that is set.
    static void fire(const Event &event, DataSet &dataSet)
    {
        if (event)
            event(dataSet);
    }
};

// Tells the views following a data set what changed, unless they were told to stop following it;
// when the last of those told to stop follows again, the views are reset.
class DataSetNotifier
{
public:
    explicit DataSetNotifier(DataSet &dataSet)
        : m_dataSet(dataSet)
    {}

    void disable() { ++m_disabled; }
    void enable();
    // Emits one of the data set's signals while the views follow it.
    void notify(void (DataSet::*signal)(int), int row) const;
    void notify(void (DataSet::*signal)()) const;

private:
    DataSet &m_dataSet;
    int m_disabled = 0;
};

} // namespace cota::db

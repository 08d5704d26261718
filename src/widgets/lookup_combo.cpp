/*
 * Fills a combo box from a data set and tracks the chosen row by key instead of by position. The
 * data set's reset signal leads to reload(), which rebuilds the items and picks the remembered key
 * again. A change of row reaches the handler connected in the constructor, which stores the key
 * and emits keyValueChanged.
 */
#include "lookup_combo.h"

#include "db/display_format.h"

namespace cota::widgets {

namespace {

// Keys that both read as numbers compare as numbers, so 7 matches the text 7.0. A null matches
// nothing, not even another null.
bool sameKey(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull() || !a.isValid() || !b.isValid())
        return false;
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    if (okA && okB)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

LookupCombo::LookupCombo(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (m_reloading)
            return;
        m_key = keyValue();
        emit keyValueChanged(m_key);
    });
}

void LookupCombo::setListSource(db::DataSet *dataSet, const QString &keyField,
                                const QString &listField)
{
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = dataSet;
    m_keyField = keyField;
    m_listField = listField;
    if (dataSet)
        connect(dataSet, &db::DataSet::reset, this, &LookupCombo::reload);
    reload();
}

void LookupCombo::reload()
{
    // clear() and the first addItem() can both move the current index; unguarded, the handler
    // would overwrite m_key before it is looked up again.
    m_reloading = true;
    clear();
    if (m_source && m_source->isActive()) {
        const db::Field &key = m_source->fieldByName(m_keyField);
        const db::Field &list = m_source->fieldByName(m_listField);
        for (int row = 0; row < m_source->recordCount(); ++row) {
            addItem(db::displayText(m_source->valueAt(row, list.index()), list.displayFormat()),
                    m_source->valueAt(row, key.index()));
        }
    }
    m_reloading = false;
    // the chosen key survives a reload, also through an empty list
    const QVariant kept = m_key;
    setKeyValue(kept);
    // If the key is gone, the index goes from 0, set by the first addItem(), to -1 and the handler
    // nulls m_key; putting it back lets a later reload find the key.
    m_key = kept;
}

QVariant LookupCombo::keyValue() const
{
    return currentIndex() < 0 ? QVariant() : currentData();
}

void LookupCombo::setKeyValue(const QVariant &key)
{
    m_key = key;
    for (int i = 0; i < count(); ++i) {
        if (sameKey(itemData(i), key)) {
            setCurrentIndex(i);
            return;
        }
    }
    setCurrentIndex(-1);
}

} // namespace cota::widgets

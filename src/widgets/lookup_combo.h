#pragma once

#include "db/dataset.h"

#include <QComboBox>
#include <QPointer>

namespace cota::widgets {

// A combo box listing one field of a data set (the list field) and keyed by another (the key
// field). It follows the data set's rows; value() is the key of the chosen row.
class LookupCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit LookupCombo(QWidget *parent = nullptr);

    void setListSource(db::DataSet *dataSet, const QString &keyField, const QString &listField);
    // The key of the chosen row, or null when none is chosen.
    QVariant keyValue() const;
    // Chooses the row with that key; an unknown or null key chooses nothing.
    void setKeyValue(const QVariant &key);

    // Reads the rows of the list data set again.
    void reload();

signals:
    void keyValueChanged(const QVariant &key);

private:
    QPointer<db::DataSet> m_source;
    QString m_keyField;
    QString m_listField;
    QVariant m_key; // the chosen key, kept while the list is reloaded
    bool m_reloading = false;
};

} // namespace cota::widgets

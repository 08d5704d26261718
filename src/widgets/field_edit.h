#pragma once

#include "db/dataset.h"

#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace cota::widgets {

// A line edit bound to one field of a data set. Typing puts the data set into edit state; the
// text goes into the record when the focus moves to another control of the window, and then the
// exit handler runs. A text the field refuses keeps the focus in the edit.
class FieldEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit FieldEdit(QWidget *parent = nullptr);

    void setField(db::DataSet *dataSet, const QString &fieldName);
    db::DataSet *dataSet() const { return m_dataSet; }
    QString fieldName() const { return m_fieldName; }

    // Writes the text into the record now (nothing when the text was not changed).
    void updateRecord();

    // Runs after the edit handed its text to the record on losing the focus.
    std::function<void(QWidget *sender)> onExit;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValue();
    void discardTyping();

    QPointer<db::DataSet> m_dataSet;
    QString m_fieldName;
    bool m_typed = false;
};

} // namespace cota::widgets

/*
 * Ties a line edit to one field of a data set. m_typed marks text not yet handed over: while it is
 * set, refreshes from the data set leave the box alone. Typing starts an edit, losing the focus
 * converts and stores the text through updateRecord(), and leaving or cancelling the record drops
 * it through discardTyping().
 */
#include "field_edit.h"

#include "db/display_format.h"
#include "db/error.h"

#include <QFocusEvent>
#include <QLocale>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

FieldEdit::FieldEdit(QWidget *parent)
    : QLineEdit(parent)
{
    connect(this, &QLineEdit::textEdited, this, [this] {
        // Set before edit(), whose state change calls showValue(); otherwise the old value would
        // replace the first typed character.
        m_typed = true;
        if (m_dataSet && m_dataSet->state() == db::DataSet::State::Browse)
            m_dataSet->edit();
    });
}

void FieldEdit::setField(db::DataSet *dataSet, const QString &fieldName)
{
    // Without this the former data set would go on refreshing or clearing the box.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    m_fieldName = fieldName;
    if (dataSet) {
        // typing not yet handed over is dropped when the record is left or its edit cancelled
        connect(dataSet, &db::DataSet::reset, this, &FieldEdit::discardTyping);
        connect(dataSet, &db::DataSet::currentChanged, this, &FieldEdit::discardTyping);
        connect(dataSet, &db::DataSet::stateChanged, this, [this] {
            if (m_dataSet && (m_dataSet->state() == db::DataSet::State::Browse ||
                              m_dataSet->state() == db::DataSet::State::Inactive))
                discardTyping();
            else
                showValue();
        });
        connect(dataSet, &db::DataSet::rowChanged, this, [this](int row) {
            if (m_dataSet && row == m_dataSet->recNo() && !m_typed)
                showValue();
        });
    }
    showValue();
}

void FieldEdit::discardTyping()
{
    m_typed = false;
    showValue();
}

void FieldEdit::showValue()
{
    if (m_typed)
        return; // never overwrite what the user is typing
    const db::Field *field = m_dataSet ? m_dataSet->findField(m_fieldName) : nullptr;
    const QString text = field && m_dataSet->isActive() && m_dataSet->recNo() >= 0
                             ? db::displayText(field->value(), {})
                             : QString();
    // Setting equal text would still move the cursor. setText() does not emit textEdited, so a
    // refresh never counts as typing.
    if (text != QLineEdit::text())
        setText(text);
}

// Text that cannot be converted throws before anything changes, so it stays in the box and still
// counts as typed. Blank text stores an empty value.
void FieldEdit::updateRecord()
{
    if (!m_typed || !m_dataSet)
        return;
    db::Field &field = m_dataSet->fieldByName(m_fieldName);
    const QString typed = text().trimmed();
    QVariant value;
    if (!typed.isEmpty()) {
        switch (field.type()) {
        case db::FieldType::Number: {
            bool ok = false;
            QString plain = typed;
            plain.remove(QLocale().groupSeparator());
            double v = QLocale().toDouble(plain, &ok);
            if (!ok)
                v = QLocale::c().toDouble(typed, &ok);
            if (!ok)
                throw db::UsageError(tr("'%1' não é um valor numérico válido").arg(typed));
            value = v;
            break;
        }
        case db::FieldType::Date:
        case db::FieldType::DateTime: {
            const QDate d = QDate::fromString(typed, u"dd/MM/yyyy"_s);
            if (!d.isValid())
                throw db::UsageError(tr("'%1' não é uma data válida").arg(typed));
            value = d;
            break;
        }
        default:
            value = typed;
        }
    }
    // Comes while m_typed is still set, so the refresh on entering edit state keeps the typed
    // text.
    if (m_dataSet->state() == db::DataSet::State::Browse)
        m_dataSet->edit();
    // Cleared before the write, so a rowChanged it causes can show the stored value.
    m_typed = false;
    field.setValue(value);
}

void FieldEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // another window or a popup taking the focus is no exit from the edit
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason)
        return;
    try {
        updateRecord();
    } catch (...) {
        // a value the field refuses: the focus comes back and the error is raised once the
        // focus change is complete, instead of unwinding it half-way
        QMetaObject::invokeMethod(
            this,
            [this, error = std::current_exception()] {
                setFocus();
                std::rethrow_exception(error);
            },
            Qt::QueuedConnection);
        // Leaves without calling onExit, since the edit is not over.
        return;
    }
    // Also runs when nothing was typed, as updateRecord() then simply returns.
    if (onExit)
        onExit(this);
}

} // namespace cota::widgets

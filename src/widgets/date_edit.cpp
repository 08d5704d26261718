/*
 * A masked line edit for dates that reports the end of typing once per change, on Enter or on
 * losing the focus, using the line edit's modified flag as its memory.
 */
#include "date_edit.h"

#include <QKeyEvent>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

DateEdit::DateEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setInputMask(u"99/99/9999;_"_s);
}

QDate DateEdit::date() const
{
    return QDate::fromString(text(), u"dd/MM/yyyy"_s);
}

void DateEdit::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(u"dd/MM/yyyy"_s) : QString());
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Read and cleared before the base class handles the key, so a focus change set off by Enter
    // does not report the same typing twice.
    const bool typed = enter && isModified();
    if (typed)
        setModified(false);
    QLineEdit::keyPressEvent(event);
    if (typed)
        emit dateTyped();
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // a window or menu that takes the focus for a moment does not end the typing
    if (!isModified() || event->reason() == Qt::PopupFocusReason ||
        event->reason() == Qt::ActiveWindowFocusReason)
        return;
    setModified(false);
    emit dateTyped();
}

// The mask's slashes stay in text() even when nothing was typed.
bool DateEdit::isBlank() const
{
    QString digits = text();
    digits.remove(u'/');
    return digits.trimmed().isEmpty();
}

} // namespace cota::widgets

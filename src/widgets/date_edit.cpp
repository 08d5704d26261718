#include "date_edit.h"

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

bool DateEdit::isBlank() const
{
    QString digits = text();
    digits.remove(u'/');
    return digits.trimmed().isEmpty();
}

} // namespace cota::widgets

#pragma once

#include <QDate>
#include <QLineEdit>

namespace cota::widgets {

// A date typed through the input mask "99/99/9999" (day, month, year).
class DateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateEdit(QWidget *parent = nullptr);

    // The typed date; invalid when the box is blank or holds no real date.
    QDate date() const;
    void setDate(const QDate &date); // an invalid date blanks the box
    bool isBlank() const;

signals:
    // The planner ended typing a date (Enter, or the focus left the box after a change), whole
    // or not: unlike editingFinished, also for an incomplete date.
    void dateTyped();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
};

} // namespace cota::widgets

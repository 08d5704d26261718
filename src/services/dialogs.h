#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QPrinter;

namespace cota::services {

enum class MessageKind { Error, Warning, Information, Confirmation };

// The buttons of a message box, numbered as the ERP's modal results.
enum class Button { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

// Every message box, file question and clipboard access of the library goes through this
// service, so that a test can answer each one and check its exact text.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A modal message box with the captions and button texts of the active language; returns
    // the button pressed (Cancel when closed without a button).
    virtual Button message(MessageKind kind, const QString &text, const QList<Button> &buttons) = 0;
    // The same with a window title of the caller's instead of the kind's caption.
    virtual Button titledMessage(MessageKind kind, const QString &title, const QString &text,
                                 const QList<Button> &buttons) = 0;
    // Filters in the ERP's notation, "Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS".
    // The chosen path, or empty when the user cancels.
    virtual QString openFileName(const QString &title, const QString &filter) = 0;
    virtual QString saveFileName(const QString &title, const QString &filter) = 0;
    virtual void setClipboardText(const QString &text) = 0;
    virtual QString clipboardText() = 0;
    // What a question over rows offers: the title of the column of choices (the row's action),
    // and the buttons that take the action on every row, on none, or on the rows marked.
    struct RowChoice
    {
        QString column;
        QString all;
        QString none;
        QString marked;
    };
    // A question over the rows of a table: for each row, true when the user chose the row's
    // offered action, false to leave it; closing the window leaves every row. Enter alone
    // answers nothing: the user presses one of the buttons.
    virtual std::vector<bool> chooseRows(const QString &text, const QStringList &columns,
                                         const QList<QStringList> &rows,
                                         const RowChoice &choice) = 0;

    // Paints the pages of a print job on the printer it is handed.
    using PaintPages = std::function<void(QPrinter *printer)>;
    // The modal print preview of a report: it paints the pages whenever it needs them; printing
    // and saving (PDF by default) happen from it.
    virtual void printPreview(const QString &title, QPrinter &printer, const PaintPages &paint) = 0;
    // The print question before printing straight away: true when the user chose where to print
    // (set up in printer), false when cancelled.
    virtual bool askPrinter(QPrinter &printer) = 0;
    // True where no one can answer a message: the messages go to standard error instead.
    virtual bool headless() const { return false; }
    // A modal window of the screens' own (a preview, a question, a list): shown until the user
    // closes it; what it was closed with (QDialog::Accepted or Rejected).
    virtual int showWindow(QDialog &window);

    void error(const QString &text) { message(MessageKind::Error, text, {Button::Ok}); }
    void warning(const QString &text) { message(MessageKind::Warning, text, {Button::Ok}); }
    void information(const QString &text) { message(MessageKind::Information, text, {Button::Ok}); }
    // A confirmation with Yes and No; true for Yes.
    bool confirm(const QString &text)
    {
        return message(MessageKind::Confirmation, text, {Button::Yes, Button::No}) == Button::Yes;
    }
};

// The service in use: the one installed (tests), else the headless one on the offscreen
// platform, else the Qt one.
Dialogs &dialogs();
// Installs a service (not owned; null restores the Qt one).
void setDialogs(Dialogs *service);

// Message boxes, file dialogs and clipboard of Qt.
class QtDialogs : public Dialogs
{
public:
    Button message(MessageKind kind, const QString &text, const QList<Button> &buttons) override;
    Button titledMessage(MessageKind kind, const QString &title, const QString &text,
                         const QList<Button> &buttons) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter) override;
    void setClipboardText(const QString &text) override;
    QString clipboardText() override;
    std::vector<bool> chooseRows(const QString &text, const QStringList &columns,
                                 const QList<QStringList> &rows, const RowChoice &choice) override;
    void printPreview(const QString &title, QPrinter &printer, const PaintPages &paint) override;
    bool askPrinter(QPrinter &printer) override;

    // "Excel XLSX (*.xlsx)|*.XLSX|..." in Qt's notation "Excel XLSX (*.xlsx *.XLSX);;...".
    static QString qtFilter(const QString &erpFilter);
    // A name typed without an extension takes the one of the filter chosen (Qt's notation).
    static QString withFilterExtension(const QString &file, const QString &qtFilter);
};

// Where no one sees the screen (the offscreen platform): a message box, or a question over
// rows, is written to standard error and the process ends at once with status 1, rather than
// waiting on a window nobody can answer. File and print questions stay Qt's: a program that
// renders offscreen answers those itself.
class HeadlessDialogs : public QtDialogs
{
public:
    Button message(MessageKind kind, const QString &text, const QList<Button> &buttons) override;
    std::vector<bool> chooseRows(const QString &text, const QStringList &columns,
                                 const QList<QStringList> &rows, const RowChoice &choice) override;
    bool headless() const override { return true; }

    // Writes the text to standard error and ends the process with status 1.
    [[noreturn]] static void end(const QString &text);
};

} // namespace cota::services

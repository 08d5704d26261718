/*
 * Puts questions to the user through one replaceable service: message boxes, a table of row
 * choices, file and print dialogs, and the clipboard. Callers get it from dialogs(), which prefers
 * a service given to setDialogs() and otherwise picks by Qt platform name, so the application
 * object has to exist by then. The Qt service runs modal dialogs over the active window and turns
 * their outcome into plain values; the headless one writes a message or row question to standard
 * error and ends the process. Captions are translated at each call, so they follow the translators
 * installed at that moment.
 */
#include "dialogs.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace cota::services {

using namespace Qt::Literals::StringLiterals;

namespace {

// Hands out the slot itself, by reference, so that setDialogs() can write it and dialogs() can
// read it. It is null until a service is installed.
Dialogs *&installed()
{
    static Dialogs *service = nullptr;
    return service;
}

QString caption(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Error:
        return QApplication::translate("Dialogs", "Erro");
    case MessageKind::Warning:
        return QApplication::translate("Dialogs", "Advertência");
    case MessageKind::Information:
        return QApplication::translate("Dialogs", "Informação");
    case MessageKind::Confirmation:
        return QApplication::translate("Dialogs", "Confirmação");
    }
    return {};
}

QString buttonText(Button button)
{
    switch (button) {
    case Button::Ok:
        return QApplication::translate("Dialogs", "OK");
    case Button::Cancel:
        return QApplication::translate("Dialogs", "Cancela");
    case Button::Yes:
        return QApplication::translate("Dialogs", "&Sim");
    case Button::No:
        return QApplication::translate("Dialogs", "&Não");
    case Button::None:
        break;
    }
    return {};
}

// The role lets Qt place the button in the platform's order and decide what Escape does. Ok, and a
// None that slips into a list, count as accepting.
QMessageBox::ButtonRole role(Button button)
{
    switch (button) {
    case Button::Yes:
        return QMessageBox::YesRole;
    case Button::No:
        return QMessageBox::NoRole;
    case Button::Cancel:
        return QMessageBox::RejectRole;
    default:
        return QMessageBox::AcceptRole;
    }
}

} // namespace

Dialogs &dialogs()
{
    // Looked up on every call, so installing or removing a service takes effect at once, even
    // after one of the built-in services below has been used.
    if (installed())
        return *installed();
    if (QGuiApplication::platformName() == u"offscreen"_s) {
        static HeadlessDialogs headless;
        return headless;
    }
    static QtDialogs qt;
    return qt;
}

// There is no return because end() never comes back; the buttons are ignored since nobody can
// press one.
Button HeadlessDialogs::message(MessageKind kind, const QString &text, const QList<Button> &)
{
    end(caption(kind) + u": "_s + text);
}

std::vector<bool> HeadlessDialogs::chooseRows(const QString &text, const QStringList &columns,
                                              const QList<QStringList> &rows, const RowChoice &)
{
    // The question, the column titles and then each row go on lines of their own with cells joined
    // by " | ", so the log shows what would have been asked.
    QString lines =
        caption(MessageKind::Confirmation) + u": "_s + text + u"\n"_s + columns.join(u" | "_s);
    for (const QStringList &row : rows)
        lines += u"\n"_s + row.join(u" | "_s);
    end(lines);
}

void HeadlessDialogs::end(const QString &text)
{
    // Standard output goes first so that what the program printed earlier comes before the
    // message. Both flushes are needed here, as std::_Exit is not bound to write out buffered
    // text.
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
    // nothing of the process is torn down: the run stops where it stood, as if killed, and the
    // databases keep what was committed
    std::_Exit(1);
}

// Only the pointer is kept: the service must outlive its use, or be taken out with null before it
// is destroyed. Null brings back the choice by platform.
void setDialogs(Dialogs *service)
{
    installed() = service;
}

Button QtDialogs::message(MessageKind kind, const QString &text, const QList<Button> &buttons)
{
    return titledMessage(kind, caption(kind), text, buttons);
}

Button QtDialogs::titledMessage(MessageKind kind, const QString &title, const QString &text,
                                const QList<Button> &buttons)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    switch (kind) {
    case MessageKind::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageKind::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageKind::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageKind::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    // Pairs each widget with the value it stands for, because custom buttons are recognised after
    // exec() by pointer, not by a standard result code.
    QList<std::pair<QAbstractButton *, Button>> made;
    for (Button b : buttons)
        made.append({box.addButton(buttonText(b), role(b)), b});
    // The first button in the caller's list answers Enter, so the order of that list matters:
    // confirm() passes Yes first.
    if (!made.isEmpty())
        box.setDefaultButton(static_cast<QPushButton *>(made.first().first));
    box.exec();
    for (const auto &[widget, b] : made) {
        if (box.clickedButton() == widget)
            return b;
    }
    // Reached when the clicked button is not one of the caller's, which is also the case whenever
    // the list of buttons was empty.
    return Button::Cancel;
}

std::vector<bool> QtDialogs::chooseRows(const QString &text, const QStringList &columns,
                                        const QList<QStringList> &rows, const RowChoice &choice)
{
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(caption(MessageKind::Confirmation));
    auto *layout = new QVBoxLayout(&dialog);
    auto *label = new QLabel(text, &dialog);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *table = new QTableWidget(int(rows.size()), int(columns.size()) + 1, &dialog);
    table->setHorizontalHeaderLabels(QStringList(columns) << choice.column);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The row order of the table is the order of the result, so sorting must stay off. A row with
    // fewer cells than columns shows empty ones, since value() tolerates an index past the end.
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < columns.size(); ++c)
            table->setItem(r, c, new QTableWidgetItem(rows[r].value(c)));
        auto *check = new QTableWidgetItem;
        // Leaving out the selectable flag makes this cell a pure check box; the edit triggers
        // switched off above do not stop the user from ticking it.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Unchecked);
        table->setItem(r, int(columns.size()), check);
    }
    table->resizeColumnsToContents();
    layout->addWidget(table);
    // each button says what it does; none is the default (an accepting role would make the
    // first one so), so that Enter alone answers nothing
    auto *buttons = new QDialogButtonBox(&dialog);
    const auto button = [&](const QString &caption) {
        QPushButton *b = buttons->addButton(caption, QDialogButtonBox::ActionRole);
        b->setAutoDefault(false);
        b->setDefault(false);
        return b;
    };
    QPushButton *all = button(choice.all);
    QPushButton *none = button(choice.none);
    QPushButton *marked = button(choice.marked);
    all->setObjectName(u"btnTodos"_s);
    none->setObjectName(u"btnNenhum"_s);
    marked->setObjectName(u"btnMarcados"_s);
    const auto checkAll = [table, column = int(columns.size())](Qt::CheckState state) {
        for (int r = 0; r < table->rowCount(); ++r)
            table->item(r, column)->setCheckState(state);
    };
    // "All" and "none" set the check boxes and then accept, so the three buttons share the single
    // reading of the table after exec().
    QObject::connect(all, &QPushButton::clicked, &dialog, [&] {
        checkAll(Qt::Checked);
        dialog.accept();
    });
    QObject::connect(none, &QPushButton::clicked, &dialog, [&] {
        checkAll(Qt::Unchecked);
        dialog.accept();
    });
    QObject::connect(marked, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(buttons);
    // the dialog widens to its columns within its screen, so that the choice shows whole as the
    // last column
    const int choiceColumn = int(columns.size());
    const QMargins margins = layout->contentsMargins();
    const int around = 2 * table->frameWidth() + table->verticalScrollBar()->sizeHint().width() +
                       margins.left() + margins.right() + 24;
    // The widest the dialog may get: the screen's usable width less 40, or 1326 when no screen is
    // known.
    const int room = (dialog.screen() ? dialog.screen()->availableGeometry().width() : 1366) - 40;
    const auto columnsWidth = [table] {
        int width = 0;
        for (int c = 0; c < table->columnCount(); ++c)
            width += table->columnWidth(c);
        return width;
    };
    // the widest column of texts gives way, then the next widest, down to a narrow floor
    for (int over = columnsWidth() + around - room; over > 0;) {
        // The column of choices is left out of the search, so it is never narrowed. Columns at 48
        // or less are skipped too, and when none is left the table simply scrolls. With text
        // columns of 600 and 400 and 700 too much, the first gives 552 and the second the
        // remaining 148, ending at 48 and 252.
        int widest = -1;
        for (int c = 0; c < choiceColumn; ++c) {
            if (table->columnWidth(c) > 48 &&
                (widest < 0 || table->columnWidth(c) > table->columnWidth(widest)))
                widest = c;
        }
        if (widest < 0)
            break;
        const int given = std::min(over, table->columnWidth(widest) - 48);
        table->setColumnWidth(widest, table->columnWidth(widest) - given);
        over -= given;
    }
    // std::clamp needs its lower bound not above the upper one, hence the inner minimum: with a
    // room of 600 the lower bound is 600 rather than 760.
    dialog.resize(std::clamp(columnsWidth() + around, std::min(760, room), room), 360);
    std::vector<bool> chosen(size_t(rows.size()), false);
    // Closing the window returns the vector as prepared, all false, which is the same answer as
    // the "none" button gives.
    if (dialog.exec() != QDialog::Accepted)
        return chosen;
    for (int r = 0; r < rows.size(); ++r)
        chosen[size_t(r)] = table->item(r, int(columns.size()))->checkState() == Qt::Checked;
    return chosen;
}

QString QtDialogs::qtFilter(const QString &erpFilter)
{
    const QStringList parts = erpFilter.split(u'|');
    QStringList filters;
    // Labels and patterns come in pairs, so a last part without a partner is dropped. "Excel XLSX
    // (*.xlsx)|*.XLSX" becomes "Excel XLSX (*.XLSX *.xlsx)": the label loses its own parenthesis
    // because Qt reads the patterns from there.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString label = parts[i];
        const qsizetype paren = label.indexOf(u'(');
        if (paren >= 0)
            label = label.left(paren).trimmed();
        // file systems here tell letter case apart: offer "*.XLSX" and "*.xlsx"
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        // Running backwards keeps the indexes valid while lower-case forms are appended, and puts
        // the first pattern's form last: "*.XLS;*.CSV" gives "*.XLS *.CSV *.csv *.xls".
        // withFilterExtension() relies on this, as it takes the last extension.
        for (qsizetype p = patterns.size() - 1; p >= 0; --p) {
            if (!patterns.contains(patterns[p].toLower()))
                patterns.append(patterns[p].toLower());
        }
        filters.append(label + u" ("_s + patterns.join(u' ') + u')');
    }
    return filters.join(u";;"_s);
}

// Kept in the base class so that a service can replace it and answer without showing the window;
// both services here inherit it.
int Dialogs::showWindow(QDialog &window)
{
    return window.exec();
}

QString QtDialogs::openFileName(const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), title, {}, qtFilter(filter));
}

QString QtDialogs::saveFileName(const QString &title, const QString &filter)
{
    // the caller asks about replacing an existing file itself
    QString chosen;
    // The extension is added only after the dialog closes, so the dialog could ask about a
    // different name from the one finally returned.
    const QString file =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), title, {}, qtFilter(filter),
                                     &chosen, QFileDialog::DontConfirmOverwrite);
    return withFilterExtension(file, chosen);
}

// "report" with "Excel XLSX (*.XLSX *.xlsx)" becomes "report.xlsx". A cancelled dialog's empty
// name stays empty, and "report.v2" is left alone because "v2" already counts as a suffix.
QString QtDialogs::withFilterExtension(const QString &file, const QString &qtFilter)
{
    if (file.isEmpty() || !QFileInfo(file).suffix().isEmpty())
        return file;
    // the first extension the chosen filter names, in the letters it gives them last (lower)
    const QRegularExpression pattern(u"\\*\\.(\\w+)"_s);
    // Each match overwrites the one before, so the last pattern wins. "*.*" does not match, and a
    // filter with nothing else leaves the name as typed.
    QString extension;
    for (auto it = pattern.globalMatch(qtFilter); it.hasNext();)
        extension = it.next().captured(1);
    return extension.isEmpty() ? file : file + u'.' + extension.toLower();
}

void QtDialogs::setClipboardText(const QString &text)
{
    QApplication::clipboard()->setText(text);
}

QString QtDialogs::clipboardText()
{
    return QApplication::clipboard()->text();
}

void QtDialogs::printPreview(const QString &title, QPrinter &printer, const PaintPages &paint)
{
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title);
    // Qt asks for the pages again whenever the preview has to be rebuilt, so paint may run several
    // times. Capturing it by reference holds because exec() ends before this method returns.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&paint](QPrinter *target) { paint(target); });
    // the screen's size also without a window manager, so that every toolbar action shows
    if (const QScreen *screen = dialog.screen())
        dialog.setGeometry(screen->availableGeometry());
    dialog.setWindowState(Qt::WindowMaximized);
    if (auto *pages = dialog.findChild<QPrintPreviewWidget *>())
        pages->setZoomMode(QPrintPreviewWidget::FitInView);
    // Ctrl+P prints, as in the ERP's other windows
    // Qt's own text of the action, in Qt's translation (not one of ours)
    const char *const qtContext = "QPrintPreviewDialog";
    const QString print = QCoreApplication::translate(qtContext, "Print");
    // The action is found by its displayed text, so the lookup has to use the same translation as
    // Qt's dialog; without a match no shortcut is set. Adding it to the dialog lets the shortcut
    // work across the whole window.
    for (QAction *action : dialog.findChildren<QAction *>()) {
        if (action->text() == print) {
            action->setShortcut(QKeySequence::Print);
            action->setShortcutContext(Qt::WindowShortcut);
            dialog.addAction(action);
        }
    }
    // every toolbar action is reached with Tab and pressed with Space, as other buttons are
    if (auto *bar = dialog.findChild<QToolBar *>()) {
        for (auto *button : bar->findChildren<QToolButton *>())
            button->setFocusPolicy(Qt::TabFocus);
    }
    dialog.exec();
}

// The dialog works on the caller's printer object, so the accepted settings are there for the
// print job that follows.
bool QtDialogs::askPrinter(QPrinter &printer)
{
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    return dialog.exec() == QDialog::Accepted;
}

} // namespace cota::services

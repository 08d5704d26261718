/*
 * Checks the dialogs service in two ways: through its real Qt windows and through a scripted
 * replacement that answers without a user. A real window blocks its caller, so a test first queues
 * a single-shot timer and then opens the window; the callback runs inside the window's own event
 * loop, looks at it and closes it. What the callback finds comes back through locals captured by
 * reference. The active language outlives a test, so the language tests set it back to 1 when
 * done. The headless checks need the opposite set-up: no scripted service may be installed while
 * they run.
 */
#include "scripted_dialogs.h"
#include "test_support.h"

#include "services/dialogs.h"
#include "services/language.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// Shows a real message box and reads its caption and buttons before pressing the first one.
std::pair<QString, QStringList> showBox(services::MessageKind kind,
                                        const QList<services::Button> &buttons)
{
    std::pair<QString, QStringList> seen;
    // Queued before message() is called, because that call returns only after the box is closed.
    // The zero delay fires once the box's event loop is running, when the box is the active modal
    // widget.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Without a message box the pair stays empty, and the caller's comparison with the
        // expected caption fails.
        if (!box)
            return;
        seen.first = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            seen.second.append(b->text());
        // Any button would do: the click only has to close the box so that message() returns, and
        // its answer is dropped.
        box->buttons().first()->click();
    });
    services::QtDialogs().message(kind, u"texto"_s, buttons);
    return seen;
}

} // namespace

TEST(Dialogs, CaptionsAndButtonsFollowTheLanguage)
{
    using K = services::MessageKind;
    using B = services::Button;
    services::LanguageDispatcher dispatcher;
    struct Case
    {
        int language;
        K kind;
        QString caption;
        QStringList buttons;
    };
    const std::vector<Case> cases = {
        {1, K::Confirmation, u"Confirmação"_s, {u"&Sim"_s, u"&Não"_s}},
        {1, K::Warning, u"Advertência"_s, {u"OK"_s}},
        {2, K::Information, u"Información"_s, {u"OK"_s}},
        {2, K::Confirmation, u"Confirmación"_s, {u"&Si"_s, u"&No"_s}},
        {2, K::Warning, u"Advertencia"_s, {u"OK"_s}},
        {3, K::Error, u"Error"_s, {u"OK"_s}},
        {3, K::Warning, u"Warning"_s, {u"OK"_s}},
        {3, K::Confirmation, u"Confirm"_s, {u"&Yes"_s, u"&No"_s}},
    };
    for (const auto &c : cases) {
        dispatcher.setActiveLanguage(c.language);
        // The number of expected texts picks the buttons to ask for: two texts mean the Yes/No
        // pair, one means a lone OK.
        const QList<B> buttons = c.buttons.size() == 2 ? QList<B>{B::Yes, B::No} : QList<B>{B::Ok};
        const auto [caption, texts] = showBox(c.kind, buttons);
        EXPECT_EQ(caption, c.caption) << c.language;
        // QMessageBox arranges its buttons by the platform's layout rules, so both lists are
        // sorted and only the set of texts is compared.
        QStringList sorted = texts;
        sorted.sort();
        QStringList expected = c.buttons;
        expected.sort();
        EXPECT_EQ(sorted, expected) << c.language;
    }
    // Only EXPECT checks come before this line, so a failed case still reaches it and the next
    // test starts in Portuguese.
    dispatcher.setActiveLanguage(1);
}

// Qt's own windows (the file and print dialogs, the standard buttons) speak the language too.
TEST(Dialogs, QtsOwnTextsFollowTheLanguage)
{
    services::LanguageDispatcher dispatcher;
    // Each pair is a lookup key of Qt's translator: the context, then the English source text.
    // translate() hands the source text back when no installed translation knows the key, so a
    // text that differs from it proves that a translation was found.
    const std::pair<const char *, const char *> texts[] = {
        {"QPlatformTheme", "Cancel"}, {"QFileDialog", "Look in:"}, {"QPrintDialog", "Print"}};
    for (const int language : {1, 2, 3}) {
        dispatcher.setActiveLanguage(language);
        for (const auto &[context, text] : texts) {
            SCOPED_TRACE(std::to_string(language) + " " + text);
            const QString shown = QCoreApplication::translate(context, text);
            if (language == 3)
                EXPECT_EQ(shown, QString::fromLatin1(text)) << "English is Qt's own";
            else
                EXPECT_NE(shown, QString::fromLatin1(text)) << shown.toStdString();
        }
    }
    dispatcher.setActiveLanguage(1);
}

// The scripted object becomes the service on construction, which the address comparison shows.
// Answers are used up one by one: the single No serves the first confirm(), the warning needs
// none, and the second confirm() finds nothing left and throws.
TEST(Dialogs, ScriptedServiceRecordsAndAnswers)
{
    test::ScriptedDialogs scripted;
    EXPECT_EQ(&services::dialogs(), &scripted);
    scripted.answer(services::Button::No);
    EXPECT_FALSE(services::dialogs().confirm(u"Deseja excluir?"_s));
    services::dialogs().warning(u"Cuidado"_s);
    EXPECT_EQ(scripted.texts(), (QStringList{u"Deseja excluir?"_s, u"Cuidado"_s}));
    EXPECT_THROW(services::dialogs().confirm(u"sem resposta"_s), std::logic_error);
    // An empty name is what Qt's file dialog gives when it is cancelled; here it must come back
    // from saveFileName() unchanged.
    scripted.chooseFile(QString());
    EXPECT_EQ(services::dialogs().saveFileName(u"Exportar dados do grid"_s, u"X|*.X"_s), QString());
}

TEST(Dialogs, AScriptedServiceShowsOnlyTheWindowsATestAwaits)
{
    test::ScriptedDialogs dialogs;
    QDialog window;
    window.setWindowTitle(u"Prévia"_s);
    // nothing awaits it: it fails at once instead of waiting for a user
    try {
        services::dialogs().showWindow(window);
        ADD_FAILURE() << "an unexpected window was shown";
    } catch (const std::logic_error &e) {
        EXPECT_EQ(std::string(e.what()), "unexpected window: QDialog \"Prévia\"");
    }
    EXPECT_FALSE(window.isVisible());

    // awaited once: shown, and its answer handed back; a second time fails again
    dialogs.expectWindow(u"QDialog"_s);
    // Queued first, since showWindow() returns only after the window is closed. With the window as
    // context object, the call is dropped if the window is destroyed before the timer fires.
    QTimer::singleShot(0, &window, [&window] { window.accept(); });
    EXPECT_EQ(services::dialogs().showWindow(window), QDialog::Accepted);
    // One expectWindow() covers one showing, and the line above has used it up.
    EXPECT_THROW(services::dialogs().showWindow(window), std::logic_error);
}

// The input alternates description and pattern, separated by bars. The bracket in the description
// is replaced by the pattern in both cases, so "Excel XLSX (*.xlsx)|*.XLSX" becomes "Excel XLSX
// (*.XLSX *.xlsx)", and the filters are joined with ";;". Listing both cases matters where file
// names are case-sensitive.
TEST(Dialogs, FiltersInQtNotation)
{
    EXPECT_EQ(
        services::QtDialogs::qtFilter(u"Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"_s),
        u"Excel XLSX (*.XLSX *.xlsx);;Excel XLS (*.XLS *.xls)"_s);
}

TEST(Dialogs, ANameWithoutExtensionTakesTheChosenFilters)
{
    struct Case
    {
        QString typed, filter, file;
    };
    // The extension added is the lower-case one, although the filter lists the upper-case one
    // first. A typed extension stays as it is, even in capitals (".XLS") or foreign to the filter
    // (".csv"). Without a filter there is nothing to add, and an empty name stays empty, so that a
    // cancelled dialog does not turn into a file called ".xlsx".
    const Case cases[] = {
        {u"/tmp/cotas"_s, u"Excel XLSX (*.XLSX *.xlsx)"_s, u"/tmp/cotas.xlsx"_s},
        {u"/tmp/cotas"_s, u"Excel XLS (*.XLS *.xls)"_s, u"/tmp/cotas.xls"_s},
        {u"/tmp/cotas.XLS"_s, u"Excel XLSX (*.XLSX *.xlsx)"_s, u"/tmp/cotas.XLS"_s},
        {u"/tmp/cotas.csv"_s, u"Excel XLSX (*.XLSX *.xlsx)"_s, u"/tmp/cotas.csv"_s},
        {u"/tmp/cotas"_s, QString(), u"/tmp/cotas"_s},
        {QString(), u"Excel XLSX (*.XLSX *.xlsx)"_s, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString() + " " + c.filter.toStdString());
        EXPECT_EQ(services::QtDialogs::withFilterExtension(c.typed, c.filter), c.file);
    }
}

// On the offscreen platform no one can answer: without a service of its own the library's
// messages go to standard error and end the process with status 1, never waiting on a window.
TEST(Dialogs, HeadlessMessagesGoToStandardErrorAndEndTheRun)
{
    // A precondition for all that follows: on a platform with a screen the calls below could open
    // a window and wait for a user.
    ASSERT_EQ(QGuiApplication::platformName(), u"offscreen"_s);
    EXPECT_TRUE(services::dialogs().headless());
    {
        // The inner block ends the scripted service's life before the exit checks, which need the
        // library's own headless service back.
        test::ScriptedDialogs scripted;
        EXPECT_FALSE(services::dialogs().headless()) << "an installed service answers";
    }
    // In this style the child process starts the test program afresh and runs this test up to the
    // checked statement, instead of going on from a plain fork, which is unreliable once other
    // threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    using K = services::MessageKind;
    using B = services::Button;
    // The call runs in a child process, so its exit does not end the test run. Both the status and
    // a regular expression over standard error must match.
    EXPECT_EXIT(services::dialogs().error(u"Banco de dados danificado."_s),
                testing::ExitedWithCode(1), "Erro: Banco de dados danificado.");
    EXPECT_EXIT(services::dialogs().message(K::Confirmation, u"Deseja gravar?"_s, {B::Yes, B::No}),
                testing::ExitedWithCode(1), "Confirmação: Deseja gravar\\?");
    // The row choice is written as text: the question, the column titles, then a line for each
    // row, with cells joined by " | ". Bars and question marks are escaped because the expected
    // text is a regular expression.
    EXPECT_EXIT(services::dialogs().chooseRows(
                    u"Substituir?"_s, {u"Produto"_s, u"Cota"_s}, {{u"PALETA"_s, u"40"_s}},
                    {u"Substituir"_s, u"Todos"_s, u"Nenhum"_s, u"Marcados"_s}),
                testing::ExitedWithCode(1), "Substituir\\?\nProduto \\| Cota\nPALETA \\| 40");
}

TEST(Dialogs, TheRowChoiceShowsItsLastColumnWhole)
{
    // long descriptions, as a conflict question lists them: the column to tick stays in view
    const QStringList columns{u"Produto"_s,
                              u"Descrição"_s,
                              u"Região/Setor"_s,
                              u"Valor lido"_s,
                              u"Gravado por outro usuário"_s,
                              u"Valor digitado"_s};
    // Ten letters are the ordinary case; 200 would push the last column out of view if the
    // description column simply grew with its text.
    for (const int length : {10, 200}) {
        SCOPED_TRACE(length);
        const QList<QStringList> rows{
            {u"1189"_s, QString(length, u'X'), u"NORDESTE"_s, u"120"_s, u"125"_s, u"130"_s},
            {u"1441"_s, u"ACÉM"_s, u"SUL"_s, u"40"_s, u"45"_s, u"50"_s}};
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto *table = dialog->findChild<QTableWidget *>();
            ASSERT_NE(table, nullptr);
            // Handles the events still pending, layout among them, before anything is measured.
            QCoreApplication::processEvents();
            const int last = table->columnCount() - 1;
            const QString title = table->horizontalHeaderItem(last)->text();
            // Left edge plus width gives the column's right edge in viewport coordinates; beyond
            // the viewport's width, the user would have to scroll to tick a row.
            EXPECT_LE(table->columnViewportPosition(last) + table->columnWidth(last),
                      table->viewport()->width())
                << "the choice column lies within the window";
            EXPECT_GE(table->columnWidth(last),
                      table->horizontalHeader()->fontMetrics().horizontalAdvance(title))
                << "its title shows whole";
            // Rules out the easy way of making the column fit, a dialog wider than the screen.
            EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());
            seen = true;
            dialog->reject();
        });
        services::QtDialogs().chooseRows(
            u"Substituir?"_s, columns, rows,
            {u"Gravar o valor digitado"_s, u"Todos"_s, u"Nenhum"_s, u"Marcados"_s});
        // Shows that the callback ran to its end; without this, measurements that never took place
        // would pass unnoticed.
        EXPECT_TRUE(seen);
    }
}

// Each button of the row choice says what it does and does it; Enter alone answers nothing, so
// that a typed figure is never dropped by a key pressed on the way.
TEST(Dialogs, TheRowChoiceAnswersOnlyByItsButtons)
{
    const QList<QStringList> rows{{u"1189"_s, u"120"_s}, {u"1441"_s, u"40"_s}};
    struct Case
    {
        const char *button; // object name; the second row is marked first
        std::vector<bool> chosen;
    };
    // Row 1 is marked before any button is pressed, so the first two cases also show that "all"
    // and "none" override the marks, and the third that the marks come back in row order.
    const Case cases[] = {
        {"btnTodos", {true, true}},
        {"btnNenhum", {false, false}},
        {"btnMarcados", {false, true}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.button);
        bool stillOpen = false;
        QStringList texts;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            auto *table = dialog->findChild<QTableWidget *>();
            // The two data columns have indexes 0 and 1, so the column with the tick boxes is 2.
            table->item(1, 2)->setCheckState(Qt::Checked);
            for (auto *b : dialog->findChildren<QPushButton *>())
                texts.append(b->text());
            // Keyboard focus works only in the active window, and nothing else activates the
            // dialog here.
            QApplication::setActiveWindow(dialog);
            table->setFocus();
            // Return is sent to the table and the keypad's Enter to the dialog itself, since a
            // QDialog normally answers either key by pressing its default button.
            QTest::keyClick(table, Qt::Key_Return);
            QTest::keyClick(dialog, Qt::Key_Enter);
            QCoreApplication::processEvents();
            stillOpen = dialog->isVisible();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QString::fromLatin1(c.button)),
                              Qt::LeftButton);
        });
        const std::vector<bool> chosen = services::QtDialogs().chooseRows(
            u"Substituir?"_s, {u"Produto"_s, u"Cota"_s}, rows,
            {u"Gravar o valor digitado"_s, u"Gravar todos os valores digitados"_s,
             u"Manter todos os valores gravados"_s, u"Gravar os marcados"_s});
        EXPECT_TRUE(stillOpen) << "Enter answered the question";
        EXPECT_EQ(chosen, c.chosen);
        // Four captions are passed but only the last three appear on buttons, in the order given.
        EXPECT_EQ(texts,
                  (QStringList{u"Gravar todos os valores digitados"_s,
                               u"Manter todos os valores gravados"_s, u"Gravar os marcados"_s}));
    }
}

TEST(Dialogs, ThePrintPreviewFillsTheScreenAndPrintsWithCtrlP)
{
    QPrinter printer(QPrinter::HighResolution);
    int painted = 0;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        // without a window manager too, the preview takes the screen
        EXPECT_EQ(preview->size(), preview->screen()->availableGeometry().size());
        QAction *print = nullptr;
        // The preview dialog offers no accessor for its print action, so it is looked up by its
        // text.
        for (QAction *a : preview->findChildren<QAction *>()) {
            if (a->text() == u"Print"_s)
                print = a;
        }
        ASSERT_NE(print, nullptr);
        EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
        EXPECT_TRUE(preview->actions().contains(print)) << "Ctrl+P works anywhere in the window";
        // Tab reaches every action of the toolbar
        QApplication::setActiveWindow(preview);
        // Gives the Tab walk a known starting point, the page view.
        preview->findChild<QPrintPreviewWidget *>()->setFocus(Qt::TabFocusReason);
        QSet<QAction *> reached;
        // Focus goes round in a circle, so the walk is bounded by a number of steps instead of
        // waiting for an end.
        for (int step = 0; step < 60; ++step) {
            QWidget *focus = QApplication::focusWidget();
            if (!focus)
                break;
            // A toolbar button carries its action as default action, which lets the buttons
            // reached be compared with the toolbar's list below.
            if (auto *button = qobject_cast<QToolButton *>(focus))
                reached.insert(button->defaultAction());
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        auto *bar = preview->findChild<QToolBar *>();
        ASSERT_NE(bar, nullptr);
        QStringList unreached;
        // Separators, hidden or disabled actions and entries shown by some other widget than a
        // tool button are left out, since Tab need not stop on them as buttons.
        for (QAction *a : bar->actions()) {
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() &&
                qobject_cast<QToolButton *>(bar->widgetForAction(a)) && !reached.contains(a))
                unreached.append(a->text());
        }
        EXPECT_EQ(unreached, QStringList());
        EXPECT_TRUE(reached.contains(print));
        seen = true;
        preview->reject();
    });
    services::QtDialogs().printPreview(u"Listagem"_s, printer, [&](QPrinter *) { ++painted; });
    EXPECT_TRUE(seen);
    // The preview calls the painter to build its pages and may do so again after a change of
    // layout, so only a lower bound is checked.
    EXPECT_GE(painted, 1);
}

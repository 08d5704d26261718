/*
 * Exercises the data-aware editors, the progress panel and the cursor guards as a user would, with
 * real widgets, simulated key presses and focus changes. The dataset tests share one small
 * in-memory table, bind a widget to it and then check both sides: what the widget shows and what
 * the record holds. For field editors the order matters, because typed text stays in the widget
 * until a focus change or updateRecord() hands it over. The cursor tests read Qt's
 * application-wide override cursor, so each expects it to be gone at the end.
 */
#include "test_support.h"

#include "db/dataset.h"
#include "db/error.h"
#include "services/application.h"
#include "widgets/cursor_guard.h"
#include "widgets/date_edit.h"
#include "widgets/field_edit.h"
#include "widgets/lookup_combo.h"
#include "widgets/progress_panel.h"

#include <QApplication>
#include <QCursor>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::widgets;
using namespace Qt::Literals::StringLiterals;

namespace {

void makeRegions(db::DataSet &ds)
{
    ds.defineFields({{u"CODIGO"_s, db::FieldType::Number}, {u"NOME"_s, db::FieldType::Text}});
    ds.createDataSet();
    // Values follow the order of defineFields. The first row is current after loading, so bound
    // editors start on 10 / NORTE.
    ds.loadRows({{10, u"NORTE"_s}, {20, u"SUL"_s}, {30, u"LESTE"_s}});
}

Qt::CursorShape overrideShape()
{
    // Qt returns null when no override is active. The arrow stands in for that here, so checks
    // that nothing is left over compare the pointer itself with nullptr.
    const QCursor *c = QGuiApplication::overrideCursor();
    return c ? c->shape() : Qt::ArrowCursor;
}

} // namespace

TEST(LookupCombo, ShowsOneFieldKeyedByAnother)
{
    db::DataSet regions;
    makeRegions(regions);
    LookupCombo combo;
    combo.setListSource(&regions, u"CODIGO"_s, u"NOME"_s);
    EXPECT_EQ(combo.count(), 3);
    EXPECT_FALSE(combo.keyValue().isValid()) << "nothing chosen at first";
    // Attached after the list is loaded, so only the signal from setKeyValue(20) is counted.
    QSignalSpy changed(&combo, &LookupCombo::keyValueChanged);
    combo.setKeyValue(20);
    EXPECT_EQ(combo.currentText(), u"SUL"_s);
    EXPECT_EQ(combo.keyValue().toDouble(), 20.0);
    EXPECT_EQ(changed.count(), 1);
    combo.setKeyValue(99);
    EXPECT_EQ(combo.currentIndex(), -1) << "an unknown key chooses nothing";
    combo.setKeyValue(u"30"_s);
    EXPECT_EQ(combo.currentText(), u"LESTE"_s) << "keys compare as numbers";
    // reloading the list keeps the chosen key where it still exists
    regions.close();
    // Key 30 was the third row and becomes the first under a new name, which shows that the
    // selection is kept by key and not by index or text.
    regions.open();
    regions.loadRows({{30, u"LESTE NOVO"_s}, {40, u"OESTE"_s}});
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentText(), u"LESTE NOVO"_s);
}

TEST(DateEdit, MaskedDayMonthYear)
{
    DateEdit edit;
    EXPECT_EQ(edit.inputMask(), u"99/99/9999;_"_s);
    EXPECT_TRUE(edit.isBlank());
    EXPECT_FALSE(edit.date().isValid());
    struct Case
    {
        QString typed;
        QDate expected;
    };
    const Case cases[] = {
        {u"15122026"_s, QDate(2026, 12, 15)},
        {u"29022024"_s, QDate(2024, 2, 29)},
        {u"29022025"_s, QDate()}, // no such day
        {u"1512"_s, QDate()},     // incomplete
    };
    for (const Case &c : cases) {
        edit.clear();
        // Typing fills the mask from the cursor onward and the separators are skipped, so the
        // digits 15122026 read as 15/12/2026.
        edit.setCursorPosition(0);
        QTest::keyClicks(&edit, c.typed);
        EXPECT_EQ(edit.date(), c.expected)
            << c.typed.toStdString() << " shown as " << edit.text().toStdString();
    }
    edit.setDate(QDate(2026, 1, 2));
    EXPECT_EQ(edit.text(), u"02/01/2026"_s);
    edit.setDate(QDate());
    EXPECT_TRUE(edit.isBlank());
}

TEST(FieldEdit, TypingEditsTheRecordAndExitRunsAfterTheHandOver)
{
    db::DataSet ds;
    makeRegions(ds);
    // Declared after ds, so the window and the editors it owns are destroyed while their dataset
    // still exists.
    QWidget window;
    auto *nome = new FieldEdit(&window);
    auto *codigo = new FieldEdit(&window);
    nome->setField(&ds, u"NOME"_s);
    codigo->setField(&ds, u"CODIGO"_s);
    EXPECT_EQ(nome->text(), u"NORTE"_s);
    QStringList exits;
    // Reads the dataset, not the widget, so the recorded value proves that the hand-over came
    // before the exit handler.
    nome->onExit = [&](QWidget *) { exits << ds.fieldByName(u"NOME"_s).asString(); };
    window.show();
    // Focus events are delivered only within the active window; without this the exit would not
    // fire.
    QApplication::setActiveWindow(&window);
    nome->setFocus();
    nome->selectAll();
    QTest::keyClicks(nome, u"NORDESTE"_s);
    EXPECT_EQ(ds.state(), db::DataSet::State::Edit) << "typing starts the edit";
    EXPECT_EQ(ds.fieldByName(u"NOME"_s).asString(), u"NORTE"_s) << "not yet handed over";
    codigo->setFocus();
    EXPECT_EQ(exits, QStringList{u"NORDESTE"_s}) << "the exit handler sees the new value";
    codigo->selectAll();
    // The dot groups thousands and the comma marks decimals, giving 1234.5.
    QTest::keyClicks(codigo, u"1.234,5"_s);
    codigo->updateRecord();
    EXPECT_DOUBLE_EQ(ds.fieldByName(u"CODIGO"_s).asFloat(), 1234.5);
    codigo->selectAll();
    QTest::keyClicks(codigo, u"abc"_s);
    EXPECT_THROW(codigo->updateRecord(), db::UsageError);
    ds.post();
    ds.next();
    EXPECT_EQ(nome->text(), u"SUL"_s) << "follows the current row";
}

TEST(ProgressPanel, StepsRepaintAndTheCursorComesBack)
{
    QWidget screen;
    screen.resize(600, 400);
    auto *panel = new ProgressPanel(&screen);
    screen.show();
    panel->start(u"Importando planilha"_s);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(overrideShape(), Qt::BusyCursor);
    for (int position : {15, 33, 66, 100}) {
        // The message has two lines, and only the first is kept: position 15 gives "Linha 15".
        panel->step(position, u"Linha %1\nsegunda linha"_s.arg(position));
        EXPECT_EQ(panel->position(), position);
        EXPECT_EQ(panel->message(), u"Linha %1"_s.arg(position)) << "one line";
    }
    EXPECT_EQ(panel->caption(), u"Importando planilha"_s);
    const QString dir = qEnvironmentVariable("COTA_SCREENSHOTS");
    // The screenshot is optional and is taken before finish() hides the panel.
    if (!dir.isEmpty())
        screen.grab().save(dir + u"/progress_panel.png"_s);
    panel->finish();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(CursorGuard, RestoredAlsoOnError)
{
    try {
        const HourglassCursor hourglass;
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        {
            // Overrides nest: wait, then busy, then wait again once this inner scope ends.
            const DatabaseWaitCursor wait;
            EXPECT_EQ(overrideShape(), Qt::BusyCursor);
        }
        EXPECT_EQ(overrideShape(), Qt::WaitCursor);
        // Unwinding destroys the outer guard before the handler is entered, so the override stack
        // is empty afterwards.
        throw db::UsageError(u"falhou"_s);
    } catch (const db::UsageError &) {
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(FieldEdit, ARefusedTextKeepsTheFocusAndIsReportedOnce)
{
    QStringList reported;
    // The application object is shared and the lambda refers to a local list, so the handler must
    // be cleared before this test returns.
    services::Application::instance()->setErrorHandler([&](const QString &m) { reported << m; });
    db::DataSet ds;
    makeRegions(ds);
    QWidget window;
    auto *codigo = new FieldEdit(&window);
    auto *other = new QLineEdit(&window);
    codigo->setField(&ds, u"CODIGO"_s);
    int exits = 0;
    codigo->onExit = [&exits](QWidget *) { ++exits; };
    window.show();
    QApplication::setActiveWindow(&window);
    codigo->setFocus();
    codigo->selectAll();
    QTest::keyClicks(codigo, u"dez"_s);
    other->setFocus();
    // Runs pending events before the checks, so a queued focus change or a second report would
    // show up.
    QCoreApplication::processEvents();
    EXPECT_EQ(reported, QStringList{u"'dez' não é um valor numérico válido"_s});
    EXPECT_TRUE(codigo->hasFocus()) << "the focus comes back to the edit";
    EXPECT_EQ(exits, 0) << "no exit while the text is refused";
    // The refused text never reached the record, which still holds the loaded 10.
    EXPECT_DOUBLE_EQ(ds.fieldByName(u"CODIGO"_s).asFloat(), 10.0);
    services::Application::instance()->setErrorHandler({});
}

// What the quota screens show, in each language and each quota mode: every visible text follows
// the interface language, and figures, titles and buttons fit where they are shown. With
// COTA_SCREEN_PNG set to a folder, each screen is also written there as a PNG per mode and
// language, to be looked at.

#include "erp_fixture.h"
#include "gui_helpers.h"
#include "quota_seed.h"
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/query.h"
#include "quota/screens/chart_panel.h"
#include "quota/screens/copy_quota_dialog.h"
#include "quota/screens/distribution_panel.h"
#include "quota/screens/header_panel.h"
#include "quota/screens/history_window.h"
#include "quota/screens/item_view.h"
#include "quota/screens/product_panel.h"
#include "quota/screens/quota_detail.h"
#include "quota/screens/quota_list.h"
#include "quota/screens/sold_orders_window.h"
#include "quota/screens/week_window.h"
#include "reports/inconsistency_report.h"
#include "services/application.h"
#include "services/data_module.h"
#include "services/dialogs.h"
#include "services/language.h"
#include "shell/library.h"
#include "widgets/band_header.h"
#include "widgets/data_grid.h"
#include "widgets/date_edit.h"
#include "widgets/lookup_combo.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMultiMap>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// Read once when the program starts, so the seeded quota, the period searched and the expected
// weekday agree with each other even if a run crosses midnight.
const QDate Today = QDate::currentDate();
using Detail = quota::TF_CotaEstoqueComercialDetalhe;
using widgets::DataGrid;
using namespace test::gui;

struct Language
{
    // The value handed to setActiveLanguage; it also tells apart the PNG names of the same screen.
    int number;
    const char *suffix; // of the .ts files; empty for the source language
};
// The order matters: the test of split companies picks its two languages by position, so a new
// entry belongs at the end.
const Language Languages[] = {{1, ""}, {2, "es"}, {3, "en"}};

// The source texts of every .ts file of a language whose translation differs from them: shown
// in that language, such a text is one left in Portuguese.
QSet<QString> untranslatedInLanguage(const QString &suffix)
{
    // Only the text is kept, not the context it belongs to. A text translated to itself in one
    // place and to something else in another therefore still enters the set.
    QSet<QString> texts;
    // The build must define this macro as a string literal, because QStringLiteral accepts nothing
    // else.
    const QDir dir(QStringLiteral(COTA_TRANSLATIONS_DIR));
    const QStringList files = dir.entryList({u"*_"_s + suffix + u".ts"_s}, QDir::Files);
    // A wrong folder would give an empty set, and the search for leftover Portuguese would then
    // pass without having compared anything.
    EXPECT_GE(files.size(), 6) << "one .ts file per layer";
    for (const QString &name : files) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        QXmlStreamReader xml(&file);
        // Kept across turns of the loop: in a .ts message the source element comes before its
        // translation, so this holds the matching text when the translation is read.
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            // readElementText moves the reader to the element's end tag. Child elements are folded
            // into the text, since by default one would raise a parse error.
            if (xml.name() == u"source")
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.name() == u"translation") {
                const QString type = xml.attributes().value(u"type"_s).toString();
                const QString translation =
                    xml.readElementText(QXmlStreamReader::IncludeChildElements);
                EXPECT_NE(type, u"unfinished"_s)
                    << name.toStdString() << ": " << source.toStdString();
                // A word spelled alike in both languages cannot be told from an untranslated one,
                // so it stays out. A source "Total" translated as "Total" is skipped; "Find"
                // against "Buscar" would be kept.
                if (translation != source)
                    texts.insert(source);
            }
        }
        // atEnd() also turns true on a parse error, so a damaged file leaves the loop early and
        // quietly; this check is what reports it.
        EXPECT_FALSE(xml.hasError())
            << name.toStdString() << ": " << xml.errorString().toStdString();
    }
    return texts;
}

// The texts a window shows: its title, labels, buttons, group and tab titles, menu items, and
// the column and band titles of its grids' visible columns.
QStringList visibleTexts(QWidget *window)
{
    QStringList texts{window->windowTitle()};
    // Blank texts are dropped, but the others go in untrimmed and with their "&", because the
    // caller compares them letter for letter with the source texts.
    const auto add = [&texts](const QString &t) {
        if (!t.trimmed().isEmpty())
            texts.append(t);
    };
    // isVisibleTo() asks whether a widget would show if the window did, so the walk does not
    // depend on the window being on screen. Widgets on the hidden pages of a tab control are
    // passed over, although the titles of all its tabs are read.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *label = qobject_cast<QLabel *>(w))
            add(label->text());
        else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            add(button->text());
            add(button->toolTip());
        } else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(group->title());
        else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(tabs->tabText(i));
        } else if (auto *grid = qobject_cast<DataGrid *>(w)) {
            // A grid paints its titles from the model, so there are no label widgets to find and
            // they are read column by column.
            for (int c = 0; c < grid->columnCount(); ++c) {
                if (!grid->isColumnVisible(c))
                    continue;
                add(grid->model()->headerData(c, Qt::Horizontal).toString());
                // The band is an index into bands(); one outside the list means there is no
                // caption to read. A band over three visible columns is added three times, so
                // callers that count texts must remove duplicates.
                const int band = grid->gridColumn(c).band;
                if (band >= 0 && band < grid->bands().size() && grid->bands()[band].visible)
                    add(grid->bands()[band].caption);
            }
        }
    }
    // Actions are not widgets and the walk above misses them. Only those owned by the window or by
    // one of its children are found.
    for (QAction *action : window->findChildren<QAction *>()) {
        if (action->isVisible() && !action->isSeparator())
            add(action->text());
    }
    return texts;
}

// Writes the window as a PNG when COTA_SCREEN_PNG names a folder.
void snapshot(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("COTA_SCREEN_PNG");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // Lets pending layout and paint events run, so that the picture shows the settled window.
    QCoreApplication::processEvents();
    // An existing picture of the same name is replaced. The names carry no backend, so when
    // several backends run, the last one's pictures remain.
    EXPECT_TRUE(window->grab().save(QDir(folder).filePath(name + u".png"_s)));
}

// The width a cell needs to show its text whole.
int neededWidth(const QWidget *grid, const QString &text)
{
    // Qt's item views leave the focus frame margin plus one pixel on each side of a cell's text.
    // With a metric of 2 that is 2 * (2 + 1) = 6, so a text 40 pixels wide needs a cell of 46.
    const int margin =
        2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1);
    return grid->fontMetrics().horizontalAdvance(text) + margin;
}

// "field: text (needs n, has m)" for each cell or title of the grid's visible columns shown cut.
QStringList cutTexts(const DataGrid *grid)
{
    // An empty list means that everything fits, so the tests compare the result with QStringList()
    // and a failure prints the offending cells with their figures.
    QStringList cut;
    const QAbstractItemModel *model = grid->model();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (!grid->isColumnVisible(c))
            continue;
        const int width = grid->columnWidth(c);
        // The title is measured in the grid's own font, like the cells, and joins them in one list
        // so that one comparison covers both.
        QStringList texts{model->headerData(c, Qt::Horizontal).toString()};
        for (int r = 0; r < model->rowCount(); ++r)
            texts.append(model->index(r, c).data().toString());
        for (const QString &t : texts) {
            const int needed = neededWidth(grid, t);
            // A width exactly equal to the need still shows the text whole and is not reported.
            if (needed > width)
                cut.append(u"%1: %2 (needs %3, has %4)"_s.arg(grid->gridColumn(c).fieldName, t)
                               .arg(needed)
                               .arg(width));
        }
    }
    return cut;
}

// Company 1 with quota 9001 dated today, in the mode each test gives it. PALETA holds a quota of
// fifteen digits by product and of eight digits in region 11 and in sector 1, so that its
// weights run to many digits in every mode.
class ScreenLookTest : public testing::TestWithParam<db::Backend>
{
protected:
    // The rows go in before the library starts, and each parent before its children: quota 9001,
    // its product row 90101, then the region and sector rows that point to 90101.
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        test::seedQuotaCompany(db, Today, {{1, 11, "A", {{101, 4}, {103, 2}, {105, 3}}}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (9001, :d, 1, NULL)"_s,
                   {{u"d"_s, Today}});
        // The figures agree with one another at 2.5 per unit: 123456789012345 * 2.5 =
        // 308641972530862.5, and 4 * 2.5 = 10. The 4 also matches what the seeded order holds of
        // product 101.
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (90101, 9001, 101, "
                   "123456789012345, 308641972530862.5, 4, 10, 0, 0)"_s);
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO,"
                   " ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL,"
                   " QUANTIDADE_REALOCADA, VENDIDO) VALUES (95001, 90101, 11, 12345678, 0, 4)"_s);
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR (ID_DISPONIBILIDADE_SETOR,"
                   " ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_SETOR_VENDA, QUANTIDADE_INICIAL,"
                   " QUANTIDADE_REALOCADA, VENDIDO) VALUES (95002, 90101, 1, 12345678, 0, 4)"_s);
        // The order counts: the library is started, then given the fixture's own connection, and
        // the company is set on that same connection. The screens and the SQL of the tests thus
        // work through one session.
        shell::library::startUp();
        shell::library::DBSync(db.connection().native());
        db.execute(db.dialect().callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u"1"_s}));
        // Messages are collected instead of being shown, and TearDown fails the test if there are
        // any. A test therefore need not look for them itself.
        services::Application::instance()->setErrorHandler(
            [this](const QString &m) { errors.append(m); });
    }
    void TearDown() override
    {
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        // The active language is set through the library's data module, so it has to be put back
        // before the library is unloaded.
        language(1);
        // The window has to go while the library is still up. Left to the member's destructor, it
        // would be destroyed only after LibExit and unload.
        list.reset();
        shell::library::LibExit();
        shell::library::unload();
    }
    static void language(int number)
    {
        services::DataModule_Library->siLangDispatcher_Main->setActiveLanguage(number);
    }
    // P works by product, R by region and S by sector. The tests set the mode before they open the
    // list, and drop a list left over from the previous mode with list.reset().
    void mode(const QString &segmentation)
    {
        erp->db().execute(
            u"UPDATE VARGO_VEN.PARAMETROS SET COTA_ESTOQUE_SEGMENTAR = :m WHERE CODIGO_EMPRESA = 1"_s,
            {{u"m"_s, segmentation}});
    }
    // Without dates the period is seven days, today to today + 6, and so holds the one seeded
    // quota.
    void openList(const QSize &size, const QDate &from = Today, const QDate &to = Today.addDays(6))
    {
        // The new window is built before the assignment destroys an old one. Tests that open the
        // list again reset it first, so that two lists never exist side by side.
        list = std::make_unique<quota::TF_CotaEstoqueComercial>();
        list->resize(size);
        list->show();
        QCoreApplication::processEvents();
        // Both dates must be in place before the click, which runs the search with them.
        list->AdrockDateTimeEdit1->setDate(from);
        list->AdrockDateTimeEdit2->setDate(to);
        list->B_Localiza->click();
        QCoreApplication::processEvents();
    }
    // Opens quota 9001 through the list and runs body on the detail screen, sized, then closes it.
    void onQuota(const QSize &size, std::function<void(Detail &)> body)
    {
        // A list already open is used as it stands, with the language and mode it was opened in.
        // Call list.reset() first to have a change of either show.
        if (!list)
            openList(QSize(1366, 768));
        // Puts the table on the quota that B_Altera will open. If it is not found, only this
        // function returns: the body never runs, and the calling test goes on with the failure
        // recorded.
        ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9001));
        // The handler is set up before the click at the end, because that click does not return
        // until the modal screen closes. Size and body are captured by value, as the handler runs
        // later.
        onModalClosedByBody<Detail>([size, body](Detail &d) {
            d.resize(size);
            QCoreApplication::processEvents();
            if (d.size() != size) { // the window manager may settle the size late
                d.resize(size);
                QCoreApplication::processEvents();
            }
            EXPECT_EQ(d.size(), size);
            // the distribution shown is PALETA's, the product with figures
            clickCell(d.produtos->grdProdutos,
                      rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s), u"DESCRICAO"_s);
            QCoreApplication::processEvents();
            body(d);
            // The screen closes only through this click. An ASSERT that fails inside body returns
            // from body alone, so the click is still reached and the test does not hang in the
            // modal screen.
            QTest::mouseClick(d.B_Sair, Qt::LeftButton);
        });
        QTest::mouseClick(list->B_Altera, Qt::LeftButton);
    }

    // Members are destroyed in reverse order, so the database, declared first, outlives the list
    // window.
    std::unique_ptr<test::ErpDatabase> erp;
    std::unique_ptr<quota::TF_CotaEstoqueComercial> list;
    // Keeps the texts of the message boxes the screens raise; a test that compares them exactly
    // must clear it between passes.
    test::ScriptedDialogs dialogs;
    QStringList errors;
};

} // namespace

TEST_P(ScreenLookTest, EveryScreenShowsItsTextsInTheInterfaceLanguage)
{
    for (const Language &lang : Languages) {
        // The source language has no .ts file of its own here, so its pass borrows the texts of
        // the English files and turns the final check around.
        const bool source = lang.number == 1;
        // in Portuguese every text is a source text: the walk must find them
        const QSet<QString> portuguese =
            untranslatedInLanguage(source ? u"en"_s : QString::fromLatin1(lang.suffix));
        for (const QString &m : {u"P"_s, u"R"_s, u"S"_s}) {
            SCOPED_TRACE(QString::number(lang.number).toStdString() + " " + m.toStdString());
            // Language and mode are both set before the list is rebuilt, so every window of this
            // pass is created under them.
            language(lang.number);
            mode(m);
            list.reset();
            openList(QSize(1366, 768));
            QStringList shown = visibleTexts(list.get());
            snapshot(list.get(), u"list-%1-%2"_s.arg(m).arg(lang.number));
            // Everything reached from the detail screen has to be visited inside this body, since
            // the screen is gone once it returns.
            onQuota(QSize(1366, 768), [&](Detail &d) {
                shown += visibleTexts(&d);
                snapshot(&d, u"detail-%1-%2"_s.arg(m).arg(lang.number));
                // This window is shown without a modal loop, so it is read directly and hidden
                // again before the next windows open.
                d.F_PlanilhaItens->show();
                shown += visibleTexts(d.F_PlanilhaItens);
                snapshot(d.F_PlanilhaItens, u"items-%1-%2"_s.arg(m).arg(lang.number));
                d.F_PlanilhaItens->hide();
                // Each handler is set before the click that opens its window, because the click
                // returns only after that window has closed.
                onModal<quota::TF_HistoricoAlteracaoCotaComercial>(
                    [&](quota::TF_HistoricoAlteracaoCotaComercial &h) {
                        shown += visibleTexts(&h);
                        // every column of the page shown is titled, also without history
                        quota::GroupedGrid *grid =
                            m == u"P"_s ? h.grdHistoricoProduto : h.grdHistoricoRegiao_e_Setor;
                        // visibleTexts reads titles from a DataGrid only, so the titles of this
                        // grid are gathered here. Region and sector share one history grid;
                        // product has its own.
                        for (int c = 0; c < grid->model()->columnCount(); ++c) {
                            if (grid->isColumnHidden(c))
                                continue;
                            const QString title =
                                grid->model()->headerData(c, Qt::Horizontal).toString();
                            EXPECT_FALSE(title.isEmpty()) << "column " << c;
                            shown.append(title);
                        }
                        snapshot(&h, u"history-%1-%2"_s.arg(m).arg(lang.number));
                    });
                QTest::mouseClick(d.btnHistorico, Qt::LeftButton);
                // the orders behind the first product's sold quantity
                onModal<quota::TF_PedidosVendido>([&](quota::TF_PedidosVendido &o) {
                    shown += visibleTexts(&o);
                    snapshot(&o, u"orders-%1-%2"_s.arg(m).arg(lang.number));
                });
                // The double click is on row 0 and in the sold quantity column, whichever product
                // is focused.
                doubleClickCell(d.produtos->grdProdutos, 0, u"QUANTIDADE_VENDA"_s);
                // the chart of the focused product's line
                QTest::mouseClick(d.btnGrafico, Qt::LeftButton);
                shown += visibleTexts(&d);
                // Text painted in the chart belongs to no label the walk could find, so it is
                // taken from the chart panel's data.
                shown += d.grafico->data().value(0);
                snapshot(&d, u"chart-%1-%2"_s.arg(m).arg(lang.number));
                QTest::mouseClick(d.btnGrafico, Qt::LeftButton);
            });
            {
                // The dialog is built directly, not through a button, and shown without a modal
                // loop. The enclosing block destroys it before the week window opens.
                quota::TF_CopiaCota copy(list.get(), u"19"_s, QDate(2026, 12, 24));
                copy.show();
                shown += visibleTexts(&copy);
                snapshot(&copy, u"copy-%1-%2"_s.arg(m).arg(lang.number));
            }
            // the week at a glance, with the weekday each band begins with
            onModal<quota::TF_SemanaCotas>([&](quota::TF_SemanaCotas &w) {
                shown += visibleTexts(&w);
                // Only the caption's first word can be compared: the set holds whole texts, and a
                // weekday followed by anything else would never match one.
                for (const widgets::GridBand &band : w.grdSemana->bands())
                    shown.append(band.caption.section(u' ', 0, 0));
                snapshot(&w, u"week-%1-%2"_s.arg(m).arg(lang.number));
            });
            QTest::mouseClick(list->btnSemana, Qt::LeftButton);
            // the weekday of the quota, which the statement spells in Portuguese
            for (const QString &day : test::gui::shown(list->DBGrid1, {u"Dia_Semana"_s}))
                shown.append(day);
            // This screen is looked at once per language, under P alone, which is why its picture
            // has no mode in its name.
            if (m == u"P"_s) {
                reports::TF_ProcessarContabilizacaoInconsistencia inconsistencies;
                inconsistencies.show();
                shown += visibleTexts(&inconsistencies);
                snapshot(&inconsistencies, u"inconsistencies-%1"_s.arg(lang.number));
            }
            QStringList left;
            // The match is on the whole text. A Portuguese phrase joined to a figure or a name
            // within one label is not caught here and needs a check of its own.
            for (const QString &t : std::as_const(shown)) {
                if (portuguese.contains(t))
                    left.append(t);
            }
            // Repeated captions would inflate the count below; without them it counts distinct
            // texts.
            left.removeDuplicates();
            // The Portuguese pass guards the other two: if the walk stopped finding texts, the
            // foreign languages would report nothing left over and pass. More than 15 distinct
            // matches show that the walk and the set really meet.
            if (source) {
                EXPECT_GT(left.size(), 15) << "the Portuguese texts are found where shown";
            } else {
                EXPECT_EQ(left, QStringList()) << "left in Portuguese";
            }
        }
    }
}

TEST_P(ScreenLookTest, TitlesAndMessagesInSpanishAndEnglish)
{
    struct Case
    {
        // The number setActiveLanguage takes, not a position in Languages.
        int language;
        QString weekdayTitle, detailTitle, refusal, band;
        QStringList weekdays; // Monday first
    };
    const std::vector<Case> cases = {
        {2,
         u"Día de la Semana"_s,
         u"Cuota Stock Comercial Detalle"_s,
         u"\"Cuota Stock - Cantidad\" no acepta valor negativo."_s,
         u"Disponible"_s,
         {u"Lunes"_s, u"Martes"_s, u"Miércoles"_s, u"Jueves"_s, u"Viernes"_s, u"Sábado"_s,
          u"Domingo"_s}},
        {3,
         u"Weekday"_s,
         u"Commercial Stock Quota Detail"_s,
         u"\"Stock Quota - Quantity\" does not accept a negative value."_s,
         u"Available"_s,
         {u"Monday"_s, u"Tuesday"_s, u"Wednesday"_s, u"Thursday"_s, u"Friday"_s, u"Saturday"_s,
          u"Sunday"_s}},
    };
    // Set once, because both languages are checked in the same mode.
    mode(u"P"_s);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        language(c.language);
        list.reset();
        openList(QSize(1366, 768));
        // The column is found by its field name, which stays the same while its title changes with
        // the language.
        const int weekday = list->DBGrid1->columnOfField(u"Dia_Semana"_s);
        EXPECT_EQ(list->DBGrid1->model()->headerData(weekday, Qt::Horizontal).toString(),
                  c.weekdayTitle);
        // The period holds the one seeded quota, so exactly one weekday is expected. dayOfWeek()
        // runs from 1 for Monday to 7 for Sunday, hence the - 1: a Wednesday is 3 and picks entry
        // 2.
        EXPECT_EQ(test::gui::shown(list->DBGrid1, {u"Dia_Semana"_s}),
                  QStringList{c.weekdays.at(Today.dayOfWeek() - 1)});
        // Drops the refusal of the previous language; otherwise the exact comparison below would
        // find two texts.
        dialogs.clear();
        onQuota(QSize(1366, 768), [&](Detail &d) {
            EXPECT_EQ(d.windowTitle(), c.detailTitle);
            // value(4) yields an empty band when there are fewer, so a missing band fails the
            // comparison instead of reading past the end.
            EXPECT_EQ(d.produtos->grdProdutos->bands().value(4).caption, c.band);
            const int paleta = rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s);
            // The text is typed as a user would type it, so the refusal comes from the grid's own
            // check on entry.
            typeCell(d.produtos->grdProdutos, paleta, u"QUANTIDADE"_s, u"-5"_s);
            EXPECT_EQ(dialogs.texts(), QStringList{c.refusal});
            // Gives up the refused entry before the screen is closed. The key goes to whatever has
            // the focus, which is the cell's editor rather than the grid while a cell is being
            // edited.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        });
    }
}

TEST_P(ScreenLookTest, FiguresTitlesAndButtonsFitAt1366)
{
    for (const Language &lang : Languages) {
        for (const QString &m : {u"P"_s, u"R"_s, u"S"_s}) {
            SCOPED_TRACE(QString::number(lang.number).toStdString() + " " + m.toStdString());
            language(lang.number);
            mode(m);
            list.reset();
            // The list was reset just above, so onQuota opens a new one with the default period.
            // It stays open behind the detail screen, which lets the body measure both windows.
            onQuota(QSize(1366, 768), [&](Detail &d) {
                EXPECT_EQ(cutTexts(d.produtos->grdProdutos), QStringList());
                // By product there is no split to show; in the other modes only the grid that
                // belongs to the mode is measured.
                if (m != u"P"_s) {
                    EXPECT_EQ(cutTexts(m == u"R"_s ? d.distribuicao->grdRegiaoVenda
                                                   : d.distribuicao->grdSetorVenda),
                              QStringList());
                }
                // the company's code and name, "( 01) FRIGORIFICO UM", in the header and in the
                // list's drop-down
                const QLineEdit *company = d.topo->edtEmpresa;
                EXPECT_TRUE(company->text().startsWith(u"( 01)"_s))
                    << company->text().toStdString();
                // The extra 8 pixels stand for the box's frame and inner margins, which the text
                // cannot use.
                EXPECT_GE(company->width(),
                          company->fontMetrics().horizontalAdvance(company->text()) + 8);
                const QComboBox *choice = list->DBLookupComboBox1;
                EXPECT_TRUE(choice->currentText().startsWith(u"( 01)"_s));
                // More is allowed here than for a plain box, because the drop-down arrow takes its
                // share of the width.
                EXPECT_GE(choice->width(),
                          choice->fontMetrics().horizontalAdvance(choice->currentText()) + 24);
                // the buttons of the toolbar, side by side, each showing its text whole
                QList<QToolButton *> buttons;
                // Sharing a parent with B_Sair is what marks a button as part of the toolbar; tool
                // buttons elsewhere on the screen would spoil the comparison of neighbours.
                for (QToolButton *b : d.findChildren<QToolButton *>()) {
                    if (b->isVisibleTo(&d) && !b->text().isEmpty() &&
                        b->parentWidget() == d.B_Sair->parentWidget())
                        buttons.append(b);
                }
                // findChildren does not return widgets by position, and the gap check below needs
                // each button to follow its left neighbour.
                std::sort(buttons.begin(), buttons.end(),
                          [](auto *a, auto *b) { return a->x() < b->x(); });
                ASSERT_GE(buttons.size(), 4);
                for (int i = 0; i < buttons.size(); ++i) {
                    QString text = buttons[i]->text();
                    // The "&" marks the Alt letter and is not painted, so "&Find" is measured as
                    // "Find".
                    text.remove(u'&');
                    EXPECT_GE(buttons[i]->width(),
                              buttons[i]->fontMetrics().horizontalAdvance(text) + 8)
                        << text.toStdString();
                    if (i > 0) {
                        // QRect::right() is the last pixel inside, x + width - 1. A button at 10
                        // with a width of 50 ends at 59, so its neighbour must start at 62 or
                        // later, which leaves pixels 60 and 61 free.
                        EXPECT_GE(buttons[i]->x(), buttons[i - 1]->geometry().right() + 3)
                            << text.toStdString() << " touches its neighbour";
                    }
                }
                // labels show whole and keep clear of the fields they name, dates show whole
                const std::pair<QLabel *, QWidget *> labels[] = {
                    {d.topo->lblCodigo, d.topo->edtCodigo},
                    {d.topo->lblEmpresa, d.topo->edtEmpresa},
                    {d.topo->lblData, d.topo->edtData},
                    {list->Label1, list->DBLookupComboBox1},
                    {list->Label2, list->AdrockDateTimeEdit1}};
                for (const auto &[label, field] : labels) {
                    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                        << label->text().toStdString();
                    EXPECT_GE(field->x(), label->geometry().right() + 3)
                        << label->text().toStdString() << " touches its field";
                }
                // The casts bring the different date boxes to one common type, which the braced
                // list needs.
                for (const QLineEdit *date :
                     {static_cast<QLineEdit *>(d.topo->edtData),
                      static_cast<QLineEdit *>(list->AdrockDateTimeEdit1),
                      static_cast<QLineEdit *>(list->AdrockDateTimeEdit2)}) {
                    EXPECT_GE(date->width(),
                              date->fontMetrics().horizontalAdvance(date->text()) + 12)
                        << date->text().toStdString();
                }
            });
        }
    }
}

TEST_P(ScreenLookTest, DistributionModesShowTheProductBandsWithoutScrollingAt1600)
{
    for (const Language &lang : Languages) {
        for (const QString &m : {u"R"_s, u"S"_s}) {
            SCOPED_TRACE(QString::number(lang.number).toStdString() + " " + m.toStdString());
            language(lang.number);
            mode(m);
            list.reset();
            onQuota(QSize(1600, 900), [&](Detail &d) {
                // One more round of events lets the columns follow the size before the scroll bar
                // is read.
                QCoreApplication::processEvents();
                // A maximum of 0 means there is nothing to scroll to. The cut check that follows
                // is needed as well, since columns squeezed to fit would pass this one.
                EXPECT_EQ(d.produtos->grdProdutos->horizontalScrollBar()->maximum(), 0)
                    << "the product grid scrolls sideways";
                EXPECT_EQ(cutTexts(d.produtos->grdProdutos), QStringList());
            });
        }
    }
}

TEST_P(ScreenLookTest, SplitCompaniesShowTheirDistributionWholeMaximisedAndAtTheWindowsOwnSize)
{
    // a company name as long as the ERP's, figures as wide as a busy region's
    erp->db().execute(u"UPDATE VARGO_FIS.EMPRESA SET RAZAO_SOCIAL = "
                      "'COOPERATIVA AGROINDUSTRIAL SERRA AZUL' WHERE CODIGO_EMPRESA = 1"_s);
    // Taken by position from Languages: the source language and the one after it.
    for (const Language &lang : {Languages[0], Languages[1]}) {
        for (const QString &m : {u"R"_s, u"S"_s}) {
            // the window's own size, and maximised on a screen of 1366 x 768
            for (const std::optional<QSize> &size :
                 {std::optional<QSize>(), std::optional<QSize>(QSize(1366, 768))}) {
                SCOPED_TRACE(QString::number(lang.number).toStdString() + " " + m.toStdString() +
                             (size ? " 1366x768" : " own size"));
                language(lang.number);
                mode(m);
                list.reset();
                openList(QSize(1366, 768));
                // The detail screen is opened here by hand because onQuota always applies a size
                // of its own and checks it, while this test also needs the window out of its
                // maximised state.
                ASSERT_TRUE(list->MainTable->locate(u"Código"_s, 9001));
                onModalClosedByBody<Detail>([&](Detail &d) {
                    // the offscreen platform maximises the window to its small screen, where a
                    // display without a window manager leaves it at its own size
                    if (!size)
                        d.setWindowState(Qt::WindowNoState);
                    // An empty optional stands for the window's own size, 1100 x 650. It is set
                    // explicitly, because leaving the maximised state need not restore it on every
                    // platform.
                    d.resize(size ? *size : QSize(1100, 650));
                    clickCell(d.produtos->grdProdutos,
                              rowOf(d.produtos->grdProdutos, u"DESCRICAO"_s, u"PALETA"_s),
                              u"DESCRICAO"_s);
                    // Handling a resize can post further layout events, so several rounds are run
                    // before anything is measured.
                    for (int i = 0; i < 5; ++i)
                        QCoreApplication::processEvents();
                    DataGrid *grid = m == u"R"_s ? d.distribuicao->grdRegiaoVenda
                                                 : d.distribuicao->grdSetorVenda;
                    EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0)
                        << "the distribution grid scrolls sideways";
                    EXPECT_EQ(cutTexts(grid), QStringList());
                    // Without scrolling and without cut cells the grid could still reach past its
                    // group box and lose its right edge; this rules that out.
                    EXPECT_LE(grid->geometry().right(),
                              d.distribuicao->rgGrupoRegiaoSetor->contentsRect().right());
                    // every band of the grid, "Disponível" among them, whole over its columns
                    for (int b = 1; b < grid->bands().size(); ++b) {
                        // A band is as wide as its visible columns together. Two columns of 60
                        // pixels give 120, and the caption with its margins must fit in that even
                        // when each column's own title fits.
                        int under = 0;
                        for (int c = 0; c < grid->columnCount(); ++c) {
                            if (grid->isColumnVisible(c) && grid->gridColumn(c).band == b)
                                under += grid->columnWidth(c);
                        }
                        EXPECT_GE(under, neededWidth(grid, grid->bands()[b].caption))
                            << grid->bands()[b].caption.toStdString();
                    }
                    // the company's code and name, read from their start
                    const QLineEdit *company = d.topo->edtEmpresa;
                    EXPECT_TRUE(company->text().startsWith(u"( 01) COOPERATIVA"_s));
                    // A line edit scrolls to keep its cursor in view, so with the cursor at the
                    // end a name too long for the box would show its tail instead of the company
                    // code.
                    EXPECT_EQ(company->cursorPosition(), 0);
                    EXPECT_GE(company->width(),
                              company->fontMetrics().horizontalAdvance(company->text()) + 8);
                    // The size is part of the name, so the two pictures of one mode and language
                    // do not replace each other.
                    snapshot(&d, u"distribution-%1-%2-%3"_s.arg(m)
                                     .arg(lang.number)
                                     .arg(size ? u"1366"_s : u"own"_s));
                    QTest::mouseClick(d.B_Sair, Qt::LeftButton);
                });
                QTest::mouseClick(list->B_Altera, Qt::LeftButton);
            }
        }
    }
}

TEST_P(ScreenLookTest, TheChartNamesEveryProductByAWholeCode)
{
    // twenty products in one line, more than the chart has room to name in full
    auto &db = erp->db();
    for (int i = 0; i < 20; ++i) {
        db.execute(
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,"
            " SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (:s, :c, :d, 1, 1, 1)"_s,
            {{u"s"_s, 500 + i},
             {u"c"_s, QString::number(84000 + i)},
             {u"d"_s, u"PRODUTO DE DESCRICAO BEM LONGA NUMERO %1"_s.arg(i)}});
    }
    mode(u"P"_s);
    onQuota(QSize(1366, 768), [&](Detail &d) {
        QTest::mouseClick(d.btnGrafico, Qt::LeftButton);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        // The second entry of the chart's data holds the axis labels joined by "|". Were it
        // missing, value(1) would be empty, the split would give a single label and the count
        // below would fail.
        const QStringList labels = d.grafico->data().value(1).split(u'|');
        ASSERT_GE(labels.size(), 20);
        // each label is a whole code, standing in the room of its bars
        const auto *chart = d.findChild<QChartView *>()->chart();
        // A chart without a horizontal axis gives a null pointer here, as does an axis of another
        // type, and the assertion stops the body before it is used.
        const auto *axis = qobject_cast<QBarCategoryAxis *>(chart->axes(Qt::Horizontal).value(0));
        ASSERT_NE(axis, nullptr);
        const QFontMetrics metrics(axis->labelsFont());
        // Every category gets an equal share of the plot: 1000 pixels over 20 labels leave 50 for
        // each.
        const qreal room = chart->plotArea().width() / labels.size();
        for (const QString &label : labels) {
            // Digits from start to end, so a label shortened with dots or replaced by a
            // description fails.
            EXPECT_TRUE(QRegularExpression(u"^\\d+$"_s).match(label).hasMatch())
                << label.toStdString();
            // Turned labels do not take their text's length across the axis, so the width limit
            // holds only for level ones.
            if (axis->labelsAngle() == 0) {
                EXPECT_LE(metrics.horizontalAdvance(label), room) << label.toStdString();
            }
        }
        snapshot(&d, u"chart-many"_s);
        QTest::mouseClick(d.btnGrafico, Qt::LeftButton);
    });
}

// "letter: text, text" for each Alt letter that two controls of the window share.
QStringList sharedAltLetters(QWidget *window)
{
    QMultiMap<QChar, QString> byLetter;
    // "&&" is how Qt writes a plain ampersand, so it is removed before the marker is looked for:
    // "P&&D" has no Alt letter. A "&" at the very end marks nothing. Letters are lowered, as Alt
    // does not tell case apart.
    const auto add = [&byLetter](QString text) {
        text.replace(u"&&"_s, QString());
        const qsizetype at = text.indexOf(u'&');
        if (at >= 0 && at + 1 < text.size())
            byLetter.insert(text.at(at + 1).toLower(), text);
    };
    // Hidden controls are left out, so two controls that never show together may share a letter.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(button->text());
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            add(label->text());
        else if (auto *group = qobject_cast<QGroupBox *>(w))
            add(group->title());
    }
    // the English list's own texts share their F
    const QSet<QString> given{u"&Filter"_s, u"&Find"_s};
    QStringList shared;
    for (const QChar letter : byLetter.uniqueKeys()) {
        const QStringList texts = byLetter.values(letter);
        if (texts.size() > 1 && QSet<QString>(texts.begin(), texts.end()) != given)
            shared.append(QString(letter) + u": "_s + texts.join(u", "_s));
    }
    return shared;
}

TEST_P(ScreenLookTest, NoTwoControlsOfAScreenShareAnAltLetter)
{
    for (const Language &lang : Languages) {
        for (const QString &m : {u"P"_s, u"R"_s}) {
            SCOPED_TRACE(QString::number(lang.number).toStdString() + " " + m.toStdString());
            language(lang.number);
            mode(m);
            list.reset();
            openList(QSize(1366, 768));
            // The detail screen is modal over the list, so each window is checked by itself and
            // both may use the same letter.
            EXPECT_EQ(sharedAltLetters(list.get()), QStringList()) << "list";
            onQuota(QSize(1366, 768),
                    [&](Detail &d) { EXPECT_EQ(sharedAltLetters(&d), QStringList()) << "detail"; });
        }
    }
}

// The controls of the window that the keyboard never reaches: from the window's first control,
// Tab moves on and Ctrl+Tab leaves a grid (Tab moves between its cells), until the focus comes
// back. A control counts as reached when it or a part of it (a date box's text) takes the focus.
QStringList unreachedControls(QWidget *window)
{
    // Qt gives the keyboard focus only within the active window; without this focusWidget() could
    // be null and the walk would not begin.
    QApplication::setActiveWindow(window);
    // The focus chain is a ring that includes the window itself, so coming back to the window ends
    // the search when no child can take the focus.
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
    QCoreApplication::processEvents();
    QSet<QWidget *> reached;
    // The walk is over when the focus returns here. If Tab does not move it at all, the loop ends
    // after one step and the other controls are reported.
    QWidget *first = QApplication::focusWidget();
    // The limit of 200 steps ends the walk when the focus circles among some controls without ever
    // returning to the first, or sticks on a later one.
    for (int step = 0; step < 200 && QApplication::focusWidget(); ++step) {
        QWidget *focus = QApplication::focusWidget();
        bool inGrid = false;
        // Marks the focused widget and all its parents below the window, so a date box counts when
        // its inner text has the focus. The same climb finds the grid around an open cell editor,
        // which decides the key to send.
        for (QWidget *w = focus; w && w != window; w = w->parentWidget()) {
            reached.insert(w);
            inGrid = inGrid || qobject_cast<DataGrid *>(w);
        }
        QTest::keyClick(focus, Qt::Key_Tab, inGrid ? Qt::ControlModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
        if (QApplication::focusWidget() == first)
            break;
    }
    QStringList unreached;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // The text inside a spin box or combo box is not listed by itself, because the box around
        // it already is and would otherwise be reported twice.
        const bool control = qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) ||
                             qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<DataGrid *>(w) ||
                             (qobject_cast<QLineEdit *>(w) && w->parentWidget() &&
                              !qobject_cast<QAbstractSpinBox *>(w->parentWidget()) &&
                              !qobject_cast<QComboBox *>(w->parentWidget()));
        // Disabled controls cannot take the focus, so they are expected to be missing from the
        // walk and are not reported.
        if (control && w->isVisibleTo(window) && w->isEnabled() && !reached.contains(w)) {
            const auto *button = qobject_cast<QAbstractButton *>(w);
            unreached.append(w->objectName() + u" "_s + (button ? button->text() : QString()));
        }
    }
    return unreached;
}

TEST_P(ScreenLookTest, EveryControlIsInTheTabOrder)
{
    for (const QString &m : {u"P"_s, u"R"_s, u"S"_s}) {
        SCOPED_TRACE(m.toStdString());
        mode(m);
        list.reset();
        openList(QSize(1366, 768));
        EXPECT_EQ(unreachedControls(list.get()), QStringList()) << "list";
        onQuota(QSize(1366, 768), [&](Detail &d) {
            // This has to come first: unreachedControls moves the focus, and afterwards the
            // screen's opening state can no longer be seen.
            EXPECT_EQ(QApplication::focusWidget(), d.produtos->grdProdutos)
                << "a stored quota opens on its products";
            EXPECT_EQ(unreachedControls(&d), QStringList()) << "detail";
            // Checked again with the chart open, because toggling it changes which controls are
            // visible and so the path Tab takes.
            QTest::mouseClick(d.btnGrafico, Qt::LeftButton);
            EXPECT_EQ(unreachedControls(&d), QStringList()) << "detail with its chart";
            QTest::mouseClick(d.btnGrafico, Qt::LeftButton);
            onModal<quota::TF_HistoricoAlteracaoCotaComercial>(
                [&](quota::TF_HistoricoAlteracaoCotaComercial &h) {
                    EXPECT_EQ(unreachedControls(&h), QStringList()) << "history";
                });
            QTest::mouseClick(d.btnHistorico, Qt::LeftButton);
            onModal<quota::TF_PedidosVendido>([&](quota::TF_PedidosVendido &o) {
                EXPECT_EQ(unreachedControls(&o), QStringList()) << "orders";
            });
            doubleClickCell(d.produtos->grdProdutos, 0, u"QUANTIDADE_VENDA"_s);
        });
        // Lives until the end of this turn of the loop, so it is still shown, without being modal,
        // when the week window opens below.
        quota::TF_CopiaCota copy(list.get(), u"19"_s, QDate(2026, 12, 24));
        copy.show();
        EXPECT_EQ(unreachedControls(&copy), QStringList()) << "copy";
        onModal<quota::TF_SemanaCotas>([&](quota::TF_SemanaCotas &w) {
            EXPECT_EQ(unreachedControls(&w), QStringList()) << "week";
        });
        QTest::mouseClick(list->btnSemana, Qt::LeftButton);
    }
    // Outside the loop, as this screen is checked once and not per mode.
    reports::TF_ProcessarContabilizacaoInconsistencia inconsistencies;
    inconsistencies.show();
    EXPECT_EQ(unreachedControls(&inconsistencies), QStringList()) << "inconsistencies";
}

// Two products whose names differ only at their end read apart in the change history.
TEST_P(ScreenLookTest, TheHistoryShowsWholeProductNames)
{
    auto &db = erp->db();
    // The names are alike up to their last character, so any shortening at the end would make them
    // look the same.
    const QStringList names = {u"ACÉM BOVINO CONGELADO CX 20KG TIPO EXPORTAÇÃO PREMIUM 1"_s,
                               u"ACÉM BOVINO CONGELADO CX 20KG TIPO EXPORTAÇÃO PREMIUM 2"_s};
    for (int i = 0; i < 2; ++i) {
        db.execute(
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,"
            " SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (:s, :c, :d, 1, 1, 1)"_s,
            {{u"s"_s, 601 + i}, {u"c"_s, QString::number(86001 + i)}, {u"d"_s, names[i]}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (:k, 9001, :s, 1, 1, 0,"
                   " 0, 0, 0)"_s,
                   {{u"k"_s, 90601 + i}, {u"s"_s, 601 + i}});
        // The quantity is changed by plain SQL after the insert, so the history lines expected
        // below come from the database and not from an edit on the screen.
        db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 7"
                   " WHERE ID_DISPONIBILIDADE_PRODUTO = :k"_s,
                   {{u"k"_s, 90601 + i}});
    }
    mode(u"P"_s);
    onQuota(QSize(1366, 768), [&](Detail &d) {
        onModal<quota::TF_HistoricoAlteracaoCotaComercial>(
            [&](quota::TF_HistoricoAlteracaoCotaComercial &h) {
                quota::GroupedGrid *grid = h.grdHistoricoProduto;
                const QAbstractItemModel *model = grid->model();
                QStringList seen;
                // The model has two levels: the outer rows are groups, and the product names stand
                // in column 0 of the rows under them. Reading the outer rows alone would never
                // find a name.
                for (int line = 0; line < model->rowCount(); ++line) {
                    const QModelIndex group = model->index(line, 0);
                    for (int r = 0; r < model->rowCount(group); ++r) {
                        const QModelIndex cell = model->index(r, 0, group);
                        const QString text = cell.data().toString();
                        seen.append(text);
                        // The cell's place on screen is measured, not the column, so any indent
                        // under the group is already taken off the width.
                        const QRect shown = grid->visualRect(cell);
                        EXPECT_GE(shown.width(), grid->fontMetrics().horizontalAdvance(text))
                            << text.toStdString();
                    }
                }
                // Guards the loop above: with an empty history there would be no width to check
                // and the test would pass without having seen either name.
                EXPECT_TRUE(seen.contains(names[0]) && seen.contains(names[1]))
                    << seen.join(u", "_s).toStdString();
                // The window may widen for the long names, but not beyond what the screen offers.
                EXPECT_LE(h.width(), h.screen()->availableGeometry().width());
                snapshot(&h, u"history-long-names"_s);
            });
        QTest::mouseClick(d.btnHistorico, Qt::LeftButton);
    });
}

TEST_P(ScreenLookTest, AnEmptyListShowsEveryColumnTitle)
{
    for (const Language &lang : Languages) {
        SCOPED_TRACE(lang.number);
        language(lang.number);
        list.reset();
        // a period without quotas
        openList(QSize(1366, 768), Today.addDays(100), Today.addDays(106));
        DataGrid *grid = list->DBGrid1;
        EXPECT_EQ(grid->model()->rowCount(), 0);
        // Counted so that a grid with all its columns hidden cannot pass: the width checks would
        // then have nothing to measure.
        int shownTitles = 0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            if (!grid->isColumnVisible(c))
                continue;
            ++shownTitles;
            const QString title = grid->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(grid->columnWidth(c), neededWidth(grid, title)) << title.toStdString();
        }
        EXPECT_GE(shownTitles, 3);
        // Column widths say nothing about the title row itself, which could have collapsed to no
        // height.
        EXPECT_GT(grid->horizontalHeader()->height(), 0);
        // With no rows, only the titles are measured here.
        EXPECT_EQ(cutTexts(grid), QStringList());
        snapshot(list.get(), u"list-empty-%1"_s.arg(lang.number));
    }
}

// Runs every test above once per backend; each run builds its own database in SetUp, so nothing
// carries over from one backend to the next.
INSTANTIATE_TEST_SUITE_P(Backends, ScreenLookTest, testing::ValuesIn(test::backends()),
                         test::backendName);

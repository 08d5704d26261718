/*
 * Drives a DataGrid over an in-memory data set and checks that the two stay in step: current row,
 * edits, posts, sorting, filters, column widths and pasted blocks. Most steps go in as a user's
 * would, by key, click or clipboard, and the outcome is read back from the grid's model, from the
 * data set and from the messages a ScriptedDialogs recorded. The fixtures declare the data set
 * before the grid, so the grid is destroyed first. Tests that replace the application's error
 * handler or the language put them back at the end, since both outlive a test.
 */
#include "scripted_dialogs.h"
#include "test_support.h"

#include "db/dataset.h"
#include "db/display_format.h"
#include "db/error.h"
#include "services/application.h"
#include "services/dialogs.h"
#include "services/language.h"
#include "widgets/band_header.h"
#include "widgets/data_grid.h"
#include "widgets/pasted_figures.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::widgets;
using namespace Qt::Literals::StringLiterals;

namespace {

// The four weights cover the cases the tests tell apart: a figure with thousands and decimals, a
// zero, a null and a whole number. Field indexes match the grid's column indexes as long as a test
// sets no columns: 0 is CODIGO, 1 DESCRICAO and 2 PESO.
void makeProducts(db::DataSet &ds)
{
    ds.setObjectName(u"cds_Produto"_s);
    ds.defineFields({{u"CODIGO"_s, db::FieldType::Number},
                     {u"DESCRICAO"_s, db::FieldType::Text},
                     {u"PESO"_s, db::FieldType::Number}});
    ds.fieldByName(u"PESO"_s).setDisplayFormat(u"###,###,##0.000"_s);
    ds.createDataSet();
    ds.loadRows({{1, u"PALETA"_s, 1234.5},
                 {2, u"COSTELA"_s, 0},
                 {3, u"PERNIL"_s, QVariant()},
                 {4, u"ACEM"_s, 12}});
}

// The rows as the grid shows them, visible columns only: "1|PALETA|1.234,500".
QStringList shown(const DataGrid &grid)
{
    QStringList out;
    // This is the proxy model, so rows come in the grid's sorted and filtered order, which can
    // differ from the data set's.
    const QAbstractItemModel *model = grid.model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c) {
            if (!grid.isColumnHidden(c))
                cells << model->index(r, c).data().toString();
        }
        out << cells.join(u'|');
    }
    return out;
}

// Collects what QAbstractItemModelTester reports, so that a broken model fails the test.
struct ModelWarnings
{
    ModelWarnings()
    {
        messages().clear();
        // A message handler is a plain function pointer, so the lambda can capture nothing; that
        // is why the messages are kept in a static list, emptied first for each new object. While
        // the handler is installed, messages without "FAIL" are dropped.
        previous =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) {
                if (m.contains(u"FAIL"_s))
                    messages() << m;
            });
    }
    // Gives the handler back, so that later tests print their Qt messages as before.
    ~ModelWarnings() { qInstallMessageHandler(previous); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }
    QtMessageHandler previous;
};

class GridTest : public testing::Test
{
protected:
    void SetUp() override
    {
        makeProducts(ds);
        grid.setDataSet(&ds);
        grid.resize(400, 200);
    }
    // Declared before the grid and therefore destroyed after it: the grid holds a pointer to this
    // data set until its own end.
    db::DataSet ds;
    DataGrid grid;
};

} // namespace

// Walks the data set through inserting, editing, cancelling, deleting, sorting, filtering and
// reloading while two testers check the models at each change signal. The order matters in places:
// the sort and the row filter come after the record changes, and the reload starts with both
// switched off again.
TEST_F(GridTest, ModelStaysConsistentThroughDataSetChanges)
{
    ModelWarnings warnings;
    // The source model and the proxy get a tester each, because a proxy can translate a correct
    // change of its source into a wrong one. Both are declared after warnings, so they are gone
    // before the message handler is given back.
    QAbstractItemModelTester sourceTester(grid.dataModel(),
                                          QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester proxyTester(grid.model(),
                                         QAbstractItemModelTester::FailureReportingMode::Warning);
    ds.insert();
    ds.setValue(u"CODIGO"_s, 9);
    ds.post();
    ds.edit();
    ds.setValue(u"DESCRICAO"_s, u"FRALDINHA"_s);
    ds.cancel();
    ds.append();
    ds.cancel();
    ds.last();
    ds.deleteRecord();
    grid.setFilteringAndSorting(true);
    grid.sortByColumn(1, Qt::AscendingOrder);
    grid.setRowFilter(2, GridFilterProxy::Compare::GreaterOrEqual, 0);
    grid.clearRowFilter();
    grid.setFilteringAndSorting(false);
    // Closing, opening and loading replaces the whole content, so the single new row is what must
    // be left at the end, with no trace of the earlier edits.
    ds.close();
    ds.open();
    ds.loadRows({{7, u"CUPIM"_s, 3}});
    EXPECT_EQ(warnings.messages(), QStringList());
    EXPECT_EQ(shown(grid), (QStringList{u"7|CUPIM|3,000"_s}));
}

TEST_F(GridTest, ColumnsShowCaptionsFormatsAlignmentAndReadOnly)
{
    // The values of a column are its field, caption, width, alignment, display format, read-only
    // flag, visible flag and band index, where -1 means no band. The last column names a field the
    // data set lacks and must be accepted, as long as it is hidden.
    grid.setColumns({{u"CODIGO"_s, u"Código"_s, 60, {}, u"###,###,##0.00"_s, true, true, -1},
                     {u"DESCRICAO"_s, {}, 0, Qt::AlignCenter, {}, false, true, -1},
                     {u"PESO"_s, u"Peso Líquido"_s, 0, {}, {}, false, true, -1},
                     {u"NAO_EXISTE"_s, u"Sem campo"_s, 0, {}, {}, false, false, -1}});
    const QAbstractItemModel *m = grid.model();
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), u"Código"_s);
    EXPECT_EQ(m->headerData(1, Qt::Horizontal).toString(), u"DESCRICAO"_s) << "the field's label";
    // CODIGO's own column format turns 1 into "1,00". PESO has no column format, so the field's
    // three decimals apply and 1234.5 becomes "1.234,500". A zero is written out as "0,000", while
    // the null weight of PERNIL stays blank.
    EXPECT_EQ(shown(grid), (QStringList{u"1,00|PALETA|1.234,500"_s, u"2,00|COSTELA|0,000"_s,
                                        u"3,00|PERNIL|"_s, u"4,00|ACEM|12,000"_s}));
    EXPECT_TRUE(grid.isColumnHidden(3));
    EXPECT_EQ(grid.columnWidth(0), 60);
    // The column gives no alignment, so a number goes to the right by itself; the next check shows
    // that an alignment given in the column wins.
    EXPECT_EQ(m->index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignVCenter | Qt::AlignRight);
    EXPECT_EQ(m->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::Alignment(Qt::AlignCenter));
    EXPECT_FALSE(m->flags(m->index(0, 0)) & Qt::ItemIsEditable) << "read-only column";
    EXPECT_TRUE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    // Read-only can come from the column, the field or the grid, and one of them is enough. Field
    // and grid are switched after the columns were set, so the flags must be worked out when asked
    // for and not kept from setColumns().
    ds.fieldByName(u"DESCRICAO"_s).setReadOnly(true);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable) << "read-only field";
    grid.setReadOnly(true);
    EXPECT_FALSE(m->flags(m->index(0, 2)) & Qt::ItemIsEditable) << "read-only grid";
}

TEST_F(GridTest, GridAndDataSetFollowEachOther)
{
    grid.setCurrentIndex(grid.model()->index(2, 1));
    // The grid is not sorted yet, so its row 2 is also record 2. Further down the two numbers
    // part.
    EXPECT_EQ(ds.recNo(), 2);
    ds.setRecNo(0);
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(grid.currentIndex().column(), 1) << "the column stays";
    // sorted by description the grid's rows are ACEM, COSTELA, PALETA, PERNIL
    grid.setFilteringAndSorting(true);
    grid.sortByColumn(1, Qt::AscendingOrder);
    // Sorting moves the rows but not the record: PALETA is still record 0 and now stands in grid
    // row 2.
    EXPECT_EQ(grid.currentIndex().row(), 2) << "still on PALETA";
    grid.setCurrentIndex(grid.model()->index(0, 1));
    // Grid row 0 is ACEM, which is record 3, so the choice has to be mapped through the proxy
    // before it reaches the data set.
    EXPECT_EQ(ds.fieldByName(u"DESCRICAO"_s).asString(), u"ACEM"_s);
    // first() means the first record in the data set's own order, PALETA, and not the top row of
    // the sorted grid.
    ds.first();
    EXPECT_EQ(grid.currentIndex().data().toString(), u"PALETA"_s);
}

TEST_F(GridTest, TypedCellsGoIntoTheRecord)
{
    grid.show();
    // Key events and the editor's focus depend on the window being active, so tests that type
    // activate it themselves.
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 1));
    // The key both opens the editor and becomes its first letter, so typing "RALDA" afterwards
    // gives "FRALDA".
    QTest::keyClick(&grid, 'F'); // any key opens the editor
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, u"RALDA"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents(); // the delegate commits on its next turn
    EXPECT_EQ(ds.state(), db::DataSet::State::Edit);
    EXPECT_EQ(ds.fieldByName(u"DESCRICAO"_s).asString(), u"FRALDA"_s);
    // The edit was started by the typed text and is still pending here. Moving to another row is
    // what stores it, so the text is checked through the grid only afterwards.
    grid.setCurrentIndex(grid.model()->index(3, 1));
    EXPECT_EQ(ds.state(), db::DataSet::State::Browse) << "leaving the row posts it";
    EXPECT_EQ(shown(grid).at(1), u"2|FRALDA|0,000"_s);

    QAbstractItemModel *m = grid.model();
    // The current record is 3, yet the cell belongs to row 0: setData() has to move the data set
    // before it writes. The text is read with a decimal comma and thousands points, so "1.500,25"
    // becomes 1500.25.
    EXPECT_TRUE(m->setData(m->index(0, 2), u"1.500,25"_s));
    EXPECT_EQ(ds.recNo(), 0) << "editing a cell moves to its row";
    EXPECT_DOUBLE_EQ(ds.fieldByName(u"PESO"_s).asFloat(), 1500.25);
    EXPECT_TRUE(m->setData(m->index(0, 2), QString()));
    EXPECT_TRUE(ds.fieldByName(u"PESO"_s).isNull()) << "a blank cell is null";
    // Called directly, the model throws on a text that is no number. The same text typed into the
    // cell editor is reported as a message, which
    // ARefusedTypedValueKeepsTheEditorAndLeavesTheField checks.
    EXPECT_THROW(m->setData(m->index(0, 2), u"doze"_s), db::UsageError);
    // Drops the pending edit of row 0, so the data set is back in Browse and the last check can
    // tell that writing an equal text starts no edit.
    ds.cancel();
    EXPECT_TRUE(m->setData(m->index(3, 1), u"ACEM"_s));
    EXPECT_EQ(ds.state(), db::DataSet::State::Browse) << "the same text is no change";
}

// Each case sets its own mode and starting cell, so the cases do not depend on their order. With
// column 1 hidden, Enter in NextColumn goes from column 0 straight to 2, and from 2 back to 0
// without changing the row.
TEST_F(GridTest, EnterModes)
{
    grid.setColumns({GridColumn{u"CODIGO"_s, {}, 0, {}, {}, false, true, -1},
                     GridColumn{u"DESCRICAO"_s, {}, 0, {}, {}, false, true, -1},
                     GridColumn{u"PESO"_s, {}, 0, {}, {}, false, true, -1}});
    grid.setColumnVisible(1, false);
    struct Case
    {
        DataGrid::EnterMode mode;
        int row, column;
        int expectRow, expectColumn;
    };
    const Case cases[] = {
        {DataGrid::EnterMode::NextColumn, 1, 0, 1, 2}, // the hidden column is skipped
        {DataGrid::EnterMode::NextColumn, 1, 2, 1, 0}, // from the last to the first, same row
        {DataGrid::EnterMode::NextRow, 1, 2, 2, 2},
        {DataGrid::EnterMode::NextRow, 3, 0, 3, 0}, // the last row stays
        {DataGrid::EnterMode::None, 1, 0, 1, 0},
    };
    for (const Case &c : cases) {
        grid.setEnterMode(c.mode);
        grid.setCurrentIndex(grid.model()->index(c.row, c.column));
        QTest::keyClick(&grid, Qt::Key_Return);
        EXPECT_EQ(grid.currentIndex().row(), c.expectRow) << int(c.mode) << " from " << c.column;
        EXPECT_EQ(grid.currentIndex().column(), c.expectColumn)
            << int(c.mode) << " from " << c.column;
        // Without sorting, grid rows and records share their numbers, so the record can be
        // compared with the expected grid row.
        EXPECT_EQ(ds.recNo(), c.expectRow);
    }
}

TEST_F(GridTest, FiltersAndSortingSwitchAsAWhole)
{
    QSignalSpy titles(&grid, &DataGrid::titleClicked);
    // Emits the header's signal directly, which leaves mouse positions out of this test. The title
    // click is passed on even though sorting is off and the order stays unset.
    grid.horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(titles.count(), 1);
    EXPECT_EQ(grid.columnSortOrder(1), std::nullopt) << "sorting is off";

    grid.setFilteringAndSorting(true);
    grid.sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(grid.columnSortOrder(1), Qt::DescendingOrder);
    // The filter compares the texts as displayed, which is why the weights are written "0,000" and
    // "12,000". The descending order by description still holds, so COSTELA comes before ACEM.
    grid.setColumnFilter(2, {u"0,000"_s, u"12,000"_s});
    EXPECT_EQ(shown(grid), (QStringList{u"2|COSTELA|0,000"_s, u"4|ACEM|12,000"_s}));

    // One switch undoes both the filter on column 2 and the sort on column 1.
    grid.setFilteringAndSorting(false);
    EXPECT_EQ(shown(grid).size(), 4) << "filters off: every row, in the data set's order";
    EXPECT_EQ(shown(grid).first(), u"1|PALETA|1.234,500"_s);
    EXPECT_EQ(grid.columnSortOrder(1), std::nullopt);
}

TEST_F(GridTest, RowFilterOnAColumn)
{
    struct Case
    {
        GridFilterProxy::Compare compare;
        double limit;
        QStringList codes;
    };
    // The weights are 1234.5, 0, null and 12 for the codes 1 to 4. Greater than 0 leaves 1 and 4;
    // greater or equal also lets the zero of code 2 in, but not the null of code 3. The limit 12
    // repeats the same boundary with ACEM's weight.
    const Case cases[] = {
        {GridFilterProxy::Compare::Greater, 0, {u"1"_s, u"4"_s}},
        {GridFilterProxy::Compare::GreaterOrEqual,
         0,
         {u"1"_s, u"2"_s, u"4"_s}}, // null never passes
        {GridFilterProxy::Compare::Greater, 12, {u"1"_s}},
        {GridFilterProxy::Compare::GreaterOrEqual, 12, {u"1"_s, u"4"_s}},
    };
    for (const Case &c : cases) {
        // A new row filter replaces the one before it, so the loop needs no clearing in between.
        // The test does not call setFilteringAndSorting(): the row filter works without that
        // switch.
        grid.setRowFilter(2, c.compare, c.limit);
        QStringList codes;
        for (const QString &row : shown(grid))
            codes << row.section(u'|', 0, 0);
        EXPECT_EQ(codes, c.codes) << int(c.compare) << " " << c.limit;
    }
    grid.clearRowFilter();
    EXPECT_EQ(shown(grid).size(), 4);
}

TEST_F(GridTest, CellTextColourPerRow)
{
    // The hook is asked with a row and a column and may answer nothing, in which case the cell has
    // no foreground of its own. The colour depends on the weight in field 2 but is checked in
    // column 1, so the hook colours cells across the row.
    grid.setTextColorHook([this](int row, int) -> std::optional<QColor> {
        if (ds.valueAt(row, 2).isNull())
            return QColor(Qt::red);
        return std::nullopt;
    });
    EXPECT_EQ(grid.model()->index(2, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(grid.model()->index(0, 1).data(Qt::ForegroundRole).isValid());
}

TEST_F(GridTest, BandsMakeATwoRowHeaderAndHideTheirColumns)
{
    const int oneRow = grid.horizontalHeader()->sizeHint().height();
    // The last value is the index into the bands set below: the first two columns belong to
    // "Produto", the third to "Saldo". Hiding band 1 must therefore hide column 2 and leave column
    // 0 alone.
    grid.setColumns({{u"CODIGO"_s, u"Código"_s, 60, {}, {}, false, true, 0},
                     {u"DESCRICAO"_s, u"Descrição"_s, 140, {}, {}, false, true, 0},
                     {u"PESO"_s, u"Peso"_s, 90, {}, {}, false, true, 1}});
    grid.setBands({{u"Produto"_s, true}, {u"Saldo"_s, true}});
    EXPECT_GT(grid.horizontalHeader()->sizeHint().height(), oneRow);
    grid.show();
    QTest::qWait(10);
    // The picture is written just when the variable names a folder; the checks do not depend on
    // it.
    const QString dir = qEnvironmentVariable("COTA_SCREENSHOTS");
    if (!dir.isEmpty())
        grid.grab().save(dir + u"/grid_bands.png"_s);
    grid.setBandVisible(1, false);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_FALSE(grid.isColumnHidden(0));
    grid.setBandVisible(1, true);
    EXPECT_FALSE(grid.isColumnHidden(2));
}

// Rows "CODIGO, DESCRICAO" numbered from 0, each described "ITEM" but the odd one.
static void fillItems(db::DataSet &ds, int count, int odd, const QString &oddText)
{
    ds.defineFields({{u"CODIGO"_s, db::FieldType::Number}, {u"DESCRICAO"_s, db::FieldType::Text}});
    ds.createDataSet();
    std::vector<QList<QVariant>> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({double(i), i == odd ? oddText : u"ITEM"_s});
    // Handing the rows over by moving avoids a second copy of what can be 20000 rows.
    ds.loadRows(std::move(rows));
}

// A small grid over the data set, shown: it brings in only the rows it shows.
static void showSmall(DataGrid &grid, db::DataSet &ds)
{
    grid.setDataSet(&ds);
    grid.resize(300, 200);
    grid.show();
    // Runs the event loop for a moment, so that the first layout and paint happen and the grid
    // fetches its first rows before the caller looks at rowCount().
    QTest::qWait(10);
}

TEST(DataGridLarge, OnlyVisibleRowsAreFetchedAndMeasured)
{
    db::DataSet ds;
    // The one long text stands at row 15000, far below what a grid of 200 pixels shows. If sizing
    // measured rows that are not fetched, 300 letters W would push column 1 well over the 200
    // pixels checked below.
    fillItems(ds, 20000, 15000, QString(300, u'W'));
    DataGrid grid;
    showSmall(grid, ds);
    EXPECT_LT(grid.model()->rowCount(), 20000) << "lazy: only what the view asked for";
    grid.sizeColumnsToContents();
    EXPECT_LT(grid.columnWidth(1), 200) << "a long text far below the screen is not measured";
    ds.setRecNo(19999);
    EXPECT_EQ(grid.currentIndex().row(), 19999) << "moving the data set fetches up to its row";
    // With fixed row heights the vertical header does not ask for the size of its rows, which it
    // would do in a mode that fits them to their contents.
    EXPECT_EQ(grid.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);

    DataGrid all;
    // Chosen before the data set is attached, so that the first load already brings in the 20000
    // rows, without the grid ever being shown.
    all.setFetchMode(DataSetModel::Fetch::AllRows);
    all.setDataSet(&ds);
    EXPECT_EQ(all.model()->rowCount(), 20000);
}

// Switching the filters and sorting on reads no row ahead; sorting (by a title click or by
// code), a column filter and the title menu each work on every row of the data set.
TEST(DataGridLarge, FiltersAndSortingBringInEveryRowWhenFirstUsed)
{
    test::ScriptedDialogs dialogs;
    db::DataSet ds;
    fillItems(ds, 5000, 4321, u"RARO"_s);
    DataGrid grid;
    showSmall(grid, ds);
    // The number fetched depends on font and window size, so it is taken as the baseline instead
    // of a fixed figure. The assertion makes sure there is still something left to fetch.
    const int lazy = grid.model()->rowCount();
    ASSERT_LT(lazy, 5000);
    grid.setFilteringAndSorting(true);
    QTest::qWait(10);
    EXPECT_EQ(grid.model()->rowCount(), lazy) << "switched on, the filters read no row ahead";

    // clicks on the title sort every row, one way then the other
    QHeaderView *header = grid.horizontalHeader();
    // The point is in the header viewport's coordinates, to match the widget the click is sent to.
    const QPoint title(header->sectionViewportPosition(0) + 5, header->height() / 2);
    QStringList firstShown;
    for (int click = 0; click < 2; ++click) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, title);
        ASSERT_TRUE(grid.columnSortOrder(0));
        EXPECT_EQ(grid.model()->rowCount(), 5000);
        firstShown << grid.model()->index(0, 0).data().toString();
    }
    // The two results are sorted so that the test does not prescribe which direction the first
    // click takes. As numbers the ends are 0 and 4999; sorted as text, the last code would have
    // been "999".
    std::sort(firstShown.begin(), firstShown.end());
    EXPECT_EQ(firstShown, (QStringList{u"0"_s, u"4999"_s}));
    grid.setFilteringAndSorting(false);

    // a filter finds a row far below those shown, on a grid that has not read it yet
    DataGrid other;
    // The first grid has already fetched the rows, so a fresh one is needed to show that setting a
    // column filter does the fetching itself.
    showSmall(other, ds);
    other.setFilteringAndSorting(true);
    other.setColumnFilter(1, {u"RARO"_s});
    ASSERT_EQ(other.model()->rowCount(), 1);
    EXPECT_EQ(other.model()->index(0, 0).data().toString(), u"4321"_s);
}

// A data set read again (closed, then reopened with more rows than the grid shows, its columns
// wider) is painted once, at the grid's final size: the scroll bars and column widths settle
// before the paint, not in further paints after it.
TEST(DataGridLarge, AReloadPaintsTheGridOnceAtItsFinalSize)
{
    db::DataSet ds;
    fillItems(ds, 5000, 40, QString(40, u'W'));
    DataGrid grid;
    showSmall(grid, ds);

    struct PaintCounter : QObject
    {
        // The rectangle of the paint event tells a full paint from a partial one, and a paint at
        // an early size from one at the final size.
        QStringList painted; // the size of each paint
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint) {
                const QSize size = static_cast<QPaintEvent *>(e)->rect().size();
                painted << u"%1x%2"_s.arg(size.width()).arg(size.height());
            }
            // Returning false lets the paint go on to the viewport, so the filter watches without
            // changing what the grid does.
            return false;
        }
    } counter;
    grid.viewport()->installEventFilter(&counter);

    ds.close();
    QTest::qWait(10);
    ASSERT_FALSE(grid.verticalScrollBar()->isVisible()) << "an empty grid has no scroll bar";
    // Forgets the paints of the first showing and of the emptied grid, so that the list holds just
    // what the reload causes.
    counter.painted.clear();

    fillItems(ds, 5000, 40, QString(40, u'W'));
    // a screen shows its progress at once after a read: whatever is due is painted there and then
    grid.viewport()->repaint();
    // Leaves time for late paints: one caused by a scroll bar or a column width settling
    // afterwards would turn up here as a second entry.
    QTest::qWait(50);
    EXPECT_TRUE(grid.verticalScrollBar()->isVisible());
    const QSize settled = grid.viewport()->size();
    // The list must equal a single entry, so a second paint fails the test as surely as one paint
    // at the wrong size.
    EXPECT_EQ(counter.painted, QStringList{u"%1x%2"_s.arg(settled.width()).arg(settled.height())});
}

// The first paint measures only the rows it shows: a number column takes the width of the
// figures fetched so far and widens when a wider one is fetched.
TEST(DataGridLarge, NumberColumnsFitTheRowsFetchedAndWidenAsMoreAre)
{
    db::DataSet ds;
    ds.defineFields({{u"CODIGO"_s, db::FieldType::Number}, {u"VALOR"_s, db::FieldType::Number}});
    ds.createDataSet();
    constexpr double Wide = 123456789012345.0;
    std::vector<QList<QVariant>> rows;
    for (int i = 0; i < 20000; ++i)
        rows.push_back({double(i), i == 15000 ? Wide : 7.0});
    ds.loadRows(std::move(rows));
    const QString format = u"###,###,##0"_s;
    DataGrid grid;
    grid.setDataSet(&ds);
    grid.setColumns({{u"CODIGO"_s, u"Código"_s, 60, {}, format, true, true, -1},
                     {u"VALOR"_s, u"Valor"_s, 40, {}, format, true, true, -1}});
    grid.resize(400, 200);
    grid.show();
    QTest::qWait(10);
    // Measured with the grid's own font and the column's own format, so the comparison holds on
    // whichever font the platform provides.
    const int wide = grid.fontMetrics().horizontalAdvance(db::displayText(Wide, format));
    // Guards the next check: if row 15000 were already fetched, the column would rightly be wide.
    ASSERT_LT(grid.model()->rowCount(), 15000);
    EXPECT_LT(grid.columnWidth(1), wide) << "a figure not fetched yet is not measured";
    ds.setRecNo(19999); // fetches every row up to it
    QTest::qWait(10);
    EXPECT_GE(grid.columnWidth(1), wide) << "the wider figure fetched widens its column";
}

TEST_F(GridTest, ARefusedMoveBringsTheGridBackToTheRecord)
{
    QStringList reported;
    // The handler holds a reference to the local list, so it has to be taken off again before the
    // test returns.
    services::Application::instance()->setErrorHandler([&](const QString &m) { reported << m; });
    int attempts = 0;
    // Refuses a record without a description. The counter tells how often a post was tried, so a
    // grid that came back to its row by posting a second time would be noticed.
    ds.events.beforePost = [&attempts](db::DataSet &d) {
        ++attempts;
        if (d.fieldByName(u"DESCRICAO"_s).asString().isEmpty())
            throw db::UsageError(u"Informe a descrição."_s);
    };
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setCurrentIndex(grid.model()->index(1, 1));
    ds.edit();
    ds.setValue(u"DESCRICAO"_s, QString());
    // the user clicks another row: the post fails, the error escapes the click
    const QRect target = grid.visualRect(grid.model()->index(3, 1));
    // The viewport receives the mouse events of an item view, and visualRect() gives its
    // coordinates.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, target.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(attempts, 1) << "the click tried to leave the row";
    EXPECT_EQ(ds.recNo(), 1) << "the data set stays on the row being edited";
    EXPECT_EQ(ds.state(), db::DataSet::State::Edit);
    EXPECT_EQ(grid.currentIndex().row(), 1) << "and so does the grid";
    EXPECT_EQ(reported, QStringList{u"Informe a descrição."_s})
        << "the error reaches the error form";
    services::Application::instance()->setErrorHandler({});
}

TEST_F(GridTest, ColumnsFitTheGridOrTheirContents)
{
    grid.show();
    QTest::qWait(10);
    grid.setColumnsFitGrid(true);
    QApplication::processEvents();
    int total = 0;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        total += grid.columnWidth(c);
    // The widths are whole pixels shared out over three columns, so a few pixels of difference are
    // allowed.
    EXPECT_NEAR(total, grid.viewport()->width(), 3) << "stretched over the grid";

    grid.setColumnsFitGrid(false);
    grid.sizeColumnsToContents();
    const QFontMetrics metrics(grid.font());
    // "1.234,500" is the widest weight shown, so the column must hold at least that text in the
    // grid's font.
    EXPECT_GE(grid.columnWidth(2), metrics.horizontalAdvance(u"1.234,500"_s));
    EXPECT_LT(grid.columnWidth(0), grid.columnWidth(1)) << "a short code, a longer description";
}

TEST_F(GridTest, ARefusedTypedValueKeepsTheEditorAndLeavesTheField)
{
    test::ScriptedDialogs dialogs;
    QStringList reported;
    services::Application::instance()->setErrorHandler([&](const QString &m) { reported << m; });
    // a column's own check speaks after the field took the text
    grid.setCellCheck(
        [](int, const QVariant &v) { return v.toDouble() < 0 ? u"negativo"_s : QString(); });
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 2));
    const QString title = grid.columnTitle(2);
    EXPECT_EQ(title, u"PESO"_s);
    struct Case
    {
        QString typed;
        QString message;
    };
    const QString longText = QString(u'9').repeated(30) + QString(u'x').repeated(30);
    // "xyz" is no number and "1e309" is beyond the range of a double. The long text has 30 nines
    // and 30 letters x; the message quotes its first 40 characters, 30 nines and ten x, and then
    // an ellipsis. "-3" converts well and is refused by the column's check instead.
    const std::vector<Case> cases = {
        {u"xyz"_s, u"Valor inválido em \"PESO\": \"xyz\"."_s},
        {u"1e309"_s, u"Valor inválido em \"PESO\": \"1e309\"."_s},
        {longText, u"Valor inválido em \"PESO\": \""_s + longText.left(40) + u"…\"."_s},
        {u"-3"_s, u"negativo"_s},
    };
    QTest::keyClick(&grid, 'x'); // typing opens the editor
    // The cases share one editor: a refused text leaves it open, and the next case selects that
    // text and types over it. This is why the cell is opened once, before the loop.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        dialogs.clear();
        auto *editor = grid.findChild<QLineEdit *>();
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
        EXPECT_TRUE(grid.isEditing()) << "the editor stays open";
        // 1234.5 is the weight the row was loaded with, so a refusal may neither store the typed
        // value nor blank the field.
        EXPECT_DOUBLE_EQ(ds.fieldByName(u"PESO"_s).asFloat(), 1234.5) << "the value is not taken";
    }
    EXPECT_TRUE(reported.isEmpty()) << "no error form: " << reported.join(u'\n').toStdString();

    // the value fixed is taken
    auto *editor = grid.findChild<QLineEdit *>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, u"7"_s);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_DOUBLE_EQ(ds.fieldByName(u"PESO"_s).asFloat(), 7.0);
    EXPECT_FALSE(grid.isEditing());
    services::Application::instance()->setErrorHandler({});
}

namespace {

// How the user puts a message box away.
enum class Dismiss { Enter, Escape, Space, Click };

// Answers the scripted messages as a real message box does: shown modal over the grid, it takes
// the focus from the cell editor and runs its own event loop (in which deferred deletions run)
// until the user dismisses it.
void answerWithAMessageBox(test::ScriptedDialogs &dialogs, QWidget *over, Dismiss dismiss)
{
    // The lambda keeps the grid and the way to dismiss but builds a new box for each message. It
    // returns once the box is closed, so the grid's code waits inside its message call, as it
    // would for a user.
    dialogs.onMessage = [over, dismiss](const test::ScriptedDialogs::Shown &shown) {
        QMessageBox box(QMessageBox::Warning, u"Advertência"_s, shown.text, QMessageBox::Ok, over);
        QTimer user;
        int waited = 0;
        QObject::connect(&user, &QTimer::timeout, &box, [&] {
            // The timer ticks every 5 ms. It waits until the box is the active window and gives up
            // waiting after 200 ticks, about a second, so that the test cannot hang in exec().
            if (QApplication::activeWindow() != &box && ++waited < 200)
                return; // the user answers the box once it holds the focus
            user.stop();
            QWidget *ok = box.button(QMessageBox::Ok);
            if (dismiss == Dismiss::Click) {
                QTest::mouseClick(ok, Qt::LeftButton);
                return;
            }
            const Qt::Key key = dismiss == Dismiss::Enter    ? Qt::Key_Return
                                : dismiss == Dismiss::Escape ? Qt::Key_Escape
                                                             : Qt::Key_Space;
            // The key goes to the widget holding the focus, as a real key would, and to the OK
            // button when nothing has it.
            QWidget *focus = QApplication::focusWidget();
            QTest::keyPress(focus ? focus : ok, key);
            // Space clicks on its release; after Enter or Esc the release goes wherever the
            // focus went when the box closed
            if (box.isVisible())
                QTest::keyRelease(focus ? focus : ok, key);
            else
                QTimer::singleShot(0, qApp, [key] {
                    if (QWidget *now = QApplication::focusWidget())
                        QTest::keyRelease(now, key);
                });
        });
        user.start(5);
        // Runs a nested event loop, so queued events and deferred deletions are handled while the
        // grid is still in the middle of its commit. The timer's lambda can use the locals by
        // reference because exec() blocks until the box is closed.
        box.exec();
        // the window system hands the activation back to the window below, as a window manager
        // does (the offscreen platform has none)
        QApplication::setActiveWindow(over->window());
    };
}

} // namespace

TEST_F(GridTest, ARefusedEntryKeepsItsCellWhicheverWayTheMessageIsDismissed)
{
    // Replaces the dialogs service during the test and records the messages. Each case then hangs
    // a real box on onMessage, since recording alone would not move the focus.
    test::ScriptedDialogs dialogs;
    QStringList reported;
    services::Application::instance()->setErrorHandler([&](const QString &m) { reported << m; });
    grid.setCellCheck(
        [](int, const QVariant &v) { return v.toDouble() < 0 ? u"negativo"_s : QString(); });
    grid.setPostOnEdit(true); // as the quota screens' grids
    grid.show();
    QApplication::setActiveWindow(&grid);
    // what hands the typed text over: a key in the editor, a move of the grid, a save
    enum class Leave { Enter, Tab, Down, Commit };
    struct Case
    {
        const char *what;
        Leave leave;
        Dismiss dismiss;
        bool sameEditor; // the view's own moves close the editor and open the cell again
    };
    const std::vector<Case> cases = {
        {"Enter, dismissed with Enter", Leave::Enter, Dismiss::Enter, true},
        {"Enter, dismissed with Esc", Leave::Enter, Dismiss::Escape, true},
        {"Enter, dismissed with Space", Leave::Enter, Dismiss::Space, true},
        {"Enter, dismissed with a click", Leave::Enter, Dismiss::Click, true},
        {"Tab, dismissed with Enter", Leave::Tab, Dismiss::Enter, true},
        {"Down, dismissed with Enter", Leave::Down, Dismiss::Enter, false},
        {"Down, dismissed with a click", Leave::Down, Dismiss::Click, false},
        {"save, dismissed with Enter", Leave::Commit, Dismiss::Enter, true},
        {"save, dismissed with Space", Leave::Commit, Dismiss::Space, true},
    };
    // COSTELA's weight, which is 0. The index can be kept across the cases because nothing is
    // sorted, reloaded or stored in between.
    const QModelIndex cell = grid.model()->index(1, 2);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.clear();
        answerWithAMessageBox(dialogs, &grid, c.dismiss);
        grid.setFocus();
        grid.setCurrentIndex(cell);
        QTest::keyClick(&grid, Qt::Key_F2);
        // A QPointer becomes null when the editor is deleted, so the comparison below cannot
        // mistake a new editor for the old one.
        QPointer<QLineEdit> editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        QTest::keyClicks(editor, u"-3"_s);
        switch (c.leave) {
        case Leave::Enter:
            QTest::keyClick(editor, Qt::Key_Return);
            break;
        case Leave::Tab:
            QTest::keyClick(editor, Qt::Key_Tab);
            break;
        case Leave::Down:
            QTest::keyClick(editor, Qt::Key_Down);
            break;
        case Leave::Commit:
            // A save called from code has a caller that must stop as well. It learns of the
            // refusal by an exception that carries no second message, while the user has already
            // seen the first one.
            EXPECT_THROW(grid.commitEditor(), db::AbortSilently);
            break;
        }
        // Several turns of the event loop are run because the commit, the deletion of an editor
        // and the return of the focus can each be queued by the one before.
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();

        // The box takes the focus from the editor, which could make the editor hand its text over
        // once more; a second entry in the list would show it.
        EXPECT_EQ(dialogs.texts(), QStringList{u"negativo"_s}) << "one message";
        EXPECT_TRUE(grid.isEditing()) << "the cell stays open";
        EXPECT_EQ(grid.currentIndex(), cell);
        auto *open = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(open, nullptr) << "the cell editor has the focus";
        // The focus must be in an editor lying on the grid's viewport, not in some other line
        // edit.
        EXPECT_EQ(open->parentWidget(), grid.viewport());
        EXPECT_EQ(open->text(), u"-3"_s) << "with the text typed";
        if (c.sameEditor) {
            EXPECT_EQ(open, editor.data()) << "the editor typed into is still the one open";
        }
        EXPECT_EQ(ds.recNo(), 1);
        EXPECT_EQ(ds.state(), db::DataSet::State::Browse) << "nothing is stored";
        EXPECT_DOUBLE_EQ(ds.valueAt(1, ds.fieldByName(u"PESO"_s).index()).toDouble(), 0.0);

        // Esc leaves the cell as it was
        dialogs.onMessage = {};
        QTest::keyClick(open, Qt::Key_Escape);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        EXPECT_FALSE(grid.isEditing());
        EXPECT_EQ(dialogs.texts().size(), 1) << "Esc hands nothing over";
    }
    EXPECT_TRUE(reported.isEmpty()) << "no error form: " << reported.join(u'\n').toStdString();
    services::Application::instance()->setErrorHandler({});
}

TEST(GridKeyboard, CtrlTabLeavesTheGridWhereTabMovesBetweenCells)
{
    db::DataSet ds; // outlives the window's grid
    makeProducts(ds);
    QWidget window;
    // Qt's default tab order follows the creation of the widgets, so the field is created before
    // the grid and the button after it. The layout sets the positions, not the focus order.
    auto *before = new QLineEdit(&window);
    auto *grid = new DataGrid(&window);
    grid->setDataSet(&ds);
    auto *after = new QPushButton(u"Grava"_s, &window);
    auto *layout = new QVBoxLayout(&window);
    for (QWidget *w : {static_cast<QWidget *>(before), static_cast<QWidget *>(grid),
                       static_cast<QWidget *>(after)})
        layout->addWidget(w);
    window.show();
    QApplication::setActiveWindow(&window);
    const QModelIndex first = grid->model()->index(0, 1); // DESCRICAO

    struct Case
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool typing;    // a cell being typed when the key comes
        QWidget *focus; // where the focus goes; null: it stays in the grid, on the next cell
    };
    // With Shift held, the Tab key arrives as Key_Backtab, so the backward case uses that key with
    // both modifiers.
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false, nullptr},
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier, false, after},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, false, before},
        {"Ctrl+Tab while typing", Qt::Key_Tab, Qt::ControlModifier, true, after},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        grid->setFocus();
        grid->setCurrentIndex(first);
        // While a cell is being typed the keys go to its editor, so Ctrl+Tab must work from there
        // too and not just from the grid.
        QWidget *target = grid;
        if (c.typing) {
            QTest::keyClick(grid, Qt::Key_F2);
            auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
            ASSERT_NE(editor, nullptr);
            editor->selectAll();
            QTest::keyClicks(editor, u"7"_s);
            target = editor;
        }
        QTest::keyClick(target, c.key, c.modifiers);
        QCoreApplication::processEvents();
        if (c.focus) {
            EXPECT_EQ(QApplication::focusWidget(), c.focus);
        } else {
            EXPECT_EQ(QApplication::focusWidget(), grid);
            EXPECT_EQ(grid->currentIndex().column(), first.column() + 1);
        }
        EXPECT_FALSE(grid->isEditing());
        if (c.typing) {
            // Leaving by Ctrl+Tab must commit the cell first; a grid that just gave the focus away
            // would lose the "7".
            EXPECT_EQ(ds.valueAt(0, ds.fieldByName(u"DESCRICAO"_s).index()).toString(), u"7"_s)
                << "the text typed is handed over";
        }
    }
}

TEST(PastedFigures, ABlockIsReadInTheConventionItsFiguresShow)
{
    // The block reads as four rows: "1" and "2", then "3", then one empty cell, then "4". Both
    // kinds of line break count, and the last one opens no fifth row.
    EXPECT_EQ(pastedCells(u"1\t2\r\n3\n\n4\r\n"_s),
              (QStringList{u"1"_s, u"2"_s, u"3"_s, u""_s, u"4"_s}))
        << "rows by line breaks, cells by tabs, a final line break ends the last row";
    EXPECT_EQ(pastedCells(u"\n"_s), QStringList{}) << "an empty row alone is nothing to paste";

    struct Case
    {
        const char *what;
        QStringList block;
        const char *locale;
        DecimalMark mark;
        std::vector<std::optional<double>> values;
    };
    using std::nullopt;
    // The locale given is often the opposite of what the figures show, to prove that it counts
    // only when they leave the matter open. "1.234" alone is 1234 in Portuguese and 1.234 in
    // English, while next to "2,5" it is 1234 in both. In "1,234,567" the comma comes twice, so it
    // can only separate thousands. The last case lists texts that must not become numbers, among
    // them wrong grouping, an exponent and a lone comma.
    const std::vector<Case> cases = {
        {"Brazilian, shown by a comma",
         {u"1.234"_s, u"2,5"_s, u"1.234.567,89"_s},
         "en_US",
         DecimalMark::Comma,
         {1234, 2.5, 1234567.89}},
        {"plain, shown by a point",
         {u"1,234"_s, u"2.5"_s, u"1,234,567.89"_s},
         "pt_BR",
         DecimalMark::Point,
         {1234, 2.5, 1234567.89}},
        {"plain, shown by a repeated comma",
         {u"1,234,567"_s, u"12"_s},
         "pt_BR",
         DecimalMark::Point,
         {1234567, 12}},
        {"nothing shown: the interface's locale (pt)",
         {u"1.234"_s, u"7"_s},
         "pt_BR",
         DecimalMark::Comma,
         {1234, 7}},
        {"nothing shown: the interface's locale (en)",
         {u"1.234"_s, u"7"_s},
         "en_US",
         DecimalMark::Point,
         {1.234, 7}},
        {"spaces and a non-breaking thousands space",
         {u" 1\u00A0234,5 "_s, u"-3"_s},
         "pt_BR",
         DecimalMark::Comma,
         {1234.5, -3}},
        {"no numbers",
         {u"abc"_s, u"1.2.3,4,5"_s, u"12,34,5"_s, u"1e5"_s, u"--1"_s, u","_s},
         "pt_BR",
         DecimalMark::Comma,
         {nullopt, nullopt, nullopt, nullopt, nullopt, nullopt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The mark is found once for the whole block and then used for each figure. Read one by
        // one, "1.234" and "2,5" could end up in different conventions.
        const DecimalMark mark = blockDecimalMark(c.block, QLocale(QString::fromLatin1(c.locale)));
        EXPECT_EQ(mark, c.mark);
        for (qsizetype i = 0; i < c.block.size(); ++i) {
            SCOPED_TRACE(c.block.at(i).toStdString());
            EXPECT_EQ(readPastedFigure(c.block.at(i), mark), c.values.at(size_t(i)));
        }
    }
}

TEST_F(GridTest, APastedBlockGoesDownTheColumnInTheGridsOrderAsIfTyped)
{
    test::ScriptedDialogs dialogs;
    grid.setColumns({GridColumn{u"CODIGO"_s, {}, 0, {}, {}, false, true, -1},
                     GridColumn{u"DESCRICAO"_s, {}, 0, {}, {}, false, true, -1},
                     GridColumn{u"PESO"_s, u"Peso"_s, 0, {}, {}, false, true, -1}});
    grid.setCellCheck(
        [](int, const QVariant &v) { return v.toDouble() < 0 ? u"negativo"_s : QString(); });
    grid.setPostOnEdit(true);
    grid.setFilteringAndSorting(true);
    grid.sortByColumn(1, Qt::AscendingOrder); // ACEM, COSTELA, PALETA, PERNIL
    grid.show();
    grid.setCurrentIndex(grid.model()->index(0, 2));

    // Starting at ACEM in the sorted grid, 7 goes to ACEM, 1500.5 to COSTELA, the empty cell
    // leaves PALETA alone and "abc" is refused at PERNIL. The "-2" after the tab would land right
    // of Peso, where there is no column. The summary counts five values, the empty cell included.
    grid.paste(u"7\n1.500,5\n\nabc\t-2\n"_s);
    EXPECT_EQ(shown(grid), (QStringList{u"4|ACEM|7,000"_s, u"2|COSTELA|1.500,500"_s,
                                        u"1|PALETA|1.234,500"_s, u"3|PERNIL|"_s}))
        << "an empty cell is passed over; refused values are not written";
    EXPECT_EQ(ds.state(), db::DataSet::State::Browse) << "each value is posted as typed";
    // "Linha 4 (3)" gives the row's place in the grid, counted from 1, and in brackets the value
    // of its first column, here PERNIL's code 3.
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"2 de 5 valor(es) colado(s).\n\n"
                          "Linha 4 (3): \"abc\" - Valor inválido em \"Peso\": \"abc\".\n"
                          "1 valor(es) além da última coluna."_s})
        << "the cell after a tab belongs to the next column, and Peso is the last";

    // the grid's own name for its rows
    dialogs.clear();
    // The row handed to the caption is the data set's, not the grid's. PERNIL stands in grid row 3
    // but is record 2; valueAt(3, 1) would have given ACEM.
    grid.setRowCaption([this](int row) { return ds.valueAt(row, 1).toString(); });
    grid.setCurrentIndex(grid.model()->index(3, 2));
    grid.paste(u"-1"_s);
    EXPECT_EQ(dialogs.texts(),
              QStringList{u"0 de 1 valor(es) colado(s).\n\nLinha 4 (PERNIL): \"-1\" - negativo"_s});

    // a read-only column or grid takes nothing, silently
    dialogs.clear();
    grid.setCurrentIndex(grid.model()->index(0, 1));
    // Just this column is closed here, while Peso stays open; the second paste then needs the
    // whole grid read-only to be refused.
    grid.setColumnEditable(1, false);
    grid.paste(u"X"_s);
    grid.setCurrentIndex(grid.model()->index(0, 2));
    grid.setReadOnly(true);
    grid.paste(u"5"_s);
    EXPECT_EQ(shown(grid).first(), u"4|ACEM|7,000"_s);
    EXPECT_TRUE(dialogs.texts().isEmpty());
}

TEST_F(GridTest, CtrlVPastesTheClipboardAndColumnsShrinkBackToTheirFigures)
{
    test::ScriptedDialogs dialogs;
    grid.setColumns({GridColumn{u"CODIGO"_s, {}, 40, {}, {}, false, true, -1},
                     GridColumn{u"DESCRICAO"_s, {}, 100, {}, {}, false, true, -1},
                     GridColumn{u"PESO"_s, u"Peso"_s, 60, {}, {}, false, true, -1}});
    grid.setPostOnEdit(true);
    grid.show();
    QApplication::setActiveWindow(&grid);
    grid.setFocus();
    QCoreApplication::processEvents();
    // The same two pastes run with the columns at their own widths and with the columns stretched
    // over the grid, since the widths are worked out differently in each.
    for (const bool fit : {false, true}) {
        SCOPED_TRACE(fit ? "columns fit the grid" : "columns of their own width");
        grid.setColumnsFitGrid(fit);
        QCoreApplication::processEvents();
        const int before = grid.columnWidth(2);
        grid.setCurrentIndex(grid.model()->index(0, 2));
        // The line break at the end is what a spreadsheet adds to a copied cell. It must not count
        // as a second value, which would land on the next row.
        QGuiApplication::clipboard()->setText(u"123.456.789.012,5\r\n"_s);
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(ds.valueAt(0, 2).toDouble(), 123456789012.5);
        EXPECT_GT(grid.columnWidth(2), before) << "widened for the figure";
        grid.setCurrentIndex(grid.model()->index(0, 2));
        // This is the weight the row was loaded with, so the column's figures are as they were at
        // the start and its width must return to exactly the earlier one.
        QGuiApplication::clipboard()->setText(u"1234,5"_s);
        QTest::keyClick(&grid, Qt::Key_V, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_DOUBLE_EQ(ds.valueAt(0, 2).toDouble(), 1234.5);
        EXPECT_EQ(grid.columnWidth(2), before) << "back to what its figures need";
    }
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.texts().join(u'\n').toStdString();
}

namespace {

// A grid whose columns a block pastes across: code (read-only), description, quantity, a hidden
// column, balance and weight (read-only, the last). Quantities are refused negative.
class BlockPasteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Fields and columns are listed in the same order, so a field's index is also its column's
        // index, hidden column included.
        ds.defineFields({{u"CODIGO"_s, db::FieldType::Number},
                         {u"DESCRICAO"_s, db::FieldType::Text},
                         {u"QTD"_s, db::FieldType::Number},
                         {u"OCULTO"_s, db::FieldType::Number},
                         {u"SALDO"_s, db::FieldType::Number},
                         {u"PESO"_s, db::FieldType::Number}});
        ds.createDataSet();
        ds.loadRows({{1, u"PALETA"_s, 4, 0, 0, 10},
                     {2, u"COSTELA"_s, 3, 0, 0, 20},
                     {3, u"PERNIL"_s, 2, 0, 0, 30},
                     {4, u"ACEM"_s, 1, 0, 0, 40}});
        grid.setDataSet(&ds);
        grid.setColumns({GridColumn{u"CODIGO"_s, u"Código"_s, 0, {}, {}, true, true, -1},
                         GridColumn{u"DESCRICAO"_s, u"Descrição"_s, 0, {}, {}, false, true, -1},
                         GridColumn{u"QTD"_s, u"Qtde."_s, 0, {}, {}, false, true, 0},
                         GridColumn{u"OCULTO"_s, u"Oculto"_s, 0, {}, {}, false, false, 0},
                         GridColumn{u"SALDO"_s, u"Saldo"_s, 0, {}, {}, false, true, 0},
                         GridColumn{u"PESO"_s, u"Peso"_s, 0, {}, {}, true, true, 0}});
        // Columns with band index 0 are named with the band in messages, as in "Cota - Peso";
        // those with -1 go by their caption alone, as in "Código".
        grid.setBands({{u"Cota"_s}});
        grid.setCellCheck([](int, const QVariant &v) {
            return v.toDouble() < 0 ? u"não aceita valor negativo."_s : QString();
        });
        // Has accepted values stored at once, which is why the tests can expect the data set in
        // Browse after a paste.
        grid.setPostOnEdit(true);
        grid.resize(600, 200);
        grid.show();
    }
    // The data set's rows in its own order: "1|PALETA|4|0|0|10".
    QStringList records() const
    {
        // Reads the data set and not the grid, so the hidden field OCULTO is included and a value
        // written there by mistake would show. The sort order of the grid has no effect on the
        // result.
        QStringList out;
        for (int r = 0; r < ds.recordCount(); ++r) {
            QStringList cells;
            for (int f = 0; f < 6; ++f)
                cells << ds.valueAt(r, f).toString();
            out << cells.join(u'|');
        }
        return out;
    }
    int column(const QString &field) const { return grid.columnOfField(field); }

    db::DataSet ds;
    DataGrid grid;
};

} // namespace

TEST_F(BlockPasteTest, ABlockLandsCellByCellOnTheRowsAndVisibleColumnsItCovers)
{
    const QString readOnlyWeight = u"A coluna \"Cota - Peso\" não pode ser alterada."_s;
    struct Case
    {
        const char *what;
        int row; // in the grid's order
        QString field;
        QString block;
        QStringList records;
        QString message; // empty: none shown
        bool sortByQuantity = false;
    };
    // Each case gives the starting cell, the block, the records expected and the message. In the
    // ragged one, "MAMINHA", an empty cell and "9" keep their places, so 9 lands in SALDO and QTD
    // stays 2. In the sorted one the block covers ACEM, PERNIL and COSTELA as shown before the
    // paste. Storing 100 would move ACEM to the end, so the rows must be settled beforehand: ACEM
    // takes 100 and 1, PERNIL 50 and 2, COSTELA 70 and 3.
    const std::vector<Case> cases = {
        {"two columns: the current one and the next visible one, the hidden column passed over",
         0,
         u"QTD"_s,
         u"10\t11\r\n20\t21\r\n"_s,
         {u"1|PALETA|10|0|11|10"_s, u"2|COSTELA|20|0|21|20"_s, u"3|PERNIL|2|0|0|30"_s,
          u"4|ACEM|1|0|0|40"_s},
         {}},
        {"a column on a read-only column is refused cell by cell; each row takes the rest",
         1,
         u"SALDO"_s,
         u"5\t999\n6\t888"_s,
         {u"1|PALETA|4|0|0|10"_s, u"2|COSTELA|3|0|5|20"_s, u"3|PERNIL|2|0|6|30"_s,
          u"4|ACEM|1|0|0|40"_s},
         u"2 de 4 valor(es) colado(s).\n\n"
         "Linha 2 (2): \"999\" - "_s +
             readOnlyWeight + u"\nLinha 3 (3): \"888\" - "_s + readOnlyWeight},
        {"a first cell refused, the row still takes its other cells",
         0,
         u"QTD"_s,
         u"-1\t7\nabc\t8"_s,
         {u"1|PALETA|4|0|7|10"_s, u"2|COSTELA|3|0|8|20"_s, u"3|PERNIL|2|0|0|30"_s,
          u"4|ACEM|1|0|0|40"_s},
         u"2 de 4 valor(es) colado(s).\n\n"
         "Linha 1 (1): \"-1\" - não aceita valor negativo.\n"
         "Linha 2 (2): \"abc\" - Valor inválido em \"Cota - Qtde.\": \"abc\"."_s},
        {"columns beyond the last one are listed, never written elsewhere",
         0,
         u"SALDO"_s,
         u"7\t8\t9\n1\t\t2\t3"_s,
         {u"1|PALETA|4|0|7|10"_s, u"2|COSTELA|3|0|1|20"_s, u"3|PERNIL|2|0|0|30"_s,
          u"4|ACEM|1|0|0|40"_s},
         u"2 de 7 valor(es) colado(s).\n\n"
         "Linha 1 (1): \"8\" - "_s +
             readOnlyWeight + u"\n3 valor(es) além da última coluna."_s},
        {"a ragged block keeps each cell at its own row and column; empty cells are passed over",
         0,
         u"DESCRICAO"_s,
         u"LOMBO\t5\t6\nCUPIM\nMAMINHA\t\t9\n"_s,
         {u"1|LOMBO|5|0|6|10"_s, u"2|CUPIM|3|0|0|20"_s, u"3|MAMINHA|2|0|9|30"_s,
          u"4|ACEM|1|0|0|40"_s},
         {}},
        {"rows beyond the last one are listed with every cell they hold",
         2,
         u"QTD"_s,
         u"1\t2\n3\t4\n5\t6\n7"_s,
         {u"1|PALETA|4|0|0|10"_s, u"2|COSTELA|3|0|0|20"_s, u"3|PERNIL|1|0|2|30"_s,
          u"4|ACEM|3|0|4|40"_s},
         u"4 de 7 valor(es) colado(s).\n\n3 valor(es) além da última linha."_s},
        {"on a read-only current column its values are refused and the rest is pasted",
         0,
         u"CODIGO"_s,
         u"1\tLOMBO\n2\tCUPIM"_s,
         {u"1|LOMBO|4|0|0|10"_s, u"2|CUPIM|3|0|0|20"_s, u"3|PERNIL|2|0|0|30"_s,
          u"4|ACEM|1|0|0|40"_s},
         u"2 de 4 valor(es) colado(s).\n\n"
         "Linha 1 (1): \"1\" - A coluna \"Código\" não pode ser alterada.\n"
         "Linha 2 (2): \"2\" - A coluna \"Código\" não pode ser alterada."_s},
        {"a block that reaches no cell that may be changed is not pasted, as typing there",
         0,
         u"PESO"_s,
         u"1\t2\n3\t4"_s,
         {u"1|PALETA|4|0|0|10"_s, u"2|COSTELA|3|0|0|20"_s, u"3|PERNIL|2|0|0|30"_s,
          u"4|ACEM|1|0|0|40"_s},
         {}},
        {"one column goes down the column as before",
         0,
         u"QTD"_s,
         u"8\n\n-3\n9\n5"_s,
         {u"1|PALETA|8|0|0|10"_s, u"2|COSTELA|3|0|0|20"_s, u"3|PERNIL|2|0|0|30"_s,
          u"4|ACEM|9|0|0|40"_s},
         u"2 de 5 valor(es) colado(s).\n\n"
         "Linha 3 (3): \"-3\" - não aceita valor negativo.\n"
         "1 valor(es) além da última linha."_s},
        {"sorted by the column pasted into: each row keeps the values that landed on it",
         0,
         u"QTD"_s,
         u"100\t1\n50\t2\n70\t3"_s,
         // shown by quantity: ACEM 1, PERNIL 2, COSTELA 3, PALETA 4
         {u"1|PALETA|4|0|0|10"_s, u"2|COSTELA|70|0|3|20"_s, u"3|PERNIL|50|0|2|30"_s,
          u"4|ACEM|100|0|1|40"_s},
         {},
         true},
    };
    // Taken before the first case from the rows SetUp loaded; each reload below is compared with
    // it, so that a case cannot start from what the one before it left.
    const QStringList loaded = records();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        test::ScriptedDialogs dialogs;
        // Puts the four original rows back, because the cases write to the same data set.
        ds.close();
        ds.open();
        ds.loadRows({{1, u"PALETA"_s, 4, 0, 0, 10},
                     {2, u"COSTELA"_s, 3, 0, 0, 20},
                     {3, u"PERNIL"_s, 2, 0, 0, 30},
                     {4, u"ACEM"_s, 1, 0, 0, 40}});
        ASSERT_EQ(records(), loaded);
        // Also switches the sorting off again for cases that do not want it, before the starting
        // row is looked up.
        grid.setFilteringAndSorting(c.sortByQuantity);
        if (c.sortByQuantity)
            grid.sortByColumn(column(u"QTD"_s), Qt::AscendingOrder);
        // The row is counted in the grid's order, so it is looked up after the sort; the column is
        // found by its field name.
        grid.setCurrentIndex(grid.model()->index(c.row, column(c.field)));
        grid.paste(c.block);
        EXPECT_EQ(records(), c.records);
        EXPECT_EQ(ds.state(), db::DataSet::State::Browse) << "every row is posted";
        // Comparing the whole list also catches a paste that showed a message where none is due,
        // or two instead of one.
        EXPECT_EQ(dialogs.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
}

TEST_F(BlockPasteTest, ARowThatFailsToStoreEndsThePasteAndKeepsWhatItHeld)
{
    test::ScriptedDialogs dialogs;
    QStringList reported;
    services::Application::instance()->setErrorHandler([&](const QString &m) { reported << m; });
    int posts = 0;
    ds.events.beforePost = [&posts](db::DataSet &d) {
        ++posts;
        // Blocks the second record, so the paste meets a row stored before the failure and has one
        // still waiting after it.
        if (d.fieldByName(u"CODIGO"_s).asFloat() == 2)
            throw db::UsageError(u"Linha bloqueada."_s);
    };
    grid.setCurrentIndex(grid.model()->index(0, column(u"QTD"_s)));
    // PALETA takes 10 and 11, and 999 is refused by the read-only weight. COSTELA gets 20 and 21,
    // but its post throws, so both are undone. PERNIL is not reached.
    grid.paste(u"10\t11\t999\n20\t21\n30\t31"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(records(), (QStringList{u"1|PALETA|10|0|11|10"_s, u"2|COSTELA|3|0|0|20"_s,
                                      u"3|PERNIL|2|0|0|30"_s, u"4|ACEM|1|0|0|40"_s}))
        << "the failing row keeps both its cells as they were, the row after it is not touched";
    // Two posts for three rows: PALETA's and the failing one. Storing after each cell would have
    // posted PALETA twice and counted more.
    EXPECT_EQ(posts, 2) << "each row is posted once, after all its cells";
    EXPECT_EQ(ds.state(), db::DataSet::State::Browse);
    EXPECT_EQ(
        dialogs.texts(),
        QStringList{u"2 de 7 valor(es) colado(s).\n\n"
                    "Linha 1 (1): \"999\" - A coluna \"Cota - Peso\" não pode ser alterada."_s});
    EXPECT_EQ(reported, QStringList{u"Linha bloqueada."_s}) << "the error reaches the error form";
    services::Application::instance()->setErrorHandler({});
}

TEST_F(BlockPasteTest, ThePastesMessageSpeaksTheInterfacesLanguage)
{
    struct Case
    {
        int language;
        QString message;
    };
    // Language 2 gives Spanish texts and 3 English ones. Of the three values, 5 is stored in
    // Saldo, 999 meets the read-only Peso and 1 lies beyond it.
    const std::vector<Case> cases = {
        {2, u"1 de 3 valor(es) pegado(s).\n\n"
            "Fila 1 (1): \"999\" - La columna \"Cota - Peso\" no puede ser modificada.\n"
            "1 valor(es) más allá de la última columna."_s},
        {3, u"1 of 3 value(s) pasted.\n\n"
            "Row 1 (1): \"999\" - Column \"Cota - Peso\" cannot be changed.\n"
            "1 value(s) beyond the last column."_s},
    };
    services::LanguageDispatcher dispatcher;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        test::ScriptedDialogs dialogs;
        dispatcher.setActiveLanguage(c.language);
        grid.setCurrentIndex(grid.model()->index(0, column(u"SALDO"_s)));
        // The data is not reloaded between the cases, so in the second one Saldo already holds 5;
        // writing the same value again still counts as pasted.
        grid.paste(u"5\t999\t1"_s);
        EXPECT_EQ(dialogs.texts(), QStringList{c.message});
    }
    // Language 1 is the Portuguese the other tests expect in their messages, so it is set back for
    // those that run after this one.
    dispatcher.setActiveLanguage(1);
}

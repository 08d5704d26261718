/*
 * Drives a data set through navigation, editing, filtering and caching, then does the same with a
 * query that writes to a real database. The plain tests load three fixed rows with makeProducts
 * and compare the whole content as text through rows. The fixture tests open q over table P,
 * change it, and compare what q holds with what stored reads back from the table. The two differ
 * while updates are cached: changes stay in q until applyUpdates, whereas without caching a post
 * writes at once.
 */
#include "db/dataset.h"
#include "db/error.h"
#include "db/query.h"
#include "test_support.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace cota;
using namespace cota::db;
using namespace Qt::Literals::StringLiterals;

namespace {

// "1|PALETA|40" per row, for comparing a whole data set at once.
QStringList rows(DataSet &ds)
{
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < ds.fieldCount(); ++c) {
            // Doubles go through QString::number so that 40 and 40.0 give the same cell. Its
            // default of six significant digits would turn 1234567.0 into 1.23457e+06, so test
            // values stay small.
            const QVariant v = ds.valueAt(r, c);
            cells.append(v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                         : v.toString());
        }
        out.append(cells.join(u'|'));
    }
    return out;
}

// Leaves the set open on the first of three rows. Handlers and flags that must be in force during
// opening have to be set before this call.
void makeProducts(DataSet &ds)
{
    ds.setObjectName(u"cds"_s);
    ds.defineFields({{u"CODIGO"_s, FieldType::Number},
                     {u"DESCRICAO"_s, FieldType::Text},
                     {u"QUANTIDADE"_s, FieldType::Number}});
    ds.createDataSet();
    ds.loadRows({{1, u"PALETA"_s, 40}, {2, u"COSTELA"_s, 0}, {3, u"PERNIL"_s, 12}});
}

} // namespace

TEST(DataSet, EventsAndNavigation)
{
    DataSet ds;
    QStringList log;
    ds.events.afterOpen = [&](DataSet &) { log << u"afterOpen"_s; };
    ds.events.beforeScroll = [&](DataSet &) { log << u"beforeScroll"_s; };
    ds.events.afterScroll = [&](DataSet &d) {
        log << u"afterScroll "_s + QString::number(d.recNo());
    };
    makeProducts(ds);
    // Drops whatever opening logged. The cursor is on record 0, so first moves nothing and logs
    // nothing; the third next finds no further record, sets eof and fires no scroll events either.
    log.clear();
    ds.first();
    EXPECT_TRUE(ds.bof());
    ds.next();
    ds.next();
    ds.next();
    EXPECT_TRUE(ds.eof());
    EXPECT_EQ(ds.recNo(), 2);
    EXPECT_EQ(log, (QStringList{u"beforeScroll"_s, u"afterScroll 1"_s, u"beforeScroll"_s,
                                u"afterScroll 2"_s}));
    EXPECT_THROW(ds.fieldByName(u"nada"_s), UsageError);
    EXPECT_EQ(ds.fieldByName(u"descricao"_s).asString(), u"PERNIL"_s);
}

TEST(DataSet, InsertPostCancelAndEventsThatStop)
{
    DataSet ds;
    makeProducts(ds);
    // Only QUANTIDADE gets a default, so CODIGO stays null in the appended row and beforePost
    // stops the post below.
    ds.events.onNewRecord = [](DataSet &d) { d.setValue(u"QUANTIDADE"_s, 0); };
    ds.events.beforePost = [](DataSet &d) {
        if (d.fieldByName(u"CODIGO"_s).isNull())
            throw AbortSilently();
    };
    ds.append();
    EXPECT_EQ(ds.state(), DataSet::State::Insert);
    EXPECT_FALSE(ds.isModified()) << "values set while a row is created do not count as changes";
    EXPECT_EQ(ds.recordCount(), 4);
    EXPECT_THROW(ds.post(), AbortSilently);
    EXPECT_EQ(ds.state(), DataSet::State::Insert) << "a stopped post leaves the row in editing";
    ds.cancel();
    EXPECT_EQ(ds.recordCount(), 3);

    // Record 1 is COSTELA with quantity 0. Its CODIGO is 2, so the beforePost handler lets the
    // implicit post in next go through.
    ds.setRecNo(1);
    ds.edit();
    ds.setValue(u"QUANTIDADE"_s, 7);
    EXPECT_EQ(ds.fieldByName(u"QUANTIDADE"_s).oldValue().toDouble(), 0.0);
    ds.next(); // moving away posts
    EXPECT_EQ(ds.state(), DataSet::State::Browse);
    EXPECT_EQ(rows(ds), (QStringList{u"1|PALETA|40"_s, u"2|COSTELA|7"_s, u"3|PERNIL|12"_s}));
    EXPECT_THROW(ds.setValue(u"QUANTIDADE"_s, 1), UsageError) << "not in editing";

    ds.first();
    ds.deleteRecord();
    EXPECT_EQ(rows(ds), (QStringList{u"2|COSTELA|7"_s, u"3|PERNIL|12"_s}));
    // No repositioning is needed between deletes: a remaining row becomes current by itself. Once
    // the set is empty, recNo is -1 and a further delete throws.
    ds.deleteRecord();
    ds.deleteRecord();
    EXPECT_TRUE(ds.isEmpty());
    EXPECT_EQ(ds.recNo(), -1);
    EXPECT_THROW(ds.deleteRecord(), UsageError);
}

TEST(DataSet, UnpostedInsertIsNoPendingUpdate)
{
    DataSet ds;
    // Caching is already on while the rows are loaded, yet loaded rows must not count as changes,
    // or the first check below would fail.
    ds.setCachedUpdates(true);
    makeProducts(ds);
    ds.insert();
    EXPECT_FALSE(ds.updatesPending()) << "a blank row not yet posted";
    ds.setValue(u"CODIGO"_s, 4);
    EXPECT_FALSE(ds.updatesPending());
    ds.post();
    EXPECT_TRUE(ds.updatesPending());
    ds.cancelUpdates();
    ds.last();
    ds.edit();
    ds.setValue(u"DESCRICAO"_s, u"PALETA"_s);
    ds.post();
    ds.append();
    EXPECT_TRUE(ds.updatesPending()) << "the posted edit stays pending while another row is new";
}

TEST(DataSet, FilterAndLocate)
{
    DataSet ds;
    makeProducts(ds);
    // The filter is asked about a record number, not the current row, so it reads through
    // recordValue with a field index fetched once.
    const int quantity = ds.fieldByName(u"QUANTIDADE"_s).index();
    ds.setFilter([quantity](const DataSet &d, int record) {
        return d.recordValue(record, quantity).toDouble() > 0;
    });
    ds.setFiltered(true);
    EXPECT_EQ(rows(ds), (QStringList{u"1|PALETA|40"_s, u"3|PERNIL|12"_s}));
    EXPECT_FALSE(ds.locate(u"CODIGO"_s, 2)) << "filtered rows are not found";
    EXPECT_TRUE(ds.locate(u"CODIGO"_s, 3.0));
    // Positions count visible rows only: PERNIL is the third record but the second under the
    // filter, hence 1. Searching for 3.0 also matches the stored integer 3.
    EXPECT_EQ(ds.recNo(), 1);
    EXPECT_TRUE(ds.locate({u"DESCRICAO"_s}, {u"paleta"_s}, true));
    EXPECT_EQ(ds.recNo(), 0);
    ds.setFiltered(false);
    EXPECT_EQ(ds.recordCount(), 3);
}

TEST(DataSet, ViewsFollowUnlessControlsAreDisabled)
{
    DataSet ds;
    makeProducts(ds);
    // The spies attach after the rows are loaded, so opening adds nothing to the counts. Two moves
    // while disabled collapse into one reset on enabling.
    QSignalSpy resets(&ds, &DataSet::reset);
    QSignalSpy moves(&ds, &DataSet::currentChanged);
    ds.disableControls();
    ds.next();
    ds.next();
    EXPECT_EQ(moves.count(), 0);
    ds.enableControls();
    EXPECT_EQ(resets.count(), 1);
    ds.first();
    EXPECT_EQ(moves.count(), 1);
}

namespace {

class UpdatesTest : public testing::TestWithParam<Backend>
{
protected:
    void SetUp() override
    {
        scratch = std::make_unique<test::ScratchDatabase>(GetParam());
        auto &db = scratch->database();
        db.execute(u"CREATE TABLE P (CODIGO NUMERIC PRIMARY KEY, NOME VARCHAR(40))"_s);
        db.execute(u"INSERT INTO P VALUES (1, 'PALETA')"_s);
        db.execute(u"INSERT INTO P VALUES (2, 'COSTELA')"_s);
        q.setObjectName(u"Q_Produto"_s);
        q.setSql(u"SELECT CODIGO, NOME FROM P ORDER BY CODIGO"_s);
        // Parameters named after a field take its current value and the OLD_ ones the value before
        // the edit, so a row whose key went from 1 to 10 is still updated where CODIGO = 1.
        q.setUpdateStatements(&db, {{u"INSERT INTO P (CODIGO, NOME) VALUES (:CODIGO, :NOME)"_s},
                                    {u"UPDATE P SET CODIGO = :CODIGO, NOME = :NOME"_s,
                                     u"WHERE CODIGO = :OLD_CODIGO"_s},
                                    {u"DELETE FROM P WHERE CODIGO = :OLD_CODIGO"_s}});
    }
    // Reads through a query of its own, so changes still cached in q do not show.
    QStringList stored()
    {
        Query check;
        check.setSql(u"SELECT CODIGO, NOME FROM P ORDER BY CODIGO"_s);
        check.open();
        return rows(check);
    }

    // Declared before q and therefore destroyed after it, since q holds a pointer to this
    // database.
    std::unique_ptr<test::ScratchDatabase> scratch;
    Query q;
};

} // namespace

TEST_P(UpdatesTest, CachedUpdatesWriteWithOldValues)
{
    q.setCachedUpdates(true);
    q.open();
    q.edit();
    q.setValue(u"CODIGO"_s, 10); // the key itself changes: OLD_CODIGO finds the row
    q.setValue(u"NOME"_s, u"PALETA SUÍNA"_s);
    q.post();
    // The post left the cursor on the edited row although its new key sorts last, so next reaches
    // COSTELA.
    q.next();
    q.deleteRecord();
    q.append();
    q.setValue(u"CODIGO"_s, 3);
    q.setValue(u"NOME"_s, u"PERNIL"_s);
    q.post();
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(stored(), (QStringList{u"1|PALETA"_s, u"2|COSTELA"_s}))
        << "nothing written before apply";
    q.applyUpdates();
    EXPECT_FALSE(q.updatesPending());
    EXPECT_EQ(stored(), (QStringList{u"3|PERNIL"_s, u"10|PALETA SUÍNA"_s}));
}

TEST_P(UpdatesTest, FailingApplyKeepsEverythingCached)
{
    q.setCachedUpdates(true);
    q.open();
    q.append();
    q.setValue(u"CODIGO"_s, 5);
    q.post();
    q.append();
    q.setValue(u"CODIGO"_s, 1); // duplicate key
    q.post();
    EXPECT_THROW(q.applyUpdates(), DbError);
    EXPECT_TRUE(q.updatesPending());
    EXPECT_EQ(stored(), (QStringList{u"1|PALETA"_s, u"2|COSTELA"_s})) << "all or nothing";
    q.cancelUpdates();
    EXPECT_EQ(rows(q), (QStringList{u"1|PALETA"_s, u"2|COSTELA"_s}));
}

TEST_P(UpdatesTest, WithoutCachingEachPostWrites)
{
    q.open();
    q.edit();
    q.setValue(u"NOME"_s, u"PALETA COM OSSO"_s);
    q.post();
    EXPECT_EQ(stored(), (QStringList{u"1|PALETA COM OSSO"_s, u"2|COSTELA"_s}));
    q.last();
    q.edit();
    q.setValue(u"CODIGO"_s, 1);
    EXPECT_THROW(q.post(), DbError);
    EXPECT_EQ(q.state(), DataSet::State::Edit) << "a failed write leaves the row in editing";
    // Cancel puts the key back to 2, so the delete hits COSTELA and not the row with key 1.
    q.cancel();
    q.deleteRecord();
    EXPECT_EQ(stored(), (QStringList{u"1|PALETA COM OSSO"_s}));
}

INSTANTIATE_TEST_SUITE_P(Backends, UpdatesTest, testing::ValuesIn(test::backends()),
                         test::backendName);

/*
 * Checks what a planner is shown as a quota's past changes: first the cutting of audit texts and
 * the choice of page, on plain strings, then the history queries against a database of each
 * backend. The database tests share a fixture that seeds two quotas of one company. They change
 * rows with ordinary updates, which the database logs itself, add audit entries by hand where text
 * and time must be exact, and compare what the queries return as joined strings. Seeding has to
 * come before the updates, since the seeded figures are the old values expected later.
 */
#include "erp_fixture.h"
#include "quota_seed.h"
#include "test_support.h"

#include "quota/history.h"

#include <gtest/gtest.h>

using namespace cota;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives a null a text of its own, so that a missing value and an empty one differ in the
// comparison. In Qt 6 a QVariant holding a null QString is not itself null and would show as "",
// failing a case that expects "<null>".
QString shown(const QVariant &v)
{
    return !v.isValid() || v.isNull() ? u"<null>"_s : v.toString();
}

} // namespace

// The quantity's old and new value as the audit log's VALORES1 lists them.
TEST(QuotaHistoryCutting, QuantityValuesOfAnAuditEntry)
{
    struct Case
    {
        const char *what;
        QString valores1;
        QString before, after;
    };
    const QString longNew = u"1234567890123456789012345"_s; // more than 20 characters
    // Each side is cut by itself: in "10»#peso: 1»2" the old value stays 10 while the new one is
    // null. The limit on the new value holds only when another field follows: the same 25
    // characters give null before "#peso" and come back whole at the end of the text. The field's
    // name must match up to its colon, so quantidade_venda with 1»2 is passed over and 3»4 is
    // taken.
    const std::vector<Case> cases = {
        {"quantity only", u"#quantidade: 10»20"_s, u"10"_s, u"20"_s},
        {"quantity then weight", u"#quantidade: 10»20#peso: 5»10"_s, u"10"_s, u"20"_s},
        {"weight then quantity", u"#peso: 5»10#quantidade: 10»20"_s, u"10"_s, u"20"_s},
        {"old value of ten characters or more", u"#quantidade: 1.234.567,5»2.000.000#peso: 1»2"_s,
         u"1.234.567,5"_s, u"2.000.000"_s},
        {"long old value, quantity last", u"#peso: 1»2#quantidade: 123456789012»5"_s,
         u"123456789012"_s, u"5"_s},
        {"blanks around the values", u"#quantidade:  10 » 20 #peso: 1»2"_s, u"10"_s, u"20"_s},
        {"quantity set where there was none", u"#quantidade: »20"_s, u"<null>"_s, u"20"_s},
        {"quantity cleared", u"#quantidade: 10»#peso: 1»2"_s, u"10"_s, u"<null>"_s},
        {"quantity cleared, last field", u"#quantidade: 10»"_s, u"10"_s, u"<null>"_s},
        {"no » within reach", u"#quantidade: "_s + QString(120, u'9') + u"»1"_s, u"<null>"_s,
         u"<null>"_s},
        {"new value too long before the next field",
         u"#quantidade: 1»"_s + longNew + u"#peso: 1»2"_s, u"1"_s, u"<null>"_s},
        // the new value is looked for within the 20 characters after "»", its "#" among them
        {"new value of 19 characters, its \"#\" the 20th",
         u"#quantidade: 1»"_s + longNew.left(19) + u"#peso: 1»2"_s, u"1"_s, longNew.left(19)},
        {"new value of 20 characters, its \"#\" the 21st",
         u"#quantidade: 1»"_s + longNew.left(20) + u"#peso: 1»2"_s, u"1"_s, u"<null>"_s},
        {"new value too long, last field", u"#quantidade: 1»"_s + longNew, u"1"_s, longNew},
        {"other fields named like it", u"#quantidade_venda: 1»2#quantidade: 3»4"_s, u"3"_s, u"4"_s},
        {"no quantity entry", u"#peso: 5»10"_s, u"<null>"_s, u"<null>"_s},
        {"empty", QString(), u"<null>"_s, u"<null>"_s},
        {"ends right after the field name", u"#quantidade:"_s, u"<null>"_s, u"<null>"_s},
    };
    for (const Case &c : cases) {
        // Names the failing case in the output; the checks below don't stop the loop, so one run
        // shows every case that fails.
        SCOPED_TRACE(c.what);
        const quota::QuantityValues v = quota::cutQuantityValues(c.valores1);
        EXPECT_EQ(shown(v.before), c.before);
        EXPECT_EQ(shown(v.after), c.after);
    }
}

// P is a known segmentation whose page is Distribution::None, which is not the same as having no
// page: an unknown letter and a null text give std::nullopt.
TEST(QuotaHistoryCutting, PageOfTheSegmentation)
{
    EXPECT_EQ(quota::historyPage(u"P"_s), quota::Distribution::None);
    EXPECT_EQ(quota::historyPage(u"R"_s), quota::Distribution::Region);
    EXPECT_EQ(quota::historyPage(u"S"_s), quota::Distribution::Sector);
    EXPECT_EQ(quota::historyPage(u"X"_s), std::nullopt);
    EXPECT_EQ(quota::historyPage(QString()), std::nullopt);
}

namespace {

// Quota 600 is dated on this day and quota 601 on the day after; the hand-written audit entries
// take their times from it too.
const QDate Day(2026, 12, 20);

// Company 1 with quota 600 and its product rows 6101 (PALETA, line SUINOS) and 6103 (PERNIL,
// line BOVINOS), and quota 601 with product row 6201 (PALETA), whose changes never show in
// quota 600's history. The database logs every change of the rows itself.
class QuotaHistoryTest : public testing::TestWithParam<db::Backend>
{
protected:
    // Gives each test a database of its own. The quotas go in before their product rows, which
    // carry the quota's id in the second column. Each product row starts with quantity 10, the old
    // value expected after its first update.
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        test::seedQuotaCompany(db, Day, {});
        for (const auto &[id, date] : {std::pair{600, Day}, std::pair{601, Day.addDays(1)}})
            db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (:i, :d, 1, NULL)"_s,
                       {{u"i"_s, id}, {u"d"_s, date}});
        for (const auto &[key, quota, product] :
             {std::tuple{6101, 600, 101}, std::tuple{6103, 600, 103}, std::tuple{6201, 601, 101}})
            db.execute(
                u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO VALUES (:k, :q, :s, 10, 25, 0, 0, 0, 0)"_s,
                {{u"k"_s, key}, {u"q"_s, quota}, {u"s"_s, product}});
    }
    db::Database &db() { return erp->db(); }

    // Writes one audit entry as user AUDITOR, with the text, time and operation chosen by the
    // test. The key is the id of the product row, such as 6103, and not the product's code 103.
    void audit(double key, const char *operation, const QString &valores1, const QDateTime &when)
    {
        // Static, so the ids go on counting across the tests of the program and no two entries
        // written here share one; the first gets 70001.
        static int next = 70000;
        db().execute(u"INSERT INTO CORVANTA$AUD.LOG_AUDITORIA VALUES (:i, 'VARGO_VEN', "
                     "'DISPONIBILIDADE_PRODUTO', :k, :d, 'AUDITOR', :o, :v)"_s,
                     {{u"i"_s, ++next},
                      {u"k"_s, key},
                      {u"d"_s, when},
                      {u"o"_s, QString::fromLatin1(operation)},
                      {u"v"_s, valores1}});
    }

    // "line|product|field|user|before|after" of each row, sorted
    static QStringList rows(const db::Result &result, std::initializer_list<int> columns)
    {
        // A null cell becomes an empty text, so a deleted quantity of 7 ends in "7|".
        QStringList out;
        for (const auto &row : result.rows) {
            QStringList cells;
            for (int c : columns)
                cells.append(row.at(c).isNull() ? QString() : row.at(c).toString());
            out.append(cells.join(u'|'));
        }
        // The lines keep the order the query gave them, and some tests check that order. Where it
        // is open, the caller sorts the list.
        return out;
    }

    std::unique_ptr<test::ErpDatabase> erp;
};

} // namespace

// One update of row 6101 gives two history rows, one from each log. They differ in the field's
// name: QUANTIDADE comes from the field log, Quantidade from the audit log.
TEST_P(QuotaHistoryTest, ProductChangesFromBothLogs)
{
    // The database logs the updates under the connection's own user, whose name depends on the
    // backend and its setup, so the expected lines have to ask for it.
    const QString user = db().scalar(u"SELECT "_s + db().dialect().currentUser()).toString();
    // a quota typed from 10 to 20: the field log and the audit log both tell it
    db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 20 "
                 "WHERE ID_DISPONIBILIDADE_PRODUTO = 6101"_s);
    // A change of quota 601: it has no line among the expected ones, so it would show up if the
    // history did not keep to one quota.
    db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 30 "
                 "WHERE ID_DISPONIBILIDADE_PRODUTO = 6201"_s);
    const QDateTime when(Day, QTime(9, 30));
    // Of these four entries two show: the update of 9:30 and the deletion of 9:33, whose new value
    // is null. The insert of 9:31 is left out although it names a quantity, and the update of 9:32
    // because it tells only of the weight.
    audit(6103, "U", u"#peso: 5»10#quantidade: 1.234.567,5»2.000.000"_s, when);
    audit(6103, "I", u"#quantidade: »7"_s, when.addSecs(60));
    audit(6103, "U", u"#peso: 1»2"_s, when.addSecs(120));
    audit(6103, "D", u"#quantidade: 7»#peso: 2»"_s, when.addSecs(180));

    const db::Result history = quota::productHistory(db(), quota::QuotaKey{600});
    QStringList expected = {
        u"BOVINOS|PERNIL|Quantidade|AUDITOR|1.234.567,5|2.000.000"_s,
        u"BOVINOS|PERNIL|Quantidade|AUDITOR|7|"_s,
        u"SUINOS|PALETA|QUANTIDADE|"_s + user + u"|10|20"_s,
        u"SUINOS|PALETA|Quantidade|"_s + user + u"|10|20"_s,
    };
    // LINHA_DESCRICAO, DESCRICAO, NOME_CAMPO, USUARIO, VALOR_ANTERIOR, VALOR_ATUAL
    QStringList got = rows(history, {4, 2, 6, 7, 8, 9});
    // rows of one product at the same moment may come in either order
    std::sort(got.begin(), got.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(got, expected);
    // Has to stop the test when it fails, since the next check reads column 8.
    ASSERT_EQ(history.columns.size(), 10u);
    // PostgreSQL folds unquoted names to lower case, so the comparison is made in upper case.
    EXPECT_EQ(history.columns[8].name.toUpper(), u"VALOR_ANTERIOR"_s);
    // grouped by line: every BOVINOS row before the SUINOS ones, each product's in time order
    const QStringList lines = rows(history, {4});
    EXPECT_EQ(lines, (QStringList{u"BOVINOS"_s, u"BOVINOS"_s, u"SUINOS"_s, u"SUINOS"_s}));
    const QStringList pernil = rows(history, {2, 5}).filter(u"PERNIL"_s);
    ASSERT_EQ(pernil.size(), 2);
    // Rows 0 and 1 are PERNIL's, as the BOVINOS rows come first: 9:30 has to stand before 9:33.
    EXPECT_LT(history.rows[0].at(5).toDateTime(), history.rows[1].at(5).toDateTime());

    // An unknown quota gives an empty history, not an error.
    EXPECT_TRUE(quota::productHistory(db(), quota::QuotaKey{999}).rows.empty());
}

// Region and sector quotas hang on a product row, not directly on a quota. Region row 801 belongs
// to 6201 and so to quota 601; it must stay out of the history of quota 600.
TEST_P(QuotaHistoryTest, RegionAndSectorChanges)
{
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, "
                 "ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, "
                 "QUANTIDADE_REALOCADA, VENDIDO) VALUES (800, 6101, 11, 4, 0, 0)"_s);
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, "
                 "ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, "
                 "QUANTIDADE_REALOCADA, VENDIDO) VALUES (801, 6201, 11, 4, 0, 0)"_s);
    db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR (ID_DISPONIBILIDADE_SETOR, "
                 "ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_SETOR_VENDA, QUANTIDADE_INICIAL, "
                 "QUANTIDADE_REALOCADA, VENDIDO) VALUES (900, 6103, 2, 3, 0, 0)"_s);
    // Region row 800 goes from 4 to 6 and then to 8, which makes two history rows, each with the
    // value before that step. The first statement changes 801 as well, so both quotas have a
    // region change to tell apart.
    for (const char *sql : {"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 6 "
                            "WHERE ID_DISPONIBILIDADE_REGIAO IN (800, 801)",
                            "UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 8 "
                            "WHERE ID_DISPONIBILIDADE_REGIAO = 800",
                            "UPDATE VARGO_VEN.DISPONIBILIDADE_SETOR SET QUANTIDADE_INICIAL = 9 "
                            "WHERE ID_DISPONIBILIDADE_SETOR = 900"})
        db().execute(QString::fromLatin1(sql));

    // LINHA_DESCRICAO, PRODUTO, DESCRICAO, NOME_CAMPO, VALOR_ANTERIOR, VALOR_ATUAL, CAPTION_FIELD
    const std::initializer_list<int> columns = {0, 1, 2, 4, 6, 7, 8};
    QStringList regions = rows(quota::areaHistory(db(), quota::QuotaKey{600}, u"R"_s), columns);
    EXPECT_EQ(regions.size(), 2);
    regions.sort();
    EXPECT_EQ(regions,
              (QStringList{u"SUINOS|PALETA|PORTO ALEGRE|QUANTIDADE_INICIAL|4|6|Região"_s,
                           u"SUINOS|PALETA|PORTO ALEGRE|QUANTIDADE_INICIAL|6|8|Região"_s}));
    EXPECT_EQ(rows(quota::areaHistory(db(), quota::QuotaKey{600}, u"S"_s), columns),
              (QStringList{u"BOVINOS|PERNIL|NORTE|QUANTIDADE_INICIAL|3|9|Setor"_s}));
    // Under P there are no areas to list, although the quota has region and sector changes.
    EXPECT_TRUE(quota::areaHistory(db(), quota::QuotaKey{600}, u"P"_s).rows.empty());
    // Quota 601 has a region change but none of a sector, so the sector history must not fall back
    // on regions.
    EXPECT_TRUE(quota::areaHistory(db(), quota::QuotaKey{601}, u"S"_s).rows.empty());
}

// The history lists the changes of the areas the detail's distribution lists: the user's regions
// of the quota's company and their sectors; a user who sees every region sees every change.
TEST_P(QuotaHistoryTest, OnlyTheRegionsAndSectorsTheUserSees)
{
    const QString user = db().scalar(u"SELECT "_s + db().dialect().currentUser()).toString();
    // PALETA's quota in regions 11 PORTO ALEGRE, 12 CURITIBA (sector 1) and 21 BELEM (sector 2),
    // PERNIL's in sectors 1 SUL and 2 NORTE, each changed from 4 to 6
    for (const auto &[key, region] : {std::pair{800, 11}, std::pair{801, 12}, std::pair{802, 21}})
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, "
                     "ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, "
                     "QUANTIDADE_REALOCADA, VENDIDO) VALUES (:k, 6101, :r, 4, 0, 0)"_s,
                     {{u"k"_s, key}, {u"r"_s, region}});
    for (const auto &[key, sector] : {std::pair{900, 1}, std::pair{901, 2}})
        db().execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR (ID_DISPONIBILIDADE_SETOR, "
                     "ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_SETOR_VENDA, QUANTIDADE_INICIAL, "
                     "QUANTIDADE_REALOCADA, VENDIDO) VALUES (:k, 6103, :s, 4, 0, 0)"_s,
                     {{u"k"_s, key}, {u"s"_s, sector}});
    // Without a WHERE, so every area row goes from 4 to 6 and only the user's regions decide which
    // changes are listed.
    db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 6"_s);
    db().execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_SETOR SET QUANTIDADE_INICIAL = 6"_s);

    struct Case
    {
        const char *what;
        int seesAll; // VISUALIZAR_PEDIDOS
        std::vector<int> userRegions;
        QStringList regions, sectors; // "product|area|before|after"
    };
    // Sectors follow from the regions seen: region 11 brings sector 1 SUL, region 21 brings sector
    // 2 NORTE. The last case grants region 11 alone but sets the flag, and all three regions are
    // expected.
    const std::vector<Case> cases = {
        {"regions 11 and 21 of the company, 31 of another",
         0,
         {11, 21, 31},
         {u"PALETA|BELEM|4|6"_s, u"PALETA|PORTO ALEGRE|4|6"_s},
         {u"PERNIL|NORTE|4|6"_s, u"PERNIL|SUL|4|6"_s}},
        {"region 11 of the company only: region 31 of another does not show its sector",
         0,
         {11, 31},
         {u"PALETA|PORTO ALEGRE|4|6"_s},
         {u"PERNIL|SUL|4|6"_s}},
        {"every region",
         1,
         {11},
         {u"PALETA|BELEM|4|6"_s, u"PALETA|CURITIBA|4|6"_s, u"PALETA|PORTO ALEGRE|4|6"_s},
         {u"PERNIL|NORTE|4|6"_s, u"PERNIL|SUL|4|6"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        db().execute(u"UPDATE VARGO_RH.FUNCIONARIO SET VISUALIZAR_PEDIDOS = :v"_s,
                     {{u"v"_s, c.seesAll}});
        // Clears the regions of the case before. Region 21 of the first case would otherwise
        // remain and bring BELEM and NORTE into the second.
        db().execute(u"DELETE FROM VARGO_FIN.REGIAO_USUARIO"_s);
        for (const int region : c.userRegions)
            db().execute(u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, :r)"_s,
                         {{u"u"_s, user}, {u"r"_s, region}});
        // PRODUTO, DESCRICAO, VALOR_ANTERIOR, VALOR_ATUAL
        EXPECT_EQ(rows(quota::areaHistory(db(), quota::QuotaKey{600}, u"R"_s), {1, 2, 6, 7}),
                  c.regions);
        // Neither list is sorted first, so the order by area name is checked as well: SUL was
        // inserted before NORTE but has to come after it.
        EXPECT_EQ(rows(quota::areaHistory(db(), quota::QuotaKey{600}, u"S"_s), {1, 2, 6, 7}),
                  c.sectors);
    }
}

// Runs each TEST_P of the suite once for every backend listed, with the backend's name in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Backends, QuotaHistoryTest, testing::ValuesIn(test::backends()),
                         test::backendName);

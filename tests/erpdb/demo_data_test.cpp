// The demo data: deterministic, the same on both backends, and covering what the screens show.
#include "erp_fixture.h"
#include "test_support.h"

#include "erpdb/demo_data.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

// The demo data is laid out around this day instead of the real date, so runs on different days
// can be compared. The 56 days before it run from 2026-10-20 to 2026-12-14.
const QDate Today(2026, 12, 15);

// Counts and sums over every table the demo fills, rounded so both backends print alike.
QStringList fingerprint(db::Database &db)
{
    // Each query is an aggregate without GROUP BY and so returns exactly one row, even for an
    // empty table; a null sum then prints as 0.000. These are totals only: two swapped values
    // would go unnoticed, which is where the row by row comparison of pastOrders helps.
    const QStringList queries = {
        u"SELECT COUNT(*), SUM(LENGTH(DESCRICAO)), SUM(PESO_LIQUIDO) FROM VARGO_VEN.PRODUTO"_s,
        u"SELECT COUNT(*), SUM(SEQUENCIAL_REGIAO_VENDA) FROM VARGO_VEN.PEDIDO"_s,
        u"SELECT COUNT(*), SUM(QUANTIDADE) FROM VARGO_VEN.PEDIDO_ITEM"_s,
        u"SELECT COUNT(*), SUM(QUANTIDADE), SUM(PESO), SUM(QUANTIDADE_VENDA), SUM(PESO_VENDA),"
        " SUM(QUANTIDADE_CAMPANHA) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s,
        u"SELECT COUNT(*), SUM(QUANTIDADE_INICIAL), SUM(VENDIDO) FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s,
        u"SELECT COUNT(*), SUM(QUANTIDADE_INICIAL), SUM(VENDIDO) FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s,
        u"SELECT COUNT(*), SUM(QUANTIDADE_DISPONIVEL) FROM VARGO_VEN.CAMPANHA_FIFO_ITEM"_s,
        u"SELECT COUNT(*) FROM VARGO.PARAMETRO_LOG"_s,
        u"SELECT COUNT(*), SUM(LENGTH(VALORES1)) FROM CORVANTA$AUD.LOG_AUDITORIA"_s,
        u"SELECT COUNT(*), SUM(VALOR_CREDITO - VALOR_DEBITO) FROM VARGO_FIS.LANCAMENTO_CONTABIL"_s,
        u"SELECT COUNT(*) FROM VARGO_RH.FUNCIONARIO"_s,
    };
    QStringList out;
    for (const QString &sql : queries) {
        QStringList cells;
        const db::Result result = db.execute(sql);
        // Going through double with three fixed decimals makes 300 print as 300.000 whether the
        // driver hands back an integer, a floating point number or numeric text.
        for (const QVariant &v : result.rows.at(0))
            cells << QString::number(v.toDouble(), 'f', 3);
        out << cells.join(u'|');
    }
    return out;
}

// Every order delivered before today with its items, "number|company|issued|delivery|region|
// customer|situation|product x quantity,...", dates as ISO text on both backends.
QStringList pastOrders(db::Database &db)
{
    // The sort keeps the items of an order next to each other, which the loop below relies on.
    // Being an inner join, it leaves out an order without items, and an order delivered on Today
    // itself is not past.
    const db::Result result = db.execute(
        u"SELECT P.NUMERO_PEDIDO, P.CODIGO_EMPRESA, P.DATA_EMISSAO, P.DATA_ENTREGA,"
        " P.SEQUENCIAL_REGIAO_VENDA, P.CLIENTE, P.SITUACAO, I.SEQUENCIAL_PRODUTO, I.QUANTIDADE"
        "  FROM VARGO_VEN.PEDIDO P JOIN VARGO_VEN.PEDIDO_ITEM I ON I.NUMERO_PEDIDO = "
        "P.NUMERO_PEDIDO"
        " WHERE P.DATA_ENTREGA < :today ORDER BY P.NUMERO_PEDIDO, I.SEQUENCIAL_ITEM"_s,
        {{u"today"_s, Today}});
    QStringList out;
    QString order;
    for (const auto &row : result.rows) {
        // Numbers go through double and dates through QDate, so the text does not depend on the
        // type in which a backend returns them.
        const QString head = QStringList{QString::number(row.at(0).toDouble()),
                                         QString::number(row.at(1).toDouble()),
                                         row.at(2).toDate().toString(Qt::ISODate),
                                         row.at(3).toDate().toString(Qt::ISODate),
                                         QString::number(row.at(4).toDouble()),
                                         row.at(5).toString(),
                                         row.at(6).toString()}
                                 .join(u'|');
        const QString item = u"%1 x %2"_s.arg(row.at(7).toDouble()).arg(row.at(8).toDouble());
        // The same head as the last entry means another item of that order. The added | makes the
        // comparison cover the whole last field, so situation A cannot match one that merely
        // starts with A. Items 12 x 3 and 15 x 2 of one order end up as "12 x 3,15 x 2" behind a
        // single head.
        if (out.isEmpty() || !out.back().startsWith(head + u'|'))
            out << head + u'|' + item;
        else
            out.back() += u',' + item;
    }
    return out;
}

class ErpDemoData : public testing::TestWithParam<db::Backend>
{
protected:
    // Each test gets a new ERP database of the backend under test and fills it itself. The
    // reference db is initialised from erp, so erp must stay declared first.
    test::ErpDatabase erp{GetParam()};
    db::Database &db = erp.db();
};

TEST_P(ErpDemoData, coversTheCasesTheScreensShow)
{
    erpdb::DemoOptions options;
    options.today = Today;
    const erpdb::DemoSummary summary = erpdb::fillDemoData(db, options);
    // Lower bounds, so the generator may grow without a change here.
    EXPECT_GE(summary.companies, 3);
    EXPECT_GE(summary.products, 200);
    EXPECT_GE(summary.orders, 1000);

    const auto count = [&](const QString &sql, const db::ParamValues &values = {}) {
        return db.scalar(sql, values).toInt();
    };
    struct Case
    {
        const char *what;
        QString sql;
    };
    // Each query must find at least one row; how many does not matter. A campaign's final date is
    // exclusive: it is in force while the start is on or before today and the end after it, so one
    // ending today is neither in force nor expired here. The region and sector queries climb from
    // the split row through the product row and the quota to the company's parameters, so sold
    // rows count only for a company working in that mode.
    const Case cases[] = {
        {"product mode",
         u"SELECT COUNT(*) FROM VARGO_VEN.PARAMETROS WHERE COTA_ESTOQUE_SEGMENTAR = 'P'"_s},
        {"region mode",
         u"SELECT COUNT(*) FROM VARGO_VEN.PARAMETROS WHERE COTA_ESTOQUE_SEGMENTAR = 'R'"_s},
        {"sector mode",
         u"SELECT COUNT(*) FROM VARGO_VEN.PARAMETROS WHERE COTA_ESTOQUE_SEGMENTAR = 'S'"_s},
        {"day by day validation",
         u"SELECT COUNT(*) FROM VARGO_VEN.PARAMETROS WHERE TIPO_VALIDACAO_COTA = 'D'"_s},
        {"other validation",
         u"SELECT COUNT(*) FROM VARGO_VEN.PARAMETROS WHERE TIPO_VALIDACAO_COTA <> 'D'"_s},
        {"empty validation",
         u"SELECT COUNT(*) FROM VARGO_VEN.PARAMETROS WHERE TIPO_VALIDACAO_COTA IS NULL"_s},
        {"FIFO deduction",
         u"SELECT COUNT(*) FROM VARGO_VEN.PARAMETROS WHERE FIFO_DESCONTAR_QTD_RESERVADA = 1"_s},
        {"inactive line", u"SELECT COUNT(*) FROM VARGO_VEN.LINHA WHERE ATIVADO = 0"_s},
        {"material not in use", u"SELECT COUNT(*) FROM VARGO_MAT.MATERIAL WHERE SITUACAO <> 'D'"_s},
        {"material no finished good",
         u"SELECT COUNT(*) FROM VARGO_MAT.MATERIAL WHERE TIPO_MATERIAL <> 'P'"_s},
        {"net weight missing",
         u"SELECT COUNT(*) FROM VARGO_VEN.PRODUTO WHERE PESO_LIQUIDO IS NULL"_s},
        {"net weight 0", u"SELECT COUNT(*) FROM VARGO_VEN.PRODUTO WHERE PESO_LIQUIDO = 0"_s},
        {"user seeing all orders",
         u"SELECT COUNT(*) FROM VARGO_RH.FUNCIONARIO WHERE VISUALIZAR_PEDIDOS = 1"_s},
        {"user seeing own regions",
         u"SELECT COUNT(*) FROM VARGO_RH.FUNCIONARIO F JOIN VARGO_FIN.REGIAO_USUARIO RU"
         " ON RU.USUARIO = F.USERNAME WHERE F.VISUALIZAR_PEDIDOS = 0"_s},
        {"orders ahead",
         u"SELECT COUNT(*) FROM VARGO_VEN.PEDIDO WHERE DATA_ENTREGA > :today AND SITUACAO = 'A'"_s},
        {"cancelled orders", u"SELECT COUNT(*) FROM VARGO_VEN.PEDIDO WHERE SITUACAO = 'C'"_s},
        {"invoiced orders", u"SELECT COUNT(*) FROM VARGO_VEN.PEDIDO WHERE SITUACAO = 'F'"_s},
        {"campaign in force",
         u"SELECT COUNT(*) FROM VARGO_VEN.CAMPANHA_FIFO WHERE DATA_VIGENCIA_INICIAL <= :today"
         " AND DATA_VIGENCIA_FINAL > :today"_s},
        {"campaign ending on a quota date",
         u"SELECT COUNT(*) FROM VARGO_VEN.CAMPANHA_FIFO CF JOIN VARGO_VEN.DISPONIBILIDADE_VENDA D"
         " ON D.CODIGO_EMPRESA = CF.CODIGO_EMPRESA AND D.DATA = CF.DATA_VIGENCIA_FINAL"
         " WHERE D.ID_CAMPANHA_FIFO IS NULL"_s},
        {"expired campaign",
         u"SELECT COUNT(*) FROM VARGO_VEN.CAMPANHA_FIFO WHERE DATA_VIGENCIA_FINAL < :today"_s},
        {"campaign quota",
         u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_VENDA WHERE ID_CAMPANHA_FIFO IS NOT NULL"_s},
        {"sold product rows",
         u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE QUANTIDADE_VENDA > 0"_s},
        {"region rows of region mode",
         u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_REGIAO DR JOIN "
         u"VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
         " ON DP.ID_DISPONIBILIDADE_PRODUTO = DR.ID_DISPONIBILIDADE_PRODUTO JOIN "
         "VARGO_VEN.DISPONIBILIDADE_VENDA D"
         " ON D.ID_DISPONIBILIDADE_VENDA = DP.ID_DISPONIBILIDADE_VENDA JOIN VARGO_VEN.PARAMETROS P"
         " ON P.CODIGO_EMPRESA = D.CODIGO_EMPRESA WHERE P.COTA_ESTOQUE_SEGMENTAR = 'R' AND DR.VENDIDO > 0"_s},
        {"sector rows of sector mode",
         u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_SETOR DS JOIN "
         u"VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
         " ON DP.ID_DISPONIBILIDADE_PRODUTO = DS.ID_DISPONIBILIDADE_PRODUTO JOIN "
         "VARGO_VEN.DISPONIBILIDADE_VENDA D"
         " ON D.ID_DISPONIBILIDADE_VENDA = DP.ID_DISPONIBILIDADE_VENDA JOIN VARGO_VEN.PARAMETROS P"
         " ON P.CODIGO_EMPRESA = D.CODIGO_EMPRESA WHERE P.COTA_ESTOQUE_SEGMENTAR = 'S' AND DS.VENDIDO > 0"_s},
        {"quantity history",
         u"SELECT COUNT(*) FROM CORVANTA$AUD.LOG_AUDITORIA WHERE OPERACAO <> 'I'"
         " AND VALORES1 LIKE '%#quantidade:%'"_s},
        {"field history of regions", u"SELECT COUNT(*) FROM VARGO.PARAMETRO_LOG"
                                     " WHERE NOME_TABELA = 'VARGO_VEN.DISPONIBILIDADE_REGIAO'"_s},
        {"field history of sectors", u"SELECT COUNT(*) FROM VARGO.PARAMETRO_LOG"
                                     " WHERE NOME_TABELA = 'VARGO_VEN.DISPONIBILIDADE_SETOR'"_s},
        {"company logo", u"SELECT COUNT(*) FROM VARGO_FIS.EMPRESA WHERE LOGOTIPO IS NOT NULL"_s},
        {"unbalanced accounting entry", u"SELECT COUNT(*) FROM VARGO_FIS.LANCAMENTO_CONTABIL"
                                        " WHERE VALOR_DEBITO <> VALOR_CREDITO"_s},
        {"connected user's staff row and region",
         u"SELECT COUNT(*) FROM VARGO_RH.FUNCIONARIO F JOIN VARGO_FIN.REGIAO_USUARIO RU"
         " ON RU.USUARIO = F.USERNAME WHERE F.USERNAME = "_s +
             db.dialect().currentUser()},
    };
    for (const Case &c : cases) {
        const db::ParamValues values =
            c.sql.contains(u":today"_s) ? db::ParamValues{{u"today"_s, Today}} : db::ParamValues{};
        EXPECT_GT(count(c.sql, values), 0) << c.what;
    }

    // The logo is a whole bitmap file.
    const QByteArray logo =
        db.scalar(u"SELECT LOGOTIPO FROM VARGO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"_s)
            .toByteArray();
    // An assertion that stops the test, because the lines below read bytes 2 to 5 and must not run
    // on a missing logo.
    ASSERT_GT(logo.size(), 54);
    EXPECT_TRUE(logo.startsWith("BM"));
    // The cast to quint8 comes first because a plain char may be signed: a byte such as 0x90 would
    // otherwise widen to 0xFFFFFF90 and spoil the result.
    const auto byte = [&](int i) { return quint32(quint8(logo[i])); };
    // A BMP file stores its own size in bytes 2 to 5, lowest byte first: 0x36 0x01 0x00 0x00 is 54
    // + 256 = 310. A truncated image would no longer match.
    EXPECT_EQ(byte(2) | byte(3) << 8 | byte(4) << 16 | byte(5) << 24, quint32(logo.size()));

    // New keys come after the generated rows.
    for (const auto &[sequence, table, key] :
         {std::tuple{u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s, u"DISPONIBILIDADE_VENDA"_s,
                     u"ID_DISPONIBILIDADE_VENDA"_s},
          std::tuple{u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s, u"DISPONIBILIDADE_PRODUTO"_s,
                     u"ID_DISPONIBILIDADE_PRODUTO"_s},
          std::tuple{u"VARGO_VEN.SQ_DISPONIBILIDADE_REGIAO"_s, u"DISPONIBILIDADE_REGIAO"_s,
                     u"ID_DISPONIBILIDADE_REGIAO"_s},
          std::tuple{u"VARGO_VEN.SQ_DISPONIBILIDADE_SETOR"_s, u"DISPONIBILIDADE_SETOR"_s,
                     u"ID_DISPONIBILIDADE_SETOR"_s}}) {
        const double max =
            db.scalar(u"SELECT MAX("_s + key + u") FROM VARGO_VEN."_s + table).toDouble();
        // If the sequence stood below the highest key in use, an insert taking its key from it
        // could hit an existing row.
        EXPECT_GT(db.scalar(u"SELECT "_s + db.dialect().nextValue(sequence)).toDouble(), max)
            << qPrintable(sequence);
    }

    // Region and sector quotas add up to their product rows, also after the logged changes.
    for (const QString &table : {u"DISPONIBILIDADE_REGIAO"_s, u"DISPONIBILIDADE_SETOR"_s}) {
        // Correlated sum over the split rows of one product row; it is null when that product row
        // has none.
        const QString sum =
            u"(SELECT SUM(X.QUANTIDADE_INICIAL) FROM VARGO_VEN."_s + table +
            u" X WHERE X.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO)"_s;
        // Guards the next check: with no split rows at all, that one would find nothing to compare
        // and pass.
        EXPECT_GT(count(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP WHERE "_s +
                        sum + u" IS NOT NULL"_s),
                  0);
        // A null sum makes the comparison null, so product rows that are not split are left out.
        // Splits of 30 and 10 agree with a product quantity of 40; 30 and 9 would be counted as a
        // mismatch.
        EXPECT_EQ(count(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP WHERE "_s +
                        sum + u" <> DP.QUANTIDADE"_s),
                  0)
            << qPrintable(table);
    }
}

// Planners compare quotas with past weeks: every company delivered orders on each of the 56 days
// before today, of a mix of its regions and products, and some of them were cancelled.
TEST_P(ErpDemoData, holdsEightWeeksOfOrdersForEveryCompany)
{
    erpdb::DemoOptions options;
    options.today = Today;
    erpdb::fillDemoData(db, options);
    // BETWEEN includes both ends, so -56 to -1 covers exactly 56 days and leaves out today.
    const db::ParamValues window = {{u"first"_s, Today.addDays(-56)},
                                    {u"last"_s, Today.addDays(-1)}};
    // Shared by the four subqueries, each of which appends its own conditions with AND, so it has
    // to end inside the WHERE clause. The join repeats an order once for each of its items, which
    // is why the subqueries count DISTINCT values.
    const QString inWindow = u" FROM VARGO_VEN.PEDIDO P JOIN VARGO_VEN.PEDIDO_ITEM I"
                             " ON I.NUMERO_PEDIDO = P.NUMERO_PEDIDO"
                             " WHERE P.DATA_ENTREGA BETWEEN :first AND :last"_s;
    // company | days with an order that counts | cancelled orders | regions | products
    QStringList perCompany;
    // Selects from EMPRESA, so a company without orders shows up with zeros rather than vanishing.
    // Cancelled orders and products are reduced to 1 or 0, while days and regions are exact
    // counts. Cancelled orders are excluded from the days but still count for regions and
    // products.
    const db::Result counts = db.execute(
        u"SELECT E.CODIGO_EMPRESA,"
        " (SELECT COUNT(DISTINCT P.DATA_ENTREGA)"_s +
            inWindow +
            u" AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND P.SITUACAO <> 'C'),"
            " (SELECT CASE WHEN COUNT(DISTINCT P.NUMERO_PEDIDO) > 0 THEN 1 ELSE 0 END"_s +
            inWindow +
            u" AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA AND P.SITUACAO = 'C'),"
            " (SELECT COUNT(DISTINCT P.SEQUENCIAL_REGIAO_VENDA)"_s +
            inWindow +
            u" AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA),"
            " (SELECT CASE WHEN COUNT(DISTINCT I.SEQUENCIAL_PRODUTO) >= 30 THEN 1 ELSE 0 END"_s +
            inWindow +
            u" AND P.CODIGO_EMPRESA = E.CODIGO_EMPRESA)"
            " FROM VARGO_FIS.EMPRESA E ORDER BY 1"_s,
        window);
    for (const auto &row : counts.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << QString::number(v.toDouble());
        perCompany << cells.join(u'|');
    }
    // 2|56|1|6|1 reads: company 2 has a counting order on all 56 days, at least one cancelled
    // order, orders in 6 regions and at least 30 different products.
    EXPECT_EQ(perCompany,
              (QStringList{u"1|56|1|6|1"_s, u"2|56|1|6|1"_s, u"3|56|1|6|1"_s, u"4|56|1|6|1"_s}));
    // regions of the order's own company only
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VARGO_VEN.PEDIDO P JOIN VARGO_FIN.REGIAO_VENDA R"
                        " ON R.SEQUENCIAL_REGIAO_VENDA = P.SEQUENCIAL_REGIAO_VENDA"
                        " WHERE R.CODIGO_EMPRESA <> P.CODIGO_EMPRESA"_s)
                  .toInt(),
              0);
    // the history lies before today: the order book from today on is the one it was
    EXPECT_EQ(db.scalar(u"SELECT MIN(DATA_ENTREGA) FROM VARGO_VEN.PEDIDO"_s).toDate(),
              Today.addDays(-56));
}

TEST_P(ErpDemoData, theSameSeedGivesTheSameData)
{
    erpdb::DemoOptions options;
    options.today = Today;
    erpdb::fillDemoData(db, options);
    test::ErpDatabase again(GetParam());
    erpdb::fillDemoData(again.db(), options);
    EXPECT_EQ(fingerprint(db), fingerprint(again.db()));
    const QStringList past = pastOrders(db);
    // Makes sure the lists compared next are not empty: four companies over 56 days give 224, so
    // the history must hold more than one order per company and day on average.
    EXPECT_GT(past.size(), 4 * 56);
    EXPECT_EQ(past, pastOrders(again.db()));

    // Without this part a generator that ignored the seed would pass as well. One differing total
    // is enough.
    options.seed += 1;
    test::ErpDatabase other(GetParam());
    erpdb::fillDemoData(other.db(), options);
    EXPECT_NE(fingerprint(db), fingerprint(other.db()));
}

INSTANTIATE_TEST_SUITE_P(Backends, ErpDemoData, testing::ValuesIn(test::backends()),
                         test::backendName);

// Not part of the parameterized fixture, because both backends have to be filled within one test.
// The fingerprint takes in the sold quantities and weights, pastOrders the orders one by one.
TEST(ErpDemoDataOnBothBackends, isTheSameDataWithTheSameSoldAmounts)
{
    erpdb::DemoOptions options;
    options.today = Today;
    test::ErpDatabase sqlite(db::Backend::SQLite);
    test::ErpDatabase postgres(db::Backend::PostgreSQL);
    erpdb::fillDemoData(sqlite.db(), options);
    erpdb::fillDemoData(postgres.db(), options);
    EXPECT_EQ(fingerprint(sqlite.db()), fingerprint(postgres.db()));
    EXPECT_EQ(pastOrders(sqlite.db()), pastOrders(postgres.db()));
}

} // namespace

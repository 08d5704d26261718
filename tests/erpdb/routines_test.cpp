// The ERP's routines: order book, sold amounts, permissions, messages and accounting.
#include "erp_fixture.h"
#include "test_support.h"

#include "db/error.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

// Runs the statements in order; the first that fails throws and the rest are not run, so parent
// rows have to stand before the rows that refer to them.
void run(db::Database &db, const QStringList &statements)
{
    for (const QString &sql : statements)
        db.execute(sql);
}

// Two companies; sector 1 holds regions 11, 12 (company 1) and 21 (company 2), sector 2 holds
// region 13. Products: 1 weighs 2.5, 2 has no weight, 3 weighs 0, 4 is sold but has no quota
// row, 5 is not a finished good. Orders for 2026-12-20 unless said otherwise.
void orderBookFixture(db::Database &db)
{
    // The quantities of product 1 make each order visible in a total: 10 + 5 + 7 = 22 for company
    // 1 on the day. 122 would mean that cancelled order 4 was counted, 1022 that order 5 of the
    // next day was, and 72 that company 2's order 6 was.
    run(db,
        {
            u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM'), (2, 'DOIS')"_s,
            u"INSERT INTO VARGO_FIN.SETOR_VENDA (SEQUENCIAL_SETOR_VENDA, NOME) VALUES (1, 'SUL'), (2, 'NORTE')"_s,
            u"INSERT INTO VARGO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME, CODIGO_EMPRESA, "
            u"SEQUENCIAL_SETOR_VENDA)"
            " VALUES (11, 'A', 1, 1), (12, 'B', 1, 1), (13, 'C', 1, 2), (21, 'D', 2, 1)"_s,
            u"INSERT INTO VARGO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ATIVADO) VALUES (1, 'L', 1)"_s,
            u"INSERT INTO VARGO_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, SITUACAO, TIPO_MATERIAL)"
            " VALUES (1, 'M1', 'D', 'P'), (2, 'M2', 'D', 'P'), (3, 'M3', 'D', 'P'), (4, 'M4', 'D', "
            "'P'),"
            " (5, 'M5', 'D', 'M')"_s,
            u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
            u"SEQUENCIAL_LINHA,"
            " CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (1, '101', 'P1', 1, 1, 2.5), (2, '102', 'P2', "
            "1, 2, NULL),"
            " (3, '103', 'P3', 1, 3, 0), (4, '104', 'P4', 1, 4, 1.2), (5, '105', 'P5', 1, 5, 1)"_s,
            u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO, "
            u"DATA_ENTREGA,"
            " SEQUENCIAL_REGIAO_VENDA, SITUACAO) VALUES"
            " (1, 1, '2026-12-18', '2026-12-20', 11, 'A'), (2, 1, '2026-12-18', '2026-12-20', 12, "
            "'F'),"
            " (3, 1, '2026-12-18', '2026-12-20', 13, 'A'), (4, 1, '2026-12-18', '2026-12-20', 11, "
            "'C'),"
            " (5, 1, '2026-12-18', '2026-12-21', 11, 'A'), (6, 2, '2026-12-18', '2026-12-20', 21, 'A')"_s,
            u"INSERT INTO VARGO_VEN.PEDIDO_ITEM (NUMERO_PEDIDO, SEQUENCIAL_ITEM, "
            u"SEQUENCIAL_PRODUTO, QUANTIDADE)"
            " VALUES (1, 1, 1, 10), (1, 2, 2, 4), (1, 3, 4, 3), (1, 4, 5, 9), (2, 1, 1, 5), (3, 1, "
            "1, 7),"
            " (4, 1, 1, 100), (5, 1, 1, 1000), (6, 1, 1, 50)"_s,
        });
}

// Gives each test a new ERP database on the backend under test, so fixed keys can be inserted by
// hand. erp has to be declared before db, which refers into it.
class ErpRoutines : public testing::TestWithParam<db::Backend>
{
protected:
    test::ErpDatabase erp{GetParam()};
    db::Database &db = erp.db();
};

// Asks one routine for the ordered quantity under different filters. A region or sector of 0 means
// no restriction, and when both are given an order has to meet both.
TEST_P(ErpRoutines, orderBookQuantityByProductRegionAndSector)
{
    orderBookFixture(db);
    struct Case
    {
        const char *what;
        double company;
        QVariant date;
        double product, region, sector;
        double expected;
    };
    const QDate day(2026, 12, 20);
    // With sector 1 the sum is 10 + 5 = 15: region 21 is in that sector too, but its 50 belong to
    // company 2. Region 13 lies in sector 2, so asking for it within sector 1 gives 0. The time of
    // day in the last case must not keep the delivery dates from matching.
    const Case cases[] = {
        {"open and invoiced, cancelled left out", 1, day, 1, 0, 0, 22},
        {"one region", 1, day, 1, 11, 0, 10},
        {"invoiced order of a region", 1, day, 1, 12, 0, 5},
        {"regions of sector 1", 1, day, 1, 0, 1, 15},
        {"regions of sector 2", 1, day, 1, 0, 2, 7},
        {"region outside the sector", 1, day, 1, 13, 1, 0},
        {"region inside the sector", 1, day, 1, 11, 1, 10},
        {"sector of the invoiced order's region", 1, day, 1, 12, 1, 5},
        {"product without weight", 1, day, 2, 0, 0, 4},
        {"product without orders", 1, day, 3, 0, 0, 0},
        {"another delivery date", 1, QDate(2026, 12, 21), 1, 0, 0, 1000},
        {"another company", 2, day, 1, 0, 0, 50},
        {"date with a time of day", 1, QDateTime(day, QTime(15, 30)), 1, 0, 0, 22},
    };
    const QString sql =
        erp.call(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISP_PEDIDOS_CARTEIRA"_s,
                 {u":e"_s, u":d"_s, u":p"_s, u":r"_s, u":s"_s});
    for (const Case &c : cases) {
        const QVariant value = db.scalar(sql, {{u"e"_s, c.company},
                                               {u"d"_s, c.date},
                                               {u"p"_s, c.product},
                                               {u"r"_s, c.region},
                                               {u"s"_s, c.sector}});
        EXPECT_DOUBLE_EQ(value.toDouble(), c.expected) << c.what;
    }
}

// One line per product row of a quota, sorted by product, as product|quantity|weight|sold
// quantity|sold weight, with "-" for NULL. The default six digits of QString::number hide binary
// rounding, so 3 × 1.2 reads 3.6.
QStringList productRows(db::Database &db, double quota)
{
    QStringList rows;
    const db::Result r =
        db.execute(u"SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA, PESO_VENDA"
                   " FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE ID_DISPONIBILIDADE_VENDA = :q"
                   " ORDER BY SEQUENCIAL_PRODUTO"_s,
                   {{u"q"_s, quota}});
    for (const auto &row : r.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << (v.isNull() ? u"-"_s : QString::number(v.toDouble()));
        rows << cells.join(u'|');
    }
    return rows;
}

// Refreshes the sold amounts first for one product and then for the whole quota. Quotas 1 and 2
// share company and date, so only the quota argument tells them apart, and quota 2's row has to
// stay as inserted.
TEST_P(ErpRoutines, soldAmountsAreWrittenFromTheOrderBook)
{
    orderBookFixture(db);
    run(db,
        {
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, DATA, "
            u"CODIGO_EMPRESA)"
            " VALUES (1, '2026-12-20', 1), (2, '2026-12-20', 1)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, "
            u"ID_DISPONIBILIDADE_VENDA,"
            " SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA, PESO_VENDA, "
            "QUANTIDADE_CAMPANHA, PESO_CAMPANHA)"
            " VALUES (1, 1, 1, 30, 75, 0, 0, 0, 0), (2, 1, 2, 10, 0, 0, 0, 0, 0), (3, 2, 1, 8, 20, 0, 0, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, "
            u"ID_DISPONIBILIDADE_PRODUTO,"
            " SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO) VALUES (1, 1, 11, 20, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR (ID_DISPONIBILIDADE_SETOR, "
            u"ID_DISPONIBILIDADE_PRODUTO,"
            " SEQUENCIAL_SETOR_VENDA, QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO) VALUES (1, 1, 1, 20, 0, 0)"_s,
        });
    // The rows above took keys 1 to 3 by hand; the sequence goes on after them.
    db.execute(erp.backend() == db::Backend::PostgreSQL
                   ? u"SELECT setval('vargo_ven.sq_disponibilidade_produto', 3)"_s
                   : u"UPDATE VARGO_VEN.SEQUENCIAS SET ULTIMO_VALOR = 3"
                     " WHERE NOME = 'SQ_DISPONIBILIDADE_PRODUTO'"_s);
    const QDate day(2026, 12, 20);

    // One product: only its own row changes.
    db.execute(erp.call(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_PRODUTO"_s,
                        {u":e"_s, u":d"_s, u":p"_s, u"0"_s, u"0"_s, u":q"_s}),
               {{u"e"_s, 1.0}, {u"d"_s, day}, {u"p"_s, 1.0}, {u"q"_s, 1.0}});
    // Product 1 sold 22, and 22 × 2.5 = 55. Product 2 also has orders, but stays at 0 because the
    // call named product 1.
    EXPECT_EQ(productRows(db, 1), QStringList({u"1|30|75|22|55"_s, u"2|10|0|0|0"_s}));
    EXPECT_EQ(productRows(db, 2), QStringList({u"1|8|20|0|0"_s}));
    // Restricted to a region when one is given.
    db.execute(erp.call(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_PRODUTO"_s,
                        {u":e"_s, u":d"_s, u":p"_s, u"11"_s, u"0"_s, u":q"_s}),
               {{u"e"_s, 1.0}, {u"d"_s, day}, {u"p"_s, 1.0}, {u"q"_s, 1.0}});
    // The region's 10 and 25 replace the earlier 22 and 55; sold amounts are set, not added up.
    EXPECT_EQ(productRows(db, 1), QStringList({u"1|30|75|10|25"_s, u"2|10|0|0|0"_s}));

    // The whole quota: every row, a new zero-quota row for a sold finished good without one
    // (product 4; product 5 is no finished good), and the region and sector rows.
    db.execute(erp.call(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_CARTEIRA"_s,
                        {u":e"_s, u":d"_s, u":q"_s}),
               {{u"e"_s, 1.0}, {u"d"_s, day}, {u"q"_s, 1.0}});
    // Product 2 shows 4 sold with a weight of 0, not NULL, although its product weight is NULL.
    // Product 4's new row holds 3 × 1.2 = 3.6, and product 5's 9 ordered units appear nowhere.
    EXPECT_EQ(productRows(db, 1),
              QStringList({u"1|30|75|22|55"_s, u"2|10|0|4|0"_s, u"4|0|0|3|3.6"_s}));
    EXPECT_EQ(productRows(db, 2), QStringList({u"1|8|20|0|0"_s}));
    // Had the sequence not been moved to 3, the new row would have drawn key 1 and collided with a
    // hand-made one.
    EXPECT_EQ(db.scalar(u"SELECT ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                        " WHERE SEQUENCIAL_PRODUTO = 4"_s)
                  .toDouble(),
              4.0)
        << "the new row takes its key from the sequence";
    // Region 11 gets order 1's 10 alone; sector 1 gets 10 + 5 from regions 11 and 12, while region
    // 13's 7 belong to sector 2.
    EXPECT_EQ(db.scalar(u"SELECT VENDIDO FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s).toDouble(),
              10.0);
    EXPECT_EQ(db.scalar(u"SELECT VENDIDO FROM VARGO_VEN.DISPONIBILIDADE_SETOR"_s).toDouble(), 15.0);

    // Running it again changes nothing.
    db.execute(erp.call(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_CARTEIRA"_s,
                        {u":e"_s, u":d"_s, u":q"_s}),
               {{u"e"_s, 1.0}, {u"d"_s, day}, {u"q"_s, 1.0}});
    // Three rows show that the second run found product 4's row and did not insert another.
    EXPECT_EQ(productRows(db, 1).size(), 3);
}

// Makes the quota refresh fail midway and checks that the product rows are as before, once with no
// transaction around the call and once inside one. Sold amounts of 22|55, or new rows for products
// 2 and 4, would be the trace of a half-done refresh.
TEST_P(ErpRoutines, aFailingRoutineLeavesNothingHalfWritten)
{
    orderBookFixture(db);
    // Key 100 keeps clear of the low sequence keys that the refresh draws for new product rows; a
    // collision would make it fail before it reaches the region row.
    run(db,
        {
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, DATA, "
            u"CODIGO_EMPRESA)"
            " VALUES (1, '2026-12-20', 1)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO, "
            u"ID_DISPONIBILIDADE_VENDA,"
            " SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA, PESO_VENDA) VALUES (100, 1, 1, 30, 75, 0, 0)"_s,
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO, "
            u"ID_DISPONIBILIDADE_PRODUTO,"
            " SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO) VALUES (1, 100, 11, 20, 0, 0)"_s,
        });
    // Region rows refuse every change, so the refresh fails after it wrote the product rows.
    if (erp.backend() == db::Backend::PostgreSQL) {
        run(db, {u"CREATE FUNCTION vargo_ven.recusa() RETURNS trigger LANGUAGE plpgsql AS"
                 " $$BEGIN RAISE EXCEPTION 'regiao bloqueada'; END$$"_s,
                 u"CREATE TRIGGER recusa BEFORE UPDATE ON vargo_ven.disponibilidade_regiao"
                 " FOR EACH ROW EXECUTE FUNCTION vargo_ven.recusa()"_s});
    } else {
        // A temporary trigger belongs to this connection and goes with it. ABORT undoes the
        // statement that fired it but not earlier statements of an open transaction, so those need
        // a rollback of their own.
        db.execute(u"CREATE TEMP TRIGGER RECUSA BEFORE UPDATE ON VARGO_VEN.DISPONIBILIDADE_REGIAO"
                   " BEGIN SELECT RAISE(ABORT, 'regiao bloqueada'); END"_s);
    }
    const QString refresh =
        erp.call(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_CARTEIRA"_s,
                 {u":e"_s, u":d"_s, u":q"_s});
    const db::ParamValues values = {{u"e"_s, 1.0}, {u"d"_s, QDate(2026, 12, 20)}, {u"q"_s, 1.0}};
    const QStringList before = productRows(db, 1);
    ASSERT_EQ(before, QStringList({u"1|30|75|0|0"_s}));

    // On its own (committing by itself) and inside a transaction that goes on afterwards.
    for (const bool inTransaction : {false, true}) {
        // Stays empty in the first pass. That pass has to come first: the second one commits a
        // quantity of 31, after which the rows would no longer match the snapshot.
        std::unique_ptr<db::Transaction> transaction;
        if (inTransaction)
            transaction = std::make_unique<db::Transaction>(db);
        // The message is checked too, so that an error from elsewhere is not taken for the
        // trigger's.
        try {
            db.execute(refresh, values);
            ADD_FAILURE() << "the refresh did not fail";
        } catch (const db::DbError &e) {
            EXPECT_TRUE(e.message().contains(u"regiao bloqueada"_s)) << qPrintable(e.message());
        }
        EXPECT_EQ(productRows(db, 1), before) << "in a transaction: " << inTransaction;
        if (transaction) {
            // PostgreSQL refuses further statements in a transaction after an error unless it is
            // rolled back to a savepoint. That this update runs and commits shows that the failure
            // was confined to the routine call.
            db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 31"_s);
            transaction->commit();
            EXPECT_EQ(productRows(db, 1), QStringList({u"1|31|75|0|0"_s}));
        }
    }
}

// Checks that the restriction and permission routines answer for the connected user. OUTRO_USUARIO
// has rows of its own in both tables, so an answer that ignored the user would show.
TEST_P(ErpRoutines, restrictionsAndCompanyPermissionOfTheConnectedUser)
{
    const QString me = db.scalar(u"SELECT "_s + db.dialect().currentUser()).toString();
    ASSERT_FALSE(me.isEmpty());
    run(db,
        {u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM'), (2, 'DOIS')"_s});
    db.execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE)"
               " VALUES ('OUTRO_USUARIO', 1, 1, 1)"_s);
    db.execute(u"INSERT INTO VARGO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES (:me, 1),"
               " ('OUTRO_USUARIO', 2)"_s,
               {{u"me"_s, me}});

    const QString flags = u"SELECT "_s + erp.expr(u"VARGO.PKG_VARGO.GET_NO_INSERT"_s) + u", "_s +
                          erp.expr(u"VARGO.PKG_VARGO.GET_NO_UPDATE"_s) + u", "_s +
                          erp.expr(u"VARGO.PKG_VARGO.GET_NO_DELETE"_s);
    const auto read = [&] {
        const db::Result r = db.execute(flags);
        QStringList cells;
        for (const QVariant &v : r.rows.at(0))
            cells << (v.isNull() ? u"null"_s : QString::number(v.toDouble()));
        return cells.join(u'|');
    };
    EXPECT_EQ(read(), u"null|null|null"_s) << "another user's restrictions are not mine";

    struct Case
    {
        QVariant insert, update, remove;
        QString expected;
    };
    // Stored values come back unchanged, including NULL and 2; the routines do not reduce them to
    // 0 and 1.
    const Case cases[] = {
        {1.0, 0.0, QVariant(), u"1|0|null"_s},
        {QVariant(), 1.0, 2.0, u"null|1|2"_s},
        {0.0, 0.0, 1.0, u"0|0|1"_s},
    };
    for (const Case &c : cases) {
        // Removes just the user's own row, so the other user's restrictions stay in the table
        // during all cases. The first pass finds nothing to delete.
        db.execute(u"DELETE FROM VARGO.RESTRICAO_USUARIO WHERE USUARIO = :me"_s, {{u"me"_s, me}});
        db.execute(u"INSERT INTO VARGO.RESTRICAO_USUARIO (USUARIO, NO_INSERT, NO_UPDATE, NO_DELETE)"
                   " VALUES (:me, :i, :u, :d)"_s,
                   {{u"me"_s, me}, {u"i"_s, c.insert}, {u"u"_s, c.update}, {u"d"_s, c.remove}});
        EXPECT_EQ(read(), c.expected);
    }

    const QString permission = erp.call(u"VARGO.PERMISSAO_EMPRESA"_s, {u":e"_s});
    // Permission goes by the pair of user and company. Company 2 exists and is granted, but to the
    // other user, and company 3 was never inserted; both give 0.
    EXPECT_EQ(db.scalar(permission, {{u"e"_s, 1.0}}).toDouble(), 1.0);
    EXPECT_EQ(db.scalar(permission, {{u"e"_s, 2.0}}).toDouble(), 0.0) << "granted to another user";
    EXPECT_EQ(db.scalar(permission, {{u"e"_s, 3.0}}).toDouble(), 0.0) << "no such company";
}

// Feeds fixed error texts to the message routine. They mix the wordings of Oracle, PostgreSQL and
// SQLite, and each backend's routine has to recognise all of them, not just its own.
TEST_P(ErpRoutines, errorMessagesForRawTexts)
{
    struct Case
    {
        QString raw;
        QString expectedStart;
    };
    const QString unique = u"Registro já cadastrado"_s;
    const QString dependents = u"O registro não pode ser excluído"_s;
    const QString missing = u"O registro faz referência"_s;
    const QString required = u"Um campo obrigatório"_s;
    const QString notAllowed = u"O valor informado não é permitido"_s;
    const QString lost = u"A conexão com o banco de dados foi perdida"_s;
    const QString locked = u"O registro está sendo alterado por outro usuário"_s;
    // The two PostgreSQL foreign key texts share "violates foreign key constraint", so the words
    // before it decide: "update or delete on" means dependent rows, "insert or update on" an
    // absent parent. SQLite's text does not tell the two apart and gets the reference message. The
    // last text fits none of the groups and comes back after a general heading.
    const Case cases[] = {
        {u"ORA-00001: unique constraint (VARGO_VEN.PK_X) violated"_s, unique},
        {u"ERROR:  duplicate key value violates unique constraint \"pk\""_s, unique},
        {u"UNIQUE constraint failed: DISPONIBILIDADE_PRODUTO.ID"_s, unique},
        {u"ORA-02292: integrity constraint violated - child record found"_s, dependents},
        {u"update or delete on table \"empresa\" violates foreign key constraint \"fk\" on table \"pedido\""_s,
         dependents},
        {u"ORA-02291: integrity constraint violated - parent key not found"_s, missing},
        {u"insert or update on table \"pedido\" violates foreign key constraint \"fk\""_s, missing},
        {u"FOREIGN KEY constraint failed"_s, missing},
        {u"ORA-01400: cannot insert NULL"_s, required},
        {u"null value in column \"data\" of relation \"x\" violates not-null constraint"_s,
         required},
        {u"NOT NULL constraint failed: PEDIDO.DATA_ENTREGA"_s, required},
        {u"new row for relation \"pedido\" violates check constraint \"c\""_s, notAllowed},
        {u"CHECK constraint failed: SITUACAO IN ('A', 'F', 'C')"_s, notAllowed},
        {u"ORA-03113: end-of-file on communication channel"_s, lost},
        {u"server closed the connection unexpectedly"_s, lost},
        {u"no connection to the server"_s, lost},
        {u"ORA-00054: resource busy and acquire with NOWAIT specified"_s, locked},
        {u"canceling statement due to lock timeout"_s, locked},
        {u"database is locked"_s, locked},
        {u"ORA-20001: Cota fechada para alteração"_s,
         u"Ocorreu um erro no banco de dados:\nORA-20001: Cota fechada para alteração"_s},
    };
    const QString sql = erp.call(u"VARGO.PKG_ERRO.MENSAGEM_ERRO"_s, {u":1"_s});
    for (const Case &c : cases) {
        const QString text = db.scalar(sql, {{u"1"_s, c.raw}}).toString();
        EXPECT_TRUE(text.startsWith(c.expectedStart))
            << qPrintable(c.raw) << " -> " << qPrintable(text);
    }
    // No error text gives no message: NULL in, NULL out.
    EXPECT_TRUE(db.scalar(sql, {{u"1"_s, QVariant()}}).isNull());
}

// Provokes real errors and passes their text on, so it covers the step the fixed texts leave out:
// that DbError's message() still holds the wording the routine looks for.
TEST_P(ErpRoutines, errorMessagesForTheBackendsOwnErrors)
{
    run(db,
        {u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')"_s,
         u"INSERT INTO VARGO_FIN.SETOR_VENDA (SEQUENCIAL_SETOR_VENDA, NOME) VALUES (1, 'SUL')"_s,
         u"INSERT INTO VARGO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME, CODIGO_EMPRESA,"
         " SEQUENCIAL_SETOR_VENDA) VALUES (11, 'A', 1, 1)"_s});
    struct Case
    {
        QString statement;
        QString expectedStart;
    };
    // Each statement breaks one rule alone. The order, for instance, uses the existing company 1
    // and region 11, which leaves SITUACAO 'X' as the value to refuse.
    const Case cases[] = {
        {u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'DE NOVO')"_s,
         u"Registro já cadastrado"_s},
        {u"INSERT INTO VARGO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME, CODIGO_EMPRESA,"
         " SEQUENCIAL_SETOR_VENDA) VALUES (12, 'B', 1, 99)"_s,
         u"O registro faz referência"_s},
        {u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, NULL)"_s,
         u"Um campo obrigatório"_s},
        {u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO, DATA_ENTREGA,"
         " SEQUENCIAL_REGIAO_VENDA, SITUACAO) VALUES (1, 1, '2026-12-01', '2026-12-02', 11, 'X')"_s,
         u"O valor informado não é permitido"_s},
    };
    const QString sql = erp.call(u"VARGO.PKG_ERRO.MENSAGEM_ERRO"_s, {u":1"_s});
    for (const Case &c : cases) {
        QString raw;
        try {
            db.execute(c.statement);
            ADD_FAILURE() << "no error from " << qPrintable(c.statement);
            // ADD_FAILURE does not leave the loop, and without an error there is no text to
            // translate.
            continue;
        } catch (const db::DbError &e) {
            raw = e.message();
        }
        const QString text = db.scalar(sql, {{u"1"_s, raw}}).toString();
        EXPECT_TRUE(text.startsWith(c.expectedStart))
            << qPrintable(raw) << " -> " << qPrintable(text);
    }
}

// Takes the posting through failure, recording, clearing and success. The company comes from
// SET_EMPRESA, not from an argument, so the later calls have to run on the same connection.
TEST_P(ErpRoutines, failedAccountingPostingLeavesInconsistenciesForTheSession)
{
    const QString longText = QString(300, u'x');
    run(db,
        {u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM'), (2, 'DOIS')"_s});
    // Entry 1 balances at 50. Entry 2 is short by 0.5 and entry 3 is over by 2 on the credit side.
    // Entry 4 does not balance either, but belongs to company 2.
    db.execute(u"INSERT INTO VARGO_FIS.LANCAMENTO_CONTABIL (CHAVE, CODIGO_EMPRESA, DATA, ESPECIE,"
               " DOCUMENTO, VALOR_DEBITO, VALOR_CREDITO, HISTORICO) VALUES"
               " (1, 1, '2026-12-10', 'NF', '100', 50, 50, NULL),"
               " (2, 1, '2026-12-11', 'NF', '101', 80, 79.5, :texto),"
               " (3, 1, '2026-12-09', 'DUP', '102', 10, 12, NULL),"
               " (4, 2, '2026-12-09', 'NF', '200', 1, 2, NULL)"_s,
               {{u"texto"_s, longText}});
    db.execute(erp.call(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u":e"_s}), {{u"e"_s, 1.0}});

    const QString post = erp.call(u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.CONTABILIZA"_s);
    try {
        db.execute(post);
        FAIL() << "posting unbalanced entries succeeded";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.message().contains(u"CTB_ONLINE"_s)) << qPrintable(e.message());
    }
    // Entry 1 balances and still stays unposted: one bad entry holds back the company's others.
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM VARGO_FIS.LANCAMENTO_CONTABIL WHERE CONTABILIZADO = 1"_s)
            .toInt(),
        0)
        << "a failed posting posts nothing";

    const QString record =
        erp.call(u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"_s);
    // Sorted by date, so entry 3 of the 9th comes before entry 2 of the 11th. Dates and numbers
    // are converted before printing, which evens out the types the backends return.
    const auto listed = [&] {
        QStringList rows;
        for (const auto &row :
             db.execute(u"SELECT CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO,"
                        " DESCRICAO_ERRO FROM VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO"
                        " ORDER BY DATA"_s)
                 .rows) {
            rows << u"%1|%2|%3|%4|%5"_s.arg(row[0].toInt())
                        .arg(row[1].toDate().toString(Qt::ISODate))
                        .arg(row[2].toInt())
                        .arg(row[3].toString(), row[4].toString());
        }
        return rows;
    };
    db.execute(record);
    db.execute(record); // recording twice keeps one row per entry
    // Entry 1 is absent because it balances and entry 4 because it is another company's.
    EXPECT_EQ(listed(), QStringList({u"1|2026-12-09|3|DUP|102"_s, u"1|2026-12-11|2|NF|101"_s}));
    const QString description =
        db.scalar(u"SELECT DESCRICAO_ERRO FROM VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO"
                  " WHERE CHAVE = 2"_s)
            .toString();
    // The description names the credit of 79.5 and ends with the history text, whose 300
    // characters would show up a shortened copy.
    EXPECT_TRUE(description.contains(u"79.5"_s)) << qPrintable(description);
    EXPECT_TRUE(description.endsWith(longText)) << "the whole history text is kept";

    db.execute(erp.call(u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"_s));
    EXPECT_TRUE(listed().isEmpty());

    // Once the entries balance the posting goes through.
    db.execute(u"UPDATE VARGO_FIS.LANCAMENTO_CONTABIL SET VALOR_CREDITO = VALOR_DEBITO"
               " WHERE CODIGO_EMPRESA = 1"_s);
    // The routine returns the number of entries posted, here entries 1 to 3. Entry 4 still has 1
    // against 2 and does not hold them back.
    EXPECT_EQ(db.scalar(post).toDouble(), 3.0);
    EXPECT_EQ(
        db.scalar(u"SELECT COUNT(*) FROM VARGO_FIS.LANCAMENTO_CONTABIL WHERE CONTABILIZADO = 1"_s)
            .toInt(),
        3)
        << "company 2's entry is not the session's company";
}

INSTANTIATE_TEST_SUITE_P(Backends, ErpRoutines, testing::ValuesIn(test::backends()),
                         test::backendName);

} // namespace

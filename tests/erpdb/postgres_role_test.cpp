// On PostgreSQL the ERP's programs work under the role VARGO_USER: it must allow everything
// the library does and keep the change logs read-only.
#include "erp_fixture.h"

#include "db/error.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

// Uses one connection that fills the parent tables as the creating user and then switches with SET
// ROLE; from there on the statements run with VARGO_USER's rights. Roles are tested on PostgreSQL
// alone, hence a plain TEST with no backend parameter.
TEST(ErpPostgresRole, vargoUserRunsTheLibrarysWorkAndOnlyReadsTheLogs)
{
    test::ErpDatabase erp(db::Backend::PostgreSQL);
    db::Database &db = erp.db();
    for (const QString &sql : {
             u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')"_s,
             u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,"
             " PESO_LIQUIDO) VALUES (1, '101', 'P1', 2)"_s,
             u"SET ROLE VARGO_USER"_s,
         })
        db.execute(sql);
    // Stops the test if the switch failed, since the creating user's rights would then prove
    // nothing. PostgreSQL folds unquoted names to lower case, hence vargo_user.
    ASSERT_EQ(db.scalar(u"SELECT current_user"_s).toString(), u"vargo_user"_s);
    const db::Dialect d = db.dialect();

    // The order counts: the session row is written before it is read and deleted, and the product
    // row names quota 1, the first key of its sequence, made by the statement before it.
    const QStringList allowed = {
        u"INSERT INTO vargo.vargo_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '1', 1)"_s,
        u"SELECT * FROM vargo.vargo_session"_s,
        u"DELETE FROM vargo.vargo_session WHERE name LIKE '*BDE*%'"_s,
        d.callStatement(u"VARGO.SET_NLS_PARAMETERS"_s),
        d.callStatement(u"VARGO.PKG_VARGO.SET_EMPRESA"_s, {u"1"_s}),
        d.callStatement(u"VARGO.PKG_VARGO.GET_EMPRESA"_s),
        d.callStatement(u"VARGO.PKG_VARGO.GET_NO_INSERT"_s),
        d.callStatement(u"VARGO.PERMISSAO_EMPRESA"_s, {u"1"_s}),
        d.callStatement(u"VARGO.PKG_ERRO.MENSAGEM_ERRO"_s, {u"'x'"_s}),
        u"SELECT "_s + d.serverClock(),
        u"INSERT INTO VARGO.CLAUSULA_IN (CHAVE, NUMERO) VALUES (10, 1)"_s,
        u"DELETE FROM VARGO.CLAUSULA_IN WHERE CHAVE = 10"_s,
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, DATA, "
        u"CODIGO_EMPRESA)"
        " VALUES ("_s +
            d.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s) + u", '2026-12-20', 1)"_s,
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
        " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO) VALUES ("_s +
            d.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s) + u", 1, 1, 5, 10)"_s,
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 6, PESO = 12"_s,
        d.callStatement(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.SET_VENDIDO_PEDIDOS_CARTEIRA"_s,
                        {u"1"_s, u"DATE '2026-12-20'"_s, u"1"_s}),
        d.callStatement(u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA"_s),
        d.callStatement(u"VARGO_FIS.PKG_INCONSISTENCIA_CONTABIL.ZERA_INCONSISTENCIA"_s),
        u"DELETE FROM VARGO_FIS.INCONSISTENCIA_CONTABILIZACAO"_s,
        u"SELECT COUNT(*) FROM VARGO.PARAMETRO_LOG"_s,
        u"SELECT COUNT(*) FROM CORVANTA$AUD.LOG_AUDITORIA"_s,
    };
    for (const QString &sql : allowed) {
        // Each refusal is caught and reported by itself, so one run shows all the rights that are
        // absent.
        try {
            db.execute(sql);
        } catch (const db::DbError &e) {
            ADD_FAILURE() << qPrintable(sql) << ": " << qPrintable(e.message());
        }
    }
    // The update from 5 to 6 and from 10 to 12 gives two lines; inserts and changed sold amounts
    // give none.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VARGO.PARAMETRO_LOG"_s).toInt(), 2)
        << "the triggers write the logs for the role";

    // The triggers have just written both logs in this role's session, yet direct writes must
    // fail. Key 99 is unused and company 1 exists, so neither a duplicate key nor an absent
    // company explains the refusal.
    const QStringList refused = {
        u"INSERT INTO VARGO.PARAMETRO_LOG (ID_PARAMETRO_LOG, NOME_TABELA, CHAVE_TABELA,"
        " DATA_ALTERACAO, NOME_CAMPO) VALUES (99, 'X', '1', DATE '2026-01-01', 'X')"_s,
        u"DELETE FROM CORVANTA$AUD.LOG_AUDITORIA"_s,
        u"UPDATE VARGO.RESTRICAO_USUARIO SET NO_INSERT = 0"_s,
        u"INSERT INTO VARGO.USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('X', 1)"_s,
    };
    for (const QString &sql : refused)
        EXPECT_THROW(db.execute(sql), db::DbError) << qPrintable(sql);
}

} // namespace

// Change logging of quota rows, sequence keys and the quota tables' uniqueness.
#include "erp_fixture.h"
#include "test_support.h"

#include "db/error.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;

namespace {

// Runs each test once per backend on a new ERP database, since gtest builds a new fixture object
// for every test. That is why the tests can expect exact keys: the sequences start at 1 and the
// logs start empty. SetUp writes the parent rows, newProductRow adds quota rows, and fieldLog and
// auditLog turn the two log tables into text lines that compare easily.
class ErpQuotaTables : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        // Company and sector come before the region, which refers to both. Region 11 belongs to
        // company 1 and sector 1, and products 1 and 2 leave room for two product rows in one
        // quota.
        for (
            const QString &sql : {
                u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'UM')"_s,
                u"INSERT INTO VARGO_FIN.SETOR_VENDA (SEQUENCIAL_SETOR_VENDA, NOME) VALUES (1, 'SUL')"_s,
                u"INSERT INTO VARGO_FIN.REGIAO_VENDA (SEQUENCIAL_REGIAO_VENDA, NOME, "
                u"CODIGO_EMPRESA,"
                " SEQUENCIAL_SETOR_VENDA) VALUES (11, 'A', 1, 1)"_s,
                u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO,"
                " PESO_LIQUIDO) VALUES (1, '101', 'P1', 2.5), (2, '102', 'P2', 1)"_s,
            })
            db.execute(sql);
        // The name as the backend itself reports it; the expected log lines carry it in their user
        // column.
        me = db.scalar(u"SELECT "_s + db.dialect().currentUser()).toString();
    }

    // Inserts a quota header and a product row with keys from the sequences; the row's key.
    double newProductRow(double quantity, double weight, double product = 1)
    {
        const db::Dialect d = db.dialect();
        // The first call makes the header and later calls of the same test reuse it, so a second
        // call with the same product collides with the first row.
        // keysAndUniquenessOfTheQuotaTables relies on that.
        if (quota == 0) {
            db.execute(
                u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA, DATA,"
                " CODIGO_EMPRESA) VALUES ("_s +
                d.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s) + u", '2026-12-20', 1)"_s);
            // The key was drawn inside the INSERT, so it has to be read back; this is the first
            // header of the test, so MAX finds it.
            quota =
                db.scalar(
                      u"SELECT MAX(ID_DISPONIBILIDADE_VENDA) FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s)
                    .toDouble();
        }
        db.execute(
            u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
            " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA,"
            " PESO_VENDA, QUANTIDADE_CAMPANHA, PESO_CAMPANHA) VALUES ("_s +
                d.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s) +
                u", :v, :p, :q, :w, 0, 0, 0, 0)"_s,
            {{u"v"_s, quota}, {u"p"_s, product}, {u"q"_s, quantity}, {u"w"_s, weight}});
        return db
            .scalar(u"SELECT ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                    " WHERE ID_DISPONIBILIDADE_VENDA = :v AND SEQUENCIAL_PRODUTO = :p"_s,
                    {{u"v"_s, quota}, {u"p"_s, product}})
            .toDouble();
    }

    // One line per field-log row, oldest first, as table|key|field|user|old|new. NULL becomes "-",
    // which keeps a cleared value apart from an empty text or 0.
    QStringList fieldLog()
    {
        QStringList rows;
        for (const auto &row : db.execute(u"SELECT NOME_TABELA, CHAVE_TABELA, NOME_CAMPO, USUARIO,"
                                          " VALOR_ANTERIOR, VALOR_ATUAL FROM VARGO.PARAMETRO_LOG"
                                          " ORDER BY ID_PARAMETRO_LOG"_s)
                                   .rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << (v.isNull() ? u"-"_s : v.toString());
            rows << cells.join(u'|');
        }
        return rows;
    }

    QStringList auditLog()
    {
        QStringList rows;
        for (const auto &row :
             db.execute(u"SELECT DONO, TABELA, CHAVE, USUARIO, OPERACAO, VALORES1"
                        " FROM CORVANTA$AUD.LOG_AUDITORIA ORDER BY ID_LOG_AUDITORIA"_s)
                 .rows) {
            rows << u"%1|%2|%3|%4|%5|%6"_s.arg(row[0].toString(), row[1].toString())
                        .arg(row[2].toDouble())
                        .arg(row[3].toString(), row[4].toString(), row[5].toString());
        }
        return rows;
    }

    // erp has to stand before db, which is a reference into it: members are initialised in the
    // order of declaration.
    test::ErpDatabase erp{GetParam()};
    db::Database &db = erp.db();
    QString me;
    double quota = 0;
};

// Follows one product row through an insert and a chain of updates. Each step starts from the
// values the step before left, so their order matters: the quantity goes 10, 20, 12.5 and the
// weight 25, 50, 31.25, NULL.
TEST_P(ErpQuotaTables, productRowChangesAreLoggedInBothStores)
{
    const double key = newProductRow(10, 25);
    const QString k = QString::number(key);
    EXPECT_TRUE(fieldLog().isEmpty()) << "an insert writes no field log";
    EXPECT_EQ(auditLog(),
              QStringList({u"VARGO_VEN|DISPONIBILIDADE_PRODUTO|%1|%2|I|#quantidade: »10#peso: »25"
                           "#quantidade_venda: »0#peso_venda: »0#quantidade_campanha: »0"
                           "#peso_campanha: »0"_s.arg(k, me)}));

    struct Step
    {
        const char *what;
        QString set;
        // Templates for fieldLog lines without the table name: %1 takes the row's key and %2 the
        // user.
        QStringList fields; // new field-log rows
        QString audit;      // VALORES1 of the new audit row, empty for none
    };
    const Step steps[] = {
        {"quantity and weight",
         u"QUANTIDADE = 20, PESO = 50"_s,
         {u"%1|QUANTIDADE|%2|10|20"_s, u"%1|PESO|%2|25|50"_s},
         u"#quantidade: 10»20#peso: 25»50"_s},
        {"fractions keep their digits",
         u"QUANTIDADE = 12.5, PESO = 31.25"_s,
         {u"%1|QUANTIDADE|%2|20|12.5"_s, u"%1|PESO|%2|50|31.25"_s},
         u"#quantidade: 20»12.5#peso: 50»31.25"_s},
        {"sold amounts are audited only",
         u"QUANTIDADE_VENDA = 5, PESO_VENDA = 12.5"_s,
         {},
         u"#quantidade_venda: 0»5#peso_venda: 0»12.5"_s},
        {"the same values log nothing", u"QUANTIDADE = 12.5, PESO = 31.25"_s, {}, QString()},
        {"a cleared weight", u"PESO = NULL"_s, {u"%1|PESO|%2|31.25|-"_s}, u"#peso: 31.25»"_s},
    };
    for (const Step &s : steps) {
        // Both logs are compared whole against the state before plus the expected lines, so a
        // surplus row or a change to an older one fails too.
        const QStringList fieldsBefore = fieldLog();
        const QStringList auditBefore = auditLog();
        db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET "_s + s.set +
                       u" WHERE ID_DISPONIBILIDADE_PRODUTO = :k"_s,
                   {{u"k"_s, key}});
        QStringList expectedFields = fieldsBefore;
        for (const QString &f : s.fields)
            expectedFields << u"VARGO_VEN.DISPONIBILIDADE_PRODUTO|"_s + f.arg(k, me);
        EXPECT_EQ(fieldLog(), expectedFields) << s.what;
        QStringList expectedAudit = auditBefore;
        // The step that sets the stored values again expects neither log to grow; its empty text
        // stands for no audit row.
        if (!s.audit.isEmpty())
            expectedAudit << u"VARGO_VEN|DISPONIBILIDADE_PRODUTO|%1|%2|U|%3"_s.arg(k, me, s.audit);
        EXPECT_EQ(auditLog(), expectedAudit) << s.what;
    }

    // The history finds the quantity entry with INSTR, which both backends offer.
    EXPECT_EQ(db.scalar(u"SELECT INSTR(VALORES1, '#quantidade:') FROM CORVANTA$AUD.LOG_AUDITORIA"
                        " WHERE OPERACAO = 'U' AND VALORES1 LIKE '#quantidade: 10%'"_s)
                  .toInt(),
              1);
    // "#peso: 5»10" is 11 characters long, so the entry starts at 12. The » takes two bytes in
    // UTF-8, and a count in bytes would give 13.
    EXPECT_EQ(db.scalar(u"SELECT INSTR('#peso: 5»10#quantidade: 10»20', '#quantidade:')"_s).toInt(),
              12);
    EXPECT_EQ(db.scalar(u"SELECT INSTR('#peso: 5»10', '#quantidade:')"_s).toInt(), 0);

    // Dated by the server's clock.
    const QDateTime now = db.scalar(u"SELECT "_s + db.dialect().serverClock()).toDateTime();
    const QDateTime logged =
        db.scalar(u"SELECT MAX(DATA_ALTERACAO) FROM VARGO.PARAMETRO_LOG"_s).toDateTime();
    // Both times come from the same database, so no second clock is compared; the minute leaves
    // room for a slow run.
    EXPECT_LE(qAbs(logged.secsTo(now)), 60) << qPrintable(logged.toString(Qt::ISODate));
}

// Region and sector rows write the field log for QUANTIDADE_INICIAL but not for VENDIDO. The first
// region update changes both and gives one line, 30 to 35; the second changes only VENDIDO and
// gives none.
TEST_P(ErpQuotaTables, regionAndSectorQuantitiesAreLogged)
{
    const double product = newProductRow(0, 0);
    const db::Dialect d = db.dialect();
    db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO,"
               " ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL,"
               " QUANTIDADE_REALOCADA, VENDIDO) VALUES ("_s +
                   d.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_REGIAO"_s) + u", :p, 11, 30, 0, 0)"_s,
               {{u"p"_s, product}});
    db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR (ID_DISPONIBILIDADE_SETOR,"
               " ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_SETOR_VENDA, QUANTIDADE_INICIAL,"
               " QUANTIDADE_REALOCADA, VENDIDO) VALUES ("_s +
                   d.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_SETOR"_s) + u", :p, 1, 40, 0, 0)"_s,
               {{u"p"_s, product}});
    db.execute(
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET QUANTIDADE_INICIAL = 35, VENDIDO = 3"_s);
    db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET VENDIDO = 4"_s);
    db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_SETOR SET QUANTIDADE_INICIAL = 0"_s);
    EXPECT_EQ(
        fieldLog(),
        QStringList({u"VARGO_VEN.DISPONIBILIDADE_REGIAO|1|QUANTIDADE_INICIAL|%1|30|35"_s.arg(me),
                     u"VARGO_VEN.DISPONIBILIDADE_SETOR|1|QUANTIDADE_INICIAL|%1|40|0"_s.arg(me)}));
    EXPECT_EQ(auditLog().size(), 1) << "only product rows go to the audit log";
}

// Draws a key from each sequence outside a transaction and another inside one, expecting 1 and
// then 2: the counters are separate and a transaction does not restart them.
TEST_P(ErpQuotaTables, everySequenceGivesNewKeysAlsoInsideATransaction)
{
    const db::Dialect d = db.dialect();
    for (const QString &sequence :
         {u"VARGO_VEN.SQ_DISPONIBILIDADE_VENDA"_s, u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s,
          u"VARGO_VEN.SQ_DISPONIBILIDADE_REGIAO"_s, u"VARGO_VEN.SQ_DISPONIBILIDADE_SETOR"_s}) {
        const double first = db.scalar(u"SELECT "_s + d.nextValue(sequence)).toDouble();
        db::Transaction transaction(db);
        const double second = db.scalar(u"SELECT "_s + d.nextValue(sequence)).toDouble();
        transaction.commit();
        EXPECT_EQ(first, 1.0) << qPrintable(sequence);
        EXPECT_EQ(second, 2.0) << qPrintable(sequence);
    }

    // Inserts that take their keys in the statement, in one transaction.
    db::Transaction transaction(db);
    // The loop used keys 1 and 2, so these two rows get 3 and 4. The first call also makes the
    // header, under key 3 of its own sequence.
    newProductRow(1, 2.5, 1);
    newProductRow(2, 2, 2);
    transaction.commit();
    const db::Result keys = db.execute(u"SELECT ID_DISPONIBILIDADE_PRODUTO FROM"
                                       " VARGO_VEN.DISPONIBILIDADE_PRODUTO ORDER BY 1"_s);
    ASSERT_EQ(keys.rows.size(), 2u);
    EXPECT_EQ(keys.rows[0][0].toDouble(), 3.0);
    EXPECT_EQ(keys.rows[1][0].toDouble(), 4.0);

    // An unknown sequence must raise an error instead of quietly starting a new counter.
    EXPECT_THROW(db.scalar(u"SELECT "_s + d.nextValue(u"VARGO_VEN.SQ_NAO_EXISTE"_s)), db::DbError);
}

// Checks the unique keys and foreign keys by breaking them one at a time. No transaction is open,
// so on PostgreSQL a refused statement does not block those after it.
TEST_P(ErpQuotaTables, keysAndUniquenessOfTheQuotaTables)
{
    const double product = newProductRow(10, 25);
    EXPECT_THROW(newProductRow(5, 12.5), db::DbError) << "second row for the same product";
    const QString region =
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_REGIAO (ID_DISPONIBILIDADE_REGIAO,"
        " ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_REGIAO_VENDA, QUANTIDADE_INICIAL)"
        " VALUES (:id, :p, 11, 1)"_s;
    db.execute(region, {{u"id"_s, 1.0}, {u"p"_s, product}});
    // The id is new, so what refuses the row is the repeated pair of product and region.
    EXPECT_THROW(db.execute(region, {{u"id"_s, 2.0}, {u"p"_s, product}}), db::DbError);
    const QString sector =
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_SETOR (ID_DISPONIBILIDADE_SETOR,"
        " ID_DISPONIBILIDADE_PRODUTO, SEQUENCIAL_SETOR_VENDA, QUANTIDADE_INICIAL)"
        " VALUES (:id, :p, 1, 1)"_s;
    db.execute(sector, {{u"id"_s, 1.0}, {u"p"_s, product}});
    EXPECT_THROW(db.execute(sector, {{u"id"_s, 2.0}, {u"p"_s, product}}), db::DbError);
    EXPECT_THROW(db.execute(region, {{u"id"_s, 3.0}, {u"p"_s, 999.0}}), db::DbError)
        << "a region row needs its product row";

    // Keys that point into another schema hold on both backends, both ways.
    const QString header = u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA (ID_DISPONIBILIDADE_VENDA,"
                           " DATA, CODIGO_EMPRESA) VALUES (:id, '2026-12-21', :e)"_s;
    EXPECT_THROW(db.execute(header, {{u"id"_s, 50.0}, {u"e"_s, 99.0}}), db::DbError)
        << "no such company";
    EXPECT_THROW(
        db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_REGIAO SET SEQUENCIAL_REGIAO_VENDA = 99"_s),
        db::DbError)
        << "no such region";
    EXPECT_THROW(db.execute(u"DELETE FROM VARGO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 1"_s),
                 db::DbError)
        << "the company has a quota";
    EXPECT_THROW(db.execute(u"UPDATE VARGO_FIN.SETOR_VENDA SET SEQUENCIAL_SETOR_VENDA = 2"_s),
                 db::DbError)
        << "the sector is used";
    // The counterpart to the refusals: a company can go once no quota refers to it.
    db.execute(
        u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'DOIS')"_s);
    db.execute(header, {{u"id"_s, 51.0}, {u"e"_s, 2.0}});
    db.execute(
        u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA WHERE ID_DISPONIBILIDADE_VENDA = 51"_s);
    db.execute(u"DELETE FROM VARGO_FIS.EMPRESA WHERE CODIGO_EMPRESA = 2"_s);

    // Deleting a quota takes its rows along.
    db.execute(u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s);
    // Region rows hang on product rows, which hang on the header, so an empty region table shows
    // that the delete went down two levels.
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_REGIAO"_s).toInt(), 0);
    EXPECT_EQ(db.scalar(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"_s).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Backends, ErpQuotaTables, testing::ValuesIn(test::backends()),
                         test::backendName);

} // namespace

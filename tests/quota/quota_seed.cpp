/*
 * Fills a test database with fixed master rows plus the caller's orders, and reads stored quota
 * rows back as text, so that a test can compare a whole table with a string list. The seeding has
 * to run first, since it creates the company, products and regions that the orders point at. Both
 * readers of stored quotas only build a SELECT and leave the conversion to text to one shared
 * function. A further helper installs a trigger that makes chosen inserts fail. All state is in
 * the database passed in.
 */
#include "quota_seed.h"

#include "db/dialect.h"

namespace cota::test {

using namespace Qt::Literals::StringLiterals;

QString seedQuotaCompany(db::Database &db, const QDate &day, const std::vector<SeedOrder> &orders)
{
    // The name comes from the connection itself, so the :u rows below belong to whoever runs the
    // test, on either backend.
    const QString user = db.scalar(u"SELECT "_s + db.dialect().currentUser()).toString();
    // Run in list order, with a row placed after those it refers to: materials and lines before
    // products, sectors and companies before regions. Inserts without a column list depend on the
    // column order of the table.
    const QStringList rows = {
        u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'FRIGORIFICO UM')"_s,
        u"INSERT INTO VARGO_VEN.PARAMETROS VALUES (1, 'P', 'X', 0)"_s,
        u"INSERT INTO VARGO.USUARIO_EMPRESA VALUES (:u, 1)"_s,
        u"INSERT INTO VARGO_MAT.MATERIAL VALUES (1, 'ACABADO', 'D', 'P')"_s,
        u"INSERT INTO VARGO_MAT.MATERIAL VALUES (2, 'INSUMO', 'D', 'X')"_s,
        u"INSERT INTO VARGO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ATIVADO) VALUES (1, 'SUINOS', 1)"_s,
        u"INSERT INTO VARGO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ATIVADO) VALUES (2, 'BOVINOS', 1)"_s,
        u"INSERT INTO VARGO_VEN.LINHA (SEQUENCIAL_LINHA, DESCRICAO, ATIVADO) VALUES (3, 'AVES', 0)"_s,
        u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (101, '101', 'PALETA', 1, 1, 2.5)"_s,
        u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (102, '102', 'COSTELA', 1, 1, NULL)"_s,
        u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (103, '103', 'PERNIL', 2, 1, 1)"_s,
        u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (104, '104', 'OSSO', 1, 2, 1)"_s,
        u"INSERT INTO VARGO_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, CODIGO_MATERIAL, PESO_LIQUIDO) VALUES (105, '105', 'LOMBO', 2, 1, 1)"_s,
        u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (1, 'SUL')"_s,
        u"INSERT INTO VARGO_FIN.SETOR_VENDA VALUES (2, 'NORTE')"_s,
        u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (11, 'PORTO ALEGRE', 1, 1)"_s,
        u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (12, 'CURITIBA', 1, 1)"_s,
        u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (21, 'BELEM', 1, 2)"_s,
        u"INSERT INTO VARGO_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (2, 'FRIGORIFICO DOIS')"_s,
        u"INSERT INTO VARGO_FIN.REGIAO_VENDA VALUES (31, 'CAMPO GRANDE', 2, 2)"_s,
        u"INSERT INTO VARGO_RH.FUNCIONARIO (MATRICULA, NOME, USERNAME, VISUALIZAR_PEDIDOS) VALUES (1, 'ANA', :u, 0)"_s,
        u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 11)"_s,
        u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 21)"_s,
        u"INSERT INTO VARGO_FIN.REGIAO_USUARIO VALUES (:u, 31)"_s,
    };
    for (const QString &sql : rows) {
        db::ParamValues values;
        // Only statements that contain :u get a value; the others run with an empty list.
        if (sql.contains(u":u"_s))
            values.emplace_back(u"u"_s, user);
        db.execute(sql, values);
    }
    for (const SeedOrder &order : orders) {
        // :d is bound once and used twice, so an order is issued and delivered on the same day.
        // The company is fixed at 1.
        db.execute(u"INSERT INTO VARGO_VEN.PEDIDO (NUMERO_PEDIDO, CODIGO_EMPRESA, DATA_EMISSAO,"
                   " DATA_ENTREGA, SEQUENCIAL_REGIAO_VENDA, SITUACAO)"
                   " VALUES (:n, 1, :d, :d, :r, :s)"_s,
                   {{u"n"_s, order.number},
                    {u"d"_s, day},
                    {u"r"_s, order.region},
                    {u"s"_s, QString::fromLatin1(order.situation)}});
        // Restarts for each order and is raised before use: items {101, 4} and {103, 2} become
        // item numbers 1 and 2.
        double item = 0;
        for (const auto &[product, quantity] : order.items) {
            db.execute(
                u"INSERT INTO VARGO_VEN.PEDIDO_ITEM VALUES (:n, :i, :p, :q)"_s,
                {{u"n"_s, order.number}, {u"i"_s, ++item}, {u"p"_s, product}, {u"q"_s, quantity}});
        }
    }
    return user;
}

QStringList rowsAsText(db::Database &db, const QString &sql, const db::ParamValues &values)
{
    QStringList out;
    for (const auto &row : db.execute(sql, values).rows) {
        QStringList cells;
        // Null becomes an empty cell, which keeps "no sold amount" apart from 0, as in
        // "103|6|6||". QString::number keeps six significant digits, so 30.000000000000004 reads
        // "30"; text that is no number reads "0".
        for (const QVariant &v : row)
            cells.append(v.isValid() && !v.isNull() ? QString::number(v.toDouble()) : QString());
        out.append(cells.join(u'|'));
    }
    return out;
}

QStringList storedProducts(db::Database &db, double quota)
{
    // Sorted by product, so the expected list does not depend on the order of the writes.
    return rowsAsText(db,
                      u"SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA, PESO_VENDA"
                      "  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE ID_DISPONIBILIDADE_VENDA = :q"
                      " ORDER BY SEQUENCIAL_PRODUTO"_s,
                      {{u"q"_s, quota}});
}

void refuseInserts(db::Database &db, const QString &table, const QString &condition)
{
    const QString schema = table.section(u'.', 0, 0);
    const QString name = table.section(u'.', 1);
    // SQLite takes the condition in the trigger's WHEN clause, and ABORT undoes just the failing
    // statement, leaving an open transaction usable. The condition is pasted in as SQL text, so it
    // must be valid for the backend in use.
    if (db.backend() == db::Backend::SQLite) {
        db.execute(u"CREATE TRIGGER %1.TESTE_RECUSA_%2 BEFORE INSERT ON %2 WHEN %3"
                   " BEGIN SELECT RAISE(ABORT, 'RECUSADO'); END"_s.arg(schema, name, condition));
        return;
    }
    // PostgreSQL needs a function for the trigger to call, created first. Its name includes the
    // table because functions share the schema, while a trigger name only has to be unique on its
    // table. RETURN NEW lets the other rows through.
    db.execute(u"CREATE FUNCTION %1.TESTE_RECUSA_%2() RETURNS trigger LANGUAGE plpgsql AS"
               " $$ BEGIN IF %3 THEN RAISE EXCEPTION 'RECUSADO'; END IF; RETURN NEW; END $$"_s.arg(
                   schema, name, condition));
    db.execute(u"CREATE TRIGGER TESTE_RECUSA BEFORE INSERT ON %1"
               " FOR EACH ROW EXECUTE FUNCTION %2.TESTE_RECUSA_%3()"_s.arg(table, schema, name));
}

QStringList storedDistribution(db::Database &db, const QString &table, double quota)
{
    const QString area =
        table == u"REGIAO"_s ? u"SEQUENCIAL_REGIAO_VENDA"_s : u"SEQUENCIAL_SETOR_VENDA"_s;
    // A quota of 0, the default, switches the filter off and returns the rows of all quotas. The
    // join supplies the product number, and the sort is by product, then area.
    return rowsAsText(
        db,
        u"SELECT DP.SEQUENCIAL_PRODUTO, D.%1, D.QUANTIDADE_INICIAL,"
        " D.QUANTIDADE_REALOCADA, D.VENDIDO FROM VARGO_VEN.DISPONIBILIDADE_%2 D"
        " JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        " ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"
        " WHERE :q = 0 OR DP.ID_DISPONIBILIDADE_VENDA = :q ORDER BY 1, 2"_s.arg(area, table),
        {{u"q"_s, quota}});
}

} // namespace cota::test

#include "quota_store.h"

#include "db/database.h"

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

// What differs between the region and the sector distribution of a product quota row.
struct QuotaStore::Distribution
{
    QString table;
    QString key;
    QString area;
    QString sequence;
    bool region;
};

namespace {

// The product quota rows of a quota (:V_ID_DISPONIBILIDADE_VENDA) that nothing was sold of and
// that are not in scratch list 10.
const auto UnsoldNotRewritten =
    u"SELECT DP.ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
    " WHERE DP.ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"
    "   AND DP.QUANTIDADE_VENDA = 0"
    "   AND DP.SEQUENCIAL_PRODUTO NOT IN (SELECT C.NUMERO FROM VARGO.CLAUSULA_IN C"
    "                                      WHERE C.CHAVE = 10 AND C.NUMERO IS NOT NULL)"_s;

double number(const QVariant &v)
{
    return v.isValid() ? v.toDouble() : 0.0;
}

} // namespace

struct DistributionTables
{
    static const QuotaStore::Distribution &region()
    {
        static const QuotaStore::Distribution d{
            u"VARGO_VEN.DISPONIBILIDADE_REGIAO"_s, u"ID_DISPONIBILIDADE_REGIAO"_s,
            u"SEQUENCIAL_REGIAO_VENDA"_s, u"VARGO_VEN.SQ_DISPONIBILIDADE_REGIAO"_s, true};
        return d;
    }
    static const QuotaStore::Distribution &sector()
    {
        static const QuotaStore::Distribution d{
            u"VARGO_VEN.DISPONIBILIDADE_SETOR"_s, u"ID_DISPONIBILIDADE_SETOR"_s,
            u"SEQUENCIAL_SETOR_VENDA"_s, u"VARGO_VEN.SQ_DISPONIBILIDADE_SETOR"_s, false};
        return d;
    }
};

QuotaStore::QuotaStore(db::Database &database)
    : m_db(database)
{}

void QuotaStore::Q_AtualizaProduto(double V_ID_DISPONIBILIDADE_VENDA, double V_SEQUENCIAL_PRODUTO,
                                   double V_QUANTIDADE, double V_PESO, double V_CODIGO_EMPRESA,
                                   const QDate &DATA_COTA)
{
    const db::Dialect dialect = m_db.dialect();
    const db::ParamValues row = {{u"V_ID_DISPONIBILIDADE_VENDA"_s, V_ID_DISPONIBILIDADE_VENDA},
                                 {u"V_SEQUENCIAL_PRODUTO"_s, V_SEQUENCIAL_PRODUTO},
                                 {u"V_QUANTIDADE"_s, V_QUANTIDADE},
                                 {u"V_PESO"_s, V_PESO}};
    db::AtomicBlock block(m_db);
    const db::Result updated = m_db.execute(
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = :V_QUANTIDADE, PESO = :V_PESO"
        " WHERE ID_DISPONIBILIDADE_VENDA = :V_ID_DISPONIBILIDADE_VENDA"
        "   AND SEQUENCIAL_PRODUTO = :V_SEQUENCIAL_PRODUTO"_s,
        row);
    if (updated.rowsAffected == 0) {
        m_db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
                     " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO,"
                     " QUANTIDADE_VENDA, PESO_VENDA, QUANTIDADE_CAMPANHA, PESO_CAMPANHA)"
                     " VALUES ("_s +
                         dialect.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s) +
                         u", :V_ID_DISPONIBILIDADE_VENDA, :V_SEQUENCIAL_PRODUTO, :V_QUANTIDADE,"
                         " :V_PESO, 0, 0, 0, 0)"_s,
                     row);
    }
    m_db.execute(dialect.callStatement(
                     u"vargo_ven.pkg_disponibilidade_produto.SET_VENDIDO_PEDIDOS_PRODUTO"_s,
                     {u":V_CODIGO_EMPRESA"_s, u":DATA_COTA"_s, u":V_SEQUENCIAL_PRODUTO"_s, u"0"_s,
                      u"0"_s, u":V_ID_DISPONIBILIDADE_VENDA"_s}),
                 {{u"V_CODIGO_EMPRESA"_s, V_CODIGO_EMPRESA},
                  {u"DATA_COTA"_s, DATA_COTA},
                  {u"V_SEQUENCIAL_PRODUTO"_s, V_SEQUENCIAL_PRODUTO},
                  {u"V_ID_DISPONIBILIDADE_VENDA"_s, V_ID_DISPONIBILIDADE_VENDA}});
    block.commit();
}

void QuotaStore::Q_AtualizaRegiao(double V_ID_DISPONIBILIDADE_VENDA, double V_SEQUENCIAL_PRODUTO,
                                  double V_SEQUENCIAL_REGIAO_VENDA, double V_QUANTIDADE,
                                  double V_CODIGO_EMPRESA, const QDate &DATA_COTA)
{
    atualizaDistribuicao(DistributionTables::region(), V_ID_DISPONIBILIDADE_VENDA,
                         V_SEQUENCIAL_PRODUTO, V_SEQUENCIAL_REGIAO_VENDA, V_QUANTIDADE,
                         V_CODIGO_EMPRESA, DATA_COTA);
}

void QuotaStore::Q_AtualizaSetor(double V_ID_DISPONIBILIDADE_VENDA, double V_SEQUENCIAL_PRODUTO,
                                 double V_SEQUENCIAL_SETOR_VENDA, double V_QUANTIDADE,
                                 double V_CODIGO_EMPRESA, const QDate &DATA_COTA)
{
    atualizaDistribuicao(DistributionTables::sector(), V_ID_DISPONIBILIDADE_VENDA,
                         V_SEQUENCIAL_PRODUTO, V_SEQUENCIAL_SETOR_VENDA, V_QUANTIDADE,
                         V_CODIGO_EMPRESA, DATA_COTA);
}

void QuotaStore::atualizaDistribuicao(const Distribution &d, double venda, double produto,
                                      double chave, double quantidade, double empresa,
                                      const QDate &data)
{
    const db::Dialect dialect = m_db.dialect();
    db::AtomicBlock block(m_db);
    // the product row and the sold quantity of the region (sector), in one round trip
    const QString sold =
        dialect.routine(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISP_PEDIDOS_CARTEIRA"_s,
                        {u":EMPRESA"_s, u":DATA_COTA"_s, u":PRODUTO"_s,
                         d.region ? u":CHAVE"_s : u"0"_s, d.region ? u"0"_s : u":CHAVE"_s});
    const db::Result found = m_db.execute(
        u"SELECT (SELECT DP.ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "          WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO = :PRODUTO)"
        " ID_DISPONIBILIDADE_PRODUTO, "_s +
            sold + u" VENDIDO"_s,
        {{u"VENDA"_s, venda},
         {u"PRODUTO"_s, produto},
         {u"EMPRESA"_s, empresa},
         {u"DATA_COTA"_s, data},
         {u"CHAVE"_s, chave}});
    QVariant productRow = found.rows.at(0).at(0);
    const double vendido = number(found.rows.at(0).at(1));

    qint64 updated = 0;
    if (productRow.isValid()) {
        updated = m_db.execute(u"UPDATE "_s + d.table +
                                   u" SET QUANTIDADE_INICIAL = :QUANTIDADE, VENDIDO = :VENDIDO"
                                   " WHERE ID_DISPONIBILIDADE_PRODUTO = :ID AND "_s +
                                   d.area + u" = :CHAVE"_s,
                               {{u"QUANTIDADE"_s, quantidade},
                                {u"VENDIDO"_s, vendido},
                                {u"ID"_s, productRow},
                                {u"CHAVE"_s, chave}})
                      .rowsAffected;
    }
    if (updated == 0) {
        if (!productRow.isValid()) {
            productRow = m_db.scalar(u"SELECT "_s +
                                     dialect.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s) +
                                     u" ID"_s);
            m_db.execute(
                u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
                " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO)"
                " VALUES (:ID, :VENDA, :PRODUTO, 0, 0)"_s,
                {{u"ID"_s, productRow}, {u"VENDA"_s, venda}, {u"PRODUTO"_s, produto}});
        }
        m_db.execute(
            u"INSERT INTO "_s + d.table + u" ("_s + d.key + u", ID_DISPONIBILIDADE_PRODUTO, "_s +
                d.area + u", QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO) VALUES ("_s +
                dialect.nextValue(d.sequence) + u", :ID, :CHAVE, :QUANTIDADE, 0, :VENDIDO)"_s,
            {{u"ID"_s, productRow},
             {u"CHAVE"_s, chave},
             {u"QUANTIDADE"_s, quantidade},
             {u"VENDIDO"_s, vendido}});
    }
    block.commit();
}

void QuotaStore::Q_ExcluiProduto(double V_ID_DISPONIBILIDADE_VENDA, double V_SEQUENCIAL_LINHA)
{
    // products the pass looked at (list 11) but did not rewrite, within the chosen line
    const QString candidates =
        UnsoldNotRewritten +
        u"   AND DP.SEQUENCIAL_PRODUTO IN (SELECT C.NUMERO FROM VARGO.CLAUSULA_IN C WHERE C.CHAVE "
        u"= 11)"
        "   AND EXISTS (SELECT 1 FROM VARGO_VEN.PRODUTO PR"
        "                WHERE PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"
        "                  AND PR.SEQUENCIAL_LINHA = CASE WHEN :V_SEQUENCIAL_LINHA = 0"
        "                      THEN PR.SEQUENCIAL_LINHA ELSE :V_SEQUENCIAL_LINHA END)"_s;
    const db::ParamValues params = {{u"V_ID_DISPONIBILIDADE_VENDA"_s, V_ID_DISPONIBILIDADE_VENDA},
                                    {u"V_SEQUENCIAL_LINHA"_s, V_SEQUENCIAL_LINHA}};
    db::AtomicBlock block(m_db);
    for (const Distribution *d : {&DistributionTables::region(), &DistributionTables::sector()}) {
        m_db.execute(u"UPDATE "_s + d->table +
                         u" SET QUANTIDADE_INICIAL = 0, QUANTIDADE_REALOCADA = 0, VENDIDO = 0"
                         " WHERE ID_DISPONIBILIDADE_PRODUTO IN ("_s +
                         candidates + u')',
                     params);
    }
    m_db.execute(u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 0, PESO = 0"
                 " WHERE ID_DISPONIBILIDADE_PRODUTO IN ("_s +
                     candidates + u')',
                 params);
    block.commit();
}

void QuotaStore::Q_ExcluiRegiao(double V_ID_DISPONIBILIDADE_VENDA)
{
    excluiDistribuicao(DistributionTables::region(), DistributionTables::sector(),
                       V_ID_DISPONIBILIDADE_VENDA);
}

void QuotaStore::Q_ExcluiSetor(double V_ID_DISPONIBILIDADE_VENDA)
{
    excluiDistribuicao(DistributionTables::sector(), DistributionTables::region(),
                       V_ID_DISPONIBILIDADE_VENDA);
}

void QuotaStore::excluiDistribuicao(const Distribution &first, const Distribution &second,
                                    double venda)
{
    const db::ParamValues params = {{u"V_ID_DISPONIBILIDADE_VENDA"_s, venda}};
    db::AtomicBlock block(m_db);
    for (const Distribution *d : {&first, &second}) {
        m_db.execute(u"DELETE FROM "_s + d->table + u" WHERE ID_DISPONIBILIDADE_PRODUTO IN ("_s +
                         UnsoldNotRewritten + u')',
                     params);
    }
    m_db.execute(
        u"DELETE FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE ID_DISPONIBILIDADE_PRODUTO IN ("_s +
            UnsoldNotRewritten + u')',
        params);
    block.commit();
}

QString QuotaStore::visibleRegions(bool byCompany) const
{
    QString sql =
        u"SELECT DISTINCT RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME, RV.SEQUENCIAL_SETOR_VENDA"
        "  FROM VARGO_FIN.REGIAO_VENDA RV, VARGO_FIN.REGIAO_USUARIO RU, VARGO_RH.FUNCIONARIO F"
        " WHERE RU.USUARIO = F.USERNAME"
        "   AND UPPER(F.USERNAME) = UPPER("_s +
        m_db.dialect().currentUser() +
        u")"
        "   AND RV.SEQUENCIAL_REGIAO_VENDA = CASE WHEN F.VISUALIZAR_PEDIDOS = 0"
        "       THEN RU.SEQUENCIAL_REGIAO_VENDA ELSE RV.SEQUENCIAL_REGIAO_VENDA END"_s;
    if (byCompany)
        sql += u"   AND RV.CODIGO_EMPRESA = :CODIGO_EMPRESA"_s;
    return sql;
}

void QuotaStore::Q_AtualizaCotaVaziaRegiao(double V_CODIGO_EMPRESA,
                                           double V_ID_DISPONIBILIDADE_VENDA,
                                           const QDate &DATA_COTA)
{
    atualizaCotaVazia(DistributionTables::region(), V_CODIGO_EMPRESA, V_ID_DISPONIBILIDADE_VENDA,
                      DATA_COTA);
}

void QuotaStore::Q_AtualizaCotaVaziaSetor(double V_CODIGO_EMPRESA,
                                          double V_ID_DISPONIBILIDADE_VENDA, const QDate &DATA_COTA)
{
    atualizaCotaVazia(DistributionTables::sector(), V_CODIGO_EMPRESA, V_ID_DISPONIBILIDADE_VENDA,
                      DATA_COTA);
}

void QuotaStore::atualizaCotaVazia(const Distribution &d, double empresa, double venda,
                                   const QDate &data)
{
    const db::Dialect dialect = m_db.dialect();
    const QString areas = d.region ? u"SELECT V.SEQUENCIAL_REGIAO_VENDA AREA FROM ("_s +
                                         visibleRegions(true) + u") V ORDER BY 1"_s
                                   : u"SELECT DISTINCT V.SEQUENCIAL_SETOR_VENDA AREA FROM ("_s +
                                         visibleRegions(true) + u") V ORDER BY 1"_s;
    const db::Result areaRows = m_db.execute(areas, {{u"CODIGO_EMPRESA"_s, empresa}});

    // quota products sold in the area that have no distribution row in this quota yet
    const QString sold =
        dialect.routine(u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISP_PEDIDOS_CARTEIRA"_s,
                        {u":EMPRESA"_s, u":DATA_COTA"_s, u"PR.SEQUENCIAL_PRODUTO"_s,
                         d.region ? u":AREA"_s : u"0"_s, d.region ? u"0"_s : u":AREA"_s});
    const QString candidates =
        u"SELECT S.SEQUENCIAL_PRODUTO, S.PESO_LIQUIDO, S.VENDIDO FROM ("
        " SELECT PR.SEQUENCIAL_PRODUTO, COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO, "_s +
        sold +
        u" VENDIDO"
        "   FROM VARGO_VEN.PRODUTO PR"
        "   JOIN VARGO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"
        "  WHERE M.SITUACAO = 'D' AND M.TIPO_MATERIAL = 'P'"
        "    AND NOT EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "                      JOIN "_s +
        d.table +
        u" DD ON DD.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO"
        "                     WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
        "                       AND DP.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO)"
        ") S WHERE S.VENDIDO > 0 ORDER BY S.SEQUENCIAL_PRODUTO"_s;
    const QString productRow =
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
        " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA, "
        "PESO_VENDA)"
        " SELECT "_s +
        dialect.nextValue(u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s) +
        u", :VENDA, :PRODUTO, 0, 0, :VENDIDO, :PESO_VENDA"
        " WHERE NOT EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "                    WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
        "                      AND DP.SEQUENCIAL_PRODUTO = :PRODUTO)"_s;
    const QString areaRow =
        u"INSERT INTO "_s + d.table + u" ("_s + d.key + u", ID_DISPONIBILIDADE_PRODUTO, "_s +
        d.area +
        u", QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO)"
        " SELECT "_s +
        dialect.nextValue(d.sequence) +
        u", DP.ID_DISPONIBILIDADE_PRODUTO, :AREA, 0, 0, :VENDIDO"
        "   FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
        "  WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO = :PRODUTO"_s;

    db::AtomicBlock block(m_db);
    for (const auto &area : areaRows.rows) {
        // opened anew for every area: products given a row for an earlier area are left out
        const db::Result products = m_db.execute(candidates, {{u"EMPRESA"_s, empresa},
                                                              {u"DATA_COTA"_s, data},
                                                              {u"AREA"_s, area.at(0)},
                                                              {u"VENDA"_s, venda}});
        for (const auto &p : products.rows) {
            const double vendido = number(p.at(2));
            m_db.execute(productRow, {{u"VENDA"_s, venda},
                                      {u"PRODUTO"_s, p.at(0)},
                                      {u"VENDIDO"_s, vendido},
                                      {u"PESO_VENDA"_s, vendido * number(p.at(1))}});
            m_db.execute(areaRow, {{u"AREA"_s, area.at(0)},
                                   {u"VENDIDO"_s, vendido},
                                   {u"VENDA"_s, venda},
                                   {u"PRODUTO"_s, p.at(0)}});
        }
    }
    block.commit();
}

void QuotaStore::Q_AtualizaCotaVazia(double V_CODIGO_EMPRESA, const QDate &DATA_COTA,
                                     double V_ID_DISPONIBILIDADE_VENDA)
{
    m_db.execute(m_db.dialect().callStatement(
                     u"vargo_ven.pkg_disponibilidade_produto.set_vendido_pedidos_carteira"_s,
                     {u":V_CODIGO_EMPRESA"_s, u":DATA_COTA"_s, u":V_ID_DISPONIBILIDADE_VENDA"_s}),
                 {{u"V_CODIGO_EMPRESA"_s, V_CODIGO_EMPRESA},
                  {u"DATA_COTA"_s, DATA_COTA},
                  {u"V_ID_DISPONIBILIDADE_VENDA"_s, V_ID_DISPONIBILIDADE_VENDA}});
}

} // namespace cota::quota

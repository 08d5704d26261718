#pragma once

#include <QDate>
#include <QString>

namespace cota::db {
class Database;
}

namespace cota::quota {

// The statements that write quotas: product rows, their distribution over regions or sectors,
// the resets of a save pass and the fills from the order book. Each call runs inside the
// caller's transaction as one block (a failure undoes that call only); every value is bound.
class QuotaStore
{
public:
    explicit QuotaStore(db::Database &database);

    // Writes the quota of one product (update, else insert with a new key) and brings its sold
    // amounts up to date from the order book.
    void Q_AtualizaProduto(double V_ID_DISPONIBILIDADE_VENDA, double V_SEQUENCIAL_PRODUTO,
                           double V_QUANTIDADE, double V_PESO, double V_CODIGO_EMPRESA,
                           const QDate &DATA_COTA);
    // Writes the quota of one product in one region (sector) with the region's (sector's) sold
    // quantity, creating the product row with quota 0 when it is missing.
    void Q_AtualizaRegiao(double V_ID_DISPONIBILIDADE_VENDA, double V_SEQUENCIAL_PRODUTO,
                          double V_SEQUENCIAL_REGIAO_VENDA, double V_QUANTIDADE,
                          double V_CODIGO_EMPRESA, const QDate &DATA_COTA);
    void Q_AtualizaSetor(double V_ID_DISPONIBILIDADE_VENDA, double V_SEQUENCIAL_PRODUTO,
                         double V_SEQUENCIAL_SETOR_VENDA, double V_QUANTIDADE,
                         double V_CODIGO_EMPRESA, const QDate &DATA_COTA);
    // Resets to 0 the quotas (and their distribution) of the products a pass looked at (scratch
    // list 11) but did not rewrite (list 10), that have nothing sold, within one product line
    // (0: every line).
    void Q_ExcluiProduto(double V_ID_DISPONIBILIDADE_VENDA, double V_SEQUENCIAL_LINHA);
    // Deletes the distribution and the product rows of a quota that have nothing sold and are
    // not in scratch list 10: region rows first, or sector rows first.
    void Q_ExcluiRegiao(double V_ID_DISPONIBILIDADE_VENDA);
    void Q_ExcluiSetor(double V_ID_DISPONIBILIDADE_VENDA);
    // Gives every product sold in a region (sector) visible to the user, and still without any
    // distribution row in the quota, a row with quota 0 and the sold quantity.
    void Q_AtualizaCotaVaziaRegiao(double V_CODIGO_EMPRESA, double V_ID_DISPONIBILIDADE_VENDA,
                                   const QDate &DATA_COTA);
    void Q_AtualizaCotaVaziaSetor(double V_CODIGO_EMPRESA, double V_ID_DISPONIBILIDADE_VENDA,
                                  const QDate &DATA_COTA);
    // Brings the sold amounts of the whole quota up to date from the order book.
    void Q_AtualizaCotaVazia(double V_CODIGO_EMPRESA, const QDate &DATA_COTA,
                             double V_ID_DISPONIBILIDADE_VENDA);

    // The regions visible to the connected user, as a statement with the parameter
    // :CODIGO_EMPRESA when byCompany (the detail screen's region list does not restrict them).
    QString visibleRegions(bool byCompany) const;

    // The table, columns and sequence of the region or the sector distribution.
    struct Distribution;

private:
    void atualizaDistribuicao(const Distribution &d, double venda, double produto, double chave,
                              double quantidade, double empresa, const QDate &data);
    void excluiDistribuicao(const Distribution &first, const Distribution &second, double venda);
    void atualizaCotaVazia(const Distribution &d, double empresa, double venda, const QDate &data);

    db::Database &m_db;
};

} // namespace cota::quota

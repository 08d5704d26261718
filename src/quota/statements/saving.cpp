/*
 * Composes the SQL that stores a quota's product rows and their region or sector rows, sets their
 * sold amounts and keeps the numbered scratch lists. Nothing runs here: callers bind the named
 * parameters and choose the order. Some statements serve one product through plain parameters;
 * others serve many through the rows of V, whose text comes from NumberRows::source() and whose
 * values come from bindTo(). Area rows hang on a product row by ID_DISPONIBILIDADE_PRODUTO, so the
 * product row has to exist before its areas are inserted. distributionTable supplies the table,
 * key, area column and sequence, which lets one function serve regions and sectors.
 */
#include "saving.h"

#include "orders.h"
#include "tables.h"

#include "db/dialect.h"

#include <charconv>

namespace cota::quota::statements::saving {

using namespace Qt::Literals::StringLiterals;

namespace {

// The sequence behind the product rows' keys, used by the inserts that draw a key themselves and
// by newProductKey.
const auto NewProductRow = u"VARGO_VEN.SQ_DISPONIBILIDADE_PRODUTO"_s;
const auto SoldRoutine = u"VARGO_VEN.PKG_DISPONIBILIDADE_PRODUTO.ESTOQUE_DISP_PEDIDOS_CARTEIRA"_s;

// The sold-quantity routine for one product and one region (or sector) given as area.
QString areaSold(const db::Dialect &dialect, Distribution distribution, const QString &product,
                 const QString &area)
{
    // The routine takes region and sector as its last two arguments, with 0 for the one not asked
    // for: area :CHAVE goes in as (:CHAVE, 0) for a region and (0, :CHAVE) for a sector. Anything
    // but Region is taken as a sector, so None must not get here.
    const bool region = distribution == Distribution::Region;
    return dialect.routine(SoldRoutine, {u":EMPRESA"_s, u":DATA_COTA"_s, product,
                                         region ? area : u"0"_s, region ? u"0"_s : area});
}

// A product row with every amount given, its key the first value.
const QString InsertProductRow =
    u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"
    " ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO,"
    " QUANTIDADE_VENDA, PESO_VENDA, QUANTIDADE_CAMPANHA, PESO_CAMPANHA)"_s;

} // namespace

QStringList updateProduct()
{
    // Touches no row when the quota lacks the product; that is the caller's sign to go on to
    // insertProduct.
    return {
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = :QUANTIDADE, PESO = :PESO"_s,
        u" WHERE ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
        u"   AND SEQUENCIAL_PRODUTO = :PRODUTO"_s,
    };
}

QStringList insertProduct(const db::Dialect &dialect)
{
    // Does not look for an existing row, so it belongs after an updateProduct that found none. The
    // four zeros are the sold and campaign amounts; refreshProductSold then brings in the sold
    // ones.
    return {
        InsertProductRow,
        u" VALUES ("_s + dialect.nextValue(NewProductRow) +
            u", :VENDA, :PRODUTO, :QUANTIDADE, :PESO, 0, 0, 0, 0)"_s,
    };
}

QStringList productRowAndAreaTotal(Distribution distribution)
{
    // AREAS is null, not 0, when the product row has no region or sector rows, since SUM over
    // nothing is null; the inner COALESCE covers just rows with a null quantity. Readers must
    // allow for both cases.
    return {
        u"SELECT DP.QUANTIDADE, DP.QUANTIDADE_VENDA, COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO,"_s,
        u"       (SELECT SUM(COALESCE(D.QUANTIDADE_INICIAL, 0)) FROM "_s +
            distributionTable(distribution).table + u" D"_s,
        u"         WHERE D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO) AREAS,"_s,
        u"       DP.PESO"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"_s,
        u" WHERE DP.ID_DISPONIBILIDADE_PRODUTO = :ID"_s,
    };
}

QStringList updateProductRow()
{
    return {
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = :QUANTIDADE, PESO = :PESO"_s,
        u" WHERE ID_DISPONIBILIDADE_PRODUTO = :ID"_s,
    };
}

QStringList refreshProductSold(const db::Dialect &dialect)
{
    // The arguments go by position: the two zeros stand between product and quota, and :VENDA must
    // stay last.
    return {dialect.callStatement(
        u"vargo_ven.pkg_disponibilidade_produto.SET_VENDIDO_PEDIDOS_PRODUTO"_s,
        {u":EMPRESA"_s, u":DATA_COTA"_s, u":PRODUTO"_s, u"0"_s, u"0"_s, u":VENDA"_s})};
}

// m_columns takes its size from m_names, so m_names must stay declared before it in the class.
// Give at least one name: size() and empty() look at the first column.
NumberRows::NumberRows(const db::Dialect &dialect, QStringList names)
    : m_arrays(dialect.backend() == db::Backend::PostgreSQL)
    , m_names(std::move(names))
    , m_columns(size_t(m_names.size()))
{}

// Spreads the row over the columns, in the order of the names. A row needs one value per name: an
// extra one makes at() throw, a missing one would leave the columns uneven for source() and
// bindTo().
void NumberRows::add(std::initializer_list<double> row)
{
    size_t c = 0;
    for (const double value : row)
        m_columns.at(c++).push_back(value);
}

QString NumberRows::source() const
{
    // Both forms must offer the same V, as the statements read V.column1, V.column2 and so on.
    // unnest needs these names spelled out; a VALUES list gets them from the database.
    QStringList parts;
    if (m_arrays) {
        QStringList columns;
        for (qsizetype c = 0; c < m_names.size(); ++c) {
            parts << u"CAST(:"_s + m_names[c] + u" AS NUMERIC[])"_s;
            columns << u"column"_s + QString::number(c + 1);
        }
        // With names P and Q this reads unnest(CAST(:P AS NUMERIC[]), CAST(:Q AS NUMERIC[])) AS
        // V(column1, column2), whatever the number of rows.
        return u"unnest("_s + parts.join(u", "_s) + u") AS V("_s + columns.join(u", "_s) + u')';
    }
    // Two rows of P and Q become (VALUES (:P0, :Q0), (:P1, :Q1)) V. Without rows the list would be
    // empty, which is not valid SQL, so callers check empty() first. Names should not end in
    // digits: A1 in row 0 and A in row 10 would both be :A10.
    for (int r = 0; r < size(); ++r) {
        QStringList row;
        for (const QString &name : m_names)
            row << u':' + name + QString::number(r);
        parts << u'(' + row.join(u", "_s) + u')';
    }
    return u"(VALUES "_s + parts.join(u", "_s) + u") V"_s;
}

void NumberRows::bindTo(db::ParamValues &values) const
{
    // The names bound here must match those source() writes, branch for branch. The values are
    // added behind what the caller has already put into values.
    if (!m_arrays) {
        for (int r = 0; r < size(); ++r) {
            for (qsizetype c = 0; c < m_names.size(); ++c)
                values.emplace_back(m_names[c] + QString::number(r),
                                    m_columns[size_t(c)][size_t(r)]);
        }
        return;
    }
    // Each column travels as the text of one array: 3 and 2.5 become {3,2.5}. An empty column
    // becomes {}, which yields no rows.
    for (qsizetype c = 0; c < m_names.size(); ++c) {
        // the shortest digits that read back as the same double, as single values are sent
        QByteArray text = "{";
        for (const double value : m_columns[size_t(c)]) {
            // The shortest form of a double takes at most 24 characters, so 32 are enough and the
            // error code need not be read. to_chars writes a point whatever the locale and may
            // choose an exponent, such as 1e+05, which NUMERIC reads too.
            char buffer[32];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
            // The opening brace counts as one character, so the comma is left out before the first
            // value.
            if (text.size() > 1)
                text += ',';
            // to_chars does not end the text with a zero byte, hence the explicit length.
            text.append(buffer, end - buffer);
        }
        values.emplace_back(m_names[c], QString::fromLatin1(text + '}'));
    }
}

// Rows that already match are not written, so the number of rows changed does not tell which
// products are missing; insertMissingProducts finds that out itself. A stored null weight against
// a new 0 compares -1 with 0 and is written. V should hold a product once, or it is open which of
// its rows wins.
QStringList updateProducts(const QString &rows)
{
    // quotas are never negative: -1 stands for a null one
    return {
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO AS DP"_s,
        u"   SET QUANTIDADE = V.column2, PESO = V.column3"_s,
        u"  FROM "_s + rows,
        u" WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
        u"   AND DP.SEQUENCIAL_PRODUTO = V.column1"_s,
        u"   AND (COALESCE(DP.QUANTIDADE, -1) <> V.column2 OR COALESCE(DP.PESO, -1) <> V.column3)"_s,
    };
}

// The count sees the quota as it was before the statement, so a product listed twice in V would
// pass the test twice.
QStringList insertMissingProducts(const db::Dialect &dialect, const QString &rows)
{
    // a count per row, not NOT EXISTS: PostgreSQL turned that into a join that read every row
    // of the quota for each chunk, where a look-up per row through the key is all it takes
    return {
        InsertProductRow,
        u" SELECT "_s + dialect.nextValue(NewProductRow) +
            u", :VENDA, V.column1, V.column2, V.column3, 0, 0, 0, 0"_s,
        u"   FROM "_s + rows,
        u"  WHERE (SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"          WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
        u"            AND DP.SEQUENCIAL_PRODUTO = V.column1) = 0"_s,
    };
}

QStringList setProductsSold(const QString &rows)
{
    // the weight worked out by the database, as the routine does, so that it rounds alike
    const QString weight = u"ROUND(V.column2 * COALESCE((SELECT PR.PESO_LIQUIDO"
                           " FROM VARGO_VEN.PRODUTO PR"
                           " WHERE PR.SEQUENCIAL_PRODUTO = V.column1), 0), 3)"_s;
    // The weight expression stands both in SET and in the comparison, so a row is compared with
    // exactly what would be written: quantity 3 at 1.2346 gives 3.7038, rounded to 3.704.
    // Comparing the unrounded product would rewrite such a row each time. The IS NULL tests are
    // needed because <> against null is unknown and would skip the row.
    return {
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO AS DP"_s,
        u"   SET QUANTIDADE_VENDA = V.column2, PESO_VENDA = "_s + weight,
        u"  FROM "_s + rows,
        u" WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
        u"   AND DP.SEQUENCIAL_PRODUTO = V.column1"_s,
        u"   AND (DP.QUANTIDADE_VENDA IS NULL OR DP.QUANTIDADE_VENDA <> V.column2"_s,
        u"        OR DP.PESO_VENDA IS NULL OR DP.PESO_VENDA <> "_s + weight + u')',
    };
}

// Names neither sold nor campaign columns, so these take the table's defaults, unlike
// insertMissingProducts, which writes zeros. Each product should stand once in V.
QStringList insertZeroProducts(const db::Dialect &dialect, const QString &rows)
{
    return {
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"_s,
        u" ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO)"_s,
        u" SELECT "_s + dialect.nextValue(NewProductRow) + u", :VENDA, V.column1, 0, 0"_s,
        u"   FROM "_s + rows,
        u"  WHERE (SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"          WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
        u"            AND DP.SEQUENCIAL_PRODUTO = V.column1) = 0"_s,
    };
}

namespace {

// The key of the product row of V.column1 in quota :VENDA.
const QString ProductRowOfV =
    u"(SELECT DP.ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
    " WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO = V.column1)"_s;

} // namespace

QStringList updateAreas(Distribution distribution, const QString &rows)
{
    // D, the table being updated, cannot be named in the ON of a join inside FROM, so its link to
    // DP stands in WHERE. Products without a product row and areas without a row are passed over;
    // insertAreas deals with the latter. QUANTIDADE_REALOCADA keeps its value.
    const DistributionTable &t = distributionTable(distribution);
    // amounts are never negative: -1 stands for a null one
    return {
        u"UPDATE "_s + t.table + u" AS D"_s,
        u"   SET QUANTIDADE_INICIAL = V.column3, VENDIDO = V.column4"_s,
        u"  FROM "_s + rows,
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"    ON DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO = V.column1"_s,
        u" WHERE D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO"_s,
        u"   AND D."_s + t.area + u" = V.column2"_s,
        u"   AND (COALESCE(D.QUANTIDADE_INICIAL, -1) <> V.column3"_s,
        u"        OR COALESCE(D.VENDIDO, -1) <> V.column4)"_s,
    };
}

// The inner SELECT looks up the product row's key once as P.ID, for both the new row and the test
// for an existing one. For a product without a product row that key is null, the count is 0 and
// the row would go in without a parent key, so insertZeroProducts has to run first.
QStringList insertAreas(const db::Dialect &dialect, Distribution distribution, const QString &rows)
{
    const DistributionTable &t = distributionTable(distribution);
    return {
        u"INSERT INTO "_s + t.table + u" ("_s + t.key + u", ID_DISPONIBILIDADE_PRODUTO, "_s +
            t.area + u", QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO)"_s,
        u" SELECT "_s + dialect.nextValue(t.sequence) + u", P.ID, P.column2, P.column3, 0,"_s +
            u" P.column4"_s,
        u"   FROM (SELECT "_s + ProductRowOfV + u" ID, V.column2, V.column3, V.column4"_s,
        u"           FROM "_s + rows + u") P"_s,
        u"  WHERE (SELECT COUNT(*) FROM "_s + t.table + u" D"_s,
        u"          WHERE D.ID_DISPONIBILIDADE_PRODUTO = P.ID AND D."_s + t.area +
            u" = P.column2) = 0"_s,
    };
}

QStringList productRowsAndAreaTotals(Distribution distribution, const QString &rows)
{
    // Products of V without a row in the quota are missing from the result, and no order is set,
    // so match the rows by key and not by their place in V. AREAS is null for a product row
    // without area rows.
    return {
        u"SELECT DP.ID_DISPONIBILIDADE_PRODUTO, DP.QUANTIDADE, DP.QUANTIDADE_VENDA,"_s,
        u"       COALESCE(PR.PESO_LIQUIDO, 0) PESO_LIQUIDO,"_s,
        u"       (SELECT SUM(COALESCE(D.QUANTIDADE_INICIAL, 0)) FROM "_s +
            distributionTable(distribution).table + u" D"_s,
        u"         WHERE D.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO) AREAS,"_s,
        u"       DP.PESO"_s,
        u"  FROM "_s + rows,
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"    ON DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO = V.column1"_s,
        u"  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"_s,
    };
}

// V.column1 is the key of the product row here, not the product as in updateProducts. The :VENDA
// condition leaves a key from another quota untouched.
QStringList updateProductRows(const QString &rows)
{
    return {
        u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO AS DP"_s,
        u"   SET QUANTIDADE = V.column2, PESO = V.column3"_s,
        u"  FROM "_s + rows,
        u" WHERE DP.ID_DISPONIBILIDADE_PRODUTO = V.column1"_s,
        u"   AND DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
    };
}

// QUANTIDADE and PESO come as stored, so they can be null, and the rows come in no set order.
QStringList storedProductQuotas()
{
    return {
        u"SELECT DP.SEQUENCIAL_PRODUTO, DP.QUANTIDADE, DP.PESO"_s,
        u"  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u" WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
    };
}

QStringList storedAreaQuotas(Distribution distribution)
{
    const DistributionTable &t = distributionTable(distribution);
    // The area column is renamed AREA so that callers read regions and sectors alike. An area row
    // holds no quota key of its own here; the join to its product row limits the result to :VENDA.
    return {
        u"SELECT DP.SEQUENCIAL_PRODUTO, D."_s + t.area + u" AREA, D.QUANTIDADE_INICIAL"_s,
        u"  FROM "_s + t.table + u" D"_s,
        u"  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"    ON DP.ID_DISPONIBILIDADE_PRODUTO = D.ID_DISPONIBILIDADE_PRODUTO"_s,
        u" WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
    };
}

QStringList insertMissingProduct(const db::Dialect &dialect)
{
    // The SELECT without FROM yields one row, or none when the product is already there, so
    // running it again adds nothing.
    return {
        InsertProductRow,
        u" SELECT "_s + dialect.nextValue(NewProductRow) +
            u", :VENDA, :PRODUTO, 0, 0, 0, 0, 0, 0"_s,
        u" WHERE NOT EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"                    WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
        u"                      AND DP.SEQUENCIAL_PRODUTO = :PRODUTO)"_s,
    };
}

QStringList productRowAndAreaSold(const db::Dialect &dialect, Distribution distribution)
{
    // Always gives one row. A null key means that the quota has no row for the product: the caller
    // then takes a key from newProductKey and runs insertZeroProduct before writing the area. The
    // sold quantity is worked out in either case.
    return {
        u"SELECT (SELECT DP.ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"         WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO = :PRODUTO)"_s,
        u"       ID_DISPONIBILIDADE_PRODUTO,"_s,
        u"       "_s + areaSold(dialect, distribution, u":PRODUTO"_s, u":CHAVE"_s) + u" VENDIDO"_s,
    };
}

// Drawing the key ahead of the insert lets the caller use the same :ID for the product row and its
// area row. A key drawn and not used leaves a gap in the sequence.
QStringList newProductKey(const db::Dialect &dialect)
{
    return {u"SELECT "_s + dialect.nextValue(NewProductRow) + u" ID"_s};
}

QStringList insertZeroProduct()
{
    // Expects :ID from newProductKey and does not test for an existing row. The sold columns are
    // left to the table's defaults.
    return {
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"_s,
        u" ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO)"_s,
        u" VALUES (:ID, :VENDA, :PRODUTO, 0, 0)"_s,
    };
}

QStringList updateArea(Distribution distribution)
{
    const DistributionTable &t = distributionTable(distribution);
    // :ID is the product row's key, not the area row's. No row changed means that the area has
    // none yet, and insertArea adds it.
    return {
        u"UPDATE "_s + t.table + u" SET QUANTIDADE_INICIAL = :QUANTIDADE, VENDIDO = :VENDIDO"_s,
        u" WHERE ID_DISPONIBILIDADE_PRODUTO = :ID AND "_s + t.area + u" = :CHAVE"_s,
    };
}

QStringList insertArea(const db::Dialect &dialect, Distribution distribution)
{
    const DistributionTable &t = distributionTable(distribution);
    // The fixed 0 is QUANTIDADE_REALOCADA: a new area row starts with nothing reallocated. The
    // area row's own key comes from the sequence of its table.
    return {
        u"INSERT INTO "_s + t.table + u" ("_s + t.key + u", ID_DISPONIBILIDADE_PRODUTO, "_s +
            t.area + u", QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO)"_s,
        u" VALUES ("_s + dialect.nextValue(t.sequence) +
            u", :ID, :CHAVE, :QUANTIDADE, 0, :VENDIDO)"_s,
    };
}

QString unsoldNotRewritten()
{
    // The IS NOT NULL matters: a single null in list 10 would make NOT IN unknown for every
    // product and the result empty. With an empty list 10 all unsold rows qualify. A null
    // QUANTIDADE_VENDA does not count as 0, so the sold amounts should be up to date before this
    // is read.
    return u"SELECT DP.ID_DISPONIBILIDADE_PRODUTO FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"
           " WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"
           "   AND DP.QUANTIDADE_VENDA = 0"
           "   AND DP.SEQUENCIAL_PRODUTO NOT IN (SELECT C.NUMERO FROM VARGO.CLAUSULA_IN C"
           "                                      WHERE C.CHAVE = 10 AND C.NUMERO IS NOT NULL)"_s;
}

QStringList resetUnrewritten(Distribution table)
{
    // products the pass looked at (list 11) but did not rewrite, within the chosen line
    const QString candidates = unsoldNotRewritten() +
                               u"   AND DP.SEQUENCIAL_PRODUTO IN (SELECT C.NUMERO FROM "
                               u"VARGO.CLAUSULA_IN C WHERE C.CHAVE = 11)"
                               "   AND EXISTS (SELECT 1 FROM VARGO_VEN.PRODUTO PR"
                               "                WHERE PR.SEQUENCIAL_PRODUTO = DP.SEQUENCIAL_PRODUTO"
                               "                  AND PR.SEQUENCIAL_LINHA = CASE WHEN :LINHA = 0"
                               "                      THEN PR.SEQUENCIAL_LINHA ELSE :LINHA END)"_s;
    if (table == Distribution::None) {
        return {u"UPDATE VARGO_VEN.DISPONIBILIDADE_PRODUTO SET QUANTIDADE = 0, PESO = 0"_s,
                u" WHERE ID_DISPONIBILIDADE_PRODUTO IN ("_s + candidates + u')'};
    }
    // VENDIDO can go to 0 along with the quota because the candidates are product rows with
    // nothing sold.
    return {u"UPDATE "_s + distributionTable(table).table +
                u" SET QUANTIDADE_INICIAL = 0, QUANTIDADE_REALOCADA = 0, VENDIDO = 0"_s,
            u" WHERE ID_DISPONIBILIDADE_PRODUTO IN ("_s + candidates + u')'};
}

QStringList visibleAreas(const db::Dialect &dialect, Distribution distribution)
{
    // Sorts by position, so the text does not depend on what the key column is called.
    return visibleAreaKeys(dialect, distribution) << u" ORDER BY 1"_s;
}

QStringList soldWithoutArea(const db::Dialect &dialect, Distribution distribution)
{
    // The column of the visible regions to compare with O.AREA; it has to be of the same kind as
    // the area that soldByProductAndArea groups by.
    const QString area = distribution == Distribution::Region ? u"V.SEQUENCIAL_REGIAO_VENDA"_s
                                                              : u"V.SEQUENCIAL_SETOR_VENDA"_s;
    QStringList lines = {
        u"SELECT O.SEQUENCIAL_PRODUTO, O.AREA, O.QUANTIDADE, COALESCE(PR.PESO_LIQUIDO, 0)"_s,
        u"  FROM ("_s,
    };
    // The order book's lines are nested as a subselect, so its parameters :EMPRESA and :DATA_COTA
    // have to be bound here as well.
    lines += orders::soldByProductAndArea(distribution);
    lines += {
        u"       ) O"_s,
        u"  JOIN VARGO_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO"_s,
        u"  JOIN VARGO_MAT.MATERIAL M ON M.CODIGO_MATERIAL = PR.CODIGO_MATERIAL"_s,
        u" WHERE M.SITUACAO = 'D' AND M.TIPO_MATERIAL = 'P' AND O.QUANTIDADE > 0"_s,
        u"   AND O.AREA IN (SELECT "_s + area + u" FROM ("_s,
    };
    lines += visibleRegions(dialect, true);
    // The test is per product, not per area: a product with a row for region 1 that is also sold
    // in region 2 is left out altogether. The net weight has no alias, so read it by position, as
    // the fourth column.
    lines += {
        u"       ) V)"_s,
        u"   AND NOT EXISTS (SELECT 1 FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"                     JOIN "_s + distributionTable(distribution).table +
            u" DD ON DD.ID_DISPONIBILIDADE_PRODUTO = DP.ID_DISPONIBILIDADE_PRODUTO"_s,
        u"                    WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
        u"                      AND DP.SEQUENCIAL_PRODUTO = O.SEQUENCIAL_PRODUTO)"_s,
        u" ORDER BY O.SEQUENCIAL_PRODUTO, O.AREA"_s,
    };
    return lines;
}

QStringList insertSoldProducts(const db::Dialect &dialect, const QString &rows)
{
    // V needs one row per product, since the count does not see rows added by the same statement.
    // soldWithoutArea can give a product once per area, so its rows have to be brought together
    // first.
    return {
        u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_PRODUTO (ID_DISPONIBILIDADE_PRODUTO,"_s,
        u" ID_DISPONIBILIDADE_VENDA, SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA,"_s,
        u" PESO_VENDA)"_s,
        u" SELECT "_s + dialect.nextValue(NewProductRow) +
            u", :VENDA, V.column1, 0, 0, V.column2, V.column3"_s,
        u"   FROM "_s + rows,
        u"  WHERE (SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"          WHERE DP.ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
        u"            AND DP.SEQUENCIAL_PRODUTO = V.column1) = 0"_s,
    };
}

QStringList insertSoldAreas(const db::Dialect &dialect, Distribution distribution,
                            const QString &rows)
{
    // Run insertSoldProducts first: the join drops products without a product row. Existing area
    // rows are not looked for; the rows of V are expected to come from soldWithoutArea, which
    // leaves out products that have one.
    const DistributionTable &t = distributionTable(distribution);
    return {
        u"INSERT INTO "_s + t.table + u" ("_s + t.key + u", ID_DISPONIBILIDADE_PRODUTO, "_s +
            t.area + u", QUANTIDADE_INICIAL, QUANTIDADE_REALOCADA, VENDIDO)"_s,
        u" SELECT "_s + dialect.nextValue(t.sequence) +
            u", DP.ID_DISPONIBILIDADE_PRODUTO, V.column2, 0, 0, V.column3"_s,
        u"   FROM "_s + rows,
        u"   JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO DP"_s,
        u"     ON DP.ID_DISPONIBILIDADE_VENDA = :VENDA AND DP.SEQUENCIAL_PRODUTO = V.column1"_s,
    };
}

QStringList refreshQuotaSold(const db::Dialect &dialect)
{
    // One call for the whole quota, where refreshProductSold names a single product.
    return {dialect.callStatement(
        u"vargo_ven.pkg_disponibilidade_produto.set_vendido_pedidos_carteira"_s,
        {u":EMPRESA"_s, u":DATA_COTA"_s, u":VENDA"_s})};
}

QStringList clearScratchList()
{
    // In the scratch statements :CHAVE is the number of a list, such as 10 or 11 in
    // resetUnrewritten, not a region or sector. Clear a list before filling it, or the numbers
    // left from earlier stay in it.
    return {u"DELETE FROM VARGO.CLAUSULA_IN WHERE CHAVE = :CHAVE"_s};
}

QStringList scratchNumbers()
{
    // Rows without a number come back as null unless deleteScratchRowsWithoutNumber has removed
    // them.
    return {u"SELECT C.NUMERO FROM VARGO.CLAUSULA_IN C WHERE C.CHAVE = :CHAVE"_s};
}

QStringList insertScratchNumbers(const QString &rows)
{
    // Adds without looking for numbers already there; a repeated one does no harm to the IN tests
    // that read the lists.
    return {u"INSERT INTO VARGO.CLAUSULA_IN (CHAVE, NUMERO) SELECT :CHAVE, V.column1 FROM "_s +
            rows};
}

QStringList deleteScratchNumbers(const QString &rows)
{
    // Removes every row holding one of the numbers, repeats included. A row with a null number
    // matches no IN list, which is why deleteScratchRowsWithoutNumber exists beside this.
    return {u"DELETE FROM VARGO.CLAUSULA_IN WHERE CHAVE = :CHAVE"_s,
            u"   AND NUMERO IN (SELECT V.column1 FROM "_s + rows + u')'};
}

QStringList deleteScratchRowsWithoutNumber()
{
    return {u"DELETE FROM VARGO.CLAUSULA_IN WHERE CHAVE = :CHAVE AND NUMERO IS NULL"_s};
}

} // namespace cota::quota::statements::saving

/*
 * Creates the quotas the planners work on, writes the workbooks they import and checks what a
 * quota holds afterwards. createQuotas records in each LoadQuota the products, areas and planners,
 * and the other functions work from that record: writeWorkbook puts one quantity on every product
 * and area in it, and checkQuota expects exactly those rows back with a single quantity. That
 * quantity is a signature naming its writer, which signatureText decodes for the messages. The set
 * of rows written and the set checked must therefore stay the same.
 */
#include "load_quotas.h"

#include "db/database.h"
#include "quota/session.h"
#include "quota/statements/copying.h"
#include "sheets/grid_writer.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace cota::bench::load {

using namespace Qt::Literals::StringLiterals;
using quota::Distribution;
using quota::number;

namespace {

std::runtime_error setupError(const QString &message)
{
    return std::runtime_error(message.toStdString());
}

// Prints a key as a plain whole number; the default format would turn 1234567 into 1.23457e+06. It
// also makes the region headings of the cross table.
QString keyText(double key)
{
    return QString::number(key, 'f', 0);
}

// The first company of each quota mode, by its code.
QHash<QString, double> companiesByMode(db::Database &db)
{
    QHash<QString, double> companies;
    // The ordering makes the lowest company code win, as contains keeps the first entry of each
    // mode.
    for (const auto &row :
         db.execute(u"SELECT CODIGO_EMPRESA, COTA_ESTOQUE_SEGMENTAR FROM VARGO_VEN.PARAMETROS"
                    " ORDER BY CODIGO_EMPRESA"_s)
             .rows) {
        // Only the first letter counts, in upper case and without padding; an empty value names no
        // mode and is skipped.
        const QString mode = row.at(1).toString().trimmed().left(1).toUpper();
        if (!mode.isEmpty() && !companies.contains(mode))
            companies.insert(mode, number(row.at(0)));
    }
    return companies;
}

// Keyed by the trimmed code, the form in which productsOf looks up the listed products. The
// condition leaves out null weights as well as zero ones.
QHash<QString, double> netWeights(db::Database &db)
{
    QHash<QString, double> weights;
    for (const auto &row : db.execute(u"SELECT CODIGO_PRODUTO, PESO_LIQUIDO FROM VARGO_VEN.PRODUTO"
                                      " WHERE PESO_LIQUIDO > 0"_s)
                               .rows)
        weights.insert(row.at(0).toString().trimmed(), number(row.at(1)));
    return weights;
}

// The products the quota's detail lists that have a net weight, by numeric code, at most count.
std::vector<LoadProduct> productsOf(const quota::QuotaSession &session,
                                    const QHash<QString, double> &weights, int count)
{
    std::vector<LoadProduct> products;
    const QHash<QString, quota::ProductKey> listed = session.listedProducts(0);
    for (auto it = listed.cbegin(); it != listed.cend(); ++it) {
        bool numeric = false;
        // The number itself is not needed here; the test guards the sort below and writeWorkbook,
        // which both convert the code to a number.
        it.key().toDouble(&numeric);
        if (numeric && weights.contains(it.key()))
            products.push_back({it.key(), it.value(), weights.value(it.key())});
    }
    // A QHash has no fixed order, so sorting before the cut makes the choice of products
    // repeatable. By number 9 comes before 10; as text it would come after.
    std::sort(products.begin(), products.end(), [](const LoadProduct &a, const LoadProduct &b) {
        return a.code.toDouble() < b.code.toDouble();
    });
    if (int(products.size()) > count)
        products.resize(size_t(count));
    return products;
}

} // namespace

// Makes one quota for each planner working alone and a last one for the sharing group. With 16
// planners and 4 sharing, alone is 12: i from 0 to 11 gives planner i its own quota and i = 12
// gives planners 12 to 15 theirs. Each quota gets a header and is then opened through a session to
// learn its distribution, products and areas. Anything the planners could not work with throws
// here.
std::vector<LoadQuota> createQuotas(db::Database &db, const SetupOptions &options)
{
    const QHash<QString, double> companies = companiesByMode(db);
    for (const QString &mode : {u"P"_s, u"R"_s, u"S"_s}) {
        if (!companies.contains(mode))
            throw setupError(u"the demo database has no company of quota mode "_s + mode);
        // day by day validation: every quota from today on stays open to change, so a company
        // holds as many editable quotas as the planners need
        db.execute(u"UPDATE VARGO_VEN.PARAMETROS SET TIPO_VALIDACAO_COTA = 'D'"
                   " WHERE CODIGO_EMPRESA = :EMPRESA"_s,
                   {{u"EMPRESA"_s, companies.value(mode)}});
    }
    const QHash<QString, double> weights = netWeights(db);
    // Starts after the last stored day; quota i then takes the i-th day from here, so no two new
    // quotas and no older one fall on the same date.
    const QDate firstDay =
        quota::dateOf(db.scalar(u"SELECT MAX(DATA) FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s))
            .addDays(1);

    namespace copying = quota::statements::copying;
    const QString modes[] = {u"P"_s, u"R"_s, u"S"_s};
    const int alone = options.planners - options.sharing;
    std::vector<LoadQuota> quotas;
    // Runs one step past the quotas of the planners alone, to reach the shared one.
    for (int i = 0; i <= alone; ++i) {
        const bool shared = i == alone;
        // Without a sharing group there is no extra quota.
        if (shared && options.sharing <= 0)
            break;
        LoadQuota q;
        // The modes alternate P, R, S, so 12 quotas give 4 of each.
        q.mode = shared ? options.sharedMode : modes[i % 3];
        if (!companies.contains(q.mode))
            throw setupError(u"no company of quota mode "_s + q.mode);
        q.company = quota::CompanyKey{companies.value(q.mode)};
        // The key is obtained before the header, which is inserted under it.
        q.key = quota::QuotaKey{
            number(db.execute(copying::newQuotaKey(db.dialect())).rows.at(0).at(0))};
        db.execute(copying::insertHeader(), {{u"VENDA"_s, q.key.id},
                                             {u"DATA"_s, firstDay.addDays(i)},
                                             {u"EMPRESA"_s, q.company.code}});
        // Opened the way the planners will open it, so a quota that is missing or read-only stops
        // the set-up and not the timed run.
        const auto session = quota::QuotaSession::open(db, q.key);
        if (!session)
            throw setupError(u"quota "_s + keyText(q.key.id) + u" cannot be opened"_s);
        if (session->readOnly() != quota::ReadOnlyReason::None)
            throw setupError(session->readOnlyText());
        q.distribution = session->distribution();
        q.products = productsOf(*session, weights, options.products);
        // A quota without products would leave checkQuota no quantity to compare.
        if (q.products.empty())
            throw setupError(u"quota "_s + keyText(q.key.id) + u" lists no product"_s);
        if (q.distribution != Distribution::None) {
            // Only the areas this user sees are recorded, since these are the ones that get
            // written. They come as an unordered set; sorting gives the workbooks a fixed order.
            const QSet<double> areas = session->visibleAreas();
            q.areas.assign(areas.cbegin(), areas.cend());
            std::sort(q.areas.begin(), q.areas.end());
            if (q.areas.empty())
                throw setupError(u"the user sees no region or sector of company "_s +
                                 keyText(q.company.code));
        }
        if (shared) {
            // The sharing group takes the last planner numbers, after those that work alone.
            for (int p = alone; p < options.planners; ++p)
                q.planners.push_back(p);
        } else {
            q.planners.push_back(i);
        }
        quotas.push_back(std::move(q));
    }
    return quotas;
}

// Writes the layout that goes with the quota's distribution, with the same quantity for every
// product or every product and area. finish must follow the last addRow in each branch, before the
// file is imported.
void writeWorkbook(const QString &path, const LoadQuota &quota, double quantity)
{
    using sheets::ColumnKind;
    using sheets::GridCell;
    const std::string file = path.toStdString();
    const std::string name = "PRODUTO";
    switch (quota.distribution) {
    case Distribution::None: {
        // the plain product layout: code, description, quantity, weight (0: by the net weight)
        auto writer = sheets::createGridWriter(sheets::ExportFormat::Xlsx, file,
                                               {{"Código", ColumnKind::Number, {}, 0},
                                                {"Descrição", ColumnKind::Text, {}, 0},
                                                {"Quantidade", ColumnKind::Number, {}, 0},
                                                {"Peso", ColumnKind::Number, {}, 0}});
        for (const LoadProduct &p : quota.products) {
            // The code goes in as a number, which is why productsOf keeps only numeric codes.
            const GridCell cells[] = {GridCell::ofNumber(p.code.toDouble()), GridCell::ofText(name),
                                      GridCell::ofNumber(quantity), GridCell::ofNumber(0)};
            writer->addRow(cells);
        }
        writer->finish();
        return;
    }
    case Distribution::Sector: {
        // one row per product and sector
        auto writer = sheets::createGridWriter(sheets::ExportFormat::Xlsx, file,
                                               {{"Código", ColumnKind::Number, {}, 0},
                                                {"Descrição", ColumnKind::Text, {}, 0},
                                                {"Quantidade", ColumnKind::Number, {}, 0},
                                                {"Peso", ColumnKind::Number, {}, 0},
                                                {"Setor", ColumnKind::Number, {}, 0},
                                                {"Nome", ColumnKind::Text, {}, 0},
                                                {"Região", ColumnKind::Number, {}, 0},
                                                {"Nome", ColumnKind::Text, {}, 0}});
        for (const LoadProduct &p : quota.products) {
            // 30 products over 4 sectors give 120 rows; the region is left as 0 with an empty
            // name.
            for (double sector : quota.areas) {
                const GridCell cells[] = {GridCell::ofNumber(p.code.toDouble()),
                                          GridCell::ofText(name),
                                          GridCell::ofNumber(quantity),
                                          GridCell::ofNumber(0),
                                          GridCell::ofNumber(sector),
                                          GridCell::ofText("SETOR"),
                                          GridCell::ofNumber(0),
                                          GridCell::ofText("")};
                writer->addRow(cells);
            }
        }
        writer->finish();
        return;
    }
    case Distribution::Region: {
        // the cross table: regions across row 1, products from row 4, totals in the last row and
        // column
        std::vector<sheets::GridColumn> columns = {{"Código", ColumnKind::Number, {}, 0},
                                                   {"Descrição", ColumnKind::Text, {}, 0},
                                                   {"Peso", ColumnKind::Number, {}, 0}};
        // Each region's key is its column heading, and the columns follow the order of
        // quota.areas, as the cells below must.
        for (double region : quota.areas)
            columns.push_back({keyText(region).toStdString(), ColumnKind::Number, {}, 0});
        columns.push_back({"Total", ColumnKind::Number, {}, 0});
        auto writer = sheets::createGridWriter(sheets::ExportFormat::Xlsx, file, columns);
        // The headings take row 1; these two empty rows fill rows 2 and 3, so the first product
        // lands on row 4.
        writer->addRow({});
        writer->addRow({});
        for (const LoadProduct &p : quota.products) {
            std::vector<GridCell> cells = {GridCell::ofNumber(p.code.toDouble()),
                                           GridCell::ofText(name), GridCell::ofNumber(0)};
            for (size_t k = 0; k < quota.areas.size(); ++k)
                cells.push_back(GridCell::ofNumber(quantity));
            // The row's total over all regions: a quantity of 100 in 5 regions gives 500.
            cells.push_back(GridCell::ofNumber(quantity * double(quota.areas.size())));
            writer->addRow(cells);
        }
        // The last row carries only its label and no sums.
        const GridCell total[] = {GridCell::ofText("Total")};
        writer->addRow(total);
        writer->finish();
        return;
    }
    }
}

// Turns a quantity back into the write that made it. For 130171 the part above the last four
// digits is 13, so planner 12; the next three digits, 017, are the round; the last digit, 1, is
// the kind of write.
QString signatureText(double signature)
{
    // Tested first, because the set-up's value names no planner or round.
    if (signature == SetupSignature)
        return u"the set-up's write (%1)"_s.arg(signature);
    const long long s = std::llround(signature);
    // A fraction or a value below 10000 cannot come from a planner, whose index is stored plus
    // one; planner 0 starts at 10000. Such a value is shown as it is, for instance when two writes
    // were added together.
    if (double(s) != signature || s < 10000)
        return u"%1 (no write's)"_s.arg(signature);
    const long long write = s % 10;
    return u"planner %1 round %2 %3 (%4)"_s.arg(s / 10000 - 1)
        .arg((s % 10000) / 10)
        .arg(write == int(Write::Import) ? u"import"_s
             : write == int(Write::Save) ? u"save"_s
                                         : u"?"_s)
        .arg(s);
}

// Returns nothing when the quota is consistent, otherwise a text on the first difference found. It
// loads all product and area rows, then checks in turn that every row the writes cover exists,
// that all carry one quantity, that totals and weights fit, that the quantity is an allowed
// signature and that the remaining rows hold 0. source may describe another quota than key: a copy
// is checked against the quota it was made from.
std::optional<QString> checkQuota(db::Database &db, quota::QuotaKey key, const LoadQuota &source,
                                  const std::set<double> &allowed)
{
    const db::ParamValues venda = {{u"VENDA"_s, key.id}};
    const QString quotaText = u"quota "_s + keyText(key.id) + u" ("_s + source.mode + u")"_s;
    struct ProductRow
    {
        double quantity;
        double weight;
    };
    QMap<double, ProductRow> products;
    for (const auto &row :
         db.execute(
               u"SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, PESO"
               "  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO WHERE ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
               venda)
             .rows) {
        const double product = number(row.at(0));
        // Two rows for one product would otherwise be hidden, as the map keeps only one of them.
        if (products.contains(product))
            return quotaText + u": product "_s + keyText(product) + u" has two rows"_s;
        products.insert(product, {number(row.at(1)), number(row.at(2))});
    }
    // Keyed by product and area.
    QMap<std::pair<double, double>, double> areas;
    QHash<double, double> areaTotals;
    if (source.distribution != Distribution::None) {
        const bool regions = source.distribution == Distribution::Region;
        // Column and table names cannot be bound as parameters, so they are put into the text from
        // fixed literals; the quota's key stays a bound parameter.
        const QString sql =
            u"SELECT P.SEQUENCIAL_PRODUTO, A.%1, A.QUANTIDADE_INICIAL FROM VARGO_VEN.%2 A"
            "  JOIN VARGO_VEN.DISPONIBILIDADE_PRODUTO P"
            "    ON P.ID_DISPONIBILIDADE_PRODUTO = A.ID_DISPONIBILIDADE_PRODUTO"
            " WHERE P.ID_DISPONIBILIDADE_VENDA = :VENDA"_s.arg(
                regions ? u"SEQUENCIAL_REGIAO_VENDA"_s : u"SEQUENCIAL_SETOR_VENDA"_s,
                regions ? u"DISPONIBILIDADE_REGIAO"_s : u"DISPONIBILIDADE_SETOR"_s);
        for (const auto &row : db.execute(sql, venda).rows) {
            const std::pair<double, double> at{number(row.at(0)), number(row.at(1))};
            areas.insert(at, number(row.at(2)));
            // Adds up every stored area of the product, including areas that the source does not
            // list.
            areaTotals[at.first] += number(row.at(2));
        }
    }

    // one signature over every row the writes cover
    std::optional<double> seen;
    QString seenAt;
    // Compares exactly, without a tolerance: signatures are whole numbers that a double holds
    // exactly, so any difference means another write.
    const auto carries = [&](double quantity, const QString &where) -> std::optional<QString> {
        if (!seen) {
            seen = quantity;
            seenAt = where;
            return std::nullopt;
        }
        if (quantity == *seen)
            return std::nullopt;
        return quotaText + u": mixed rows: "_s + where + u" holds "_s + signatureText(quantity) +
               u", "_s + seenAt + u" holds "_s + signatureText(*seen);
    };
    // Recomputes the weight from the quantity actually stored, so it shows a weight left over from
    // a different write. A difference of 0.0005 or more is a mismatch.
    const auto weighs = [&](const LoadProduct &p, const ProductRow &row) -> std::optional<QString> {
        const double expected = quota::storedWeight(row.quantity * p.netWeight);
        if (std::abs(row.weight - expected) < 0.0005)
            return std::nullopt;
        return quotaText + u": product "_s + p.code +
               u" weighs %1 for quantity %2, not %3"_s.arg(row.weight)
                   .arg(row.quantity)
                   .arg(expected);
    };
    QSet<double> covered;
    for (const LoadProduct &p : source.products) {
        covered.insert(p.key.sequential);
        const auto product = products.constFind(p.key.sequential);
        // A missing row is an error and not a 0, since every write covers all the source's
        // products.
        if (product == products.cend())
            return quotaText + u": product "_s + p.code + u" has no row"_s;
        // Where the signature sits depends on the distribution. Without areas the product row
        // holds it; with areas the area rows do, and the product holds their sum, so three areas
        // of 100 make a product of 300 that must not be compared with the signature.
        if (source.distribution == Distribution::None) {
            if (auto bad = carries(product->quantity, u"product "_s + p.code))
                return bad;
        } else {
            for (double area : source.areas) {
                const auto a = areas.constFind({p.key.sequential, area});
                const QString where = u"product "_s + p.code + u" area "_s + keyText(area);
                if (a == areas.cend())
                    return quotaText + u": "_s + where + u" has no row"_s;
                if (auto bad = carries(*a, where))
                    return bad;
            }
            // The product's own quantity must follow its areas, so an area stored without its
            // product being brought up to date shows here.
            const double total = areaTotals.value(p.key.sequential);
            if (product->quantity != total)
                return quotaText + u": product "_s + p.code +
                       u" holds %1, its areas add up to %2"_s.arg(product->quantity).arg(total);
        }
        if (auto bad = weighs(p, *product))
            return bad;
    }
    // One quantity throughout is not enough: it must also be a write that may have come last. An
    // old signature here means a later write was lost.
    if (seen && !allowed.contains(*seen)) {
        QStringList expected;
        for (double s : allowed)
            expected.append(signatureText(s));
        return quotaText + u": holds "_s + signatureText(*seen) + u", expected "_s +
               expected.join(u" or "_s);
    }
    // nothing else of the quota holds a quota
    for (auto it = products.cbegin(); it != products.cend(); ++it) {
        // Rows outside the source's products may exist, but only with quantity 0.
        if (!covered.contains(it.key()) && it->quantity != 0)
            return quotaText + u": product key "_s + keyText(it.key()) +
                   u", written by no one,"
                   u" holds %1"_s.arg(it->quantity);
    }
    for (auto it = areas.cbegin(); it != areas.cend(); ++it) {
        // An area row is a stray if either its product or its area is not among those written;
        // like the products above it passes only with 0.
        const bool listedArea = std::find(source.areas.begin(), source.areas.end(),
                                          it.key().second) != source.areas.end();
        if ((!covered.contains(it.key().first) || !listedArea) && *it != 0)
            return quotaText + u": product key "_s + keyText(it.key().first) + u" area "_s +
                   keyText(it.key().second) + u", written by no one, holds %1"_s.arg(*it);
    }
    return std::nullopt;
}

} // namespace cota::bench::load

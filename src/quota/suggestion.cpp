/*
 * Turns past orders into quota quantities and writes them, or only shows what writing would
 * change. run() does the work: it reads the history, sets aside quantities the quota cannot hold,
 * reports those below what is already sold, writes the rest in one batch and takes the closing
 * steps. preview() and apply() both go through compared(), which wraps run() in an outer block and
 * decides whether its writes stay. run() leaves its results in the member lists, which compared()
 * reads straight afterwards.
 */
#include "suggestion.h"

#include "import_cells_p.h"
#include "quota_store.h"
#include "rules.h"
#include "statements/imports.h"
#include "statements/orders.h"
#include "statements/suggestion.h"

#include "db/database.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;
namespace sql = statements::suggestion;
namespace orders = statements::orders;

// Steps back in whole weeks, so the weekday is kept: weeks = 3 gives the days 7, 14 and 21 before.
// The quota's own day is not among them.
std::vector<QDate> suggestionDays(const QDate &day, int weeks)
{
    std::vector<QDate> days;
    for (int week = 1; week <= weeks; ++week)
        days.push_back(day.addDays(-7 * qint64(week)));
    return days;
}

// A total of 10 over 4 weeks with factor 1 has a mean of 2.5 and gives 3. weeks divides, so it
// must not be 0.
double suggestedQuantity(double total, int weeks, double factor)
{
    const double mean = total * factor / weeks;
    // six decimals are far below a unit and far above the error of a product of binary fractions
    return std::ceil(std::round(mean * 1e6) / 1e6);
}

namespace {

// Whatever is neither Fraction nor TooLarge comes out as Negative, so call it only for a real
// problem, not for None.
SkipReason skipReasonOf(EntryProblem problem)
{
    return problem == EntryProblem::Fraction   ? SkipReason::Fraction
           : problem == EntryProblem::TooLarge ? SkipReason::TooLarge
                                               : SkipReason::Negative;
}

// Product codes in numeric order where they are numbers, then by text; areas in order.
bool suggestionOrder(const Suggestion &a, const Suggestion &b)
{
    // Codes that are numbers come before those that are not: "9", "10", "A1". Codes equal as
    // numbers but spelled differently, such as "7" and "07", fall through to the text comparison,
    // so they still have a fixed order.
    bool okA = false, okB = false;
    const double na = a.code.toDouble(&okA), nb = b.code.toDouble(&okB);
    if (okA != okB)
        return okA;
    if (okA && na != nb)
        return na < nb;
    if (a.code != b.code)
        return a.code < b.code;
    return a.area < b.area;
}

QString suggestionOutdatedText()
{
    return QCoreApplication::translate(
        "cota::quota::QuotaSuggestion",
        "A cota ou os pedidos mudaram depois da pré-visualização e a sugestão mudaria outras "
        "linhas. Nada foi gravado: peça a sugestão novamente para ver a nova pré-visualização.");
}

} // namespace

QuotaSuggestion::QuotaSuggestion(db::Database &database, Inconsistencies &inconsistencies)
    : m_db(database)
    , m_inconsistencies(inconsistencies)
{}

std::vector<Suggestion> QuotaSuggestion::suggestions(const SuggestionInput &input) const
{
    const std::vector<QDate> days = suggestionDays(input.day, input.weeks);
    // The names D0, D1 and so on must match the placeholders of orderHistory, which is given the
    // same number of days.
    db::ParamValues values{{u"EMPRESA"_s, input.quota.company.code}};
    for (std::size_t i = 0; i < days.size(); ++i)
        values.emplace_back(u"D"_s + QString::number(i), days[i]);
    const bool split = input.distribution != Distribution::None;
    std::vector<Suggestion> out;
    for (const auto &r :
         m_db.execute(sql::orderHistory(input.distribution, int(days.size())), values).rows) {
        const double product = number(r.at(0));
        // Without a distribution the area is 0, the same value checkSold uses in its keys.
        const double area = split ? number(r.at(3)) : 0.0;
        // what the screen does not list is neither suggested nor told
        if (!input.products.contains(product) || (split && !input.areas.contains(area)))
            continue;
        // The mean divides by input.weeks, not by the weeks that had orders, so a week without any
        // pulls it down.
        out.push_back({ProductKey{product}, r.at(1).toString(), area,
                       suggestedQuantity(number(r.at(4)), input.weeks, input.factor),
                       number(r.at(2))});
    }
    std::sort(out.begin(), out.end(), suggestionOrder);
    return out;
}

// Adds an inconsistency for each suggested quota smaller than what is already sold; it does not
// stop the quota from being written. The entries go to the caller's list, which is added to and
// not cleared here.
void QuotaSuggestion::checkSold(const SuggestionInput &input,
                                const std::vector<Suggestion> &suggested)
{
    // what the order book of the reference day sells, as the writers store it beside the quota
    const bool split = input.distribution != Distribution::None;
    const db::ParamValues values{{u"EMPRESA"_s, input.quota.company.code},
                                 {u"DATA_COTA"_s, input.quota.referenceDay}};
    QHash<std::pair<double, double>, double> sold;
    for (const auto &r : m_db.execute(split ? orders::soldByProductAndArea(input.distribution)
                                            : orders::soldByProduct(),
                                      values)
                             .rows)
        sold.insert({number(r.at(0)), split ? number(r.at(1)) : 0.0}, number(r.at(split ? 2 : 1)));
    for (const Suggestion &s : suggested) {
        // A product or area with nothing sold is not in the hash and reads as 0. A quota equal to
        // the sold amount is fine: 12 sold against 12 passes, against 11 is reported.
        const double quantity = sold.value({s.product.sequential, s.area});
        if (quantity <= s.quantity)
            continue;
        Inconsistency item;
        item.code = s.code.toDouble();
        item.quantity = s.quantity;
        item.weight = storedWeight(s.quantity * s.netWeight);
        item.sold = quantity;
        item.soldWeight = storedWeight(quantity * s.netWeight);
        if (input.distribution == Distribution::Region) {
            item.region = s.area;
            item.sector = 0.0;
        } else if (input.distribution == Distribution::Sector) {
            item.sector = s.area;
        }
        m_inconsistencies.push_back(std::move(item));
    }
}

void QuotaSuggestion::run(const SuggestionInput &input)
{
    // Results of an earlier run on the same object must not mix with this one's.
    m_written = 0;
    m_writtenRows.clear();
    m_skipped.clear();
    m_withoutHistory.clear();
    const Distribution distribution = input.distribution;
    const bool split = distribution != Distribution::None;
    db::AtomicBlock block(m_db);

    std::vector<Suggestion> suggested;
    QSet<QuotaRowKey> history;
    for (Suggestion &s : suggestions(input)) {
        // Recorded before the quantity is checked, so a refused suggestion is listed as skipped
        // and not also as a row without history.
        history.insert({s.code, s.area});
        // quantities are whole already; one beyond what the quota holds is refused
        if (const EntryProblem problem = checkQuantity(s.quantity); problem != EntryProblem::None)
            m_skipped.push_back({0, s.code, split ? QVariant(s.area) : QVariant(), s.quantity,
                                 skipReasonOf(problem)});
        else
            suggested.push_back(std::move(s));
    }
    // the stored rows of the listed products (and areas) without history stay as they are
    for (const auto &r : m_db.execute(statements::imports::quotaRows(distribution),
                                      {{u"V_ID_DISPONIBILIDADE_VENDA"_s, input.quota.quota.id}})
                             .rows) {
        // CODIGO_PRODUTO, AREA, QUANTIDADE, PESO, SEQUENCIAL_PRODUTO
        const QuotaRowKey key{r.at(0).toString(), number(r.at(1))};
        // The listed products are matched by sequential key, but the history by product code and
        // area, as QuotaRowKey holds them.
        if (input.products.contains(number(r.at(4))) &&
            (!split || input.areas.contains(key.second)) && !history.contains(key))
            m_withoutHistory.push_back(key);
    }
    checkSold(input, suggested);

    // a row whose write fails is skipped, the others are written
    std::vector<bool> failed(suggested.size());
    // The bare throw passes on the exception being handled, so the writers must call this from
    // within a catch. Passing it on leaves the block uncommitted, which undoes the rows already
    // written.
    const auto failure = [&](size_t index, const std::exception &e) {
        if (endsTheWrite(e))
            throw;
        failed[index] = true;
    };
    QuotaStore store(m_db);
    if (split) {
        std::vector<QuotaStore::AreaWrite> writes;
        writes.reserve(suggested.size());
        // Writes are built in the order of suggested, with none left out, so the index given to
        // failure also finds the suggestion.
        for (const Suggestion &s : suggested)
            writes.push_back({s.product, AreaKey{s.area}, s.quantity});
        store.Q_AtualizaDistribuicoes(input.quota, distribution, writes, failure);
    } else {
        std::vector<QuotaStore::ProductWrite> writes;
        writes.reserve(suggested.size());
        for (const Suggestion &s : suggested)
            writes.push_back({s.product, Amount{s.quantity, s.quantity * s.netWeight}});
        store.Q_AtualizaProdutos(input.quota, writes, failure);
    }
    // Only now is it known which rows failed; the others count as written and are handed to the
    // comparison.
    for (size_t i = 0; i < suggested.size(); ++i) {
        const Suggestion &s = suggested[i];
        if (failed[i]) {
            m_skipped.push_back({0, s.code, split ? QVariant(s.area) : QVariant(), s.quantity,
                                 SkipReason::WriteFailed});
            continue;
        }
        ++m_written;
        m_writtenRows.emplace_back(s.code, s.area);
    }
    // the closing steps of an import: the sold amounts brought up to date, and in the split
    // modes a row with quota 0 for what is sold in an area without one
    if (split)
        store.Q_AtualizaCotaVaziaDistribuicao(input.quota, distribution);
    store.Q_AtualizaCotaVazia(input.quota);
    // Inside compared() this settles only the inner block; the outer one can still undo
    // everything.
    block.commit();
}

// written() afterwards still gives the rows this run wrote, although they have been undone.
ImportPreview QuotaSuggestion::preview(const SuggestionInput &input)
{
    return compared(input, false, nullptr);
}

ImportPreview QuotaSuggestion::apply(const SuggestionInput &input, const ImportPreview *expected)
{
    return compared(input, true, expected);
}

ImportPreview QuotaSuggestion::compared(const SuggestionInput &input, bool keep,
                                        const ImportPreview *expected)
{
    // Built before run() so that it can hold the stored rows as they were; compare() must then be
    // called while the new rows are still in place, before the block ends.
    const QuotaComparison comparison(m_db, input.quota.quota, input.distribution);
    // undone when the block ends uncommitted: a savepoint inside the caller's transaction, else
    // a transaction of its own
    db::AtomicBlock block(m_db);
    run(input);
    ImportPreview out =
        comparison.compare(m_writtenRows, m_inconsistencies, m_skipped, m_withoutHistory);
    if (!keep)
        return out;
    // Without an expected preview there is nothing to check and the writes are kept. Throwing here
    // skips the commit, so the outdated suggestion leaves no trace in the quota.
    if (expected && !sameChanges(*expected, out))
        throw ImportOutdated(suggestionOutdatedText());
    block.commit();
    return out;
}

} // namespace cota::quota

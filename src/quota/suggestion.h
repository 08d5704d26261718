#pragma once

#include "imports.h"
#include "inconsistency.h"
#include "keys.h"

#include <QDate>
#include <QHash>
#include <QSet>

#include <vector>

namespace cota::db {
class Database;
}

namespace cota::quota {

// How far back a suggestion looks: at least one week, at most a year.
constexpr int MinSuggestionWeeks = 1;
constexpr int MaxSuggestionWeeks = 52;
constexpr int DefaultSuggestionWeeks = 4;

// What a suggestion is given.
struct SuggestionInput
{
    QuotaRef quota;
    QDate day; // the quota's own day: its weekday in the weeks before gives the history
    Distribution distribution = Distribution::None;
    int weeks = DefaultSuggestionWeeks;
    double factor = 1.0; // above 0
    // The products the detail screen lists, by key, and in the split modes the regions (sectors)
    // the user sees: nothing else is suggested, nor listed.
    QSet<double> products;
    QSet<double> areas;
};

// The days a suggestion reads: the quota's weekday in each of the weeks before it, latest first.
std::vector<QDate> suggestionDays(const QDate &day, int weeks);

// factor times the mean of total over weeks, rounded up to a whole unit; what binary fractions add
// behind the digits (1.1 x 10 = 11.000000000000002) is dropped before rounding up.
double suggestedQuantity(double total, int weeks, double factor);

// One quota suggested: of a product, or of a product in a region (sector).
struct Suggestion
{
    ProductKey product;
    QString code;
    double area = 0; // 0 per product
    double quantity = 0;
    double netWeight = 0;
};

// Quotas suggested from the order book's history: for each product (in each region or sector)
// that the order book held on the quota's weekday in the weeks before it, the mean over those
// weeks (a week without orders counts 0) times the factor, rounded up. The quotas are written
// through the same batch writers and closing steps as an import, as one block inside the
// caller's transaction (a savepoint) or a transaction of its own; products without history keep
// their rows as they are.
class QuotaSuggestion
{
public:
    QuotaSuggestion(db::Database &database, Inconsistencies &inconsistencies);

    // The quotas suggested, by code and area, of the listed products and areas only.
    std::vector<Suggestion> suggestions(const SuggestionInput &input) const;
    // Writes them (and the closing steps); an error undoes it all and goes on to the caller.
    void run(const SuggestionInput &input);
    // Runs the suggestion, compares every stored row of the quota before and after it, as an
    // import's preview does, and undoes everything. Stored rows without history are listed as
    // NoHistory.
    ImportPreview preview(const SuggestionInput &input);
    // The same, keeping what it wrote; given the preview the planner accepted, a suggestion that
    // would now write otherwise is undone and ImportOutdated thrown.
    ImportPreview apply(const SuggestionInput &input, const ImportPreview *expected = nullptr);

    // Rows written.
    int written() const { return m_written; }

private:
    ImportPreview compared(const SuggestionInput &input, bool keep, const ImportPreview *expected);
    void checkSold(const SuggestionInput &input, const std::vector<Suggestion> &suggested);

    db::Database &m_db;
    Inconsistencies &m_inconsistencies;
    int m_written = 0;
    std::vector<QuotaRowKey> m_writtenRows;
    std::vector<SkippedRow> m_skipped;
    std::vector<QuotaRowKey> m_withoutHistory;
};

} // namespace cota::quota

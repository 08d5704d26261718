#pragma once

#include "imports.h"
#include "quota_copy.h"
#include "quota_reads.h"
#include "quota_view.h"
#include "rules.h"
#include "save_pass.h"
#include "suggestion.h"

#include "db/user_rights.h"

#include <functional>
#include <optional>

namespace cota::db {
class Database;
class DataSet;
} // namespace cota::db

namespace cota::quota {

// Why a quota may not be changed.
enum class ReadOnlyReason {
    None,       // it may be changed
    Campaign,   // it belongs to a FIFO campaign, which keeps it
    DayPast,    // the company validates day by day and the quota's day is past
    LaterQuota, // another ordinary quota of the company lies on its day or later
    NoUpdate,   // the user may not change records (NO_UPDATE)
};

// What an import is asked to do.
struct ImportRequest
{
    QString file;
    // Asked when the quota has product rows already: true overwrites. Without it the quota is
    // overwritten.
    std::function<bool()> overwrite;
    // The product line the planner lists (0: every line): rows of other lines are skipped in the
    // region and sector layouts.
    double line = 0;
    ImportProgress *progress = nullptr;
    sheets::DecimalSettings decimals = sheets::userDecimalSettings();
    // Reads the workbook; empty: read on the caller's thread.
    WorkbookReader read;
    // An import that stops at a row keeps the rows written before it, as the screen then shows
    // them; whole: it keeps nothing, as the command line promises.
    bool whole = false;
};

// What a suggestion is asked to do.
struct SuggestionRequest
{
    int weeks = DefaultSuggestionWeeks; // MinSuggestionWeeks .. MaxSuggestionWeeks
    double factor = 1.0;                // above 0
    // The product line the planner lists (0: every line): other lines are not suggested.
    double line = 0;
};

// A region (sector) quota as stored by storeArea.
struct StoredArea
{
    double quantity = 0; // what was written: the typed quota, or the one another user stored
    std::optional<AreaRow> area;                // the row as stored now
    std::optional<ProductTotals> productTotals; // the product's totals over its areas
};

// One quota as a planner works on it, without a window: the detail screen and the command line
// both assemble their use cases here, so they cannot disagree. It knows the quota's header, its
// company's parameters and whether the quota may be changed, and it runs each writing use case
// as one unit of work: a block inside the caller's transaction (a savepoint) or a transaction of
// its own, committed by itself and never leaving half of a refused or failed use case behind.
class QuotaSession
{
public:
    // A stored quota whose company the connected user sees; nothing when there is none.
    static std::optional<QuotaSession> open(db::Database &database, QuotaKey quota);
    // A quota whose header the caller holds; stored false: a new quota whose date is still being
    // chosen (it is never read-only for its date).
    QuotaSession(db::Database &database, const QuotaHeader &header, bool stored);

    db::Database &database() const { return *m_db; }
    const QuotaHeader &header() const { return m_header; }
    bool stored() const { return m_stored; }
    // The company's parameters; an empty mode when it has none.
    const CompanyParameters &parameters() const { return m_parameters; }
    Distribution distribution() const { return m_parameters.distribution(); }
    // The workbook layout of the company's mode; nothing when it imports none.
    std::optional<ImportLayout> importLayout() const;
    // The date rule as it stands: for a stored quota, whether its date still allows changes
    // (storedDateVerdict); for a new one, whether its save would store it (dateVerdict).
    DateVerdict verdict() const { return m_verdict; }
    ReadOnlyReason readOnly() const { return m_readOnly; }
    // Whether the quota's date keeps it from being changed: a stored quota past its day where the
    // company validates day by day, or with a later quota of the company; the campaign and the
    // user's rights aside. The product grid's available balance and editing follow it.
    bool lockedByDate() const { return isReadOnly(m_verdict, m_stored, false); }
    // Whether the product grid shows the available balance: per product and not locked by date.
    bool showsAvailable() const { return distribution() == Distribution::None && !lockedByDate(); }
    // What the user may not do to records, read when the session opened.
    const db::UserRights &rights() const { return m_rights; }
    // Why the quota may not be changed, in the user's language; empty when it may.
    QString readOnlyText() const;
    // The quota, its company and the day whose order book gives the sold amounts.
    QuotaRef ref() const;
    QDate serverDay() const { return m_serverDay; }

    // The header after it was stored or its date typed: the reference day follows it.
    void setHeader(const QuotaHeader &header, bool stored);

    // Whether the quota has product rows with a quota (the import's existence question).
    bool hasProductRows() const;
    // Refuses (QuotaGone) a stored quota that is no longer in the database: another planner
    // deleted it. Every writing use case of the session asks it first.
    void requireStillStored() const;

    // Stores the quota of one product in one region (sector). known: the quota as the caller
    // last knew it stored; when someone else stored another value meanwhile, choose decides
    // (given the conflict filled with the three amounts) whether the typed value is written or
    // the stored one kept. The product's quota becomes the total of its areas.
    StoredArea storeArea(ProductKey product, AreaKey area, double typed, double known,
                         Conflict shown, const ConflictChoice &choose);

    // Stores the rows a grid shows, as the input gives them (the save pass: the quota's product
    // rows, or one product's region or sector rows); each chunk of the pass is kept as it is
    // written. Refuses (QuotaGone) a quota another planner deleted. What the rows may hold is the
    // screen's to offer: it lets nothing be typed into a quota that may not be changed.
    void saveShownRows(const PassInput &input, Inconsistencies &inconsistencies,
                       PassProgress *progress = nullptr);

    // Deletes the quota; its product, region and sector rows go with it. Refuses (QuotaGone) one
    // another planner deleted first, and (QuotaRefused) a user who may not delete records.
    void remove();

    // Copies the quota to another day of its company, all or nothing, with the list's date rule
    // and the user's right to insert (copyQuota).
    QuotaCopy copyTo(const QDate &day) const;

    // The product rows the detail screen lists for the quota, of one line (0: every line), with
    // their quota, campaign, sold and available figures; and the bindings the grid opens them
    // with.
    db::Result productRows(double line = 0) const;
    db::ParamValues productParams(double line = 0) const;

    // The products the detail screen lists for the quota, of one line (0: every line), by code.
    QHash<QString, ProductKey> listedProducts(double line = 0) const;
    // The regions (sectors) of the company's split that the user sees; none per product.
    QSet<double> visibleAreas() const;
    // The same with their names.
    QHash<double, QString> visibleAreaNames() const;

    // What an import of the request reads and writes: the quota, and in the region and sector
    // layouts the products of the chosen line and the regions (sectors) the user sees.
    ImportInput importInput(const ImportRequest &request) const;
    // Runs the import and undoes it: what it would change, every row of the quota compared.
    // Refuses (QuotaRefused) a quota that may not be changed.
    ImportPreview previewImport(const ImportRequest &request, Inconsistencies &inconsistencies);
    // Runs the import and keeps it; given the preview the planner accepted, an import that would
    // now write otherwise writes nothing (ImportOutdated). The import's counts and skipped rows
    // are in importer.
    ImportPreview applyImport(const ImportRequest &request, QuotaImport &importer,
                              const ImportPreview *expected = nullptr);

    // What a suggestion of the request reads and writes: the quota and its day, the products of
    // the chosen line and in the split modes the regions (sectors) the user sees. Refuses
    // (QuotaRefused) weeks or a factor out of range.
    SuggestionInput suggestionInput(const SuggestionRequest &request) const;
    // Runs the suggestion and undoes it: what it would change, every row of the quota compared.
    // Refuses (QuotaRefused) a quota that may not be changed, as the import does.
    ImportPreview previewSuggestion(const SuggestionRequest &request,
                                    Inconsistencies &inconsistencies);
    // Runs the suggestion and keeps it; given the preview the planner accepted, a suggestion that
    // would now write otherwise writes nothing (ImportOutdated).
    ImportPreview applySuggestion(const SuggestionRequest &request, QuotaSuggestion &suggestion,
                                  const ImportPreview *expected = nullptr);

private:
    void requireWritable() const;
    // The layout a writable quota imports in; refused otherwise.
    ImportLayout writableLayout() const;

    db::Database *m_db;
    QuotaHeader m_header;
    bool m_stored = true;
    CompanyParameters m_parameters;
    DateFacts m_facts;
    DateVerdict m_verdict = DateVerdict::Allowed;
    ReadOnlyReason m_readOnly = ReadOnlyReason::None;
    db::UserRights m_rights;
    QDate m_serverDay;
};

// A use case the quota does not allow (it may not be changed, for instance); the message is in
// the user's language.
class QuotaRefused : public std::runtime_error
{
public:
    explicit QuotaRefused(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
    QString message() const { return QString::fromStdString(what()); }
};

// The stored quota was deleted by another planner: nothing more is stored into it.
class QuotaGone : public QuotaRefused
{
public:
    explicit QuotaGone(double quota);
    double quota() const { return m_quota; }

private:
    double m_quota;
};

} // namespace cota::quota

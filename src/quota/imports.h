#pragma once

#include "inconsistency.h"
#include "keys.h"

#include "sheets/cell.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>

#include <compare>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace cota::sheets {
class Workbook;
}

namespace cota::db {
class Database;
class DataSet;
} // namespace cota::db

namespace cota::quota {

// The workbook layouts a quota is filled from, one per quota mode of the company.
enum class ImportLayout {
    Products, // plain (codes in A from row 2) or titled (codes in B from row 4)
    Sectors,  // one row per product and sector, from row 2
    Regions,  // products down, regions across, addressed relative to the used range
};
// The layout of a quota mode as stored: "P", "S" or "R" (blanks around ignored); nothing for
// any other mode, which imports nothing.
std::optional<ImportLayout> importLayoutOfMode(const QString &mode);

// A number of the workbook as the code of a product (CODIGO_PRODUTO is text): its shortest
// decimal form.
QString codeText(double code);

// The question asked before a quota that already has product rows is overwritten.
QString existenceQuestion();

// Where an import reports: a caption, the bar's position, the line of the row being written;
// idle() before each workbook row (1-based, of rows in all) lets a window repaint.
class ImportProgress
{
public:
    virtual ~ImportProgress() = default;
    virtual void caption(const QString &text) = 0;
    virtual void position(int percent) = 0;
    virtual void message(const QString &text) = 0;
    virtual void idle(int row, int rows)
    {
        Q_UNUSED(row);
        Q_UNUSED(rows);
    }
};

// A quantity of the workbook that the quota rules refuse (a fraction or a negative number):
// the row is neither checked nor written.
struct RefusedQuantity
{
    int row = 0; // as the user sees it in the workbook
    QString code;
    QVariant area; // region or sector, when the layout has one
    double quantity = 0;
};
// The message that names the refused quantities, one line each.
QString refusedQuantitiesText(const std::vector<RefusedQuantity> &refused);

// Why a workbook row (a cell of the region layout) was not written.
enum class SkipReason {
    UnknownCode, // no product has the code
    NotListed,   // the product, region or sector is not among those the screen lists
    Fraction,    // a quantity with decimals
    Negative,    // a quantity below 0
    TooLarge,    // a quantity of more digits than the quota holds
    NoQuantity,  // the quantity cell reads no number
    WriteFailed, // the database refused the row
    UnknownArea, // a region or sector the user does not see (a column or a cell of one)
    NotANumber,  // a text in the quantity cell that is no number
    InvalidCode, // figures on a row whose code cell holds no product code
    ZeroKept,    // a 0 in the region layout, which leaves the region's quota as it is
    Repeated,    // a product (and sector or region) the workbook names again further down, whose
                 // last row is written
};
struct SkippedRow
{
    int row = 0; // as the user sees it in the workbook
    QString code;
    QVariant area; // region or sector, when the layout has one
    std::optional<double> quantity;
    SkipReason reason = SkipReason::UnknownCode;
};

// The rows an import skipped, in their order: 24 bytes a row, each code kept once however many
// rows name it (a workbook of a million rows may skip them all). Rows are given by value. Rows
// past kMaxListed (a sheet's height: every row of the product and sector layouts) are counted, not
// kept: a region workbook may skip tens of millions of cells.
class SkippedRows
{
public:
    static constexpr std::size_t kMaxListed = std::size_t(1) << 20;

    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = SkippedRow;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = SkippedRow;

        const_iterator() = default;
        const_iterator(const SkippedRows *rows, std::size_t at)
            : m_rows(rows)
            , m_at(at)
        {}
        SkippedRow operator*() const { return (*m_rows)[m_at]; }
        const_iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        const_iterator operator++(int) { return {m_rows, m_at++}; }
        const_iterator &operator--()
        {
            --m_at;
            return *this;
        }
        const_iterator &operator+=(difference_type n)
        {
            m_at += std::size_t(n);
            return *this;
        }
        const_iterator operator+(difference_type n) const
        {
            return {m_rows, m_at + std::size_t(n)};
        }
        difference_type operator-(const const_iterator &o) const
        {
            return difference_type(m_at) - difference_type(o.m_at);
        }
        SkippedRow operator[](difference_type n) const { return (*m_rows)[m_at + std::size_t(n)]; }
        bool operator==(const const_iterator &o) const { return m_at == o.m_at; }
        auto operator<=>(const const_iterator &o) const { return m_at <=> o.m_at; }
        std::size_t index() const { return m_at; }

    private:
        const SkippedRows *m_rows = nullptr;
        std::size_t m_at = 0;
    };

    SkippedRows() = default;
    explicit SkippedRows(const std::vector<SkippedRow> &rows);

    // The rows kept; unlisted(): those counted past them.
    std::size_t size() const { return m_rows.size(); }
    bool empty() const { return m_rows.empty(); }
    std::size_t unlisted() const { return m_unlisted; }
    SkippedRow operator[](std::size_t i) const;
    SkippedRow front() const { return (*this)[0]; }
    SkippedRow back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(const SkippedRow &row);
    // Puts each row before the row now at its index (after those already there), the rows given
    // in the order of their indexes.
    void insertBefore(const std::vector<std::pair<std::size_t, SkippedRow>> &rows);
    void setReason(std::size_t i, SkipReason reason);
    // In workbook row order; rows of one workbook row keep their order.
    void sortByRow();
    void clear();
    // The code as this list keeps it: rows naming one code share its text.
    QString intern(const QString &code);

private:
    struct Entry
    {
        double quantity;
        double area;
        std::uint32_t code;  // index into m_codes
        std::uint32_t flags; // workbook row (24 bits), reason (6), quantity and area given
    };
    static constexpr std::uint32_t kRowBits = 24, kRowMask = (1u << kRowBits) - 1;
    static constexpr std::uint32_t kHasQuantity = 1u << 30, kHasArea = 1u << 31;
    Entry entryOf(const SkippedRow &row);
    static int rowOf(const Entry &e) { return int(e.flags & kRowMask); }

    std::vector<Entry> m_rows;
    std::size_t m_unlisted = 0;
    std::vector<QString> m_codes;
    QHash<QString, std::uint32_t> m_codeIndex;
};

// What an import would do to one product (in one region or sector) of the quota.
struct PreviewRow
{
    enum class Situation {
        Changed,   // its quota changes
        New,       // a row the quota did not have
        BelowSold, // written below what is sold
        Skipped,   // not written: see reason
        Removed,   // a stored row that would be gone
        NoHistory, // a stored row a suggestion leaves as it is: no order in the weeks it reads
        SoldOnly,  // a row the closing refresh adds where something is sold and the quota had
                   // none: it holds no quota, only what is sold
    };
    QString code;
    QVariant area;                                      // region or sector, when the layout has one
    QString areaName;                                   // its name, when the user sees it
    std::optional<double> storedQuantity, storedWeight; // nothing: no stored row
    std::optional<double> sold; // what the row's order book sold, as the write leaves it
    // a skipped row: the workbook's quantity only; a removed row: nothing
    std::optional<double> newQuantity, newWeight;
    Situation situation = Situation::Changed;
    SkipReason reason = SkipReason::UnknownCode; // of a skipped row
};
// The situation of a row as `cota import --dry-run` prints it: short Portuguese words.
QString previewSituationText(const PreviewRow &row);

// The comparison an import would make, of every stored row of the quota before and after it: the
// rows that would be new, change, be written below what is sold or be gone (in the region and
// sector layouts their rows, and any product row gone), ordered by product code and area, then
// the workbook rows it would skip, in workbook order; the totals are those of the rows listed.
struct ImportPreview
{
    std::vector<PreviewRow> rows;
    Amount storedTotal, newTotal;
    // The existence question was answered No: nothing would be read.
    bool declined = false;
    // A row that ends the import (sector layout): its error; the rows are those written before.
    QString stoppedBy;
    // Skipped rows past those listed (SkippedRows::kMaxListed), counted only.
    std::size_t unlistedSkipped = 0;
};

// What an import is given.
// Reads the workbook of an import with its first sheet: the part of an import that needs no
// database, which a screen runs beside its window. Throws sheets::WorkbookError.
std::unique_ptr<sheets::Workbook> readImportWorkbook(const QString &file);
// How an import gets its workbook: readImportWorkbook, run where the caller chooses.
using WorkbookReader = std::function<std::unique_ptr<sheets::Workbook>(const QString &file)>;
struct ImportInput;
// The workbook of an import, its first sheet read: by the input's reader, or here.
std::unique_ptr<sheets::Workbook> workbookOf(const ImportInput &input);

struct ImportInput
{
    QuotaRef quota;
    QString file;
    // Asked when the quota has product rows already: true overwrites. Without it the quota is
    // overwritten.
    std::function<bool()> overwrite;
    // Sector and region layouts: the products (by code) and the sectors or regions that the
    // screen lists; a row naming anything else is skipped. The product layout matches any
    // product of the company's catalogue.
    QHash<QString, ProductKey> products;
    QSet<double> areas;
    // The names of those areas, shown beside their codes.
    QHash<double, QString> areaNames;
    ImportProgress *progress = nullptr;
    sheets::DecimalSettings decimals = sheets::userDecimalSettings();
    // Reads the workbook; empty: readImportWorkbook, here.
    WorkbookReader read;
};

// Whether two comparisons list the same rows with the same amounts and situations.
bool sameChanges(const ImportPreview &a, const ImportPreview &b);

// Gives the rows of a comparison the names of their regions (sectors).
void nameAreas(ImportPreview &preview, const QHash<double, QString> &names);

// A quota row by product code and area (0 at the product level).
using QuotaRowKey = std::pair<QString, double>;

// The stored rows of a quota before a write, to list what the write changed as an import's
// preview lists it. level: the rows the write makes (products for None, else the regions or
// sectors, whose products' rows are compared for being gone).
class QuotaComparison
{
public:
    // Reads the rows as they stand now.
    QuotaComparison(db::Database &database, QuotaKey quota, Distribution level);
    // The rows as they stand now against those read before: new, changed, written below what is
    // sold (an item of inconsistencies whose row is among written) or gone, ordered by code and
    // area, then the skipped rows in their order. unchanged: stored rows the write left as they
    // are on purpose, listed among the others as NoHistory (with their stored amounts, out of the
    // totals) unless they changed all the same.
    ImportPreview compare(const std::vector<QuotaRowKey> &written,
                          const Inconsistencies &inconsistencies, const SkippedRows &skipped,
                          const std::vector<QuotaRowKey> &unchanged = {}) const;
    ImportPreview compare(const std::vector<QuotaRowKey> &written,
                          const Inconsistencies &inconsistencies,
                          const std::vector<SkippedRow> &skipped,
                          const std::vector<QuotaRowKey> &unchanged = {}) const
    {
        return compare(written, inconsistencies, SkippedRows(skipped), unchanged);
    }

private:
    using Rows = QMap<QuotaRowKey, Amount>;
    // The rows of the level; sold, when given, receives what each sold.
    Rows read(Distribution level, QMap<QuotaRowKey, double> *sold = nullptr) const;

    db::Database &m_db;
    QuotaKey m_quota;
    Distribution m_level;
    QMap<QuotaRowKey, double> m_soldBefore; // filled as m_before is read
    Rows m_before, m_beforeProducts;
};

// The quota changed after its preview was shown: the import would now write otherwise, and wrote
// nothing.
class ImportOutdated : public std::runtime_error
{
public:
    explicit ImportOutdated(const QString &message)
        : std::runtime_error(message.toStdString())
    {}
};

// Fills a quota from a workbook. Each recognised row is checked against what is sold (items
// below it go to the inconsistency list) and written through the stored statements; a row that
// matches nothing, or whose write fails, is skipped; the closing step brings the sold amounts up
// to date. The import is one block inside the caller's transaction (a savepoint), or a
// transaction of its own when none is open; it never commits the caller's transaction. An error
// undoes it all and goes on to the caller, but for a row that ends a sector import
// (sheets::CellReadError): the rows before it and the closing step are kept, then the error goes
// on.
class QuotaImport
{
public:
    QuotaImport(db::Database &database, Inconsistencies &inconsistencies);

    void run(ImportLayout layout, const ImportInput &input);
    // Runs the same import, compares every stored row of the quota before and after, and undoes
    // everything: the caller's transaction is as it was. The inconsistency list receives what
    // the import would list. Errors other than a row that ends the import go on to the caller.
    ImportPreview preview(ImportLayout layout, const ImportInput &input);
    // Runs the import as preview() does and keeps what it wrote, returning the comparison. Given
    // the preview the planner accepted, an import that would now write otherwise is undone and
    // ImportOutdated thrown.
    ImportPreview apply(ImportLayout layout, const ImportInput &input,
                        const ImportPreview *expected = nullptr);

    // The existence question was answered No: nothing was read.
    bool declined() const { return m_declined; }
    // Rows (product layouts) or cells (sector and region layouts) written.
    int written() const { return m_written; }
    const std::vector<RefusedQuantity> &refused() const { return m_refused; }
    // Rows not written and why, in workbook order (refused quantities included).
    const SkippedRows &skipped() const { return m_skipped; }

private:
    // The products of the codes a workbook names (key, description, net weight) and the sold
    // amounts of the quota's products, by product code.
    struct CatalogueProduct
    {
        double key;
        QString description;
        double netWeight;
    };
    struct Catalogue
    {
        QHash<QString, CatalogueProduct> products;
        QHash<QString, Amount> sold;
        // the stored quota of each product the quota holds a row of, by code, when asked for
        QHash<QString, Amount> stored;
    };
    QHash<QString, CatalogueProduct> productsOf(const QSet<QString> &codes) const;
    Catalogue readCatalogue(const QuotaRef &quota, const QSet<QString> &codes,
                            bool stored = false) const;
    // The weight of a quantity of the product with the code (its net weight times the
    // quantity); 0 when no product has the code.
    static double CalculaPeso(const Catalogue &catalogue, const QString &code, double quantity);
    bool askOverwrite(const ImportInput &input);
    ImportPreview compared(ImportLayout layout, const ImportInput &input, bool keep,
                           const ImportPreview *expected);
    void products(const ImportInput &input);
    void sectors(const ImportInput &input);
    void regions(const ImportInput &input);
    // The sold amounts of the quota's region (sector) rows by product code and area, where
    // something is sold (imports::areaSold).
    using AreaSold = QHash<std::pair<QString, double>, QList<QVariant>>;
    AreaSold readAreaSold(const QuotaRef &quota, Distribution distribution) const;
    // A region (sector) quota of the workbook, written with the others once it is read.
    struct PendingArea
    {
        ProductKey product;
        QString code;
        double area;
        double quantity;
        int row;       // as the user sees it in the workbook
        size_t skipAt; // where in the skipped rows it goes should its write fail
        // whether it was checked against what is sold before its write: a row the quota did
        // not have learns what is sold as it is written, and is checked then
        bool checked = false;
    };
    // The item of the inconsistency list of a row, from its workbook row.
    using AreaItem = std::function<Inconsistency(const PendingArea &)>;
    // Writes them in their order: a row whose write fails is skipped, the others are written;
    // the new rows written below what is sold are listed then, as itemOf gives them.
    void writeAreas(const ImportInput &input, Distribution distribution,
                    const std::vector<PendingArea> &pending, int rows, const AreaItem &itemOf);
    // The items below what is sold in their order, each with the index of its pending row when
    // it has one.
    using BelowSold = std::vector<std::pair<std::optional<size_t>, Inconsistency>>;
    // Of the pending rows naming one product and area, the last is kept; the others are told as
    // repeated in their places among the skipped rows, and their items of below are dropped (the
    // others' indexes follow their rows). Called while a workbook is read, it keeps the pending
    // rows to one per product and area.
    void dropRepeated(std::vector<PendingArea> &pending, BelowSold &below);
    // Drops the repeated rows, lists the items below what is sold, then writes the rows.
    void writePending(const ImportInput &input, Distribution distribution,
                      std::vector<PendingArea> &pending, BelowSold &below, int rows,
                      const AreaItem &itemOf);
    // A quantity the rules refuse is recorded and skips its row (true).
    bool refuse(int row, const QString &code, const QVariant &area, double quantity);
    void skip(int row, const QString &code, const QVariant &area, std::optional<double> quantity,
              SkipReason reason);
    // Rows skipped as not listed whose code no product has are told as unknown codes.
    void tellUnknownCodes();

    db::Database &m_db;
    Inconsistencies &m_inconsistencies;
    bool m_declined = false;
    int m_written = 0;
    std::vector<RefusedQuantity> m_refused;
    SkippedRows m_skipped;
    // the product codes and areas (0 for products) written, for the comparison of preview()
    std::vector<QuotaRowKey> m_writtenRows;
};

} // namespace cota::quota

#pragma once

#include "keys.h"

#include "sheets/cell.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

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

// What an import is given.
struct ImportInput
{
    QuotaRef quota;
    QString file;
    // Asked when the quota has product rows already: true overwrites. Without it the quota is
    // overwritten.
    std::function<bool()> overwrite;
    // Runs once the import has begun, before the existence question: what the screen holds
    // unsaved is stored here (the closing steps run also when it fails).
    std::function<void()> beforeReading;
    // Sector and region layouts: the products (by code) and the sectors or regions that the
    // screen lists; a row naming anything else is skipped. The product layout matches any
    // product of the company's catalogue.
    QHash<QString, ProductKey> products;
    QSet<double> areas;
    ImportProgress *progress = nullptr;
    sheets::DecimalSettings decimals = sheets::userDecimalSettings();
};

// Fills a quota from a workbook. Each recognised row is checked against what is sold (items
// below it go to the inconsistency list) and written through the stored statements; a row that
// matches nothing, or whose write fails, is skipped. The closing steps (the product layout
// commits the open transaction; every layout brings the sold amounts up to date) run however
// the import ends, and an error then goes on to the caller. Sector and region imports write
// inside the caller's transaction; the product import starts one when none is open.
class QuotaImport
{
public:
    QuotaImport(db::Database &database, db::DataSet &inconsistencies);

    void run(ImportLayout layout, const ImportInput &input);

    // The existence question was answered No: nothing was read.
    bool declined() const { return m_declined; }
    // Rows (product layouts) or cells (sector and region layouts) written.
    int written() const { return m_written; }
    const std::vector<RefusedQuantity> &refused() const { return m_refused; }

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
    };
    Catalogue readCatalogue(const QuotaRef &quota, const QSet<QString> &codes) const;
    // The weight of a quantity of the product with the code (its net weight times the
    // quantity); 0 when no product has the code.
    static double CalculaPeso(const Catalogue &catalogue, const QString &code, double quantity);
    bool askOverwrite(const ImportInput &input);
    void products(const ImportInput &input);
    void sectors(const ImportInput &input);
    void regions(const ImportInput &input);
    // A quantity the rules refuse is recorded and skips its row (true).
    bool refuse(int row, const QString &code, const QVariant &area, double quantity);

    db::Database &m_db;
    db::DataSet &m_inconsistencies;
    bool m_declined = false;
    int m_written = 0;
    std::vector<RefusedQuantity> m_refused;
};

} // namespace cota::quota

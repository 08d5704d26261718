#include "imports.h"
#include "import_cells_p.h"

#include "quota_store.h"
#include "rules.h"
#include "save_pass.h"
#include "statements/imports.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "sheets/workbook.h"

#include <QCoreApplication>
#include <QLocale>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;
namespace imports = statements::imports;

// The letter's case matters, while blanks around it do not; anything else gives no layout.
std::optional<ImportLayout> importLayoutOfMode(const QString &mode)
{
    const QString m = mode.trimmed();
    if (m == u"P"_s)
        return ImportLayout::Products;
    if (m == u"S"_s)
        return ImportLayout::Sectors;
    if (m == u"R"_s)
        return ImportLayout::Regions;
    return std::nullopt;
}

QString existenceQuestion()
{
    // The source text, its carriage return included, is the key the translation is found by;
    // changing it loses the translation.
    return QCoreApplication::translate("cota::quota::QuotaImport",
                                       "Existem produtos com Cota de Estoque informada.\r"
                                       "Deseja sobrepor as quantidades da Cota de Estoque?");
}

// One heading line, then one line per refused quantity. The heading comes even for an empty list,
// so the caller decides whether there is anything to tell.
QString refusedQuantitiesText(const std::vector<RefusedQuantity> &refused)
{
    const QLocale locale;
    QStringList lines{QCoreApplication::translate(
        "cota::quota::QuotaImport",
        "As quantidades abaixo não foram importadas: a cota aceita apenas quantidades inteiras "
        "e não negativas, de até 15 dígitos.")};
    for (const RefusedQuantity &r : refused) {
        QString line =
            QCoreApplication::translate("cota::quota::QuotaImport", "Linha %1: produto %2")
                .arg(r.row)
                .arg(r.code);
        // Product rows have an invalid area and leave this part out; an area is shown without
        // decimals.
        if (r.area.isValid())
            line += QCoreApplication::translate("cota::quota::QuotaImport", ", região/setor %1")
                        .arg(number(r.area), 0, 'f', 0);
        // The shortest digits that read back as the same number, so a refused fraction shows as it
        // was read: 2.5, with the locale's decimal sign.
        line += QCoreApplication::translate("cota::quota::QuotaImport", ", quantidade ") +
                locale.toString(r.quantity, 'g', QLocale::FloatingPointShortest);
        lines.append(line);
    }
    return lines.join(u'\n');
}

SkippedRows::SkippedRows(const std::vector<SkippedRow> &rows)
{
    m_rows.reserve(std::min(rows.size(), kMaxListed));
    for (const SkippedRow &row : rows)
        push_back(row);
}

QString SkippedRows::intern(const QString &code)
{
    return m_codes[entryOf({0, code, QVariant(), std::nullopt, SkipReason::UnknownCode}).code];
}

SkippedRows::Entry SkippedRows::entryOf(const SkippedRow &row)
{
    auto found = m_codeIndex.constFind(row.code);
    if (found == m_codeIndex.cend()) {
        found = m_codeIndex.insert(row.code, std::uint32_t(m_codes.size()));
        m_codes.push_back(row.code);
    }
    Entry e{row.quantity.value_or(0), row.area.isValid() ? number(row.area) : 0, *found,
            (std::uint32_t(std::clamp(row.row, 0, int(kRowMask)))) | std::uint32_t(row.reason)
                                                                         << kRowBits};
    if (row.quantity)
        e.flags |= kHasQuantity;
    if (row.area.isValid())
        e.flags |= kHasArea;
    return e;
}

SkippedRow SkippedRows::operator[](std::size_t i) const
{
    const Entry &e = m_rows[i];
    SkippedRow row;
    row.row = rowOf(e);
    row.code = m_codes[e.code];
    if (e.flags & kHasArea)
        row.area = e.area;
    if (e.flags & kHasQuantity)
        row.quantity = e.quantity;
    row.reason = SkipReason((e.flags >> kRowBits) & 0x3F);
    return row;
}

void SkippedRows::push_back(const SkippedRow &row)
{
    if (m_rows.size() < kMaxListed)
        m_rows.push_back(entryOf(row));
    else
        ++m_unlisted;
}

void SkippedRows::insertBefore(const std::vector<std::pair<std::size_t, SkippedRow>> &rows)
{
    if (rows.empty())
        return;
    std::vector<Entry> merged;
    merged.reserve(m_rows.size() + rows.size());
    std::size_t from = 0;
    for (const auto &[at, row] : rows) {
        for (; from < at && from < m_rows.size(); ++from)
            merged.push_back(m_rows[from]);
        merged.push_back(entryOf(row));
    }
    merged.insert(merged.end(), m_rows.begin() + qsizetype(from), m_rows.end());
    if (merged.size() > kMaxListed) {
        m_unlisted += merged.size() - kMaxListed;
        merged.resize(kMaxListed);
    }
    m_rows = std::move(merged);
}

void SkippedRows::setReason(std::size_t i, SkipReason reason)
{
    Entry &e = m_rows[i];
    e.flags = (e.flags & ~(0x3Fu << kRowBits)) | std::uint32_t(reason) << kRowBits;
}

void SkippedRows::sortByRow()
{
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Entry &a, const Entry &b) { return rowOf(a) < rowOf(b); });
}

void SkippedRows::clear()
{
    m_rows = {};
    m_unlisted = 0;
    m_codes = {};
    m_codeIndex = {};
}

// Only a fault of the row's own data skips the row; a failure from another planner's work or
// from the server (a lock, a timeout, a lost connection, ...) ends the whole write, which is then
// undone and may be run again: skipping the row would keep half of it and report success.
QString codeText(double code)
{
    const std::string text = sheets::shortestDecimal(code);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

bool endsTheWrite(const std::exception &e)
{
    const auto *error = dynamic_cast<const db::DbError *>(&e);
    return error && !error->rowData();
}

namespace import_cells {

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The number read of a cell, or nothing where that read fails.
std::optional<double> tryNumber(const sheets::Sheet &sheet, int col, int row,
                                const sheets::DecimalSettings &decimals)
{
    // Only a failed cell read becomes nothing; other exceptions pass through.
    try {
        return sheet.number(col, row, decimals);
    } catch (const sheets::CellReadError &) {
        return std::nullopt;
    }
}

// A text cell that holds no number: read as a number it would give 0, which is no figure the
// planner typed. An empty text is an empty cell.
bool textNoNumber(const sheets::CellValue &value, const sheets::DecimalSettings &decimals)
{
    if (value.type != sheets::CellType::Text)
        return false;
    const QString text = QString::fromUtf8(value.text.data(), qsizetype(value.text.size()));
    return !text.trimmed().isEmpty() && !sheets::textToNumber(value.text, decimals);
}

// Whether a cell holds anything: a number, a text that is not blank, true or false, an error.
bool holdsSomething(const sheets::CellValue &value)
{
    if (value.type == sheets::CellType::Empty)
        return false;
    return value.type != sheets::CellType::Text ||
           !QString::fromUtf8(value.text.data(), qsizetype(value.text.size())).trimmed().isEmpty();
}

// A cell value converted to a number as a variant conversion does: empty is 0, a text that is
// no number fails.
double plainNumber(const sheets::CellValue &value, const sheets::DecimalSettings &decimals, int row,
                   int col)
{
    // The message gives the row and column as the caller counts them, within the used range,
    // together with the cell's text.
    const auto fail = [&]() -> double {
        throw sheets::CellReadError("a célula da linha " + std::to_string(row) + ", coluna " +
                                    std::to_string(col) + " da área usada (" +
                                    sheets::valueText(value) + ") não é um número");
    };
    switch (value.type) {
    case sheets::CellType::Empty:
        return 0;
    case sheets::CellType::Number:
        return value.number;
    case sheets::CellType::Boolean:
        // True is -1, as in an OLE variant, not 1.
        return value.number != 0 ? -1 : 0;
    case sheets::CellType::Text:
        if (const auto n = sheets::textToNumber(value.text, decimals))
            return *n;
        return fail();
    case sheets::CellType::Error:
        break;
    }
    return fail();
}

QString cellText(const sheets::CellValue &value)
{
    return value.type == sheets::CellType::Empty ? QString() : fromUtf8(sheets::valueText(value));
}

// The product grid as the detail screen exports it, in whatever language its titles are: a band
// row with titles over the quota, campaign and sold columns (C, E, G) and none over the code and
// the description, over a caption row that titles every column, quantity and weight alternating
// under the bands. Its products follow from row 3: code, description, quantity and weight in A
// to D.
bool isProductGridExport(const sheets::Sheet &sheet)
{
    const auto text = [&](int col, int row) {
        const sheets::CellValue v = sheet.cell(col, row);
        return v.type == sheets::CellType::Text
                   ? QString::fromUtf8(v.text.data(), qsizetype(v.text.size())).trimmed()
                   : QString();
    };
    const auto blank = [&](int col, int row) {
        const sheets::CellValue v = sheet.cell(col, row);
        return v.type == sheets::CellType::Empty ||
               (v.type == sheets::CellType::Text && text(col, row).isEmpty());
    };
    if (!blank(0, 0) || !blank(1, 0) || text(2, 0).isEmpty() || text(4, 0).isEmpty() ||
        text(6, 0).isEmpty())
        return false;
    for (int col = 0; col < 8; ++col) {
        if (text(col, 1).isEmpty())
            return false;
    }
    const QString quantity = text(2, 1), weight = text(3, 1);
    return quantity != weight && text(4, 1) == quantity && text(6, 1) == quantity &&
           text(5, 1) == weight && text(7, 1) == weight;
}

// The product grid exported holds no region or sector: read in their layouts, its rows would
// all be skipped, so it is refused, saying what to import instead.
void refuseProductGrid(const sheets::Sheet &sheet, Distribution distribution)
{
    if (!isProductGridExport(sheet))
        return;
    const QString text =
        distribution == Distribution::Sector
            ? QCoreApplication::translate(
                  "cota::quota::QuotaImport",
                  "Esta planilha é a grade de produtos exportada da cota e não traz as cotas por "
                  "setor: nada foi importado. Para editar as cotas por setor, exporte a "
                  "distribuição (seta do botão Exportar), altere-a e importe-a de volta.")
            : QCoreApplication::translate(
                  "cota::quota::QuotaImport",
                  "Esta planilha é a grade de produtos exportada da cota e não traz as cotas por "
                  "região: nada foi importado. Para editar as cotas por região, exporte a "
                  "distribuição (seta do botão Exportar), altere-a e importe-a de volta.");
    throw sheets::WorkbookError(text.toStdString());
}

} // namespace import_cells

using namespace import_cells;

// The net weight times the quantity: 2.5 and 10 give 25. A code that is not in the catalogue
// weighs 0, which is no error here.
double QuotaImport::CalculaPeso(const Catalogue &catalogue, const QString &code, double quantity)
{
    const auto p = catalogue.products.find(code);
    return p == catalogue.products.end() ? 0.0 : p->netWeight * quantity;
}

QHash<QString, QuotaImport::CatalogueProduct>
QuotaImport::productsOf(const QSet<QString> &codes) const
{
    QHash<QString, CatalogueProduct> products;
    // Bounds the parameters of one statement: 501 codes are read in three statements of 250, 250
    // and 1.
    constexpr int PerStatement = 250;
    const QStringList all(codes.begin(), codes.end());
    for (qsizetype start = 0; start < all.size(); start += PerStatement) {
        const int n = int(std::min<qsizetype>(PerStatement, all.size() - start));
        // The names C0, C1 and so on must match the placeholders of the statement built for the
        // same n.
        db::ParamValues values;
        for (int i = 0; i < n; ++i)
            values.emplace_back(u"C"_s + QString::number(i), all.at(start + i));
        for (const auto &r : m_db.execute(imports::productsByCode(n), values).rows) {
            // the first product of a code, as a lookup of the code finds it
            products.insert(r.at(0).toString(),
                            {number(r.at(1)), r.at(2).toString(), number(r.at(3))});
        }
    }
    return products;
}

QuotaImport::Catalogue QuotaImport::readCatalogue(const QuotaRef &quota, const QSet<QString> &codes,
                                                  bool stored) const
{
    Catalogue catalogue;
    catalogue.products = productsOf(codes);
    if (stored) {
        for (const auto &r : m_db.execute(imports::quotaRows(Distribution::None),
                                          {{u"V_ID_DISPONIBILIDADE_VENDA"_s, quota.quota.id}})
                                 .rows)
            catalogue.stored.insert(r.at(0).toString(), {number(r.at(2)), number(r.at(3))});
    }
    for (const auto &r :
         m_db.execute(imports::quotaSold(), {{u"V_ID_DISPONIBILIDADE_VENDA"_s, quota.quota.id}})
             .rows)
        catalogue.sold.insert(r.at(0).toString(), {number(r.at(1)), number(r.at(2))});
    return catalogue;
}

std::unique_ptr<sheets::Workbook> workbookOf(const ImportInput &input)
{
    return input.read ? input.read(input.file) : readImportWorkbook(input.file);
}

std::unique_ptr<sheets::Workbook> readImportWorkbook(const QString &file)
{
    std::unique_ptr<sheets::Workbook> workbook = sheets::Workbook::loadFile(file.toStdString());
    workbook->sheet(0);
    return workbook;
}

// The list of inconsistencies belongs to the caller and must outlive this object. It is only
// appended to; run() does not clear it.
QuotaImport::QuotaImport(db::Database &database, Inconsistencies &inconsistencies)
    : m_db(database)
    , m_inconsistencies(inconsistencies)
{}

// True when the import may go on. The question is put only when the quota already has product rows
// and the caller gave a way to ask; without one the rows are overwritten.
bool QuotaImport::askOverwrite(const ImportInput &input)
{
    const db::Result rows = m_db.execute(imports::productRowsExist(),
                                         {{u"V_ID_DISPONIBILIDADE_VENDA"_s, input.quota.quota.id}});
    if (rows.rows.empty() || !input.overwrite || input.overwrite())
        return true;
    // Tells a refusal by the user from an import that found nothing to write. run() still does its
    // closing refresh after it.
    m_declined = true;
    return false;
}

// True when the quantity cannot be taken and the caller must drop the row. The row goes on two
// lists: m_refused for the message to the user and m_skipped for the preview.
bool QuotaImport::refuse(int row, const QString &code, const QVariant &area, double quantity)
{
    const EntryProblem problem = checkQuantity(quantity);
    if (problem == EntryProblem::None)
        return false;
    m_refused.push_back({row, code, area, quantity});
    // A problem other than a fraction or an excess of digits is told as a negative quantity.
    skip(row, code, area, quantity,
         problem == EntryProblem::Fraction   ? SkipReason::Fraction
         : problem == EntryProblem::TooLarge ? SkipReason::TooLarge
                                             : SkipReason::Negative);
    return true;
}

void QuotaImport::skip(int row, const QString &code, const QVariant &area,
                       std::optional<double> quantity, SkipReason reason)
{
    m_skipped.push_back({row, code, area, quantity, reason});
}

void QuotaImport::tellUnknownCodes()
{
    QSet<QString> codes;
    for (const SkippedRow &s : m_skipped) {
        if (s.reason == SkipReason::NotListed)
            codes.insert(s.code);
    }
    if (codes.isEmpty())
        return;
    const QHash<QString, CatalogueProduct> known = productsOf(codes);
    for (auto s = m_skipped.begin(); s != m_skipped.end(); ++s) {
        const SkippedRow row = *s;
        if (row.reason == SkipReason::NotListed && !known.contains(row.code))
            m_skipped.setReason(s.index(), SkipReason::UnknownCode);
    }
}

void QuotaImport::run(ImportLayout layout, const ImportInput &input)
{
    // Results of an earlier run must not mix with this one's, as compared() reads these members
    // after the run.
    m_declined = false;
    m_written = 0;
    m_refused.clear();
    m_skipped.clear();
    m_writtenRows.clear();
    QuotaStore store(m_db);
    // one block: a workbook that cannot be read leaves nothing written, not even the closing
    // refresh; a row that ends a sector import keeps the rows before it. The closing refresh
    // brings the product rows' sold amounts up to date in every layout, and gives the products
    // sold in a region (sector) without a row of it one with quota 0.
    db::AtomicBlock block(m_db);
    // Throws CellReadError when a cell ends a sector or region import; by then the layout's method
    // has written the rows before it.
    const auto body = [&] {
        switch (layout) {
        case ImportLayout::Products:
            products(input);
            break;
        case ImportLayout::Sectors:
            sectors(input);
            break;
        case ImportLayout::Regions:
            regions(input);
            break;
        }
    };
    const auto closing = [&] {
        switch (layout) {
        case ImportLayout::Products:
            if (input.progress)
                input.progress->message(QString());
            store.Q_AtualizaCotaVazia(input.quota);
            break;
        case ImportLayout::Sectors:
            store.Q_AtualizaCotaVaziaSetor(input.quota);
            store.Q_AtualizaCotaVazia(input.quota);
            break;
        case ImportLayout::Regions:
            store.Q_AtualizaCotaVaziaRegiao(input.quota);
            store.Q_AtualizaCotaVazia(input.quota);
            break;
        }
    };
    try {
        body();
    } catch (const sheets::CellReadError &) {
        // The rows written so far are refreshed and kept, and the error still reaches the caller.
        // Any other exception leaves the block uncommitted and undoes the write.
        closing();
        block.commit();
        throw;
    }
    closing();
    block.commit();
}

void QuotaImport::products(const ImportInput &input)
{
    ImportProgress *progress = input.progress;
    if (progress) {
        progress->caption(QCoreApplication::translate(
            "cota::quota::QuotaImport", "Aguarde, iniciando processo de importação... "));
        progress->position(0);
        progress->caption(QCoreApplication::translate("cota::quota::QuotaImport",
                                                      "Aguarde, filtrando os produtos ..."));
        progress->position(15);
    }
    const std::unique_ptr<sheets::Workbook> workbook = workbookOf(input);
    const sheets::Sheet &sheet = workbook->sheet(0);
    if (progress) {
        progress->position(33);
        progress->caption(QCoreApplication::translate("cota::quota::QuotaImport",
                                                      "Aguarde, atualizando os produtos ..."));
    }
    if (!askOverwrite(input)) {
        if (progress)
            progress->position(100);
        return;
    }

    // A2 holding a product code: the plain layout; the band and caption rows of the detail's
    // grid export: its products from row 3 in the plain layout's columns; anything else: the
    // titled one
    const bool exported = isProductGridExport(sheet);
    const bool plain = sheets::codigoValido(sheets::valueText(sheet.value(0, 1)));
    const int c = plain || exported ? 0 : 1;
    const int firstRow = exported ? 2 : plain ? 1 : 3;
    if (progress)
        progress->position(33);
    const sheets::DecimalSettings &decimals = input.decimals;
    const QuotaRef &quota = input.quota;
    const int lastRow = sheet.lastRow();

    // the products the workbook names and what the quota sold of them, read at once
    // (each code kept once, as the skipped rows keep it: a million rows may name a million)
    QSet<QString> codes;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!sheets::codigoValido(sheets::valueText(sheet.value(c, row))))
            continue;
        codes.insert(m_skipped.intern(fromUtf8(sheet.text(c, row))));
        if (const std::optional<double> n = tryNumber(sheet, c, row, decimals))
            codes.insert(m_skipped.intern(codeText(*n)));
    }
    const Catalogue catalogue = readCatalogue(quota, codes, exported);
    codes = {};

    // each row checked and weighed in turn; the quotas then written together
    struct Written
    {
        QString code;
        QString description;
        double quantity;
        int row;
        bool failed = false;
        bool repeated = false; // its product is written again further down
        size_t below = std::numeric_limits<size_t>::max(); // its item in below, if any
    };
    std::vector<QuotaStore::ProductWrite> writes;
    std::vector<Written> told;
    // the rows below what is sold in their order, each but those of a repeated row (false)
    std::vector<std::pair<bool, Inconsistency>> below;
    // a product named again further down is written once, as its last row gives it: the rows
    // before are told as repeated as soon as it comes again, and what they would list below what
    // is sold is not listed; the rows told so are dropped now and then, so that a million rows
    // naming a few products hold a few writes
    QHash<double, size_t> lastWrite; // by product, its write
    size_t dropped = 0;
    const auto dropRepeatedWrites = [&] {
        std::vector<size_t> belowAt(below.size());
        size_t keptBelow = 0;
        for (size_t i = 0; i < below.size(); ++i) {
            belowAt[i] = keptBelow;
            if (below[i].first) {
                if (keptBelow != i)
                    below[keptBelow] = std::move(below[i]);
                ++keptBelow;
            }
        }
        below.resize(keptBelow);
        size_t kept = 0;
        for (size_t i = 0; i < writes.size(); ++i) {
            if (told[i].repeated)
                continue;
            if (told[i].below < belowAt.size())
                told[i].below = belowAt[told[i].below];
            if (kept != i) {
                writes[kept] = std::move(writes[i]);
                told[kept] = std::move(told[i]);
            }
            lastWrite.insert(writes[kept].product.sequential, kept);
            ++kept;
        }
        writes.resize(kept);
        told.resize(kept);
        dropped = 0;
    };
    for (int row = firstRow; row <= lastRow; ++row) {
        if (progress)
            progress->idle(row + 1, lastRow + 1);
        if (!sheets::codigoValido(sheets::valueText(sheet.value(c, row)))) {
            // figures with no product to go to are told, not dropped in silence
            if (holdsSomething(sheet.cell(c + 2, row)))
                skip(row + 1, fromUtf8(sheet.text(c, row)), QVariant(),
                     tryNumber(sheet, c + 2, row, decimals), SkipReason::InvalidCode);
            continue;
        }
        const QString code = fromUtf8(sheet.text(c, row));
        if (textNoNumber(sheet.cell(c + 2, row), decimals)) {
            skip(row + 1, code, QVariant(), std::nullopt, SkipReason::NotANumber);
            continue;
        }
        const std::optional<double> quantity = tryNumber(sheet, c + 2, row, decimals);
        if (quantity && refuse(row + 1, code, QVariant(), *quantity))
            continue;
        // the grid shows a product the quota holds no row of at 0: exported and brought back
        // unchanged, it still holds none
        if (exported && quantity == 0.0 && !catalogue.stored.contains(code) &&
            tryNumber(sheet, c + 3, row, decimals).value_or(0) == 0)
            continue;

        // the weight: the sheet's, or from the net weight when the sheet gives none (0 or empty);
        // in the grid's own export, a quantity changed beside its stored weight takes the weight
        // of the new quantity, as typing it on the screen does
        std::optional<double> weight;
        std::optional<Inconsistency> belowSold;
        skipRowOnError([&] {
            const double q = sheet.number(c + 2, row, decimals);
            const std::optional<double> given = tryNumber(sheet, c + 3, row, decimals);
            const auto stored = catalogue.stored.constFind(code);
            const bool follows = exported && given && stored != catalogue.stored.cend() &&
                                 stored->quantity != q && sameWeight(*given, stored->weight);
            if (given && *given != 0 && !follows) {
                weight = *given;
            } else {
                weight = CalculaPeso(catalogue, codeText(sheet.number(c, row, decimals)), q);
            }
            const auto sold = catalogue.sold.find(code);
            if (sold != catalogue.sold.end() && sold->quantity > q) {
                Inconsistency item;
                item.code = code.toDouble();
                item.quantity = q;
                item.weight = *weight;
                item.sold = sold->quantity;
                item.soldWeight = sold->weight;
                belowSold = std::move(item);
            }
        });

        std::optional<SkipReason> reason;
        const bool stepRan = skipRowOnError([&] {
            const double q = sheet.number(c + 2, row, decimals);
            if (!weight) {
                reason = SkipReason::NoQuantity; // no weight could be told for the row
                return;
            }
            const auto p = catalogue.products.find(code);
            if (p == catalogue.products.end() || p->key <= 0) {
                reason = SkipReason::UnknownCode;
                return;
            }
            writes.push_back({ProductKey{p->key}, Amount{q, *weight}});
            told.push_back({code, p->description, q, row + 1});
        });
        if (!stepRan)
            reason = SkipReason::NoQuantity; // the quantity cell reads no number
        if (reason)
            skip(row + 1, code, QVariant(), quantity, *reason);
        if (belowSold) {
            if (!reason)
                told.back().below = below.size();
            below.emplace_back(true, std::move(*belowSold));
        }
        if (reason)
            continue;
        const auto before = lastWrite.find(writes.back().product.sequential);
        if (before == lastWrite.end()) {
            lastWrite.insert(writes.back().product.sequential, writes.size() - 1);
            continue;
        }
        Written &was = told[before.value()];
        was.repeated = true;
        skip(was.row, was.code, QVariant(), was.quantity, SkipReason::Repeated);
        if (was.below < below.size())
            below[was.below] = {false, Inconsistency()};
        before.value() = writes.size() - 1;
        if (++dropped > 1024 && dropped * 2 > writes.size())
            dropRepeatedWrites();
    }
    dropRepeatedWrites();
    for (auto &[listed, item] : below)
        m_inconsistencies.push_back(std::move(item));
    below = {};
    // a row whose write fails is left out, the others are written
    const QLocale locale;
    size_t reported = 0;
    m_written += int(writes.size());
    QuotaStore(m_db).Q_AtualizaProdutos(
        quota, writes,
        [&](size_t index, const std::exception &e) {
            if (endsTheWrite(e))
                throw;
            --m_written;
            Written &w = told[index];
            w.failed = true;
            skip(w.row, w.code, QVariant(), w.quantity, SkipReason::WriteFailed);
        },
        [&](size_t written) {
            for (; progress && reported < written; ++reported) {
                const Written &w = told[reported];
                progress->message(
                    w.code + u" - "_s + w.description +
                    QCoreApplication::translate("cota::quota::QuotaImport", " - Quantidade: ") +
                    locale.toString(w.quantity, 'g', QLocale::FloatingPointShortest));
            }
        });
    for (const Written &w : told) {
        if (!w.failed)
            m_writtenRows.emplace_back(w.code, 0.0);
    }
    m_skipped.sortByRow();
    if (progress)
        progress->position(66);
}

namespace {

// The level whose rows an import writes: None means the product rows themselves.
Distribution levelOf(ImportLayout layout)
{
    switch (layout) {
    case ImportLayout::Products:
        break;
    case ImportLayout::Sectors:
        return Distribution::Sector;
    case ImportLayout::Regions:
        return Distribution::Region;
    }
    return Distribution::None;
}

} // namespace

QString importOutdatedText()
{
    return QCoreApplication::translate(
        "cota::quota::QuotaImport",
        "A cota foi alterada depois da pré-visualização e a importação mudaria outras linhas. "
        "Nada foi importado: importe a planilha novamente para ver a nova pré-visualização.");
}

// Runs the import in full and undoes it, so the preview shows what the database really makes of
// the workbook. The overwrite question is therefore asked here too.
ImportPreview QuotaImport::preview(ImportLayout layout, const ImportInput &input)
{
    return compared(layout, input, false, nullptr);
}

// A null expected imports without checking against an earlier preview.
ImportPreview QuotaImport::apply(ImportLayout layout, const ImportInput &input,
                                 const ImportPreview *expected)
{
    return compared(layout, input, true, expected);
}

ImportPreview QuotaImport::compared(ImportLayout layout, const ImportInput &input, bool keep,
                                    const ImportPreview *expected)
{
    // Built ahead of run(), so that it holds the rows as they were before the import.
    const QuotaComparison comparison(m_db, input.quota.quota, levelOf(layout));
    // undone when the block ends uncommitted: a savepoint inside the caller's transaction, else
    // a transaction of its own
    db::AtomicBlock block(m_db);
    // An unreadable cell is held back rather than passed on at once, so that the rows written
    // before it can still be compared and shown.
    std::exception_ptr stop;
    QString stoppedBy;
    try {
        run(layout, input);
    } catch (const sheets::CellReadError &e) {
        stoppedBy = QString::fromUtf8(e.what());
        stop = std::current_exception();
    }
    // The lists come from the run just made, while its rows are still in the database.
    ImportPreview out = comparison.compare(m_writtenRows, m_inconsistencies, m_skipped);
    out.stoppedBy = stoppedBy;
    out.declined = m_declined;
    // Leaving without a commit undoes the write. A held-back error is not thrown in this case; the
    // caller finds its text in stoppedBy.
    if (!keep)
        return out;
    // Checked before the commit, so a quota that changed since the preview is left untouched.
    if (expected && !sameChanges(*expected, out))
        throw ImportOutdated(importOutdatedText());
    block.commit();
    // Thrown only after the commit: the caller gets the error although the rows before the
    // unreadable cell are stored.
    if (stop)
        std::rethrow_exception(stop);
    return out;
}

} // namespace cota::quota

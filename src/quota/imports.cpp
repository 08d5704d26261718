#include "imports.h"

#include "quota_store.h"
#include "rules.h"
#include "save_pass.h"
#include "statements/imports.h"

#include "db/database.h"
#include "db/dataset.h"
#include "sheets/workbook.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <exception>
#include <memory>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;
namespace imports = statements::imports;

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
    return QCoreApplication::translate("cota::quota::QuotaImport",
                                       "Existem produtos com Cota de Estoque informada.\r"
                                       "Deseja sobrepor as quantidades da Cota de Estoque?");
}

QString refusedQuantitiesText(const std::vector<RefusedQuantity> &refused)
{
    const QLocale locale;
    QStringList lines{QCoreApplication::translate(
        "cota::quota::QuotaImport",
        "As quantidades abaixo não foram importadas: a cota aceita apenas quantidades inteiras "
        "e não negativas.")};
    for (const RefusedQuantity &r : refused) {
        QString line =
            QCoreApplication::translate("cota::quota::QuotaImport", "Linha %1: produto %2")
                .arg(r.row)
                .arg(r.code);
        if (r.area.isValid())
            line += QCoreApplication::translate("cota::quota::QuotaImport", ", região/setor %1")
                        .arg(number(r.area), 0, 'f', 0);
        line += QCoreApplication::translate("cota::quota::QuotaImport", ", quantidade ") +
                locale.toString(r.quantity, 'g', QLocale::FloatingPointShortest);
        lines.append(line);
    }
    return lines.join(u'\n');
}

namespace {

// A step of one row that is left out when it fails: the row's other steps and the next rows go
// on. Only the steps the import protects run through here.
template<typename Step> void skipRowOnError(Step &&step)
{
    try {
        step();
    } catch (const std::exception &) {
        // the row is skipped without a message, as every batch over workbook rows does
    }
}

// Runs body, then closing also when body fails; the error goes on after closing. An error of
// closing after an error of body is dropped in favour of the first.
template<typename Body, typename Closing> void withClosing(Body &&body, Closing &&closing)
{
    try {
        body();
    } catch (...) {
        const std::exception_ptr first = std::current_exception();
        try {
            closing();
        } catch (...) {
        }
        std::rethrow_exception(first);
    }
    closing();
}

QString fromUtf8(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A number of the workbook as the code of a product (CODIGO_PRODUTO is text).
QString codeText(double code)
{
    return fromUtf8(sheets::shortestDecimal(code));
}

// The number read of a cell, or nothing where that read fails.
std::optional<double> tryNumber(const sheets::Sheet &sheet, int col, int row,
                                const sheets::DecimalSettings &decimals)
{
    try {
        return sheet.number(col, row, decimals);
    } catch (const sheets::CellReadError &) {
        return std::nullopt;
    }
}

// A cell value converted to a number as a variant conversion does: empty is 0, a text that is
// no number fails.
double plainNumber(const sheets::CellValue &value, const sheets::DecimalSettings &decimals, int row,
                   int col)
{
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

std::unique_ptr<sheets::Workbook> loadWorkbook(const QString &file)
{
    return sheets::Workbook::loadFile(file.toStdString());
}

} // namespace

double QuotaImport::CalculaPeso(const Catalogue &catalogue, const QString &code, double quantity)
{
    const auto p = catalogue.products.find(code);
    return p == catalogue.products.end() ? 0.0 : p->netWeight * quantity;
}

QuotaImport::Catalogue QuotaImport::readCatalogue(const QuotaRef &quota,
                                                  const QSet<QString> &codes) const
{
    Catalogue catalogue;
    constexpr int PerStatement = 250;
    const QStringList all(codes.begin(), codes.end());
    for (qsizetype start = 0; start < all.size(); start += PerStatement) {
        const int n = int(std::min<qsizetype>(PerStatement, all.size() - start));
        db::ParamValues values;
        for (int i = 0; i < n; ++i)
            values.emplace_back(u"C"_s + QString::number(i), all.at(start + i));
        for (const auto &r : m_db.execute(imports::productsByCode(n), values).rows) {
            // the first product of a code, as a lookup of the code finds it
            catalogue.products.insert(r.at(0).toString(),
                                      {number(r.at(1)), r.at(2).toString(), number(r.at(3))});
        }
    }
    for (const auto &r :
         m_db.execute(imports::quotaSold(), {{u"V_ID_DISPONIBILIDADE_VENDA"_s, quota.quota.id}})
             .rows)
        catalogue.sold.insert(r.at(0).toString(), {number(r.at(1)), number(r.at(2))});
    return catalogue;
}

QuotaImport::QuotaImport(db::Database &database, db::DataSet &inconsistencies)
    : m_db(database)
    , m_inconsistencies(inconsistencies)
{}

bool QuotaImport::askOverwrite(const ImportInput &input)
{
    const db::Result rows = m_db.execute(imports::productRowsExist(),
                                         {{u"V_ID_DISPONIBILIDADE_VENDA"_s, input.quota.quota.id}});
    if (rows.rows.empty() || !input.overwrite || input.overwrite())
        return true;
    m_declined = true;
    return false;
}

bool QuotaImport::refuse(int row, const QString &code, const QVariant &area, double quantity)
{
    if (checkQuantity(quantity) == EntryProblem::None)
        return false;
    m_refused.push_back({row, code, area, quantity});
    return true;
}

void QuotaImport::run(ImportLayout layout, const ImportInput &input)
{
    m_declined = false;
    m_written = 0;
    m_refused.clear();
    QuotaStore store(m_db);
    switch (layout) {
    case ImportLayout::Products:
        withClosing(
            [&] {
                if (!m_db.inTransaction())
                    m_db.startTransaction();
                if (input.beforeReading)
                    input.beforeReading();
                products(input);
            },
            [&] {
                if (m_db.inTransaction())
                    m_db.commit();
                if (input.progress)
                    input.progress->message(QString());
                store.Q_AtualizaCotaVazia(input.quota);
            });
        return;
    case ImportLayout::Sectors:
        withClosing(
            [&] {
                if (input.beforeReading)
                    input.beforeReading();
                sectors(input);
            },
            [&] { store.Q_AtualizaCotaVaziaSetor(input.quota); });
        return;
    case ImportLayout::Regions:
        withClosing(
            [&] {
                if (input.beforeReading)
                    input.beforeReading();
                regions(input);
            },
            [&] { store.Q_AtualizaCotaVaziaRegiao(input.quota); });
        return;
    }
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
    const std::unique_ptr<sheets::Workbook> workbook = loadWorkbook(input.file);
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

    // A2 holding a product code: the plain layout; anything else: the titled one
    const bool plain = sheets::codigoValido(sheets::valueText(sheet.value(0, 1)));
    const int c = plain ? 0 : 1;
    const int firstRow = plain ? 1 : 3;
    if (progress)
        progress->position(33);
    const sheets::DecimalSettings &decimals = input.decimals;
    const QuotaRef &quota = input.quota;
    const int lastRow = sheet.lastRow();

    // the products the workbook names and what the quota sold of them, read at once
    QSet<QString> codes;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!sheets::codigoValido(sheets::valueText(sheet.value(c, row))))
            continue;
        codes.insert(fromUtf8(sheet.text(c, row)));
        if (const std::optional<double> n = tryNumber(sheet, c, row, decimals))
            codes.insert(codeText(*n));
    }
    const Catalogue catalogue = readCatalogue(quota, codes);

    // each row checked and weighed in turn; the quotas then written together
    struct Written
    {
        QString code;
        QString description;
        double quantity;
    };
    std::vector<QuotaStore::ProductWrite> writes;
    std::vector<Written> told;
    for (int row = firstRow; row <= lastRow; ++row) {
        if (progress)
            progress->idle(row + 1, lastRow + 1);
        if (!sheets::codigoValido(sheets::valueText(sheet.value(c, row))))
            continue;
        const QString code = fromUtf8(sheet.text(c, row));
        const std::optional<double> quantity = tryNumber(sheet, c + 2, row, decimals);
        if (quantity && refuse(row + 1, code, QVariant(), *quantity))
            continue;

        // the weight: the sheet's, or from the net weight when the sheet gives none (0 or empty)
        std::optional<double> weight;
        skipRowOnError([&] {
            const double q = sheet.number(c + 2, row, decimals);
            const std::optional<double> given = tryNumber(sheet, c + 3, row, decimals);
            if (given && *given != 0) {
                weight = *given;
            } else {
                weight = CalculaPeso(catalogue, codeText(sheet.number(c, row, decimals)), q);
            }
            const auto sold = catalogue.sold.find(code);
            if (sold != catalogue.sold.end() && sold->quantity > q) {
                addInconsistency(m_inconsistencies, {{u"CODIGO_PRODUTO"_s, code.toDouble()},
                                                     {u"QUANTIDADE"_s, q},
                                                     {u"PESO"_s, *weight},
                                                     {u"QUANTIDADE_VENDA"_s, sold->quantity},
                                                     {u"PESO_VENDA"_s, sold->weight}});
            }
        });

        skipRowOnError([&] {
            const double q = sheet.number(c + 2, row, decimals);
            if (!weight)
                return; // no weight could be told for the row
            const auto p = catalogue.products.find(code);
            if (p == catalogue.products.end() || p->key <= 0)
                return;
            writes.push_back({ProductKey{p->key}, Amount{q, *weight}});
            told.push_back({code, p->description, q});
        });
    }
    // a row whose write fails is left out, the others are written
    const QLocale locale;
    size_t reported = 0;
    m_written += int(writes.size());
    QuotaStore(m_db).Q_AtualizaProdutos(
        quota, writes, [&](size_t, const std::exception &) { --m_written; },
        [&](size_t written) {
            for (; progress && reported < written; ++reported) {
                const Written &w = told[reported];
                progress->message(
                    w.code + u" - "_s + w.description +
                    QCoreApplication::translate("cota::quota::QuotaImport", " - Quantidade: ") +
                    locale.toString(w.quantity, 'g', QLocale::FloatingPointShortest));
            }
        });
    if (progress)
        progress->position(66);
}

void QuotaImport::sectors(const ImportInput &input)
{
    const std::unique_ptr<sheets::Workbook> workbook = loadWorkbook(input.file);
    const sheets::Sheet &sheet = workbook->sheet(0);
    if (!askOverwrite(input))
        return;
    const sheets::DecimalSettings &decimals = input.decimals;
    const QuotaRef &quota = input.quota;
    const QStringList check = imports::areaSold(Distribution::Sector);
    QuotaStore store(m_db);
    const int lastRow = sheet.lastRow();
    for (int row = 1; row <= lastRow; ++row) {
        if (input.progress)
            input.progress->idle(row + 1, lastRow + 1);
        // the code and the sector must read as numbers: a row without them ends the import
        const double code = sheet.number(0, row, decimals);
        const double sector = sheet.number(4, row, decimals);
        const QString codigo = codeText(code);
        const std::optional<double> quantity = tryNumber(sheet, 2, row, decimals);
        if (quantity && refuse(row + 1, codigo, sector, *quantity))
            continue;
        const db::Result sold =
            m_db.execute(check, {{u"V_ID_DISPONIBILIDADE_VENDA"_s, quota.quota.id},
                                 {u"V_CODIGO_PRODUTO"_s, codigo},
                                 {u"V_AREA"_s, sector}});
        if (!sold.rows.empty()) {
            const QList<QVariant> &s = sold.rows.front();
            const double c = sheet.number(2, row, decimals);
            if (number(s.at(2)) > c) {
                addInconsistency(m_inconsistencies,
                                 {{u"CODIGO_PRODUTO"_s, code},
                                  {u"DESCRICAO_PRODUTO"_s, fromUtf8(sheet.text(1, row))},
                                  {u"QUANTIDADE"_s, c},
                                  {u"PESO"_s, sheet.number(3, row, decimals)},
                                  {u"SEQUENCIAL_SETOR_VENDA"_s, sector},
                                  {u"NOME_SETOR_VENDA"_s, fromUtf8(sheet.text(5, row))},
                                  {u"SEQUENCIAL_REGIAO_VENDA"_s, sheet.number(6, row, decimals)},
                                  {u"NOME_REGIAO_VENDA"_s, fromUtf8(sheet.text(7, row))},
                                  {u"QUANTIDADE_VENDA"_s, s.at(2)},
                                  {u"PESO_VENDA"_s, s.at(3)}});
            }
        }
        skipRowOnError([&] {
            const auto product = input.products.constFind(codigo);
            if (product == input.products.cend() || !input.areas.contains(sector))
                return;
            store.Q_AtualizaSetor(quota, *product, AreaKey{sector}, sheet.number(2, row, decimals));
            ++m_written;
        });
    }
}

void QuotaImport::regions(const ImportInput &input)
{
    if (!askOverwrite(input))
        return;
    const std::unique_ptr<sheets::Workbook> workbook = loadWorkbook(input.file);
    const sheets::Sheet &sheet = workbook->sheet(0);
    const sheets::DecimalSettings &decimals = input.decimals;
    const QuotaRef &quota = input.quota;
    // cells by row and column of the used range, 1-based; its last row and column hold totals
    const auto valor = [&](int row, int col) {
        return sheets::valorCelula(sheet.usedRangeCell(row, col), decimals);
    };
    const sheets::Range used = sheet.usedRange();
    const int rows = used.rowCount();
    const int cols = used.colCount();
    int first = 0, last = 0;
    for (int col = 1; col <= cols - 1; ++col) {
        const double header = valor(1, col);
        if (header == 0 || !input.areas.contains(header))
            continue;
        if (first == 0)
            first = col;
        else
            last = col;
    }
    if (first == 0)
        return;
    if (last == 0)
        last = first;

    const QStringList check = imports::areaSold(Distribution::Region);
    QuotaStore store(m_db);
    for (int row = 4; row <= rows - 1; ++row) {
        if (input.progress)
            input.progress->idle(row, rows);
        const double code = valor(row, 1);
        if (code == 0)
            continue;
        const QString codigo = codeText(code);
        for (int col = first; col <= last; ++col) {
            const double region = valor(1, col);
            const double quantity = valor(row, col);
            if (quantity == 0)
                continue;
            if (refuse(used.firstRow + row, codigo, region, quantity))
                continue;
            const db::Result sold =
                m_db.execute(check, {{u"V_ID_DISPONIBILIDADE_VENDA"_s, quota.quota.id},
                                     {u"V_CODIGO_PRODUTO"_s, codigo},
                                     {u"V_AREA"_s, region}});
            if (!sold.rows.empty() && number(sold.rows.front().at(2)) > quantity) {
                const QList<QVariant> &s = sold.rows.front();
                addInconsistency(
                    m_inconsistencies,
                    {{u"CODIGO_PRODUTO"_s, code},
                     {u"DESCRICAO_PRODUTO"_s, cellText(sheet.usedRangeCell(row, 2))},
                     {u"QUANTIDADE"_s, quantity},
                     {u"PESO"_s, plainNumber(sheet.usedRangeCell(row, 3), decimals, row, 3)},
                     {u"SEQUENCIAL_SETOR_VENDA"_s, 0.0},
                     {u"SEQUENCIAL_REGIAO_VENDA"_s, region},
                     {u"QUANTIDADE_VENDA"_s, s.at(2)},
                     {u"PESO_VENDA"_s, s.at(3)}});
            }
            skipRowOnError([&] {
                const auto product = input.products.constFind(codigo);
                if (product == input.products.cend() || !input.areas.contains(region))
                    return;
                store.Q_AtualizaRegiao(quota, *product, AreaKey{region}, quantity);
                ++m_written;
            });
        }
    }
}

} // namespace cota::quota

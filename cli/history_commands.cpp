// cota export / cota history: the product grid of a quota into a workbook, and the history of
// its changes, through the same domain code as the detail screen and its history window.

#include "commands.h"
#include "erp_connection.h"
#include "texts.h"
#include "tsv.h"

#include "db/database.h"
#include "quota/distribution_export.h"
#include "quota/history.h"
#include "quota/product_export.h"
#include "quota/quota_reads.h"
#include "quota/quota_view.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// ARQUIVO stands in brackets because --distribution alone is enough; exportGrid refuses only when
// both are absent.
const char ExportUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota export (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [ARQUIVO]\n"
    "                 [--distribution ARQUIVO]\n"
    "Grava em ARQUIVO (.xlsx ou .xls) a grade de produtos da cota como a tela de detalhe a\n"
    "mostra e a exporta: títulos das faixas e das colunas, uma linha por produto.\n"
    "Com --distribution, grava as cotas por região (setor) no leiaute que a importação do modo\n"
    "lê: importado de volta sem mudanças, não altera a cota.\n");

// The two column lists match the two headers that history() chooses between.
const char HistoryUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota history (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID\n"
    "O histórico de alterações da cota como a janela de histórico o mostra. Colunas, por produto:\n"
    "linha produto data usuario campo anterior atual; por região (setor): linha produto regiao\n"
    "(setor) data usuario campo anterior atual\n");

// Tabs, line breaks and backslashes inside a text would break the one-row-per-line output.
void appendText(std::string &out, const QVariant &value)
{
    // A null value leaves its field empty. The caller writes the tabs, so the columns after it
    // stay in place.
    if (!value.isValid() || value.isNull())
        return;
    QString text;
    // Dates get fixed forms that sort as text: 2025-03-05T14:07:00 for a date with time,
    // 2025-03-05 for a plain date.
    if (value.typeId() == QMetaType::QDateTime)
        text = value.toDateTime().toString(u"yyyy-MM-ddTHH:mm:ss"_s);
    else if (value.typeId() == QMetaType::QDate)
        text = value.toDate().toString(Qt::ISODate);
    else
        text = value.toString();
    appendEscaped(out, text.toStdString());
}

// Body of "cota export". The product grid and the distribution are independent outputs: one run
// can write either or both, from the same session. Whatever can be refused without writing is
// tested before the first file is written.
int exportGrid(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString id, file, distribution;
    // The first argument that does not start with "--" is the grid's file. Once it is set, a
    // second one falls through to the refusal.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--quota")
            id = optionValue(args, i);
        else if (args[i] == "--distribution")
            distribution = optionValue(args, i);
        else if (file.isEmpty() && !args[i].starts_with("--"))
            file = QString::fromStdString(args[i]);
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    if (options.help) {
        printUsage(ExportUsage);
        return 0;
    }
    // The key is dropped: the call refuses a missing or wrong id before the database is opened,
    // and openQuota reads the text again.
    quotaId(id);
    if (file.isEmpty() && distribution.isEmpty())
        throw Refused(Texts::tr("indique o arquivo a gravar (.xlsx ou .xls)"));
    // An empty result means that this output was not asked for. An extension that is not supported
    // throws instead, so the two cases cannot be confused further down.
    const auto formatOf = [](const QString &path) -> std::optional<sheets::ExportFormat> {
        if (path.isEmpty())
            return std::nullopt;
        const auto format = sheets::exportFormatOf(path.toStdString());
        if (!format)
            throw Refused(
                Texts::tr("Extensão de arquivo não suportada! Use .xlsx ou .xls: %1").arg(path));
        return format;
    };
    // Both formats are settled before anything is written: with "grid.xlsx --distribution
    // areas.txt" the second name is refused and grid.xlsx is not created.
    const auto gridFormat = formatOf(file);
    const auto distributionFormat = formatOf(distribution);

    ErpConnection connection(options);
    db::Database &db = connection.db();
    const quota::QuotaSession session = openQuota(db, id);
    // Tested ahead of the grid as well, so a request that cannot be met in full writes neither
    // file.
    if (distributionFormat && session.distribution() == quota::Distribution::None)
        throw Refused(Texts::tr("a empresa da cota %1 não divide as cotas por região nem por "
                                "setor: não há distribuição a exportar")
                          .arg(id));
    // Runs one export and returns its row count. A failed write becomes Refused with the path in
    // its text, so it ends with status 2 instead of falling to runGuarded's general handler and
    // its 3.
    const auto written = [](const QString &path, const std::function<std::size_t()> &write) {
        try {
            return write();
        } catch (const sheets::WriteError &e) {
            throw Refused(
                Texts::tr("não foi possível gravar %1: %2").arg(path, QString::fromUtf8(e.what())));
        }
    };
    // The grid is written first. If the distribution then fails, the grid file stays on disk,
    // though the command ends as refused.
    if (gridFormat) {
        const std::size_t rows =
            written(file, [&] { return quota::exportProductGrid(session, *gridFormat, file); });
        print(stderr, u"cota export: "_s +
                          Texts::tr("%1 produtos gravados em %2").arg(QString::number(rows), file) +
                          u'\n');
    }
    if (distributionFormat) {
        const std::size_t rows = written(distribution, [&] {
            return quota::exportDistribution(session, *distributionFormat, distribution);
        });
        // The wording follows what a row stands for: a product with its quotas in the layout by
        // region, a single quota in the layout by sector.
        const QString text = session.distribution() == quota::Distribution::Region
                                 ? Texts::tr("%1 produtos com cotas por região gravados em %2")
                                 : Texts::tr("%1 cotas por setor gravadas em %2");
        print(stderr, u"cota export: "_s + text.arg(QString::number(rows), distribution) + u'\n');
    }
    return 0;
}

// Body of "cota history". The company's mode decides which history is read, and with it the header
// and the number of columns: eight for the history by region or sector, seven for the one by
// product.
int history(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString id;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--quota")
            id = optionValue(args, i);
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    if (options.help) {
        printUsage(HistoryUsage);
        return 0;
    }
    quotaId(id);

    ErpConnection connection(options);
    db::Database &db = connection.db();
    const quota::QuotaSession session = openQuota(db, id);
    const quota::QuotaHeader &header = session.header();
    const QString &mode = session.parameters().mode;
    // Only the first letter of the mode selects the page. An empty result from historyPage means
    // there is no history to read for it.
    const QString letter = mode.left(1);
    const std::optional<quota::Distribution> page = quota::historyPage(letter);

    std::string out;
    // Writes the rows with their columns picked and ordered by index, so the output order does not
    // depend on the query's. Inside this function the name hides the print used elsewhere for
    // messages.
    const auto print = [&out](const db::Result &rows, std::initializer_list<int> columns) {
        for (const auto &row : rows.rows) {
            bool first = true;
            for (const int c : columns) {
                if (!first)
                    out += '\t';
                first = false;
                appendText(out, row.at(c));
            }
            out += '\n';
        }
    };
    if (page && *page != quota::Distribution::None) {
        out = *page == quota::Distribution::Region ? "linha\tproduto\tregiao"
                                                   : "linha\tproduto\tsetor";
        // The index list must follow the header. The user is column 5 and the field name column 4,
        // hence 5 before 4, to match "usuario" before "campo".
        out += "\tdata\tusuario\tcampo\tanterior\tatual\n";
        // LINHA_DESCRICAO, PRODUTO, DESCRICAO, DATA_ALTERACAO, NOME_CAMPO, USUARIO, before, after
        print(quota::areaHistory(db, header.quota, letter), {0, 1, 2, 3, 5, 4, 6, 7});
    } else {
        // Also reached when the mode has no history page: the header is then the whole output, and
        // the status is still 0.
        out = "linha\tproduto\tdata\tusuario\tcampo\tanterior\tatual\n";
        // ..., DESCRICAO (2), LINHA_DESCRICAO (4), DATA_ALTERACAO, NOME_CAMPO, USUARIO, ...
        if (page)
            print(quota::productHistory(db, header.quota), {4, 2, 5, 7, 6, 8, 9});
    }
    // Written once, after the reads, so a query that fails leaves no partial table on standard
    // output.
    write(out);
    return 0;
}

} // namespace

// Gives exportGrid the shared handling of errors and exit statuses, under the name "export" in its
// messages.
int exportCommand(const std::vector<std::string> &args)
{
    return runGuarded("export", exportGrid, args);
}

int historyCommand(const std::vector<std::string> &args)
{
    return runGuarded("history", history, args);
}

} // namespace cota::cli

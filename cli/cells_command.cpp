// cota cells: prints what the spreadsheet reader gives for each cell of a range that holds
// something, so that a planner or support engineer sees what an import will read.

#include "commands.h"
#include "sheets/workbook.h"
#include "texts.h"
#include "tsv.h"

#include <cstdio>

namespace cota::cli {

namespace {

using namespace Qt::Literals::StringLiterals;

// The brief form, added to argument errors; the full text below is for --help. QT_TRANSLATE_NOOP
// just marks the string for translation, and Texts::tr looks it up when it is printed.
const char CellsShortUsage[] =
    QT_TRANSLATE_NOOP("cota::cli::Texts", "uso: cota cells ARQUIVO [--sheet N] [--range A1:H20]");

const char CellsUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota cells ARQUIVO [--sheet N] [--range A1:H20]\n"
    "As leituras que a importação vê, célula a célula: para cada célula com conteúdo do\n"
    "intervalo (padrão: o intervalo usado) da planilha N (a primeira é 1), o endereço, o valor,\n"
    "o texto e o número lidos, separados por tabulação (no número, ! e o motivo quando não há\n"
    "número). Sem linha de cabeçalho; no fim, as linhas used range: e last row:.\n");

// Tabs and line breaks inside a cell would break the one-line-per-cell output.
std::string escaped(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    appendEscaped(out, s);
    return out;
}

// Hands the status back so that callers can report and leave in one return statement.
int fail(const QString &message, int status)
{
    print(stderr, u"cota cells: "_s + message + u'\n');
    return status;
}

} // namespace

// Returns 0 after a listing or --help, 1 for wrong arguments and 2 when the workbook cannot be
// read or lacks the sheet. Arguments are checked in full before the file is opened.
int cellsCommand(const std::vector<std::string> &args)
{
    std::string file;
    int sheetIndex = 0;
    sheets::Range range;
    bool haveRange = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--help" || a == "-h") {
            print(stdout, Texts::tr(CellsUsage));
            return 0;
        }
        // An option given last, without its value, fails this test and the next and ends up as an
        // unexpected argument, because it starts with a dash.
        if (a == "--sheet" && i + 1 < args.size()) {
            try {
                // Users count sheets from 1, the reader from 0: "2" becomes 1, while "0" becomes
                // -1 and is refused below like text that is no number. The index i moves on first,
                // so the message quotes the value and not the option.
                sheetIndex = std::stoi(args[++i]) - 1;
            } catch (const std::exception &) {
                sheetIndex = -1;
            }
            if (sheetIndex < 0)
                return fail(Texts::tr("número de planilha inválido: %1 (a primeira é 1)")
                                .arg(QString::fromStdString(args[i])),
                            1);
        } else if (a == "--range" && i + 1 < args.size()) {
            if (!sheets::parseRange(args[++i], &range))
                return fail(
                    Texts::tr("intervalo inválido: %1").arg(QString::fromStdString(args[i])), 1);
            haveRange = true;
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            return fail(Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(a)) +
                            u'\n' + Texts::tr(CellsShortUsage),
                        1);
        }
    }
    if (file.empty())
        return fail(Texts::tr(CellsShortUsage), 1);

    try {
        const auto workbook = sheets::Workbook::loadFile(file);
        // sheetIndex counts from 0, so --sheet 3 on a workbook of two sheets gives 2 >= 2 and is
        // refused.
        if (sheetIndex >= workbook->sheetCount())
            return fail(
                Texts::tr("%1: a pasta de trabalho tem %2 planilha(s)")
                    .arg(QString::fromStdString(file), QString::number(workbook->sheetCount())),
                2);
        const sheets::Sheet &sheet = workbook->sheet(sheetIndex);
        const sheets::DecimalSettings decimals = sheets::userDecimalSettings();
        // Needed even when --range is given, as the closing line reports it.
        const sheets::Range used = sheet.usedRange();
        if (!haveRange)
            range = used;
        // only the cells that hold something: a used range may reach the sheet's last cell
        std::string out;
        sheet.forEachCell([&](int c, int r, const sheets::CellValue &) {
            // All four bounds are included. The test for an empty range comes first because its
            // bounds mean nothing, as with an unused sheet.
            if (range.empty() || r < range.firstRow || r > range.lastRow || c < range.firstCol ||
                c > range.lastCol)
                return;
            out += sheets::cellAddress(c, r);
            out += '\t';
            out += escaped(sheets::valueText(sheet.value(c, r)));
            out += '\t';
            out += escaped(sheet.text(c, r));
            out += '\t';
            // Caught cell by cell, so a cell that is no number gets "!" and the reason in its last
            // column and the listing goes on.
            try {
                out += sheets::shortestDecimal(sheet.number(c, r, decimals));
            } catch (const sheets::CellReadError &e) {
                out += '!';
                out += e.what();
            }
            out += '\n';
            // Written out past 64 KiB, so a large sheet does not pile up in memory. Lines already
            // sent stay printed if a later cell raises an error.
            if (out.size() > (1 << 16)) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        });
        // Sent with whatever the loop left in the buffer, so these two lines end the output even
        // when no cell was listed.
        out +=
            "used range: " + (used.empty() ? std::string("(vazio)") : sheets::rangeAddress(used)) +
            '\n';
        out += "last row: " + std::to_string(sheet.lastRow()) + '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
    } catch (const sheets::WorkbookError &e) {
        // Exceptions other than the two kinds handled here pass on to the caller.
        return fail(QString::fromStdString(file) + u": "_s + QString::fromUtf8(e.what()), 2);
    } catch (const std::bad_alloc &) {
        return fail(Texts::tr("%1: memória insuficiente para ler a planilha")
                        .arg(QString::fromStdString(file)),
                    2);
    }
    return 0;
}

} // namespace cota::cli

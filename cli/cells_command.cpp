// cota cells: prints what the spreadsheet reader gives for each cell of a range that holds
// something, so that a planner or support engineer sees what an import will read.

#include "commands.h"
#include "sheets/workbook.h"
#include "tsv.h"

#include <cstdio>
#include <iostream>

namespace cota::cli {

namespace {

// Tabs and line breaks inside a cell would break the one-line-per-cell output.
std::string escaped(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    appendEscaped(out, s);
    return out;
}

int fail(const std::string &message, int status)
{
    std::cerr << "cota cells: " << message << '\n';
    return status;
}

} // namespace

int cellsCommand(const std::vector<std::string> &args)
{
    std::string file;
    int sheetIndex = 0;
    sheets::Range range;
    bool haveRange = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &a = args[i];
        if (a == "--sheet" && i + 1 < args.size()) {
            try {
                sheetIndex = std::stoi(args[++i]) - 1;
            } catch (const std::exception &) {
                sheetIndex = -1;
            }
            if (sheetIndex < 0)
                return fail("número de planilha inválido: " + args[i] + " (a primeira é 1)", 1);
        } else if (a == "--range" && i + 1 < args.size()) {
            if (!sheets::parseRange(args[++i], &range))
                return fail("intervalo inválido: " + args[i], 1);
            haveRange = true;
        } else if (file.empty() && !a.empty() && a[0] != '-') {
            file = a;
        } else {
            return fail("argumento inesperado: " + a +
                            "\nuso: cota cells ARQUIVO [--sheet N] [--range A1:H20]",
                        1);
        }
    }
    if (file.empty())
        return fail("uso: cota cells ARQUIVO [--sheet N] [--range A1:H20]", 1);

    try {
        const auto workbook = sheets::Workbook::loadFile(file);
        if (sheetIndex >= workbook->sheetCount())
            return fail(file + ": a pasta de trabalho tem " +
                            std::to_string(workbook->sheetCount()) + " planilha(s)",
                        2);
        const sheets::Sheet &sheet = workbook->sheet(sheetIndex);
        const sheets::DecimalSettings decimals = sheets::userDecimalSettings();
        const sheets::Range used = sheet.usedRange();
        if (!haveRange)
            range = used;
        // only the cells that hold something: a used range may reach the sheet's last cell
        std::string out;
        sheet.forEachCell([&](int c, int r, const sheets::CellValue &) {
            if (range.empty() || r < range.firstRow || r > range.lastRow || c < range.firstCol ||
                c > range.lastCol)
                return;
            out += sheets::cellAddress(c, r);
            out += '\t';
            out += escaped(sheets::valueText(sheet.value(c, r)));
            out += '\t';
            out += escaped(sheet.text(c, r));
            out += '\t';
            try {
                out += sheets::shortestDecimal(sheet.number(c, r, decimals));
            } catch (const sheets::CellReadError &e) {
                out += '!';
                out += e.what();
            }
            out += '\n';
            if (out.size() > (1 << 16)) {
                std::fwrite(out.data(), 1, out.size(), stdout);
                out.clear();
            }
        });
        out +=
            "used range: " + (used.empty() ? std::string("(vazio)") : sheets::rangeAddress(used)) +
            '\n';
        out += "last row: " + std::to_string(sheet.lastRow()) + '\n';
        std::fwrite(out.data(), 1, out.size(), stdout);
    } catch (const sheets::WorkbookError &e) {
        return fail(file + ": " + e.what(), 2);
    } catch (const std::bad_alloc &) {
        return fail(file + ": memória insuficiente para ler a planilha", 2);
    }
    return 0;
}

} // namespace cota::cli

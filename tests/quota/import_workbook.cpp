/*
 * Turns in-memory rows of test cells into a spreadsheet file on disk, with the format picked by
 * the path's suffix. An .xls path goes through the grid writer, which gets row 0 as column
 * captions and the later rows as data. Other paths get worksheet XML assembled as a string,
 * wrapped into a package and written in one go.
 */
#include "import_workbook.h"

#include "sheets/cell.h"
#include "sheets/grid_writer.h"
#include "sheets_test_util.h"

#include <fstream>
#include <stdexcept>

namespace cota::test {

namespace {

// Works in a single pass, so the ampersand of an inserted entity is not escaped again: a<b becomes
// a&lt;b.
std::string escaped(const std::string &text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

void writeXlsx(const std::string &path, const SheetRows &rows)
{
    std::string xml;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        xml += "<row r=\"" + std::to_string(r + 1) + "\">";
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const SheetCell &cell = rows[r][c];
            const std::string ref = sheets::cellAddress(int(c), int(r));
            // An empty cell matches neither branch and gets no element. Later cells keep their
            // column because the address comes from the loop index.
            if (cell.kind == SheetCell::Kind::Number)
                xml +=
                    "<c r=\"" + ref + "\"><v>" + sheets::shortestDecimal(cell.number) + "</v></c>";
            else if (cell.kind == SheetCell::Kind::Text)
                xml += "<c r=\"" + ref + "\" t=\"inlineStr\"><is><t>" + escaped(cell.text) +
                       "</t></is></c>";
        }
        xml += "</row>";
    }
    const std::string bytes = sheets::test::makeXlsx(sheets::test::sheetXml(xml));
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // A failed open is caught here too, since the stream stays in its failed state through the
    // write.
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void writeXls(const std::string &path, const SheetRows &rows)
{
    std::vector<sheets::GridColumn> columns;
    // Empty rows make at(0) throw std::out_of_range, while the .xlsx route accepts them.
    for (const SheetCell &caption : rows.at(0)) {
        if (caption.kind != SheetCell::Kind::Text)
            throw std::logic_error("the first row of an .xls fixture holds texts only");
        columns.push_back({caption.text, sheets::ColumnKind::Number, {}, 0});
    }
    auto writer = sheets::createGridWriter(sheets::ExportFormat::Xls, path, columns);
    for (std::size_t r = 1; r < rows.size(); ++r) {
        std::vector<sheets::GridCell> cells;
        for (const SheetCell &cell : rows[r]) {
            switch (cell.kind) {
            case SheetCell::Kind::Empty:
                // Cells are positional here, so a gap needs a placeholder: without it, the 3 in
                // {1, empty, 3} would move to the second place.
                cells.push_back(sheets::GridCell::empty());
                break;
            case SheetCell::Kind::Number:
                cells.push_back(sheets::GridCell::ofNumber(cell.number));
                break;
            case SheetCell::Kind::Text:
                cells.push_back(sheets::GridCell::ofText(cell.text));
                break;
            }
        }
        writer->addRow(cells);
    }
    writer->finish();
}

} // namespace

QString writeWorkbook(const QString &path, const SheetRows &rows)
{
    // A path ending in .xlsx does not end in .xls, so it takes the other branch. The match is
    // case-sensitive.
    if (path.endsWith(QStringLiteral(".xls")))
        writeXls(path.toStdString(), rows);
    else
        writeXlsx(path.toStdString(), rows);
    return path;
}

} // namespace cota::test

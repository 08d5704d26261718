/*
 * Turns what a data grid shows into an Excel file. exportWorkbook handles the dialogs: it obtains
 * a path, derives the format from it, runs a callback and reports the outcome. ExportaGridExcel
 * supplies writeGrid as that callback. writeGrid first builds two parallel lists, column
 * descriptions and data set field indexes, and then streams the rows through the writer.
 */
#include "grid_export.h"

#include "services/dialogs.h"
#include "widgets/data_grid.h"

#include "db/dataset.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHeaderView>

#include <stdexcept>

namespace cota::forms {

using namespace Qt::Literals::StringLiterals;

namespace {

// The kind follows the field's declared type, whereas cellOf goes by the type of each value, so a
// logical field is a Text column whose cells can still be booleans.
sheets::ColumnKind kindOf(db::FieldType type)
{
    switch (type) {
    case db::FieldType::Number:
        return sheets::ColumnKind::Number;
    case db::FieldType::Date:
        return sheets::ColumnKind::Date;
    case db::FieldType::DateTime:
        return sheets::ColumnKind::DateTime;
    default:
        return sheets::ColumnKind::Text;
    }
}

// A cell as its native type: numbers as numbers, dates as Excel's serial days, the rest as
// text. text keeps the bytes the cell points to.
sheets::GridCell cellOf(const QVariant &value, std::string &text)
{
    if (!value.isValid() || value.isNull())
        return sheets::GridCell::empty();
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return sheets::GridCell::ofNumber(value.toDouble());
    case QMetaType::Bool:
        return sheets::GridCell::ofBoolean(value.toBool());
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return sheets::GridCell::ofNumber(sheets::excelDateSerial(d.year(), d.month(), d.day()));
    }
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        const QDate d = dt.date();
        const QTime t = dt.time();
        // Milliseconds travel as a fraction of the seconds: 30 s and 250 ms are passed as 30.25.
        return sheets::GridCell::ofNumber(sheets::excelDateSerial(
            d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second() + t.msec() / 1000.0));
    }
    default:
        text = value.toString().toStdString();
        return sheets::GridCell::ofText(text);
    }
}

} // namespace

// Cancelling and refusing to overwrite both give an empty string, so callers need a single test.
QString ArquivoExportacao(const QString &title)
{
    services::Dialogs &dialogs = services::dialogs();
    const QString file = dialogs.saveFileName(
        title.isEmpty()
            ? QCoreApplication::translate("cota::forms::GridExport", "Exportar dados do grid")
            : title,
        u"Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"_s);
    if (file.isEmpty())
        return {};
    if (QFileInfo::exists(file) &&
        !dialogs.confirm(QCoreApplication::translate("cota::forms::GridExport",
                                                     "Arquivo já existe. Deseja substituí-lo?")))
        return {};
    return file;
}

void writeGrid(const widgets::DataGrid &grid, sheets::ExportFormat format, const QString &path)
{
    db::DataSet *ds = grid.dataSet();
    widgets::DataSetModel *model = grid.dataModel();
    model->fetchAll(); // every row, not only those a view asked for
    const QHeaderView *header = grid.horizontalHeader();

    std::vector<int> fields; // data set field of each exported column
    std::vector<sheets::GridColumn> columns;
    for (int visual = 0; visual < header->count(); ++visual) {
        // The loop walks screen positions and maps each to its model column: if column 2 was
        // dragged to the front, position 0 yields 2 and it is exported first.
        const int column = header->logicalIndex(visual);
        if (column < 0 || !grid.isColumnVisible(column))
            continue;
        const int field = model->fieldIndex(column);
        if (field < 0)
            continue;
        const widgets::GridColumn &shown = grid.gridColumn(column);
        const db::Field &f = ds->field(field);
        sheets::GridColumn c;
        c.caption =
            model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
        c.kind = kindOf(f.type());
        // A format set on the grid column wins over the one of the field.
        c.displayFormat =
            (shown.displayFormat.isEmpty() ? f.displayFormat() : shown.displayFormat).toStdString();
        // A band index outside the grid's list leaves the band caption empty.
        if (shown.band >= 0 && shown.band < grid.bands().size())
            c.band = grid.bands().at(shown.band).caption.toStdString();
        // Dividing by 7.0 keeps the fraction, so 105 gives 15 and 100 about 14.29; an unset or
        // negative width is passed as 0.
        c.width = shown.width > 0 ? shown.width / 7.0 : 0;
        // Both lists grow together, so index i means the same column in each.
        columns.push_back(std::move(c));
        fields.push_back(field);
    }

    // Counted after fetchAll and through the filter, so these are view positions; dataSetRow
    // translates each one back before values are read.
    const int rows = grid.filterProxy()->rowCount();
    sheets::writeGridFile(format, path.toStdString(), columns, [&](sheets::GridWriter &writer) {
        std::vector<sheets::GridCell> cells(fields.size());
        // One string per column backs the text cells of the current row. The next row overwrites
        // them, so the cells are good just until then.
        std::vector<std::string> texts(fields.size());
        for (int viewRow = 0; viewRow < rows; ++viewRow) {
            const int row = grid.dataSetRow(viewRow);
            for (std::size_t i = 0; i < fields.size(); ++i)
                cells[i] = cellOf(ds->valueAt(row, fields[i]), texts[i]);
            writer.addRow(cells);
        }
    });
}

void ExportaGridExcel(widgets::DataGrid *grid)
{
    // The empty title selects the default caption. The grid must not be null, as it is
    // dereferenced once a file is chosen.
    exportWorkbook({}, [grid](sheets::ExportFormat format, const QString &file) {
        writeGrid(*grid, format, file);
    });
}

void exportWorkbook(const QString &title,
                    const std::function<void(sheets::ExportFormat, const QString &)> &write)
{
    const QString file = ArquivoExportacao(title);
    if (file.isEmpty())
        return;
    // a name the export cannot write is the planner's to correct: told as such, naming the file,
    // not as a failure of the database
    const std::optional<sheets::ExportFormat> format = sheets::exportFormatOf(file.toStdString());
    if (!format) {
        services::dialogs().error(
            QCoreApplication::translate("cota::forms::GridExport",
                                        "Extensão de arquivo não suportada! Use .xlsx ou .xls: %1")
                .arg(file));
        return;
    }
    // Other exceptions than WriteError pass on to the caller; either way the completion message is
    // skipped.
    try {
        write(*format, file);
    } catch (const sheets::WriteError &e) {
        services::dialogs().error(
            QCoreApplication::translate("cota::forms::GridExport",
                                        "Não foi possível exportar o grid para o arquivo ") +
            file + u": "_s + QString::fromUtf8(e.what()));
        return;
    }
    services::dialogs().information(
        QCoreApplication::translate("cota::forms::GridExport", "Exportação do grid concluída."));
}

} // namespace cota::forms

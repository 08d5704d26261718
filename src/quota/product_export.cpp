/*
 * Turns a quota's product rows into a workbook without opening a window. One ordered column list
 * drives the work: it gives the sheet its captions, bands and formats, and each column's field
 * name is looked up in the query result to find the value for its cell. Rows are read from the
 * database inside the workbook writer's callback, so reading and writing advance together. The
 * session decides whether the available balance is among the columns and in which mode the rows
 * are read.
 */
#include "product_export.h"

#include "quota_view.h"
#include "session.h"

#include "db/database.h"

#include <QCoreApplication>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// The captions of the product grid, in the user's language: those the detail screen shows.
struct Captions
{
    // The class name given here is the translation context, so tr finds captions filed under it;
    // under another name the lookups would fall back to the Portuguese source texts.
    Q_DECLARE_TR_FUNCTIONS(cota::quota::ProductPanel)
};

} // namespace

std::vector<ProductGridColumn> productGridColumns(bool showAvailable)
{
    using sheets::ColumnKind;
    const QString quantidade = QStringView(QuantityFormat).toString();
    const QString peso = QStringView(WeightFormat).toString();
    const QString qtd = Captions::tr("Quantidade"), kg = Captions::tr("Peso");
    const QString cota = Captions::tr("Cota Estoque"), campanha = Captions::tr("Campanha"),
                  vendido = Captions::tr("Vendido");
    // The order here is the order of the cells in every exported row. Quantity and weight captions
    // repeat, and only the band above tells the pairs apart.
    std::vector<ProductGridColumn> columns = {
        {u"CODIGO_PRODUTO"_s, Captions::tr("Produto"), {}, {}, ColumnKind::Number, 70},
        {u"DESCRICAO"_s, Captions::tr("Descrição"), {}, {}, ColumnKind::Text, 260},
        {u"QUANTIDADE"_s, qtd, cota, quantidade, ColumnKind::Number, 80},
        {u"PESO"_s, kg, cota, peso, ColumnKind::Number, 90},
        {u"QUANTIDADE_CAMPANHA"_s, qtd, campanha, quantidade, ColumnKind::Number, 80},
        {u"PESO_CAMPANHA"_s, kg, campanha, peso, ColumnKind::Number, 90},
        {u"QUANTIDADE_VENDA"_s, qtd, vendido, quantidade, ColumnKind::Number, 80},
        {u"PESO_VENDA"_s, kg, vendido, peso, ColumnKind::Number, 90},
    };
    if (showAvailable) {
        const QString disponivel = Captions::tr("Disponível");
        columns.push_back(
            {u"QUANTIDADE_DISPO"_s, qtd, disponivel, quantidade, ColumnKind::Number, 80});
        columns.push_back({u"PESO_DISPO"_s, kg, disponivel, peso, ColumnKind::Number, 90});
    }
    return columns;
}

namespace {

// The result column of each shown column.
std::vector<int> fieldsOf(const std::vector<db::Column> &result,
                          const std::vector<ProductGridColumn> &shown)
{
    std::vector<int> fields;
    for (const ProductGridColumn &c : shown) {
        int field = -1;
        // Names match without regard to case, and the search runs to the end, so the last of
        // several equal names wins.
        for (std::size_t i = 0; i < result.size(); ++i) {
            if (result[i].name.compare(c.field, Qt::CaseInsensitive) == 0)
                field = int(i);
        }
        if (field < 0)
            throw std::logic_error("product rows without " + c.field.toStdString());
        fields.push_back(field);
    }
    return fields;
}

} // namespace

std::size_t exportProductGrid(const QuotaSession &session, sheets::ExportFormat format,
                              const QString &path)
{
    const std::vector<ProductGridColumn> shown = productGridColumns(session.showsAvailable());
    std::vector<sheets::GridColumn> columns;
    for (const ProductGridColumn &c : shown) {
        sheets::GridColumn g;
        g.caption = c.caption.toStdString();
        g.band = c.band.toStdString();
        g.kind = c.kind;
        g.displayFormat = c.displayFormat.toStdString();
        // Pixels become the sheet's width by a fractional division: 70 gives 10.0 and 260 about
        // 37.14.
        g.width = c.width / 7.0;
        columns.push_back(std::move(g));
    }

    // the rows go into the workbook as they come, none held beyond the one being written
    std::size_t rows = 0;
    sheets::writeGridFile(format, path.toStdString(), columns, [&](sheets::GridWriter &writer) {
        std::vector<int> fields;
        // Both buffers are reused from row to row; every cell is assigned again before addRow, so
        // nothing of the previous row remains.
        std::vector<sheets::GridCell> cells(shown.size());
        std::vector<std::string> texts(shown.size());
        rows = forEachProductRow(
            session.database(), session.header(), session.parameters().mode,
            [&](const std::vector<db::Column> &result, const QList<QVariant> &row) {
                // The field positions are resolved once, on the first row; a result without rows
                // never reaches the lookup or its exception.
                if (fields.empty())
                    fields = fieldsOf(result, shown);
                for (std::size_t i = 0; i < fields.size(); ++i) {
                    const QVariant &v = row.at(fields[i]);
                    // Null leaves the cell empty instead of showing 0, unlike number(), which
                    // would merge the two.
                    if (!v.isValid() || v.isNull()) {
                        cells[i] = sheets::GridCell::empty();
                    } else if (shown[i].kind == sheets::ColumnKind::Number) {
                        cells[i] = sheets::GridCell::ofNumber(v.toDouble());
                    } else {
                        texts[i] = v.toString().toStdString();
                        cells[i] = sheets::GridCell::ofText(texts[i]);
                    }
                }
                writer.addRow(cells);
            });
    });
    return rows;
}

} // namespace cota::quota

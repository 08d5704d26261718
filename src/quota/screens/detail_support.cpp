/*
 * Supports the quota detail screen around its grids: it builds column descriptions, gives number
 * fields their display formats, shows the save pass's inconsistencies as rows, and installs the
 * colour and entry rules of a quota grid. The display formats also carry meaning, because the
 * colour rule judges a balance as rounded by its field's format. The inconsistency dataset has to
 * be defined once before it can be filled, and each fill replaces the previous contents. The
 * conflict question has the shape of the save pass's conflict callback and answers by position.
 */
#include "detail_support.h"

#include "quota/keys.h"
#include "quota/rules.h"

#include "db/dataset.h"
#include "db/display_format.h"
#include "services/dialogs.h"

#include <QCoreApplication>
#include <QLocale>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

// Columns start out read-only, so a caller that wants the planner to type in one has to clear
// readOnly on the returned value.
widgets::GridColumn coluna(const QString &field, const QString &caption, int band, bool visible,
                           int width)
{
    widgets::GridColumn c;
    c.fieldName = field;
    c.caption = caption;
    c.band = band;
    c.readOnly = true;
    c.visible = visible;
    c.width = width;
    return c;
}

// Insert counts as editing as well as Edit, and a null dataset simply counts as not editing.
bool editando(const db::DataSet *ds)
{
    return ds &&
           (ds->state() == db::DataSet::State::Edit || ds->state() == db::DataSet::State::Insert);
}

// Works on the fields that exist at the time of the call, so the dataset must already have them.
// Names match in any letter case, and a field in neither list keeps the format it had.
void formatos(db::DataSet &ds)
{
    static const QStringList quantidades = {u"QUANTIDADE"_s,           u"QUANTIDADE_VENDA"_s,
                                            u"QUANTIDADE_DISPO"_s,     u"QUANTIDADE_CAMPANHA"_s,
                                            u"QUANTIDADE_INICIAL"_s,   u"VENDIDO"_s,
                                            u"QUANTIDADE_DISPONIVEL"_s};
    static const QStringList pesos = {u"PESO"_s,           u"PESO_VENDA"_s,   u"PESO_DISPO"_s,
                                      u"PESO_CAMPANHA"_s,  u"PESO_INICIAL"_s, u"PESO_VENDIDO"_s,
                                      u"PESO_DISPONIVEL"_s};
    for (int i = 0; i < ds.fieldCount(); ++i) {
        db::Field &f = ds.field(i);
        if (quantidades.contains(f.name(), Qt::CaseInsensitive))
            f.setDisplayFormat(QStringView(QuantityFormat).toString());
        else if (pesos.contains(f.name(), Qt::CaseInsensitive))
            f.setDisplayFormat(QStringView(WeightFormat).toString());
    }
}

// The names and types here must stay in step with the setValue calls of mostraInconsistencias,
// which recreates the dataset from these definitions without defining them again.
void defineInconsistencies(db::DataSet &list)
{
    list.defineFields({
        {u"CODIGO_PRODUTO"_s, db::FieldType::Number},
        {u"QUANTIDADE"_s, db::FieldType::Number},
        {u"PESO"_s, db::FieldType::Number},
        {u"QUANTIDADE_VENDA"_s, db::FieldType::Number},
        {u"PESO_VENDA"_s, db::FieldType::Number},
        {u"SEQUENCIAL_REGIAO_VENDA"_s, db::FieldType::Number},
        {u"NOME_REGIAO_VENDA"_s, db::FieldType::Text},
        {u"SEQUENCIAL_SETOR_VENDA"_s, db::FieldType::Number},
        {u"NOME_SETOR_VENDA"_s, db::FieldType::Text},
        {u"DESCRICAO_PRODUTO"_s, db::FieldType::Text},
        {u"QUANTIDADE_CAMPANHA"_s, db::FieldType::Number},
        {u"PESO_CAMPANHA"_s, db::FieldType::Number},
    });
    list.createDataSet();
}

void mostraInconsistencias(const Inconsistencies &itens, db::DataSet &list)
{
    // Closing and recreating the dataset starts the list anew, so items of an earlier pass do not
    // mix with the current ones.
    list.close();
    list.createDataSet();
    // A null string becomes a null value, while an empty one stays an empty text. Longer texts are
    // cut: of a 75-character description the first 60 characters are kept.
    const auto texto = [](const QString &text) -> QVariant {
        return text.isNull() ? QVariant() : QVariant(text.left(60));
    };
    for (const Inconsistency &item : itens) {
        list.append();
        try {
            list.setValue(u"CODIGO_PRODUTO"_s, item.code);
            list.setValue(u"DESCRICAO_PRODUTO"_s, texto(item.description));
            list.setValue(u"QUANTIDADE"_s, item.quantity);
            list.setValue(u"PESO"_s, item.weight);
            list.setValue(u"QUANTIDADE_VENDA"_s, item.sold);
            list.setValue(u"PESO_VENDA"_s, item.soldWeight);
            list.setValue(u"QUANTIDADE_CAMPANHA"_s, item.campaign);
            list.setValue(u"PESO_CAMPANHA"_s, item.campaignWeight);
            // The save pass sets a region or a sector for distribution rows, one of the two, and
            // neither for product rows; campaign amounts are set for product rows.
            list.setValue(u"SEQUENCIAL_REGIAO_VENDA"_s, item.region);
            list.setValue(u"NOME_REGIAO_VENDA"_s, texto(item.regionName));
            list.setValue(u"SEQUENCIAL_SETOR_VENDA"_s, item.sector);
            list.setValue(u"NOME_SETOR_VENDA"_s, texto(item.sectorName));
            list.post();
        } catch (...) {
            // Abandons the half-filled row so the dataset is not left inserting. Rows posted
            // before it stay, and the caller gets the original error.
            list.cancel();
            throw;
        }
    }
    list.first();
}

void preparaGradeDeCota(widgets::DataGrid *grid, const QString &availableField)
{
    // the whole row is red while its available balance is negative
    grid->setTextColorHook([grid, availableField](int row, int) -> std::optional<QColor> {
        // The dataset and field are looked up on each call, so the hook follows the grid if it is
        // given another dataset. Without the field, or with a null or unreadable balance, the
        // grid's own colour applies.
        db::DataSet *ds = grid->dataSet();
        const db::Field *f = ds ? ds->findField(availableField) : nullptr;
        if (!f)
            return std::nullopt;
        const QVariant v = ds->valueAt(row, f->index());
        if (!v.isValid() || v.isNull())
            return std::nullopt;
        // The balance is compared as the grid shows it, not as stored: with the whole-number
        // format, -0.4 shows as zero and stays black, while -0.6 rounds to -1 and turns the row
        // red.
        const std::optional<double> shown = readShown(v, f->displayFormat());
        if (!shown)
            return std::nullopt;
        return *shown < 0 ? QColor(Qt::red) : QColor(Qt::black);
    });
    // quantities are counted units, whole and not negative; weights are not negative
    grid->setCellCheck([grid](int column, const QVariant &value) -> QString {
        if (!value.isValid() || value.isNull())
            return {};
        const QString field = grid->gridColumn(column).fieldName;
        const bool quantidade = field == u"QUANTIDADE"_s || field == u"QUANTIDADE_INICIAL"_s;
        const bool peso = field == u"PESO"_s || field == u"PESO_INICIAL"_s;
        if (!quantidade && !peso)
            return {};
        // Past the guard above the column is one of the two kinds, so anything that is not a
        // quantity is checked as a weight.
        switch (quantidade ? checkQuantity(value.toDouble()) : checkWeight(value.toDouble())) {
        case EntryProblem::None:
            return {};
        case EntryProblem::Negative:
            return QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                               "\"%1\" não aceita valor negativo.")
                .arg(grid->columnTitle(column));
        case EntryProblem::Fraction:
            return QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                               "\"%1\" aceita somente quantidades inteiras.")
                .arg(grid->columnTitle(column));
        case EntryProblem::TooLarge:
            return QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                               "\"%1\" aceita no máximo %2.")
                .arg(grid->columnTitle(column), quantidade ? QLocale().toString(MaxQuantity, 'f', 0)
                                                           : QLocale().toString(MaxWeight, 'f', 3));
        }
        return {};
    });
    grid->setPostOnEdit(true);
    // With this policy Qt shows no menu of its own and emits customContextMenuRequested, which the
    // screen has to connect to.
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
}

// The rows keep the order of conflitos because the save pass matches the answers to its conflicts
// by index. It keeps the stored value for false and for any missing entry, so an empty answer
// overwrites nothing.
std::vector<bool> perguntaConflitos(const std::vector<Conflict> &conflitos)
{
    const QLocale locale;
    const auto numero = [&](double v) { return locale.toString(v, 'f', 0); };
    QList<QStringList> linhas;
    bool comArea = false;
    for (const Conflict &c : conflitos) {
        // One conflict with an area is enough to add the area heading, while each row adds its own
        // area cell. Cells and headings therefore line up only when all conflicts have an area or
        // none has.
        comArea = comArea || c.area.isValid();
        QStringList linha{db::displayText(c.code, {}), c.description};
        if (c.area.isValid())
            linha.append(db::displayText(c.area, {}));
        // The order must match the last three headings below. A quota read as 100, stored by
        // someone else as 120 and typed as 90 shows 100, 120, 90; marking the row writes 90,
        // leaving it unmarked keeps 120.
        linha << numero(c.read.quantity) << numero(c.stored.quantity) << numero(c.typed.quantity);
        linhas.append(linha);
    }
    QStringList colunas{
        QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe", "Produto"),
        QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe", "Descrição")};
    if (comArea)
        colunas.append(QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                                   "Região/Setor"));
    colunas << QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                           "Valor lido")
            << QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                           "Gravado por outro usuário")
            << QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                           "Valor digitado");
    return services::dialogs().chooseRows(
        QCoreApplication::translate(
            "cota::quota::TF_CotaEstoqueComercialDetalhe",
            "Outro usuário gravou estas cotas depois que a tela as leu. Marque as linhas "
            "em que o valor digitado deve substituir o valor gravado; as demais mantêm o "
            "valor gravado."),
        colunas, linhas,
        {QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                     "Gravar o valor digitado"),
         QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                     "Gravar todos os valores digitados"),
         QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                     "Manter todos os valores gravados"),
         QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercialDetalhe",
                                     "Gravar os digitados marcados, manter os demais")});
}

} // namespace cota::quota

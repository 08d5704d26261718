#include "save_pass.h"

#include "db/dataset.h"
#include "db/display_format.h"

#include <QLocale>
#include <QSet>

#include <initializer_list>
#include <utility>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

std::optional<double> readShown(const QVariant &value, QStringView format)
{
    const QLocale locale;
    QString text = db::displayText(value, format.toString(), locale);
    text.remove(locale.groupSeparator());
    bool ok = false;
    const double read = locale.toDouble(text, &ok);
    if (!ok)
        return std::nullopt;
    return read;
}

namespace {

// Appends one item; fields not given stay empty, texts are kept to the list's 60 characters.
void addInconsistency(db::DataSet &list, std::initializer_list<std::pair<QString, QVariant>> fields)
{
    list.append();
    try {
        for (const auto &[name, value] : fields) {
            db::Field &f = list.fieldByName(name);
            f.setValue(f.type() == db::FieldType::Text ? QVariant(value.toString().left(60))
                                                       : value);
        }
        list.post();
    } catch (...) {
        list.cancel();
        throw;
    }
}

// Whether a row passes the pass's condition on its quota, as the grid holds it.
bool passes(const QVariant &quantity, bool strictlyPositive)
{
    if (!quantity.isValid() || quantity.isNull())
        return false;
    const double x = quantity.toDouble();
    return strictlyPositive ? x > 0 : x >= 0;
}

} // namespace

// The amounts of a row as the grid shows them.
struct SavePass::Read
{
    double quantity;
    double weight;
    double sold;
    double soldWeight;
    double campaign;
    double campaignWeight;
};

SavePass::SavePass(db::Database &database, db::DataSet &inconsistencies)
    : m_store(database)
    , m_inconsistencies(inconsistencies)
{}

std::optional<SavePass::Read> SavePass::read(const ShownRow &row, Distribution distribution) const
{
    const auto quantity = [](const QVariant &v) { return readShown(v, QuantityFormat); };
    const auto weight = [](const QVariant &v) { return readShown(v, WeightFormat); };
    const bool product = distribution == Distribution::None;
    const std::optional<double> values[] = {
        quantity(row.quantity),
        weight(row.weight),
        quantity(row.sold),
        weight(row.soldWeight),
        product ? quantity(row.campaign) : 0.0,
        product ? weight(row.campaignWeight) : 0.0,
    };
    for (const auto &v : values) {
        if (!v)
            return std::nullopt;
    }
    return Read{*values[0], *values[1], *values[2], *values[3], *values[4], *values[5]};
}

void SavePass::run(const PassInput &input, PassProgress *progress)
{
    const bool products = input.distribution == Distribution::None;
    m_store.clearScratchList(10);
    m_inconsistencies.close();
    m_inconsistencies.createDataSet();

    // the rows to write (cds_Atualizacao), in the grid's order
    struct Write
    {
        const ShownRow *row;
        double area;
        Amount amount;
    };
    std::vector<Write> writes;
    std::vector<double> rewritten; // scratch list 10
    std::vector<double> seen;      // scratch list 11
    QSet<double> listed;           // product codes, or regions (sectors), listed once
    const QString areaField = input.distribution == Distribution::Region
                                  ? u"SEQUENCIAL_REGIAO_VENDA"_s
                                  : u"SEQUENCIAL_SETOR_VENDA"_s;
    for (const ShownRow &row : input.rows) {
        if (!passes(row.quantity, products ? input.onlyPositive : true))
            continue;
        const double product = row.product.sequential;
        const double area = number(row.area);
        const std::optional<Read> r = read(row, input.distribution);
        if (r) {
            const double listedAs = products ? number(row.code) : area;
            if (r->quantity < r->sold + r->campaign && !listed.contains(listedAs)) {
                listed.insert(listedAs);
                if (products) {
                    addInconsistency(m_inconsistencies, {{u"CODIGO_PRODUTO"_s, number(row.code)},
                                                         {u"QUANTIDADE"_s, r->quantity},
                                                         {u"PESO"_s, r->weight},
                                                         {u"QUANTIDADE_VENDA"_s, r->sold},
                                                         {u"PESO_VENDA"_s, r->soldWeight},
                                                         {u"QUANTIDADE_CAMPANHA"_s, r->campaign},
                                                         {u"PESO_CAMPANHA"_s, r->campaignWeight}});
                } else {
                    addInconsistency(m_inconsistencies, {{u"CODIGO_PRODUTO"_s, row.code},
                                                         {u"DESCRICAO_PRODUTO"_s, row.description},
                                                         {u"QUANTIDADE"_s, r->quantity},
                                                         {u"PESO"_s, r->weight},
                                                         {u"QUANTIDADE_VENDA"_s, r->sold},
                                                         {u"PESO_VENDA"_s, r->soldWeight},
                                                         {areaField, area}});
                }
            }
            rewritten.push_back(product);
            if (!products)
                seen.push_back(area);
            writes.push_back({&row, area, {r->quantity, r->weight}});
        }
        // a product row that cannot be read was still looked at (and may be reset)
        if (products)
            seen.push_back(product);
    }
    m_store.addToScratchList(10, rewritten);
    m_store.addToScratchList(11, seen);

    if (!products) {
        m_store.Q_ExcluiDistribuicao(input.quota.quota, input.distribution);
        for (const Write &w : writes) {
            m_store.Q_AtualizaDistribuicao(input.quota, input.distribution, w.row->product,
                                           AreaKey{w.area}, w.amount.quantity);
        }
        return;
    }
    if (progress) {
        progress->caption(u"Aguarde, atualizando os produtos ..."_s);
        progress->step(33, QString());
    }
    m_store.Q_ExcluiProduto(input.quota.quota, input.line);
    const QLocale locale;
    for (const Write &w : writes) {
        m_store.Q_AtualizaProduto(input.quota, w.row->product, w.amount);
        if (progress) {
            progress->step(
                33, db::displayText(w.row->code, {}) + u" - "_s + w.row->description +
                        u" - Quantidade: "_s +
                        locale.toString(w.amount.quantity, 'g', QLocale::FloatingPointShortest));
        }
    }
    if (progress)
        progress->step(66, QString());
}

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

} // namespace cota::quota

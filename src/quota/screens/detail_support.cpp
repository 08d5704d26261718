#include "detail_support.h"

#include "quota/keys.h"

#include "db/dataset.h"

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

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

bool editando(const db::DataSet *ds)
{
    return ds &&
           (ds->state() == db::DataSet::State::Edit || ds->state() == db::DataSet::State::Insert);
}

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

} // namespace cota::quota

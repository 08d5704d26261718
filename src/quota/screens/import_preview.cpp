/*
 * Shows a computed import preview as a read-only table with a summary and totals, and leaves the
 * decision to the dialog's result. The constructor builds the widgets and an in-memory row set,
 * then calls retranslate, which sets the captions and columns, has preenche rebuild the rows and
 * counts them for the summary. A language change runs retranslate again, so the whole window is
 * worded anew from the preview copy it keeps. That copy is not changed after construction, which
 * is why the passes agree with each other.
 */
#include "import_preview.h"

#include "detail_support.h"

#include "db/dataset.h"
#include "db/display_format.h"
#include "widgets/data_grid.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// Quantities as the quota screens show them; a fraction (a refused quantity) with its decimals.
QString quantidade(const std::optional<double> &v)
{
    // An absent quantity gives an empty cell, so it can't be mistaken for a quota of zero.
    if (!v)
        return QString();
    // 12.5 differs from its floor, 12, and is shown with the fewest digits that read back as the
    // same number; a plain 12 goes on to QuantityFormat.
    if (*v != std::floor(*v))
        return QLocale().toString(*v, 'g', QLocale::FloatingPointShortest);
    return db::formatNumber(*v, QStringView(QuantityFormat).toString());
}

// Unlike quantities, weights take the same format whether whole or not; an absent one stays blank.
QString peso(const std::optional<double> &v)
{
    return v ? db::formatNumber(*v, QStringView(WeightFormat).toString()) : QString();
}

} // namespace

// The preview is copied into m_previa because the rows are built again on each language change,
// when the caller's object may be gone.
TF_CotaEstoqueComercialPreviaImportacao::TF_CotaEstoqueComercialPreviaImportacao(
    QWidget *owner, const ImportPreview &preview, Distribution level, Origem origem)
    : QDialog(owner)
    , lblResumo(new QLabel(this))
    , grdPrevia(new widgets::DataGrid(this))
    , lblTotais(new QLabel(this))
    , lblParada(new QLabel(this))
    , btnAplicar(new QPushButton(this))
    , btnCancelar(new QPushButton(this))
    , m_previa(preview)
    , m_nivel(level)
    , m_origem(origem)
    , m_linhas(std::make_unique<db::DataSet>())
{
    setObjectName(u"F_CotaEstoqueComercialPreviaImportacao"_s);
    lblResumo->setObjectName(u"lblResumo"_s);
    grdPrevia->setObjectName(u"grdPrevia"_s);
    lblTotais->setObjectName(u"lblTotais"_s);
    lblParada->setObjectName(u"lblParada"_s);
    btnAplicar->setObjectName(u"btnAplicar"_s);
    btnCancelar->setObjectName(u"btnCancelar"_s);

    // The fields are text because preenche stores figures already formatted. This is what lets a
    // cell be blank or carry a fraction's decimals.
    m_linhas->defineFields({
        {u"CODIGO_PRODUTO"_s, db::FieldType::Text},
        {u"AREA"_s, db::FieldType::Text},
        {u"QUANTIDADE_ATUAL"_s, db::FieldType::Text},
        {u"QUANTIDADE_NOVA"_s, db::FieldType::Text},
        {u"PESO_ATUAL"_s, db::FieldType::Text},
        {u"PESO_NOVO"_s, db::FieldType::Text},
        {u"VENDIDO"_s, db::FieldType::Text},
        {u"SITUACAO"_s, db::FieldType::Text},
    });
    m_linhas->createDataSet();
    grdPrevia->setDataSet(m_linhas.get());
    grdPrevia->setReadOnly(true);
    grdPrevia->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    lblParada->setWordWrap(true);
    lblParada->setStyleSheet(u"color: #b00000"_s);
    // Visibility is decided once, here, since m_previa stays as it is; retranslate only rewords
    // the label.
    lblParada->setVisible(!m_previa.stoppedBy.isEmpty());
    btnAplicar->setDefault(true);
    connect(btnAplicar, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblTotais, 1);
    botoes->addWidget(btnAplicar);
    botoes->addWidget(btnCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblResumo);
    layout->addWidget(grdPrevia, 1);
    layout->addWidget(lblParada);
    layout->addLayout(botoes);
    // wide enough for the region (sector) names and the reasons beside the figures
    resize(1140, 560);
    // Comes last because it needs the labels, the buttons, the grid and the defined fields of
    // m_linhas.
    retranslate();
}

// Defined here and not in the header, where db::DataSet is only declared: the unique_ptr needs the
// complete type to delete it.
TF_CotaEstoqueComercialPreviaImportacao::~TF_CotaEstoqueComercialPreviaImportacao() = default;

// Two steps: the situation gives the text, except for Skipped, which leaves the first switch and
// is worded by its reason. Skipped with Fraction gives "Ignorado: quantidade fracionada". A new
// enumerator needs its case here, or its cell stays blank.
QString TF_CotaEstoqueComercialPreviaImportacao::situacao(const PreviewRow &row)
{
    switch (row.situation) {
    case PreviewRow::Situation::Changed:
        return tr("Alterado");
    case PreviewRow::Situation::New:
        return tr("Novo");
    case PreviewRow::Situation::BelowSold:
        return tr("Abaixo do vendido");
    case PreviewRow::Situation::Removed:
        return tr("Removido");
    case PreviewRow::Situation::NoHistory:
        return tr("Sem histórico");
    case PreviewRow::Situation::SoldOnly:
        return tr("Vendido sem cota");
    case PreviewRow::Situation::Skipped:
        break;
    }
    switch (row.reason) {
    case SkipReason::UnknownCode:
        return tr("Ignorado: código desconhecido");
    case SkipReason::NotListed:
        return tr("Ignorado: fora da grade");
    case SkipReason::Fraction:
        return tr("Ignorado: quantidade fracionada");
    case SkipReason::Negative:
        return tr("Ignorado: quantidade negativa");
    case SkipReason::TooLarge:
        return tr("Ignorado: quantidade grande demais");
    case SkipReason::NoQuantity:
        return tr("Ignorado: sem quantidade");
    case SkipReason::WriteFailed:
        return tr("Ignorado: erro ao gravar");
    case SkipReason::UnknownArea:
        return tr("Ignorado: região ou setor desconhecido");
    case SkipReason::NotANumber:
        return tr("Ignorado: texto na quantidade");
    case SkipReason::InvalidCode:
        return tr("Ignorado: código inválido");
    case SkipReason::ZeroKept:
        return tr("Ignorado: zero mantém a cota da região");
    case SkipReason::Repeated:
        return tr("Ignorado: repetido");
    }
    return QString();
}

// The rows hold translated text in SITUACAO, so rewording the labels alone would leave the table
// in the former language.
void TF_CotaEstoqueComercialPreviaImportacao::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void TF_CotaEstoqueComercialPreviaImportacao::retranslate()
{
    const bool sugestao = m_origem == Origem::Sugestao;
    setWindowTitle(sugestao ? tr("Pré-visualização da sugestão")
                            : tr("Pré-visualização da importação"));
    // read-only columns as the detail's grids make them, figures to the right
    const auto coluna = [](const QString &field, const QString &caption, int band, int width,
                           bool visible = true) {
        // The qualifier is needed: inside the lambda a bare coluna would name the lambda itself.
        // The helper also takes visible before width, the reverse of the order here.
        widgets::GridColumn c = quota::coluna(field, caption, band, visible, width);
        if (field != u"CODIGO_PRODUTO"_s && field != u"AREA"_s && field != u"SITUACAO"_s)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        return c;
    };
    // For products there is no area: the caption stays empty and the AREA column is hidden below.
    const QString area = m_nivel == Distribution::Region   ? tr("Região")
                         : m_nivel == Distribution::Sector ? tr("Setor")
                                                           : QString();
    // The third argument is a position in the setBands list below. The two columns captioned
    // "Atual" are told apart only by their bands, 1 for quantity and 2 for weight, so both lists
    // must change together.
    grdPrevia->setColumns({coluna(u"CODIGO_PRODUTO"_s, tr("Código Produto"), 0, 130),
                           coluna(u"AREA"_s, area, 0, 180, m_nivel != Distribution::None),
                           coluna(u"QUANTIDADE_ATUAL"_s, tr("Atual"), 1, 100),
                           coluna(u"QUANTIDADE_NOVA"_s, tr("Nova"), 1, 100),
                           coluna(u"PESO_ATUAL"_s, tr("Atual"), 2, 110),
                           coluna(u"PESO_NOVO"_s, tr("Novo"), 2, 110),
                           coluna(u"VENDIDO"_s, tr("Vendido"), 3, 90),
                           coluna(u"SITUACAO"_s, tr("Situação"), 3, 280)});
    grdPrevia->setBands({{QString()}, {tr("Quantidade")}, {tr("Peso")}, {QString()}});
    preenche();

    int alteradas = 0;
    // skipped rows past those listed are counted among the skipped
    qsizetype ignoradas = qsizetype(m_previa.unlistedSkipped);
    int semHistorico = 0;
    int soVendido = 0;
    for (const PreviewRow &r : m_previa.rows) {
        // What reaches the last branch is counted as written: Changed, New, BelowSold and Removed.
        // A new situation that writes nothing needs a branch of its own, or it inflates that
        // count.
        if (r.situation == PreviewRow::Situation::Skipped)
            ++ignoradas;
        else if (r.situation == PreviewRow::Situation::NoHistory)
            ++semHistorico;
        else if (r.situation == PreviewRow::Situation::SoldOnly)
            ++soVendido;
        else
            ++alteradas;
    }
    QString resumo = sugestao
                         ? tr("Cotas que a sugestão grava: %1. Cotas sem histórico, mantidas: %2.")
                               .arg(alteradas)
                               .arg(semHistorico)
                         : tr("Cotas que a importação grava: %1. Linhas da planilha ignoradas: %2.")
                               .arg(alteradas)
                               .arg(ignoradas);
    // rows that carry what is sold where the quota had none change no quota: told apart
    if (soVendido > 0)
        resumo += u' ' + tr("Linhas novas só com o vendido, sem cota: %1.").arg(soVendido);
    lblResumo->setText(resumo);
    // One arg call with four texts replaces the markers in a single pass, so a replaced figure is
    // never searched for markers again.
    lblTotais->setText(tr("Total: quantidade %1 → %2; peso %3 → %4")
                           .arg(quantidade(m_previa.storedTotal.quantity),
                                quantidade(m_previa.newTotal.quantity),
                                peso(m_previa.storedTotal.weight), peso(m_previa.newTotal.weight)));
    lblParada->setText(
        tr("A importação para nesta planilha: %1. As linhas anteriores são gravadas.")
            .arg(m_previa.stoppedBy));
    btnAplicar->setText(tr("Aplicar"));
    btnCancelar->setText(tr("Cancelar"));
}

// Rebuilds the rows from m_previa. It can be called repeatedly, as the set is closed and created
// empty first; without that a language change would list the rows twice.
void TF_CotaEstoqueComercialPreviaImportacao::preenche()
{
    db::DataSet &ds = *m_linhas;
    ds.close();
    ds.createDataSet();
    // the grid shows the rows once they are all there: a workbook may list a million of them
    ds.disableControls();
    // The guard turns the display back on even if storing a row throws.
    const auto mostra = qScopeGuard([&ds] { ds.enableControls(); });
    for (const PreviewRow &r : m_previa.rows) {
        ds.append();
        ds.setValue(u"CODIGO_PRODUTO"_s, r.code);
        // A row without an area leaves the field unset. With one, the cell joins code and name, as
        // in "12 - Norte", or holds the code alone when the name is empty.
        if (r.area.isValid()) {
            const QString code = db::formatNumber(r.area.toDouble(), QString());
            ds.setValue(u"AREA"_s, r.areaName.isEmpty() ? code : code + u" - "_s + r.areaName);
        }
        ds.setValue(u"QUANTIDADE_ATUAL"_s, quantidade(r.storedQuantity));
        ds.setValue(u"QUANTIDADE_NOVA"_s, quantidade(r.newQuantity));
        ds.setValue(u"PESO_ATUAL"_s, peso(r.storedWeight));
        ds.setValue(u"PESO_NOVO"_s, peso(r.newWeight));
        ds.setValue(u"VENDIDO"_s, quantidade(r.sold));
        ds.setValue(u"SITUACAO"_s, situacao(r));
        ds.post();
    }
    // Appending leaves the cursor on the last row. Moving it back before the guard runs lets the
    // grid wake up at the top of the list.
    ds.first();
}

} // namespace cota::quota

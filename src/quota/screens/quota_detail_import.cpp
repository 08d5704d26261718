// The import button of the quota detail: fills the quota it shows from a workbook laid out for
// the company's quota mode. Reading and writing live in the quota domain (QuotaImport); the
// screen asks for the file and the overwrite, shows what the import would change before it
// writes anything, shows progress and reloads its grids.

#include "quota_detail.h"

#include "import_preview.h"

#include "quota/imports.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/query.h"
#include "services/dialogs.h"
#include "widgets/cursor_guard.h"
#include "widgets/data_grid.h"
#include "widgets/progress_panel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QToolButton>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// The progress panel follows the product import; between rows the window repaints at most
// twenty times a second.
class PanelImportProgress : public ImportProgress
{
public:
    explicit PanelImportProgress(widgets::ProgressPanel *panel)
        : m_panel(panel)
    {}
    void caption(const QString &text) override
    {
        if (m_panel->isVisible()) {
            m_panel->setCaption(text);
        } else {
            QCoreApplication::processEvents();
            m_panel->start(text);
        }
    }
    void position(int percent) override { m_panel->step(percent, m_panel->message()); }
    void message(const QString &text) override
    {
        // the line of a written row repaints at most ten times a second; an empty one at once
        if (!text.isEmpty() && m_sinceMessage.isValid() && m_sinceMessage.elapsed() < 100)
            return;
        m_sinceMessage.start();
        m_panel->step(m_panel->position(), text);
    }
    void idle(int, int) override
    {
        if (m_sinceIdle.isValid() && m_sinceIdle.elapsed() < 50)
            return;
        m_sinceIdle.start();
        QCoreApplication::processEvents();
    }

private:
    widgets::ProgressPanel *m_panel;
    QElapsedTimer m_sinceMessage;
    QElapsedTimer m_sinceIdle;
};

// Between rows of the sector and region imports the window only keeps painting.
class IdleProgress : public ImportProgress
{
public:
    void caption(const QString &) override {}
    void position(int) override {}
    void message(const QString &) override {}
    void idle(int, int) override
    {
        if (m_since.isValid() && m_since.elapsed() < 50)
            return;
        m_since.start();
        QCoreApplication::processEvents();
    }

private:
    QElapsedTimer m_since;
};

const char *const TituloAbrir =
    QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercialDetalhe", "Abrir");
// The product and sector layouts come as .xls, .xlsm or .xlsx; the region filter is set when
// the screen lays itself out for region mode.
const char *const FiltroPlanilha =
    QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercialDetalhe",
                      "Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm|"
                      "Arquivos do Excel(xlsx)|*.xlsx");
const char *const FiltroRegioes =
    QT_TRANSLATE_NOOP("cota::quota::TF_CotaEstoqueComercialDetalhe",
                      "Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|"
                      "Arquivos do Excel(xlsx)|*.xlsx");

// The existence question was answered before the preview: the import takes that answer.
void respondeSobrepor(ImportInput &input, const std::optional<bool> &sobrepor)
{
    if (sobrepor)
        input.overwrite = [resposta = *sobrepor] { return resposta; };
}

// Runs body, then closing also when body fails; the error goes on after closing.
template<typename Body, typename Closing> void comFechamento(Body &&body, Closing &&closing)
{
    std::exception_ptr erro;
    try {
        body();
    } catch (...) {
        erro = std::current_exception();
    }
    try {
        closing();
    } catch (...) {
        if (!erro)
            throw;
    }
    if (erro)
        std::rethrow_exception(erro);
}

} // namespace

void TF_CotaEstoqueComercialDetalhe::btnImportarClick(QObject *Sender)
{
    Q_UNUSED(Sender);
    if (cabecalhoEditando())
        gravaCabecalho();
    const auto layout = importLayoutOfMode(modoCota());
    if (!layout)
        return;
    switch (*layout) {
    case ImportLayout::Products:
        ImportarPlanilhaProdutos();
        break;
    case ImportLayout::Sectors:
        ImportarPlanilhaSetores();
        break;
    case ImportLayout::Regions:
        ImportarPlanilhaRegioes();
        break;
    }
}

ImportInput TF_CotaEstoqueComercialDetalhe::entradaImportacao(const QString &arquivo,
                                                              Distribution distribution)
{
    ImportInput input;
    input.quota = cotaGravada();
    input.file = arquivo;
    input.overwrite = [] { return services::dialogs().confirm(existenceQuestion()); };
    if (distribution == Distribution::None)
        return input;
    // the products and the regions (sectors) the grids list: the line filter limits them
    db::Query &p = *Q_Produto;
    if (p.isActive()) {
        const int iCodigo = p.fieldByName(u"CODIGO_PRODUTO"_s).index();
        const int iProduto = p.fieldByName(u"SEQUENCIAL_PRODUTO"_s).index();
        for (int r = 0; r < p.recordCount(); ++r) {
            input.products.insert(p.valueAt(r, iCodigo).toString().trimmed(),
                                  ProductKey{number(p.valueAt(r, iProduto))});
        }
    }
    db::Query &a = distribution == Distribution::Region ? *Q_RegiaoVenda : *Q_SetorVenda;
    if (a.isActive()) {
        const int iArea =
            a.fieldByName(distribution == Distribution::Region ? u"SEQUENCIAL_REGIAO_VENDA"_s
                                                               : u"SEQUENCIAL_SETOR_VENDA"_s)
                .index();
        for (int r = 0; r < a.recordCount(); ++r)
            input.areas.insert(number(a.valueAt(r, iArea)));
    }
    return input;
}

bool TF_CotaEstoqueComercialDetalhe::previaAplicada(ImportLayout layout, const QString &arquivo,
                                                    std::optional<bool> &sobrepor)
{
    const Distribution nivel = layout == ImportLayout::Products  ? Distribution::None
                               : layout == ImportLayout::Sectors ? Distribution::Sector
                                                                 : Distribution::Region;
    ImportInput input = entradaImportacao(arquivo, nivel);
    input.overwrite = [&sobrepor] {
        sobrepor = services::dialogs().confirm(existenceQuestion());
        return *sobrepor;
    };
    db::DataSet listados;
    defineInconsistencies(listados);
    ImportPreview previa;
    {
        widgets::DatabaseWaitCursor espera;
        previa = QuotaImport(Q_Produto->database(), listados).preview(layout, input);
    }
    // answered No: the import reads nothing, as without a preview
    if (previa.declined)
        return true;
    TF_CotaEstoqueComercialPreviaImportacao janela(this, previa, nivel);
    return janela.exec() == QDialog::Accepted;
}

void TF_CotaEstoqueComercialDetalhe::avisaRecusadas(const QuotaImport &importacao)
{
    if (!importacao.refused().empty())
        services::dialogs().warning(refusedQuantitiesText(importacao.refused()));
}

void TF_CotaEstoqueComercialDetalhe::ImportarPlanilhaProdutos()
{
    cds_Inconsistencias->close();
    cds_Inconsistencias->createDataSet();
    const QString arquivo = services::dialogs().openFileName(tr(TituloAbrir), tr(FiltroPlanilha));
    if (arquivo.isEmpty())
        return;
    std::optional<bool> sobrepor;
    if (!previaAplicada(ImportLayout::Products, arquivo, sobrepor))
        return;
    QuotaImport importacao(Q_Produto->database(), *cds_Inconsistencias);
    comFechamento(
        [&] {
            if (cabecalhoEditando())
                gravaCabecalho();
            ImportInput input = entradaImportacao(arquivo, Distribution::None);
            respondeSobrepor(input, sobrepor);
            input.beforeReading = [this] {
                aceitaEdicoes();
                if (Q_Produto->isActive() && Q_Produto->updatesPending()) {
                    GravaProdutos();
                    Q_Produto->commitUpdates();
                }
            };
            PanelImportProgress progress(pnlAguarde);
            input.progress = &progress;
            comFechamento([&] { importacao.run(ImportLayout::Products, input); },
                          [&] {
                              if (importacao.declined())
                                  pnlAguarde->finish();
                          });
        },
        [&] {
            // the import committed what it wrote: the screen's transaction starts anew
            m_transacaoPropria = false;
            iniciaTransacao();
            comFechamento([&] { CarregaProdutos(false); },
                          [&] {
                              pnlAguarde->step(100, QString());
                              pnlAguarde->finish();
                              abreDistribuicao();
                              AvisaInconsistencias();
                              avisaRecusadas(importacao);
                          });
        });
}

void TF_CotaEstoqueComercialDetalhe::ImportarPlanilhaSetores()
{
    cds_Inconsistencias->close();
    cds_Inconsistencias->createDataSet();
    const QString arquivo = services::dialogs().openFileName(tr(TituloAbrir), tr(FiltroPlanilha));
    if (arquivo.isEmpty())
        return;
    std::optional<bool> sobrepor;
    if (!previaAplicada(ImportLayout::Sectors, arquivo, sobrepor))
        return;
    QuotaImport importacao(Q_Produto->database(), *cds_Inconsistencias);
    comFechamento(
        [&] {
            m_abrindoQueryProduto = true;
            if (cabecalhoEditando())
                gravaCabecalho();
            ImportInput input = entradaImportacao(arquivo, Distribution::Sector);
            respondeSobrepor(input, sobrepor);
            input.beforeReading = [this] { GravaSetores(); };
            IdleProgress progress;
            input.progress = &progress;
            importacao.run(ImportLayout::Sectors, input);
        },
        [&] {
            comFechamento([&] { CarregaProdutos(false); },
                          [&] {
                              grdSetorVenda->clearRowFilter();
                              abreDistribuicao();
                              AvisaInconsistencias();
                              avisaRecusadas(importacao);
                          });
        });
}

void TF_CotaEstoqueComercialDetalhe::ImportarPlanilhaRegioes()
{
    cds_Inconsistencias->close();
    cds_Inconsistencias->createDataSet();
    const QString arquivo = services::dialogs().openFileName(tr(TituloAbrir), tr(FiltroRegioes));
    if (arquivo.isEmpty())
        return;
    // a name that names no file is no workbook to open
    if (!QFileInfo(arquivo).isFile()) {
        services::dialogs().error(tr("Planilha não encontrada!"));
        return;
    }
    std::optional<bool> sobrepor;
    if (!previaAplicada(ImportLayout::Regions, arquivo, sobrepor))
        return;
    QuotaImport importacao(Q_Produto->database(), *cds_Inconsistencias);
    Q_Produto->disableControls();
    Q_RegiaoVenda->disableControls();
    comFechamento(
        [&] {
            m_abrindoQueryProduto = true;
            if (cabecalhoEditando())
                gravaCabecalho();
            ImportInput input = entradaImportacao(arquivo, Distribution::Region);
            respondeSobrepor(input, sobrepor);
            input.beforeReading = [this] { GravaRegioes(); };
            IdleProgress progress;
            input.progress = &progress;
            importacao.run(ImportLayout::Regions, input);
        },
        [&] {
            Q_Produto->enableControls();
            Q_RegiaoVenda->enableControls();
            comFechamento([&] { CarregaProdutos(false); },
                          [&] {
                              grdRegiaoVenda->clearRowFilter();
                              abreDistribuicao();
                              AvisaInconsistencias();
                              avisaRecusadas(importacao);
                              services::dialogs().titledMessage(
                                  services::MessageKind::Information, tr(".:: Advertência ::."),
                                  tr("Processo Concluído!"), {services::Button::Ok});
                          });
        });
}

} // namespace cota::quota

// The import button of the quota detail: fills the quota it shows from a workbook laid out for
// the company's quota mode. Reading and writing live in the quota domain (QuotaImport); the
// screen asks for the file and the overwrite, shows what the import would change before it
// writes anything, shows progress and reloads its grids.

#include "import_action.h"

#include "detail_support.h"
#include "distribution_panel.h"
#include "import_preview.h"
#include "product_panel.h"
#include "suggestion_dialog.h"

#include "quota/session.h"
#include "quota/suggestion.h"

#include "sheets/workbook.h"

#include "db/database.h"
#include "db/query.h"
#include "services/dialogs.h"
#include "widgets/cursor_guard.h"
#include "widgets/data_grid.h"
#include "widgets/long_work.h"
#include "widgets/progress_panel.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QScopeGuard>

#include <chrono>
#include <future>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// Between rows of the sector and region imports the window only keeps painting, at most twenty
// times a second.
class IdleProgress : public ImportProgress
{
public:
    void caption(const QString &) override {}
    void position(int) override {}
    void message(const QString &) override {}
    void idle(int, int) override
    {
        if (passou(m_since, 50))
            widgets::LongWork::keepPainting();
    }

private:
    QElapsedTimer m_since;
};

// The progress panel follows the product import.
class PanelImportProgress : public IdleProgress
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
            widgets::LongWork::keepPainting();
            m_panel->start(text);
        }
    }
    void position(int percent) override { m_panel->step(percent, m_panel->message()); }
    void message(const QString &text) override
    {
        // the line of a written row repaints at most ten times a second; an empty one at once
        if (text.isEmpty() || passou(m_sinceMessage, 100))
            m_panel->step(m_panel->position(), text);
    }

private:
    widgets::ProgressPanel *m_panel;
    QElapsedTimer m_sinceMessage;
};

// Cancelar pressed on the panel while the preview runs: it stops where it stands and is undone
// as a whole, as every preview is.
struct ImportCancelled
{
};

// The preview follows its captions on the panel and stops at the next step once Cancelar was
// pressed; the window keeps painting at most twenty times a second.
class PreviewProgress : public ImportProgress
{
public:
    explicit PreviewProgress(widgets::ProgressPanel &panel)
        : m_panel(panel)
    {}
    void caption(const QString &text) override
    {
        m_panel.setCaption(text);
        check();
    }
    void position(int) override { check(); }
    void message(const QString &) override { check(); }
    void idle(int, int) override { check(); }

private:
    void check()
    {
        if (passou(m_since, 50))
            widgets::LongWork::keepPainting();
        if (m_panel.cancelled())
            throw ImportCancelled();
    }
    widgets::ProgressPanel &m_panel;
    QElapsedTimer m_since;
};

// The workbook is read and parsed beside the window, which keeps painting meanwhile; it takes
// no input, the import holding it at work.
std::unique_ptr<sheets::Workbook> leAoLado(const QString &file)
{
    auto leitura = std::async(std::launch::async, [file] { return readImportWorkbook(file); });
    while (leitura.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        widgets::LongWork::keepPainting();
    return leitura.get();
}

// QT_TRANSLATE_NOOP only marks the text; the translation happens in tr() where the constant is
// used. The context given here has to match the class that calls tr(), or the lookup finds
// nothing.
const char *const TituloAbrir = QT_TRANSLATE_NOOP("cota::quota::ImportAction", "Abrir");
// The product and sector layouts come as .xls, .xlsm or .xlsx; the region filter is set when
// the screen lays itself out for region mode.
const char *const FiltroPlanilha = QT_TRANSLATE_NOOP(
    "cota::quota::ImportAction", "Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm|"
                                 "Arquivos do Excel(xlsx)|*.xlsx");
const char *const FiltroRegioes = QT_TRANSLATE_NOOP(
    "cota::quota::ImportAction", "Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|"
                                 "Arquivos do Excel(xlsx)|*.xlsx");

} // namespace

// The panels and the item list are held by reference and must outlive this object. The parent
// serves twice: as QObject owner and as the window the dialogs open over.
ImportAction::ImportAction(ProductPanel &produtos, DistributionPanel &distribuicao,
                           Inconsistencies &itens, ImportScreen tela, QWidget *parent)
    : QObject(parent)
    , m_produtos(produtos)
    , m_distribuicao(distribuicao)
    , m_itens(itens)
    , m_tela(std::move(tela))
    , m_janela(parent)
{}

void ImportAction::importa(ImportLayout layout)
{
    // from the file question to the reloaded grids the detail takes no click: Grava, Sair or
    // Importar pressed halfway does nothing
    const widgets::LongWork work(m_janela);
    m_layout = layout;
    switch (layout) {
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

std::optional<ImportPreview> ImportAction::prepara(ImportRequest &request, const QString &filtro)
{
    m_itens.clear();
    m_tela.lista();
    request.file = services::dialogs().openFileName(tr(TituloAbrir), filtro);
    if (request.file.isEmpty())
        return std::nullopt;
    // a name that names no file is no workbook to open (the region layout says so)
    if (m_layout == ImportLayout::Regions && !QFileInfo(request.file).isFile()) {
        services::dialogs().error(tr("Planilha não encontrada!"));
        return std::nullopt;
    }
    m_tela.guarda();
    request.read = &leAoLado;
    std::optional<bool> sobrepor;
    request.line = m_produtos.linhaListada();
    request.overwrite = [&sobrepor] {
        sobrepor = services::dialogs().confirm(existenceQuestion());
        return *sobrepor;
    };
    Inconsistencies listados;
    ImportPreview previa;
    {
        widgets::ProgressPanel &painel = *m_produtos.pnlAguarde;
        PreviewProgress acompanha(painel);
        request.progress = &acompanha;
        painel.startCancellable(tr("Aguarde, lendo a planilha ..."));
        const auto fim = qScopeGuard([&] {
            request.progress = nullptr;
            painel.finish();
        });
        try {
            previa = m_tela.sessao().previewImport(request, listados);
        } catch (const ImportCancelled &) {
            return std::nullopt; // nothing was written: the preview was undone
        }
    }
    // the import takes the answer given to the existence question
    if (sobrepor)
        request.overwrite = [resposta = *sobrepor] { return resposta; };
    else
        request.overwrite = [] { return services::dialogs().confirm(existenceQuestion()); };
    // answered No: the import reads nothing, as without a preview
    if (previa.declined)
        return previa;
    TF_CotaEstoqueComercialPreviaImportacao janela(m_janela, previa,
                                                   m_tela.sessao().distribution());
    if (services::dialogs().showWindow(janela) != QDialog::Accepted)
        return std::nullopt;
    return previa;
}

bool ImportAction::aplica(const ImportRequest &request, QuotaImport &importacao,
                          const ImportPreview &previa)
{
    try {
        m_tela.sessao().applyImport(request, importacao, previa.declined ? nullptr : &previa);
        return true;
    } catch (const ImportOutdated &e) {
        // nothing was imported: nothing is listed or told but the refusal
        m_itens.clear();
        services::dialogs().warning(QString::fromStdString(e.what()));
        return false;
    }
}

void ImportAction::avisaRecusadas(const QuotaImport &importacao, bool aplicada)
{
    if (aplicada && !importacao.refused().empty())
        services::dialogs().warning(refusedQuantitiesText(importacao.refused()));
}

void ImportAction::ImportarPlanilhaProdutos()
{
    ImportRequest request;
    const auto previa = prepara(request, tr(FiltroPlanilha));
    if (!previa)
        return;
    QuotaImport importacao(m_produtos.Q_Produto->database(), m_itens);
    PanelImportProgress progress(m_produtos.pnlAguarde);
    request.progress = &progress;
    bool aplicada = true; // false only when the quota changed since its preview
    comFechamento(
        [&] {
            comFechamento([&] { aplicada = aplica(request, importacao, *previa); },
                          [&] {
                              if (importacao.declined())
                                  m_produtos.pnlAguarde->finish();
                          });
        },
        [&] {
            comFechamento([&] { m_tela.recarrega(); },
                          [&] {
                              m_produtos.pnlAguarde->step(100, QString());
                              m_produtos.pnlAguarde->finish();
                              m_tela.depois();
                              avisaRecusadas(importacao, aplicada);
                          });
        });
}

void ImportAction::ImportarPlanilhaSetores()
{
    ImportRequest request;
    const auto previa = prepara(request, tr(FiltroPlanilha));
    if (!previa)
        return;
    QuotaImport importacao(m_produtos.Q_Produto->database(), m_itens);
    IdleProgress progress;
    request.progress = &progress;
    bool aplicada = true; // false only when the quota changed since its preview
    comFechamento(
        [&] {
            m_produtos.setAbrindo(true);
            aplicada = aplica(request, importacao, *previa);
        },
        [&] {
            comFechamento([&] { m_tela.recarrega(); },
                          [&] {
                              m_distribuicao.grdSetorVenda->clearRowFilter();
                              m_tela.depois();
                              avisaRecusadas(importacao, aplicada);
                          });
        });
}

void ImportAction::ImportarPlanilhaRegioes()
{
    ImportRequest request;
    const auto previa = prepara(request, tr(FiltroRegioes));
    if (!previa)
        return;
    QuotaImport importacao(m_produtos.Q_Produto->database(), m_itens);
    IdleProgress progress;
    request.progress = &progress;
    m_produtos.Q_Produto->disableControls();
    m_distribuicao.Q_RegiaoVenda->disableControls();
    bool aplicada = true; // false only when the quota changed since its preview
    comFechamento(
        [&] {
            m_produtos.setAbrindo(true);
            aplicada = aplica(request, importacao, *previa);
        },
        [&] {
            m_produtos.Q_Produto->enableControls();
            m_distribuicao.Q_RegiaoVenda->enableControls();
            comFechamento([&] { m_tela.recarrega(); },
                          [&] {
                              m_distribuicao.grdRegiaoVenda->clearRowFilter();
                              m_tela.depois();
                              avisaRecusadas(importacao, aplicada);
                              if (aplicada)
                                  services::dialogs().titledMessage(
                                      services::MessageKind::Information, tr(".:: Advertência ::."),
                                      tr("Processo Concluído!"), {services::Button::Ok});
                          });
        });
}

void ImportAction::sugere()
{
    // from the question to the reloaded grids the detail takes no click, as during an import
    const widgets::LongWork work(m_janela);
    m_itens.clear();
    m_tela.lista();
    TF_SugerirCotas pergunta(m_janela);
    if (services::dialogs().showWindow(pergunta) != QDialog::Accepted)
        return;
    m_tela.guarda();
    SuggestionRequest request;
    request.weeks = pergunta.semanas();
    request.factor = pergunta.fator();
    request.line = m_produtos.linhaListada();
    Inconsistencies listados;
    ImportPreview previa;
    {
        widgets::DatabaseWaitCursor espera;
        previa = m_tela.sessao().previewSuggestion(request, listados);
    }
    TF_CotaEstoqueComercialPreviaImportacao janela(
        m_janela, previa, m_tela.sessao().distribution(),
        TF_CotaEstoqueComercialPreviaImportacao::Origem::Sugestao);
    if (services::dialogs().showWindow(janela) != QDialog::Accepted)
        return;
    QuotaSuggestion sugestao(m_produtos.Q_Produto->database(), m_itens);
    m_produtos.Q_Produto->disableControls();
    m_distribuicao.Q_RegiaoVenda->disableControls();
    comFechamento(
        [&] {
            widgets::DatabaseWaitCursor espera;
            try {
                m_tela.sessao().applySuggestion(request, sugestao, &previa);
            } catch (const ImportOutdated &e) {
                services::dialogs().warning(QString::fromStdString(e.what()));
            }
        },
        [&] {
            m_produtos.Q_Produto->enableControls();
            m_distribuicao.Q_RegiaoVenda->enableControls();
            comFechamento([&] { m_tela.recarrega(); }, [&] { m_tela.depois(); });
        });
}

} // namespace cota::quota

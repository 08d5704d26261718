#pragma once

#include "quota/imports.h"
#include "quota/session.h"

#include <QObject>

#include <functional>
#include <optional>

namespace cota::quota {

class DistributionPanel;
class ProductPanel;

// What the import asks of the detail it fills.
struct ImportScreen
{
    // Stores what the screen holds unsaved (the header, a row being typed, the grid's edits).
    std::function<void()> guarda;
    // The quota session of the detail as it stands.
    std::function<QuotaSession &()> sessao;
    // Shows the list of items below what is sold as it now stands.
    std::function<void()> lista;
    // Reloads the product list.
    std::function<void()> recarrega;
    // Afterwards: the distribution follows the product then focused, the listed items are told.
    std::function<void()> depois;
};

// The detail's import: asks for the workbook laid out for the company's quota mode, shows what
// the import would change before it writes anything (the preview window), writes what the
// planner applied with progress in the product panel, then has the screen reload and tells the
// refused quantities.
class ImportAction : public QObject
{
    Q_OBJECT
public:
    // itens: the list of items below what is sold the import fills; parent: the detail.
    ImportAction(ProductPanel &produtos, DistributionPanel &distribuicao, Inconsistencies &itens,
                 ImportScreen tela, QWidget *parent);

    void importa(ImportLayout layout);
    // Asks for the weeks and the factor, shows the quotas suggested from the order book as the
    // import shows its workbook's (the preview window), writes them when applied.
    void sugere();

private:
    void ImportarPlanilhaProdutos();
    void ImportarPlanilhaSetores();
    void ImportarPlanilhaRegioes();
    // Asks for the workbook, stores what the screen holds unsaved and shows what the import would
    // change, the existence question answered into the request; the preview the planner applies
    // (declined when the question was answered No), or nothing. The preview writes nothing.
    std::optional<ImportPreview> prepara(ImportRequest &request, const QString &filtro);
    // Runs the import the planner applied; a quota changed since its preview is left untouched,
    // its refusal told (false).
    bool aplica(const ImportRequest &request, QuotaImport &importacao, const ImportPreview &previa);
    // Tells the quantities the rules refused, of an import that was applied.
    void avisaRecusadas(const QuotaImport &importacao, bool aplicada);

    ProductPanel &m_produtos;
    DistributionPanel &m_distribuicao;
    Inconsistencies &m_itens;
    ImportScreen m_tela;
    QWidget *m_janela;
    ImportLayout m_layout = ImportLayout::Products;
};

} // namespace cota::quota

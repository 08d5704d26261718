<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>cota::quota::ChartPanel</name>
    <message>
        <source>Gr&amp;áfico</source>
        <translation>Char&amp;t</translation>
    </message>
    <message>
        <source>Cota, campanha, vendido e disponível dos produtos da linha do produto focado</source>
        <translation>Quota, campaign, sold and available of the products in the focused product&apos;s line</translation>
    </message>
    <message>
        <source>Nenhum produto na grade</source>
        <translation>No product in the grid</translation>
    </message>
    <message>
        <source>Cota</source>
        <translation>Quota</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaign</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Linha %1: quantidades por produto</source>
        <translation>Line %1: quantities per product</translation>
    </message>
</context>
<context>
    <name>cota::quota::DistributionExport</name>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Nome do setor</source>
        <translation>Sector name</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Nome da região</source>
        <translation>Region name</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>A empresa da cota não divide as cotas por região nem por setor: não há distribuição a exportar.</source>
        <translation>The quota&apos;s company splits its quotas neither by region nor by sector: there is no split to export.</translation>
    </message>
</context>
<context>
    <name>cota::quota::DistributionPanel</name>
    <message>
        <source>Região Venda</source>
        <translation>Sales Region</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Qtde.</source>
        <translation>Qty.</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Cota Estoque</source>
        <translation>Stock Quota</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Setor Venda</source>
        <translation>Sales Sector</translation>
    </message>
</context>
<context>
    <name>cota::quota::HeaderPanel</name>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Campanha FIFO</source>
        <translation>FIFO Campaign</translation>
    </message>
</context>
<context>
    <name>cota::quota::ImportAction</name>
    <message>
        <source>Abrir</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm|Arquivos do Excel(xlsx)|*.xlsx</source>
        <translation>Excel 97-2003 files|*.xls|Excel files|*.xlsm|Excel files (xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|Arquivos do Excel(xlsx)|*.xlsx</source>
        <translation>Excel 97-2003 files|*.xls|Excel files (xlsm)|*.xlsm|Excel files (xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>Planilha não encontrada!</source>
        <translation>Workbook not found!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Warning ::.</translation>
    </message>
    <message>
        <source>Processo Concluído!</source>
        <translation>Process Finished!</translation>
    </message>
    <message>
        <source>Aguarde, lendo a planilha ...</source>
        <translation>Please wait, reading the workbook ...</translation>
    </message>
</context>
<context>
    <name>cota::quota::ProductPanel</name>
    <message>
        <source>Produtos</source>
        <translation>Products</translation>
    </message>
    <message>
        <source>Filtrar Linha</source>
        <translation>Filter Line</translation>
    </message>
    <message>
        <source>Ativar os filtros dinâmicos da grade de dados</source>
        <translation>Enable the dynamic filters of the data grid</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Cota Estoque</source>
        <translation>Stock Quota</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaign</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Available</translation>
    </message>
    <message>
        <source>Aguarde, preparando os filtros dinâmicos ...</source>
        <translation>Please wait, preparing the dynamic filters ...</translation>
    </message>
    <message>
        <source>Aguarde, carregando os dados ...</source>
        <translation>Please wait, loading the data ...</translation>
    </message>
    <message>
        <source>Aguarde, filtrando os produtos ...</source>
        <translation>Please wait, filtering the products ...</translation>
    </message>
    <message>
        <source>Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será utilizado a Quantidade Vendida.</source>
        <translation>Attention! The Quota cannot be set to zero; to bring the Available Balance to zero, the Sold Quantity will be used.</translation>
    </message>
</context>
<context>
    <name>cota::quota::QuotaCopy</name>
    <message>
        <source>A cota %1 não existe.</source>
        <translation>Quota %1 does not exist.</translation>
    </message>
    <message>
        <source>A cota %1 é de uma campanha FIFO e não pode ser copiada.</source>
        <translation>Quota %1 belongs to a FIFO campaign and cannot be copied.</translation>
    </message>
    <message>
        <source>O usuário não tem permissão para incluir cotas.</source>
        <translation>The user is not allowed to add quotas.</translation>
    </message>
    <message>
        <source>A empresa já tem a cota %1 em %2. A cópia não é juntada a uma cota existente: escolha outra data.</source>
        <translation>The company already has quota %1 on %2. A copy is not merged into an existing quota: choose another date.</translation>
    </message>
</context>
<context>
    <name>cota::quota::QuotaImport</name>
    <message>
        <source>Existem produtos com Cota de Estoque informada.<byte value="xd"/>Deseja sobrepor as quantidades da Cota de Estoque?</source>
        <translation>There are products with a Stock Quota already entered.<byte value="xd"/>Do you want to overwrite the Stock Quota quantities?</translation>
    </message>
    <message>
        <source>Linha %1: produto %2</source>
        <translation>Row %1: product %2</translation>
    </message>
    <message>
        <source>, região/setor %1</source>
        <translation>, region/sector %1</translation>
    </message>
    <message>
        <source>, quantidade </source>
        <translation>, quantity </translation>
    </message>
    <message>
        <source>Aguarde, iniciando processo de importação... </source>
        <translation>Please wait, starting the import... </translation>
    </message>
    <message>
        <source>Aguarde, filtrando os produtos ...</source>
        <translation>Please wait, filtering the products ...</translation>
    </message>
    <message>
        <source>Aguarde, atualizando os produtos ...</source>
        <translation>Please wait, updating the products ...</translation>
    </message>
    <message>
        <source> - Quantidade: </source>
        <translation> - Quantity: </translation>
    </message>
    <message>
        <source>A cota foi alterada depois da pré-visualização e a importação mudaria outras linhas. Nada foi importado: importe a planilha novamente para ver a nova pré-visualização.</source>
        <translation>The quota was changed after the preview and the import would change other rows. Nothing was imported: import the workbook again to see the new preview.</translation>
    </message>
    <message>
        <source>As quantidades abaixo não foram importadas: a cota aceita apenas quantidades inteiras e não negativas, de até 15 dígitos.</source>
        <translation>The quantities below were not imported: the quota takes only whole, non-negative quantities of up to 15 digits.</translation>
    </message>
    <message>
        <source>Esta planilha é a grade de produtos exportada da cota e não traz as cotas por setor: nada foi importado. Para editar as cotas por setor, exporte a distribuição (seta do botão Exportar), altere-a e importe-a de volta.</source>
        <translation>This spreadsheet is the quota&apos;s exported product grid and holds no sector quotas: nothing was imported. To edit the sector quotas, export the split (the arrow of the Export button), change it and import it back.</translation>
    </message>
    <message>
        <source>Esta planilha é a grade de produtos exportada da cota e não traz as cotas por região: nada foi importado. Para editar as cotas por região, exporte a distribuição (seta do botão Exportar), altere-a e importe-a de volta.</source>
        <translation>This spreadsheet is the quota&apos;s exported product grid and holds no region quotas: nothing was imported. To edit the region quotas, export the split (the arrow of the Export button), change it and import it back.</translation>
    </message>
</context>
<context>
    <name>cota::quota::QuotaSession</name>
    <message>
        <source>A cota %1 é de uma campanha FIFO e não pode ser alterada.</source>
        <translation>Quota %1 belongs to a FIFO campaign and cannot be changed.</translation>
    </message>
    <message>
        <source>A cota %1 não pode mais ser alterada: sua data é anterior à data atual.</source>
        <translation>Quota %1 can no longer be changed: its date is before today.</translation>
    </message>
    <message>
        <source>A cota %1 não pode mais ser alterada: existe cota da empresa nesta data ou posterior.</source>
        <translation>Quota %1 can no longer be changed: the company has a quota on this date or later.</translation>
    </message>
    <message>
        <source>A cota %1 não pode ser alterada: o usuário não tem permissão para alterar registros (NO_UPDATE).</source>
        <translation>Quota %1 cannot be changed: the user may not change records (NO_UPDATE).</translation>
    </message>
    <message>
        <source>O número de semanas deve ser de %1 a %2.</source>
        <translation>The number of weeks must be %1 to %2.</translation>
    </message>
    <message>
        <source>O fator deve ser maior que zero.</source>
        <translation>The factor must be above zero.</translation>
    </message>
    <message>
        <source>A cota %1 foi excluída por outro usuário.</source>
        <translation>Quota %1 was deleted by another user.</translation>
    </message>
    <message>
        <source>A empresa da cota %1 não tem modo de cota que importe planilhas (COTA_ESTOQUE_SEGMENTAR &quot;%2&quot;).</source>
        <translation>The company of quota %1 has no quota mode that imports workbooks (COTA_ESTOQUE_SEGMENTAR &quot;%2&quot;).</translation>
    </message>
    <message>
        <source>O usuário não tem permissão para excluir cotas.</source>
        <translation>The user may not delete quotas.</translation>
    </message>
</context>
<context>
    <name>cota::quota::QuotaSuggestion</name>
    <message>
        <source>A cota ou os pedidos mudaram depois da pré-visualização e a sugestão mudaria outras linhas. Nada foi gravado: peça a sugestão novamente para ver a nova pré-visualização.</source>
        <translation>The quota or the orders changed after the preview and the suggestion would change other rows. Nothing was written: ask for the suggestion again to see the new preview.</translation>
    </message>
</context>
<context>
    <name>cota::quota::SavePass</name>
    <message>
        <source>Aguarde, atualizando os produtos ...</source>
        <translation>Please wait, updating the products ...</translation>
    </message>
    <message>
        <source> - Quantidade: </source>
        <translation> - Quantity: </translation>
    </message>
    <message>
        <source>a cota %1, produto %2 %3</source>
        <translation>quota %1, product %2 %3</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CopiaCota</name>
    <message>
        <source>Copiar cota</source>
        <translation>Copy quota</translation>
    </message>
    <message>
        <source>Cota de origem: %1</source>
        <translation>Source quota: %1</translation>
    </message>
    <message>
        <source>Nova data</source>
        <translation>New date</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>A nova cota recebe as mesmas cotas de produtos, regiões e setores; o vendido é calculado para a nova data.</source>
        <translation>The new quota gets the same product, region and sector quotas; the sold amounts are worked out for the new date.</translation>
    </message>
    <message>
        <source>Data Inválida!</source>
        <translation>Invalid date!</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CotaEstoqueComercial</name>
    <message>
        <source>Domingo</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>Segunda-Feira</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>Terça-Feira</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>Quarta-Feira</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>Quinta-Feira</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>Sexta-Feira</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>Sábado</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial</source>
        <translation>Commercial Stock Quota</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Company</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Code</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Dia da Semana</source>
        <translation>Weekday</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaign</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>The server&apos;s date/time is too different from the local computer&apos;s.</translation>
    </message>
    <message>
        <source>Data Inválida!</source>
        <translation>Invalid Date!</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou igual a data informada. Por favor verifique.</source>
        <translation>Operation not allowed! There are quotas registered with a Date later than or equal to the date entered. Please check.</translation>
    </message>
    <message>
        <source>Atenção! A data da cota não pode ser menor que a data do Dia!</source>
        <translation>Attention! The quota&apos;s date cannot be earlier than today&apos;s date!</translation>
    </message>
    <message>
        <source>Co&amp;piar cota</source>
        <translation>Co&amp;py quota</translation>
    </message>
    <message>
        <source>Copia a cota corrente para outra data</source>
        <translation>Copies the current quota to another date</translation>
    </message>
    <message>
        <source>Cota %1 criada para %2.</source>
        <translation>Quota %1 created for %2.</translation>
    </message>
    <message>
        <source>Se&amp;mana</source>
        <translation>Wee&amp;k</translation>
    </message>
    <message>
        <source>Mostra as cotas da empresa nos sete dias a partir do início do período</source>
        <translation>Shows the company&apos;s quotas over the seven days from the start of the period</translation>
    </message>
    <message>
        <source>A cota %1 não existe mais.</source>
        <translation>Quota %1 no longer exists.</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CotaEstoqueComercialDetalhe</name>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Região/Setor</source>
        <translation>Region/Sector</translation>
    </message>
    <message>
        <source>Valor lido</source>
        <translation>Value read</translation>
    </message>
    <message>
        <source>Gravado por outro usuário</source>
        <translation>Saved by another user</translation>
    </message>
    <message>
        <source>Valor digitado</source>
        <translation>Value typed</translation>
    </message>
    <message>
        <source>Outro usuário gravou estas cotas depois que a tela as leu. Marque as linhas em que o valor digitado deve substituir o valor gravado; as demais mantêm o valor gravado.</source>
        <translation>Another user saved these quotas after this screen read them. Check the rows in which the value typed must replace the saved value; the others keep the saved value.</translation>
    </message>
    <message>
        <source>Gravar o valor digitado</source>
        <translation>Save the value typed</translation>
    </message>
    <message>
        <source>Alguns itens da planilha possuem quantidade menor que a quantidade vendida.<byte value="xd"/>
Clique no botão Visualizar para identificar os itens da planilha nesta situação.</source>
        <translation>Some items of the workbook have a quantity below the sold quantity.<byte value="xd"/>
Click the View button to see the workbook items in this situation.</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial Detalhe</source>
        <translation>Commercial Stock Quota Detail</translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>Importar planilha do Excel</source>
        <translation>Import an Excel workbook</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>&amp;Histórico Alteração</source>
        <translation>Change &amp;History</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não aceita valor negativo.</source>
        <translation>&quot;%1&quot; does not accept a negative value.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; aceita somente quantidades inteiras.</source>
        <translation>&quot;%1&quot; accepts whole quantities only.</translation>
    </message>
    <message>
        <source>Expandir Grade</source>
        <translation>Expand Grid</translation>
    </message>
    <message>
        <source>&quot;%1&quot; aceita no máximo %2.</source>
        <translation>&quot;%1&quot; accepts at most %2.</translation>
    </message>
    <message>
        <source>Colar</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>Sugerir</source>
        <translation>Suggest</translation>
    </message>
    <message>
        <source>Sugerir as cotas pelo histórico de pedidos</source>
        <translation>Suggest the quotas from the order history</translation>
    </message>
    <message>
        <source>Cotas por região (planilha de importação)</source>
        <translation>Region quotas (import spreadsheet)</translation>
    </message>
    <message>
        <source>Cotas por setor (planilha de importação)</source>
        <translation>Sector quotas (import spreadsheet)</translation>
    </message>
    <message>
        <source>Grade de produtos</source>
        <translation>Product grid</translation>
    </message>
    <message>
        <source>Exportar as cotas da distribuição</source>
        <translation>Export the quotas of the split</translation>
    </message>
    <message>
        <source>Gravar todos os valores digitados</source>
        <translation>Write all the typed values</translation>
    </message>
    <message>
        <source>Manter todos os valores gravados</source>
        <translation>Keep all the stored values</translation>
    </message>
    <message>
        <source>Gravar os digitados marcados, manter os demais</source>
        <translation>Write the typed values marked, keep the others</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CotaEstoqueComercialPlanilhaItens</name>
    <message>
        <source>Itens da Planilha</source>
        <translation>Workbook Items</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Product Code</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Informado</source>
        <translation>Entered</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CotaEstoqueComercialPreviaImportacao</name>
    <message>
        <source>Alterado</source>
        <translation>Changed</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Abaixo do vendido</source>
        <translation>Below sold</translation>
    </message>
    <message>
        <source>Ignorado: código desconhecido</source>
        <translation>Skipped: unknown code</translation>
    </message>
    <message>
        <source>Ignorado: fora da grade</source>
        <translation>Skipped: not in the grid</translation>
    </message>
    <message>
        <source>Ignorado: quantidade fracionada</source>
        <translation>Skipped: fractional quantity</translation>
    </message>
    <message>
        <source>Ignorado: quantidade negativa</source>
        <translation>Skipped: negative quantity</translation>
    </message>
    <message>
        <source>Ignorado: sem quantidade</source>
        <translation>Skipped: no quantity</translation>
    </message>
    <message>
        <source>Ignorado: erro ao gravar</source>
        <translation>Skipped: write error</translation>
    </message>
    <message>
        <source>Pré-visualização da importação</source>
        <translation>Import preview</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Product Code</translation>
    </message>
    <message>
        <source>Atual</source>
        <translation>Current</translation>
    </message>
    <message>
        <source>Nova</source>
        <translation>New</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Cotas que a importação grava: %1. Linhas da planilha ignoradas: %2.</source>
        <translation>Quotas the import writes: %1. Sheet rows skipped: %2.</translation>
    </message>
    <message>
        <source>Total: quantidade %1 → %2; peso %3 → %4</source>
        <translation>Total: quantity %1 → %2; weight %3 → %4</translation>
    </message>
    <message>
        <source>A importação para nesta planilha: %1. As linhas anteriores são gravadas.</source>
        <translation>The import stops in this sheet: %1. The rows before it are written.</translation>
    </message>
    <message>
        <source>Aplicar</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Removido</source>
        <translation>Removed</translation>
    </message>
    <message>
        <source>Ignorado: quantidade grande demais</source>
        <translation>Skipped: quantity too large</translation>
    </message>
    <message>
        <source>Sem histórico</source>
        <translation>No history</translation>
    </message>
    <message>
        <source>Pré-visualização da sugestão</source>
        <translation>Suggestion preview</translation>
    </message>
    <message>
        <source>Cotas que a sugestão grava: %1. Cotas sem histórico, mantidas: %2.</source>
        <translation>Quotas the suggestion writes: %1. Quotas without history, kept: %2.</translation>
    </message>
    <message>
        <source>Ignorado: região ou setor desconhecido</source>
        <translation>Skipped: unknown region or sector</translation>
    </message>
    <message>
        <source>Ignorado: texto na quantidade</source>
        <translation>Skipped: text in the quantity</translation>
    </message>
    <message>
        <source>Ignorado: código inválido</source>
        <translation>Skipped: invalid code</translation>
    </message>
    <message>
        <source>Ignorado: zero mantém a cota da região</source>
        <translation>Skipped: a zero keeps the region&apos;s quota</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
    <message>
        <source>Vendido sem cota</source>
        <translation>Sold, no quota</translation>
    </message>
    <message>
        <source>Linhas novas só com o vendido, sem cota: %1.</source>
        <translation>New rows with only what is sold, no quota: %1.</translation>
    </message>
    <message>
        <source>Ignorado: repetido</source>
        <translation>Skipped: repeated</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_HistoricoAlteracaoCotaComercial</name>
    <message>
        <source>Histórico Alteração Cota Estoque Comercial</source>
        <translation>Commercial Stock Quota Change History</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Products</translation>
    </message>
    <message>
        <source>Região / Setor</source>
        <translation>Region / Sector</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Quantidade Anterior</source>
        <translation>Previous Quantity</translation>
    </message>
    <message>
        <source>Quantidade Atual</source>
        <translation>Current Quantity</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_PedidosVendido</name>
    <message>
        <source>Pedidos do Vendido</source>
        <translation>Orders behind the sold quantity</translation>
    </message>
    <message>
        <source>%1 - entrega em %2</source>
        <translation>%1 - delivery on %2</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Order</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Customer</translation>
    </message>
    <message>
        <source>Entrega</source>
        <translation>Delivery</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Region</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Quantity</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Total: %1 item(ns), quantidade %2, peso %3</source>
        <translation>Total: %1 item(s), quantity %2, weight %3</translation>
    </message>
    <message>
        <source>Itens de regiões que você não vê (não listados): %1, quantidade %2, peso %3</source>
        <translation>Items of regions you do not see (not listed): %1, quantity %2, weight %3</translation>
    </message>
    <message>
        <source>A grade mostra o vendido gravado com a cota (quantidade %1); a carteira de hoje soma quantidade %2. Gravar a cota atualiza o vendido.</source>
        <translation>The grid shows the sold quantity stored with the quota (%1); today&apos;s order book adds up to %2. Saving the quota brings it up to date.</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_SemanaCotas</name>
    <message>
        <source>Seg</source>
        <translation>Mon</translation>
    </message>
    <message>
        <source>Ter</source>
        <translation>Tue</translation>
    </message>
    <message>
        <source>Qua</source>
        <translation>Wed</translation>
    </message>
    <message>
        <source>Qui</source>
        <translation>Thu</translation>
    </message>
    <message>
        <source>Sex</source>
        <translation>Fri</translation>
    </message>
    <message>
        <source>Sáb</source>
        <translation>Sat</translation>
    </message>
    <message>
        <source>Dom</source>
        <translation>Sun</translation>
    </message>
    <message>
        <source>Filtrar Linha</source>
        <translation>Filter Line</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Semana</source>
        <translation>Week</translation>
    </message>
    <message>
        <source>%1 - de %2 a %3</source>
        <translation>%1 - from %2 to %3</translation>
    </message>
    <message>
        <source>Exporta a grade da semana para o Excel</source>
        <translation>Exports the week&apos;s grid to Excel</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Product</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>%1 (cota %2)</source>
        <translation>%1 (quota %2)</translation>
    </message>
    <message>
        <source>%1 - sem cota</source>
        <translation>%1 - no quota</translation>
    </message>
    <message>
        <source>Cota</source>
        <translation>Quota</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Sold</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Available</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_SugerirCotas</name>
    <message>
        <source>Sugerir cotas</source>
        <translation>Suggest quotas</translation>
    </message>
    <message>
        <source>A cota sugerida de cada produto é o fator vezes a média do que os pedidos venderam no mesmo dia da semana das semanas anteriores, arredondada para cima.</source>
        <translation>Each product&apos;s suggested quota is the factor times the mean of what orders sold on the same weekday of the previous weeks, rounded up.</translation>
    </message>
    <message>
        <source>Semanas:</source>
        <translation>Weeks:</translation>
    </message>
    <message>
        <source>Fator:</source>
        <translation>Factor:</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>&amp;Cancelar</source>
        <translation>&amp;Cancel</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>cota::cli::Texts</name>
    <message>
        <source>uso: cota cells ARQUIVO [--sheet N] [--range A1:H20]</source>
        <translation>usage: cota cells FILE [--sheet N] [--range A1:H20]</translation>
    </message>
    <message>
        <source>uso: cota cells ARQUIVO [--sheet N] [--range A1:H20]
As leituras que a importação vê, célula a célula: para cada célula com conteúdo do
intervalo (padrão: o intervalo usado) da planilha N (a primeira é 1), o endereço, o valor,
o texto e o número lidos, separados por tabulação (no número, ! e o motivo quando não há
número). Sem linha de cabeçalho; no fim, as linhas used range: e last row:.
</source>
        <translation>usage: cota cells FILE [--sheet N] [--range A1:H20]
What the import reads, cell by cell: for each cell that holds something in the range
(default: the used range) of sheet N (the first is 1), the address, the value, the text
and the number read, separated by tabs (in the number, ! and the reason when there is no
number). No header line; at the end, the lines used range: and last row:.
</translation>
    </message>
    <message>
        <source>número de planilha inválido: %1 (a primeira é 1)</source>
        <translation>invalid sheet number: %1 (the first is 1)</translation>
    </message>
    <message>
        <source>intervalo inválido: %1</source>
        <translation>invalid range: %1</translation>
    </message>
    <message>
        <source>argumento inesperado: %1</source>
        <translation>unexpected argument: %1</translation>
    </message>
    <message>
        <source>%1: a pasta de trabalho tem %2 planilha(s)</source>
        <translation>%1: the workbook has %2 sheet(s)</translation>
    </message>
    <message>
        <source>%1: memória insuficiente para ler a planilha</source>
        <translation>%1: not enough memory to read the spreadsheet</translation>
    </message>
    <message>
        <source>uso: cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --to DD/MM/AAAA
Copia a cota para outra data da mesma empresa: uma nova cota com as mesmas cotas de
produtos, regiões e setores, e o vendido calculado para a nova data. Valem as regras de data
da lista; cota de campanha FIFO não é copiada, e uma cota já existente na data não é
juntada. Colunas: codigo data empresa produtos regioes setores
</source>
        <translation>usage: cota copy (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID --to DD/MM/YYYY
Copies the quota to another day of the same company: a new quota with the same product,
region and sector quotas, and the sold figures computed for the new day. The date rules of
the list apply; a FIFO campaign quota is not copied, and a quota that already exists on that
day is not merged. Columns: codigo data empresa produtos regioes setores
</translation>
    </message>
    <message>
        <source>uso: cota orders (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --product CODIGO
                 [--region N | --sector N]
Os itens de pedido que formam o vendido do produto na cota (ou na região ou setor), como a
janela aberta pelo Vendido da tela de detalhe. Itens de regiões que o usuário não vê ficam
de fora; seu total vai para a saída de erro. Colunas: pedido cliente data_entrega regiao
quantidade peso
</source>
        <translation>usage: cota orders (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID --product CODE
                 [--region N | --sector N]
The order items that make up the sold figure of the product in the quota (or in the region
or sector), as the window opened from the Sold column of the detail screen. Items of regions
the user does not see are left out; their total goes to standard error.
Columns: pedido cliente data_entrega regiao quantidade peso
</translation>
    </message>
    <message>
        <source>indique a cota: --quota ID</source>
        <translation>name the quota: --quota ID</translation>
    </message>
    <message>
        <source>indique a nova data: --to DD/MM/AAAA</source>
        <translation>name the new day: --to DD/MM/YYYY</translation>
    </message>
    <message>
        <source>indique o produto: --product CODIGO</source>
        <translation>name the product: --product CODE</translation>
    </message>
    <message>
        <source>indique --region ou --sector, não os dois</source>
        <translation>give --region or --sector, not both</translation>
    </message>
    <message>
        <source>a empresa da cota %1 não divide suas cotas</source>
        <translation>the company of quota %1 does not split its quotas</translation>
    </message>
    <message>
        <source>a empresa da cota %1 divide suas cotas por região, não por setor</source>
        <translation>the company of quota %1 splits its quotas by region, not by sector</translation>
    </message>
    <message>
        <source>a empresa da cota %1 divide suas cotas por setor, não por região</source>
        <translation>the company of quota %1 splits its quotas by sector, not by region</translation>
    </message>
    <message>
        <source>o produto %1 não está na grade da cota %2</source>
        <translation>product %1 is not in the grid of quota %2</translation>
    </message>
    <message>
        <source>a região %1 não existe na empresa da cota ou o usuário não a vê</source>
        <translation>region %1 does not exist in the quota&apos;s company or the user does not see it</translation>
    </message>
    <message>
        <source>o setor %1 não existe na empresa da cota ou o usuário não a vê</source>
        <translation>sector %1 does not exist in the quota&apos;s company or the user does not see it</translation>
    </message>
    <message>
        <source>%1 item(ns) de regiões que o usuário não vê não foram listados (quantidade %2)</source>
        <translation>%1 item(s) of regions the user does not see were not listed (quantity %2)</translation>
    </message>
    <message>
        <source>%1 pede um valor</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>--user: indique o nome do usuário do ERP</source>
        <translation>--user: give the ERP user&apos;s name</translation>
    </message>
    <message>
        <source>%1: número inválido: %2</source>
        <translation>%1: invalid number: %2</translation>
    </message>
    <message>
        <source>%1: data inválida: %2 (use DD/MM/AAAA)</source>
        <translation>%1: invalid date: %2 (use DD/MM/YYYY)</translation>
    </message>
    <message>
        <source>  --sqlite DIR          a pasta do banco de dados SQLite do ERP
  --postgres CONNINFO   a conexão PostgreSQL (a senha vem do arquivo de senhas do
                        libpq, nunca da linha de comando)
  --user NOME           o usuário do ERP cujas permissões valem (padrão: o da conexão)
  --language N          o idioma das mensagens: 1 português (padrão), 2 espanhol, 3 inglês
Saída: linhas separadas por tabulação com uma linha de cabeçalho. Situação de saída:
0 feito, 2 recusado ou entrada inválida, 3 falha do banco de dados.
</source>
        <translation>  --sqlite DIR          the folder of the ERP&apos;s SQLite database
  --postgres CONNINFO   the PostgreSQL connection (the password comes from libpq&apos;s
                        password file, never from the command line)
  --user NAME           the ERP user whose permissions apply (default: the connection&apos;s)
  --language N          the language of the messages: 1 Portuguese (default), 2 Spanish,
                        3 English
Output: tab-separated lines with one header line. Exit status:
0 done, 2 refused or bad input, 3 database failure.
</translation>
    </message>
    <message>
        <source>indique um banco de dados: --sqlite PASTA ou --postgres CONEXAO</source>
        <translation>name a database: --sqlite FOLDER or --postgres CONNINFO</translation>
    </message>
    <message>
        <source>nome de usuário inválido</source>
        <translation>invalid user name</translation>
    </message>
    <message>
        <source>o usuário da conexão não pode ser usado: %1</source>
        <translation>the connection&apos;s user cannot be used: %1</translation>
    </message>
    <message>
        <source>o usuário %1 não pode ser usado: %2</source>
        <translation>user %1 cannot be used: %2</translation>
    </message>
    <message>
        <source>a cota %1 não existe ou o usuário não tem acesso à sua empresa</source>
        <translation>quota %1 does not exist or the user has no access to its company</translation>
    </message>
    <message>
        <source>falha no banco de dados: %1</source>
        <translation>database failure: %1</translation>
    </message>
    <message>
        <source>falha: %1</source>
        <translation>failure: %1</translation>
    </message>
    <message>
        <source>uso: cota history (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID
O histórico de alterações da cota como a janela de histórico o mostra. Colunas, por produto:
linha produto data usuario campo anterior atual; por região (setor): linha produto regiao
(setor) data usuario campo anterior atual
</source>
        <translation>usage: cota history (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID
The history of changes of the quota as the history window shows it.
Columns per product: linha produto data usuario campo anterior atual
Columns per region (sector): linha produto regiao (setor) data usuario campo anterior atual
</translation>
    </message>
    <message>
        <source>indique o arquivo a gravar (.xlsx ou .xls)</source>
        <translation>name the file to write (.xlsx or .xls)</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada! Use .xlsx ou .xls: %1</source>
        <translation>File extension not supported! Use .xlsx or .xls: %1</translation>
    </message>
    <message>
        <source>não foi possível gravar %1: %2</source>
        <translation>could not write %1: %2</translation>
    </message>
    <message>
        <source>%1 produtos gravados em %2</source>
        <translation>%1 products written to %2</translation>
    </message>
    <message>
        <source>%1 linha %2 de %3</source>
        <translation>%1 row %2 of %3</translation>
    </message>
    <message>
        <source>Aguarde, importando a planilha ...</source>
        <translation>Please wait, importing the spreadsheet ...</translation>
    </message>
    <message>
        <source>planilha %1: %2</source>
        <translation>spreadsheet %1: %2</translation>
    </message>
    <message>
        <source>planilha %1: a importação pararia; nada seria gravado: %2</source>
        <translation>spreadsheet %1: the import would stop; nothing would be written: %2</translation>
    </message>
    <message>
        <source>quantidade %1 -&gt; %2, peso %3 -&gt; %4</source>
        <translation>quantity %1 -&gt; %2, weight %3 -&gt; %4</translation>
    </message>
    <message>
        <source>nada foi gravado; %1 linha(s) mudariam, %2 seriam ignoradas; total %3</source>
        <translation>nothing was written; %1 row(s) would change, %2 would be skipped; total %3</translation>
    </message>
    <message>
        <source>indique o arquivo da planilha</source>
        <translation>name the spreadsheet file</translation>
    </message>
    <message>
        <source>a cota %1 já tem produtos com cota informada; use --overwrite para sobrepor as quantidades</source>
        <translation>quota %1 already has products with a quota entered; use --overwrite to overwrite the quantities</translation>
    </message>
    <message>
        <source>planilha %1: a importação parou; nada foi gravado: %2</source>
        <translation>spreadsheet %1: the import stopped; nothing was written: %2</translation>
    </message>
    <message>
        <source>%1 linha(s) gravada(s) na cota %2</source>
        <translation>%1 row(s) written to quota %2</translation>
    </message>
    <message>
        <source>%1 quantidade(s) gravada(s) na cota %2</source>
        <translation>%1 quantity(ies) written to quota %2</translation>
    </message>
    <message>
        <source>uso: cota services [--settings ARQUIVO]</source>
        <translation>usage: cota services [--settings FILE]</translation>
    </message>
    <message>
        <source>uso: cota services [--settings ARQUIVO]
As operações que a biblioteca registra para os serviços externos, com as configurações de
ARQUIVO (padrão: o arquivo que COTA_INTEGRATION_SETTINGS indica). Nenhum serviço é
chamado. Colunas: interface operacao soap_action estilo namespace
</source>
        <translation>usage: cota services [--settings FILE]
The operations the library registers for the outside services, with the settings of FILE
(default: the file COTA_INTEGRATION_SETTINGS names). No service is called.
Columns: interface operacao soap_action estilo namespace
</translation>
    </message>
    <message>
        <source>uso: cota json-maps</source>
        <translation>usage: cota json-maps</translation>
    </message>
    <message>
        <source>uso: cota json-maps
Os mapas de campos do boleto que a biblioteca monta, em ordem: uma linha por campo com a
coluna da consulta, o campo da API e o tipo. Colunas: mapa chave campo_api tipo
</source>
        <translation>usage: cota json-maps
The boleto field maps the library builds, in order: one row per field with the column of
the query, the API field and the type. Columns: mapa chave campo_api tipo
</translation>
    </message>
    <message>
        <source>cota cells ARQUIVO [--sheet N] [--range A1:H20]   as leituras que a importação vê, célula a célula</source>
        <translation>cota cells FILE [--sheet N] [--range A1:H20]   what the import reads, cell by cell</translation>
    </message>
    <message>
        <source>cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N [--from DD/MM/AAAA] [--to DD/MM/AAAA] [--filter &quot;CAMPO|OPERADOR|VALOR1[|VALOR2]&quot;]...   as cotas da empresa no período</source>
        <translation>cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NAME] --company N [--from DD/MM/YYYY] [--to DD/MM/YYYY] [--filter &quot;FIELD|OPERATOR|VALUE1[|VALUE2]&quot;]...   the company&apos;s quotas in the period</translation>
    </message>
    <message>
        <source>cota show (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--distribution]   os produtos da cota, ou suas regiões e setores</source>
        <translation>cota show (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID [--distribution]   the products of the quota, or its regions and sectors</translation>
    </message>
    <message>
        <source>cota history (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID   o histórico de alterações da cota</source>
        <translation>cota history (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID   the history of changes of the quota</translation>
    </message>
    <message>
        <source>cota import (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--overwrite] [--dry-run] ARQUIVO   preenche a cota com a planilha</source>
        <translation>cota import (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID [--overwrite] [--dry-run] FILE   fills the quota from the workbook</translation>
    </message>
    <message>
        <source>cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --to DD/MM/AAAA   copia a cota para outra data</source>
        <translation>cota copy (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID --to DD/MM/YYYY   copies the quota to another day</translation>
    </message>
    <message>
        <source>cota orders (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --product CODIGO [--region N | --sector N]   os pedidos do vendido</source>
        <translation>cota orders (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID --product CODE [--region N | --sector N]   the orders behind the sold figure</translation>
    </message>
    <message>
        <source>cota services [--settings ARQUIVO]   as operações registradas para os serviços externos</source>
        <translation>cota services [--settings FILE]   the operations registered for the outside services</translation>
    </message>
    <message>
        <source>cota json-maps   os mapas de campos do boleto: coluna da consulta, campo da API e tipo</source>
        <translation>cota json-maps   the boleto field maps: column of the query, API field and type</translation>
    </message>
    <message>
        <source>uso:</source>
        <translation>usage:</translation>
    </message>
    <message>
        <source>--language: idioma inválido: %1 (1 português, 2 espanhol, 3 inglês)</source>
        <translation>--language: invalid language: %1 (1 Portuguese, 2 Spanish, 3 English)</translation>
    </message>
    <message>
        <source>comando desconhecido: %1</source>
        <translation>unknown command: %1</translation>
    </message>
    <message>
        <source>--filter: campo desconhecido: %1 (campos: %2)</source>
        <translation>--filter: unknown field: %1 (fields: %2)</translation>
    </message>
    <message>
        <source>--filter: operador desconhecido: %1 (operadores: %2)</source>
        <translation>--filter: unknown operator: %1 (operators: %2)</translation>
    </message>
    <message>
        <source>--filter: ENTRE pede dois valores: CAMPO|ENTRE|VALOR1|VALOR2</source>
        <translation>--filter: ENTRE takes two values: FIELD|ENTRE|VALUE1|VALUE2</translation>
    </message>
    <message>
        <source>--filter: falta o valor: CAMPO|%1|VALOR</source>
        <translation>--filter: the value is missing: FIELD|%1|VALUE</translation>
    </message>
    <message>
        <source>uso: cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N
                 [--from DD/MM/AAAA] [--to DD/MM/AAAA]
                 [--filter &quot;CAMPO|OPERADOR|VALOR1[|VALOR2]&quot;]...
As cotas da empresa no período (padrão: de hoje a hoje + 6), como a lista as mostra.
Colunas: codigo data dia_semana campanha
--filter, repetível até 500 vezes (os critérios se juntam com E), filtra como o Filtro da
lista.
Campos: Código, Data, Dia_Semana, Campanha. Operadores: CONTENDO, DENTRO (VALOR1 com
vírgulas), DIFERENTE, ENTRE (VALOR1 e VALOR2), FINALIZADO, IGUAL, INICIADO, MAIOR,
MAIOR IGUAL, MENOR, MENOR IGUAL, NULO (sem valor). Datas como DD/MM/AAAA.
</source>
        <translation>usage: cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NAME] --company N
                 [--from DD/MM/YYYY] [--to DD/MM/YYYY]
                 [--filter &quot;FIELD|OPERATOR|VALUE1[|VALUE2]&quot;]...
The company&apos;s quotas in the period (default: today to today + 6), as the list shows them.
Columns: codigo data dia_semana campanha
--filter, up to 500 times (the criteria are joined with E), filters as the list&apos;s Filtro
does.
Fields: Código, Data, Dia_Semana, Campanha. Operators: CONTENDO, DENTRO (VALUE1 with
commas), DIFERENTE, ENTRE (VALUE1 and VALUE2), FINALIZADO, IGUAL, INICIADO, MAIOR,
MAIOR IGUAL, MENOR, MENOR IGUAL, NULO (no value). Dates as DD/MM/YYYY.
</translation>
    </message>
    <message>
        <source>uso: cota show (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--distribution]
Os produtos da cota como a tela de detalhe os calcula no modo da empresa. Colunas: codigo
descricao quantidade peso campanha_quantidade campanha_peso vendido_quantidade
vendido_peso disponivel_quantidade disponivel_peso
Com --distribution (empresas que dividem por região ou setor): uma linha por produto e
região ou setor com cota gravada, entre os que o usuário vê. Colunas: codigo
regiao_ou_setor nome quantidade vendido disponivel
</source>
        <translation>usage: cota show (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID [--distribution]
The products of the quota as the detail screen computes them for the company&apos;s mode.
Columns: codigo descricao quantidade peso campanha_quantidade campanha_peso
         vendido_quantidade vendido_peso disponivel_quantidade disponivel_peso
With --distribution (companies that split by region or sector): one row per product and
region or sector with a stored quota, among those the user sees.
Columns: codigo regiao_ou_setor nome quantidade vendido disponivel
</translation>
    </message>
    <message>
        <source>indique a empresa: --company N</source>
        <translation>name the company: --company N</translation>
    </message>
    <message>
        <source>--filter: no máximo %1 critérios (foram %2)</source>
        <translation>--filter: at most %1 criteria (%2 given)</translation>
    </message>
    <message>
        <source>a data inicial %1 é posterior à final %2</source>
        <translation>the first day %1 comes after the last %2</translation>
    </message>
    <message>
        <source>a empresa %1 não existe ou o usuário não tem acesso a ela</source>
        <translation>company %1 does not exist or the user has no access to it</translation>
    </message>
    <message>
        <source>a empresa da cota %1 não divide suas cotas por região nem por setor</source>
        <translation>the company of quota %1 splits its quotas neither by region nor by sector</translation>
    </message>
    <message>
        <source>o banco de dados está em uso por outro programa; nada foi alterado, tente de novo: %1</source>
        <translation>the database is in use by another program; nothing was changed, try again: %1</translation>
    </message>
    <message>
        <source>cota week (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N [--from DD/MM/AAAA]   as cotas da empresa em sete dias, produto a produto</source>
        <translation>cota week (--sqlite DIR | --postgres CONNINFO) [--user NAME] --company N [--from DD/MM/YYYY]   the company&apos;s quotas over seven days, product by product</translation>
    </message>
    <message>
        <source>uso: cota week (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N
               [--from DD/MM/AAAA]
As cotas comuns da empresa nos sete dias a partir de --from (padrão: hoje, o dia do
servidor): uma linha por dia com cota e produto, com os números que cota show dá para a
cota do dia; cotas de campanha FIFO ficam de fora. Colunas: data codigo descricao
quantidade campanha_quantidade vendido_quantidade disponivel_quantidade
</source>
        <translation>usage: cota week (--sqlite DIR | --postgres CONNINFO) [--user NAME] --company N
               [--from DD/MM/YYYY]
The company&apos;s ordinary quotas over the seven days from --from (default: today, the
server&apos;s day): one row per day with a quota and product, with the figures cota show gives
for that day&apos;s quota; FIFO campaign quotas are left out.
Columns: data codigo descricao quantidade campanha_quantidade vendido_quantidade
disponivel_quantidade
</translation>
    </message>
    <message>
        <source>cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--weeks N] [--factor F] [--dry-run]   sugere a cota pelo histórico de pedidos</source>
        <translation>cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID [--weeks N] [--factor F] [--dry-run]   suggests the quota from the order history</translation>
    </message>
    <message>
        <source>--weeks: número de semanas inválido: %1 (de %2 a %3)</source>
        <translation>--weeks: invalid number of weeks: %1 (%2 to %3)</translation>
    </message>
    <message>
        <source>--factor: fator inválido: %1 (um número maior que zero, como 1,10)</source>
        <translation>--factor: invalid factor: %1 (a number above zero, such as 1.10)</translation>
    </message>
    <message>
        <source>%1 linha(s) mudaram, %2 ignoradas; total %3</source>
        <translation>%1 row(s) changed, %2 skipped; total %3</translation>
    </message>
    <message>
        <source>uso: cota export (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [ARQUIVO]
                 [--distribution ARQUIVO]
Grava em ARQUIVO (.xlsx ou .xls) a grade de produtos da cota como a tela de detalhe a
mostra e a exporta: títulos das faixas e das colunas, uma linha por produto.
Com --distribution, grava as cotas por região (setor) no leiaute que a importação do modo
lê: importado de volta sem mudanças, não altera a cota.
</source>
        <translation>usage: cota export (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID [FILE]
                 [--distribution FILE]
Writes to FILE (.xlsx or .xls) the product grid of the quota as the detail screen shows
and exports it: band and column titles, one row per product.
With --distribution, writes the region (sector) quotas laid out as the import of the mode
reads them: imported back unchanged, it changes no quota.
</translation>
    </message>
    <message>
        <source>a empresa da cota %1 não divide as cotas por região nem por setor: não há distribuição a exportar</source>
        <translation>the company of quota %1 splits its quotas neither by region nor by sector: there is no split to export</translation>
    </message>
    <message>
        <source>%1 produtos com cotas por região gravados em %2</source>
        <translation>%1 products with region quotas written to %2</translation>
    </message>
    <message>
        <source>%1 cotas por setor gravadas em %2</source>
        <translation>%1 sector quotas written to %2</translation>
    </message>
    <message>
        <source>uso: cota import (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--overwrite]
                 [--dry-run] ARQUIVO
Preenche a cota com a planilha (.xls, .xlsx, .xlsm) no leiaute do modo da empresa: produtos
(P), setores (S) ou regiões (R), com as regras do botão Importar da tela. Uma cota que já tem
produtos só é sobreposta com --overwrite. Imprime os itens importados abaixo do vendido.
Colunas: codigo quantidade peso vendido_quantidade vendido_peso regiao setor
Com --dry-run nada é gravado: imprime o que a importação mudaria e as linhas que ignoraria.
Colunas: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao vendido
nome_regiao_ou_setor
</source>
        <translation>usage: cota import (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID [--overwrite]
                 [--dry-run] FILE
Fills the quota from the workbook (.xls, .xlsx, .xlsm) laid out for the company&apos;s mode:
products (P), sectors (S) or regions (R), with the rules of the screen&apos;s Import button. A
quota that already has products is only overwritten with --overwrite. Prints the items
imported below what is sold.
Columns: codigo quantidade peso vendido_quantidade vendido_peso regiao setor
With --dry-run nothing is written: prints what the import would change and the rows it
would skip. Columns: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao
vendido nome_regiao_ou_setor
</translation>
    </message>
    <message>
        <source>uso: cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID
                  [--weeks N] [--factor F] [--dry-run]
Sugere a cota de cada produto (e de cada região ou setor, no modo da empresa): o fator
(padrão 1,00) vezes a média do que a carteira de pedidos teve no mesmo dia da semana das N
semanas anteriores à data da cota (padrão 4; de 1 a 52), arredondada para cima. Produtos sem
pedidos nessas semanas ficam como estão. Grava as cotas sugeridas com as regras da
importação e imprime o que mudou; com --dry-run nada é gravado.
Colunas: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao vendido
nome_regiao_ou_setor
</source>
        <translation>usage: cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID
                  [--weeks N] [--factor F] [--dry-run]
Suggests the quota of each product (and of each region or sector, by the company&apos;s mode): the
factor (default 1.00) times the mean of what the order book held on the same weekday of the N
weeks before the quota&apos;s date (default 4; 1 to 52), rounded up. Products without orders in
those weeks are left as they are. Writes the suggested quotas with the import&apos;s rules and
prints what changed; with --dry-run nothing is written.
Columns: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao vendido
nome_regiao_ou_setor
</translation>
    </message>
    <message>
        <source>cota export (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [ARQUIVO] [--distribution ARQUIVO]   a grade de produtos da cota, ou suas cotas por região ou setor, em .xlsx ou .xls</source>
        <translation>cota export (--sqlite DIR | --postgres CONNINFO) [--user NAME] --quota ID [FILE] [--distribution FILE]   the product grid of the quota, or its region or sector quotas, as .xlsx or .xls</translation>
    </message>
    <message>
        <source>outro usuário ou o servidor impediu a gravação; nada foi alterado, tente de novo: %1</source>
        <translation>another user or the server prevented the write; nothing was changed, try again: %1</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>cota::cli::Texts</name>
    <message>
        <source>uso: cota cells ARQUIVO [--sheet N] [--range A1:H20]</source>
        <translation>modo de empleo: cota cells ARCHIVO [--sheet N] [--range A1:H20]</translation>
    </message>
    <message>
        <source>uso: cota cells ARQUIVO [--sheet N] [--range A1:H20]
As leituras que a importação vê, célula a célula: para cada célula com conteúdo do
intervalo (padrão: o intervalo usado) da planilha N (a primeira é 1), o endereço, o valor,
o texto e o número lidos, separados por tabulação (no número, ! e o motivo quando não há
número). Sem linha de cabeçalho; no fim, as linhas used range: e last row:.
</source>
        <translation>modo de empleo: cota cells ARCHIVO [--sheet N] [--range A1:H20]
Las lecturas que ve la importación, celda a celda: para cada celda con contenido del
rango (por defecto: el rango usado) de la hoja N (la primera es 1), la dirección, el valor,
el texto y el número leídos, separados por tabuladores (en el número, ! y el motivo cuando
no hay número). Sin línea de encabezado; al final, las líneas used range: y last row:.
</translation>
    </message>
    <message>
        <source>número de planilha inválido: %1 (a primeira é 1)</source>
        <translation>número de hoja inválido: %1 (la primera es 1)</translation>
    </message>
    <message>
        <source>intervalo inválido: %1</source>
        <translation>rango inválido: %1</translation>
    </message>
    <message>
        <source>argumento inesperado: %1</source>
        <translation>argumento inesperado: %1</translation>
    </message>
    <message>
        <source>%1: a pasta de trabalho tem %2 planilha(s)</source>
        <translation>%1: el libro tiene %2 hoja(s)</translation>
    </message>
    <message>
        <source>%1: memória insuficiente para ler a planilha</source>
        <translation>%1: memoria insuficiente para leer la hoja de cálculo</translation>
    </message>
    <message>
        <source>uso: cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --to DD/MM/AAAA
Copia a cota para outra data da mesma empresa: uma nova cota com as mesmas cotas de
produtos, regiões e setores, e o vendido calculado para a nova data. Valem as regras de data
da lista; cota de campanha FIFO não é copiada, e uma cota já existente na data não é
juntada. Colunas: codigo data empresa produtos regioes setores
</source>
        <translation>modo de empleo: cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID
                 --to DD/MM/AAAA
Copia la cuota a otra fecha de la misma empresa: una nueva cuota con las mismas cuotas de
productos, regiones y sectores, y lo vendido calculado para la nueva fecha. Rigen las reglas
de fecha de la lista; una cuota de campaña FIFO no se copia, y una cuota ya existente en la
fecha no se junta. Columnas: codigo data empresa produtos regioes setores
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
        <translation>modo de empleo: cota orders (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID
                 --product CODIGO [--region N | --sector N]
Los ítems de pedido que forman lo vendido del producto en la cuota (o en la región o el
sector), como la ventana que abre el Vendido de la pantalla de detalle. Los ítems de
regiones que el usuario no ve quedan fuera; su total va a la salida de errores.
Columnas: pedido cliente data_entrega regiao quantidade peso
</translation>
    </message>
    <message>
        <source>indique a cota: --quota ID</source>
        <translation>indique la cuota: --quota ID</translation>
    </message>
    <message>
        <source>indique a nova data: --to DD/MM/AAAA</source>
        <translation>indique la nueva fecha: --to DD/MM/AAAA</translation>
    </message>
    <message>
        <source>indique o produto: --product CODIGO</source>
        <translation>indique el producto: --product CODIGO</translation>
    </message>
    <message>
        <source>indique --region ou --sector, não os dois</source>
        <translation>indique --region o --sector, no los dos</translation>
    </message>
    <message>
        <source>a empresa da cota %1 não divide suas cotas</source>
        <translation>la empresa de la cuota %1 no divide sus cuotas</translation>
    </message>
    <message>
        <source>a empresa da cota %1 divide suas cotas por região, não por setor</source>
        <translation>la empresa de la cuota %1 divide sus cuotas por región, no por sector</translation>
    </message>
    <message>
        <source>a empresa da cota %1 divide suas cotas por setor, não por região</source>
        <translation>la empresa de la cuota %1 divide sus cuotas por sector, no por región</translation>
    </message>
    <message>
        <source>o produto %1 não está na grade da cota %2</source>
        <translation>el producto %1 no está en la grilla de la cuota %2</translation>
    </message>
    <message>
        <source>a região %1 não existe na empresa da cota ou o usuário não a vê</source>
        <translation>la región %1 no existe en la empresa de la cuota o el usuario no la ve</translation>
    </message>
    <message>
        <source>o setor %1 não existe na empresa da cota ou o usuário não a vê</source>
        <translation>el sector %1 no existe en la empresa de la cuota o el usuario no lo ve</translation>
    </message>
    <message>
        <source>%1 item(ns) de regiões que o usuário não vê não foram listados (quantidade %2)</source>
        <translation>%1 ítem(s) de regiones que el usuario no ve no se listaron (cantidad %2)</translation>
    </message>
    <message>
        <source>%1 pede um valor</source>
        <translation>%1 requiere un valor</translation>
    </message>
    <message>
        <source>--user: indique o nome do usuário do ERP</source>
        <translation>--user: indique el nombre del usuario del ERP</translation>
    </message>
    <message>
        <source>%1: número inválido: %2</source>
        <translation>%1: número inválido: %2</translation>
    </message>
    <message>
        <source>%1: data inválida: %2 (use DD/MM/AAAA)</source>
        <translation>%1: fecha inválida: %2 (use DD/MM/AAAA)</translation>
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
        <translation>  --sqlite DIR          la carpeta de la base de datos SQLite del ERP
  --postgres CONNINFO   la conexión PostgreSQL (la contraseña viene del archivo de
                        contraseñas de libpq, nunca de la línea de comandos)
  --user NOMBRE         el usuario del ERP cuyos permisos valen (por defecto: el de la
                        conexión)
  --language N          el idioma de los mensajes: 1 portugués (por defecto), 2 español,
                        3 inglés
Salida: líneas separadas por tabuladores con una línea de encabezado. Estado de salida:
0 hecho, 2 rechazado o entrada inválida, 3 fallo de la base de datos.
</translation>
    </message>
    <message>
        <source>indique um banco de dados: --sqlite PASTA ou --postgres CONEXAO</source>
        <translation>indique una base de datos: --sqlite CARPETA o --postgres CONEXION</translation>
    </message>
    <message>
        <source>nome de usuário inválido</source>
        <translation>nombre de usuario inválido</translation>
    </message>
    <message>
        <source>o usuário da conexão não pode ser usado: %1</source>
        <translation>el usuario de la conexión no se puede usar: %1</translation>
    </message>
    <message>
        <source>o usuário %1 não pode ser usado: %2</source>
        <translation>el usuario %1 no se puede usar: %2</translation>
    </message>
    <message>
        <source>a cota %1 não existe ou o usuário não tem acesso à sua empresa</source>
        <translation>la cuota %1 no existe o el usuario no tiene acceso a su empresa</translation>
    </message>
    <message>
        <source>falha no banco de dados: %1</source>
        <translation>fallo en la base de datos: %1</translation>
    </message>
    <message>
        <source>falha: %1</source>
        <translation>fallo: %1</translation>
    </message>
    <message>
        <source>uso: cota history (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID
O histórico de alterações da cota como a janela de histórico o mostra. Colunas, por produto:
linha produto data usuario campo anterior atual; por região (setor): linha produto regiao
(setor) data usuario campo anterior atual
</source>
        <translation>modo de empleo: cota history (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID
El historial de cambios de la cuota como lo muestra la ventana de historial.
Columnas por producto: linha produto data usuario campo anterior atual
Columnas por región (sector): linha produto regiao (setor) data usuario campo anterior atual
</translation>
    </message>
    <message>
        <source>indique o arquivo a gravar (.xlsx ou .xls)</source>
        <translation>indique el archivo a grabar (.xlsx o .xls)</translation>
    </message>
    <message>
        <source>Extensão de arquivo não suportada! Use .xlsx ou .xls: %1</source>
        <translation>¡Extensión de archivo no soportada! Use .xlsx o .xls: %1</translation>
    </message>
    <message>
        <source>não foi possível gravar %1: %2</source>
        <translation>no se pudo grabar %1: %2</translation>
    </message>
    <message>
        <source>%1 produtos gravados em %2</source>
        <translation>%1 productos grabados en %2</translation>
    </message>
    <message>
        <source>%1 linha %2 de %3</source>
        <translation>%1 línea %2 de %3</translation>
    </message>
    <message>
        <source>Aguarde, importando a planilha ...</source>
        <translation>Espere, importando la hoja de cálculo ...</translation>
    </message>
    <message>
        <source>planilha %1: %2</source>
        <translation>hoja de cálculo %1: %2</translation>
    </message>
    <message>
        <source>planilha %1: a importação pararia; nada seria gravado: %2</source>
        <translation>hoja de cálculo %1: la importación se detendría; no se grabaría nada: %2</translation>
    </message>
    <message>
        <source>quantidade %1 -&gt; %2, peso %3 -&gt; %4</source>
        <translation>cantidad %1 -&gt; %2, peso %3 -&gt; %4</translation>
    </message>
    <message>
        <source>nada foi gravado; %1 linha(s) mudariam, %2 seriam ignoradas; total %3</source>
        <translation>no se grabó nada; %1 línea(s) cambiarían, %2 se ignorarían; total %3</translation>
    </message>
    <message>
        <source>indique o arquivo da planilha</source>
        <translation>indique el archivo de la hoja de cálculo</translation>
    </message>
    <message>
        <source>a cota %1 já tem produtos com cota informada; use --overwrite para sobrepor as quantidades</source>
        <translation>la cuota %1 ya tiene productos con cuota informada; use --overwrite para sobrescribir las cantidades</translation>
    </message>
    <message>
        <source>planilha %1: a importação parou; nada foi gravado: %2</source>
        <translation>hoja de cálculo %1: la importación se detuvo; no se grabó nada: %2</translation>
    </message>
    <message>
        <source>%1 linha(s) gravada(s) na cota %2</source>
        <translation>%1 línea(s) grabada(s) en la cuota %2</translation>
    </message>
    <message>
        <source>%1 quantidade(s) gravada(s) na cota %2</source>
        <translation>%1 cantidad(es) grabada(s) en la cuota %2</translation>
    </message>
    <message>
        <source>uso: cota services [--settings ARQUIVO]</source>
        <translation>modo de empleo: cota services [--settings ARCHIVO]</translation>
    </message>
    <message>
        <source>uso: cota services [--settings ARQUIVO]
As operações que a biblioteca registra para os serviços externos, com as configurações de
ARQUIVO (padrão: o arquivo que COTA_INTEGRATION_SETTINGS indica). Nenhum serviço é
chamado. Colunas: interface operacao soap_action estilo namespace
</source>
        <translation>modo de empleo: cota services [--settings ARCHIVO]
Las operaciones que la biblioteca registra para los servicios externos, con la
configuración de ARCHIVO (por defecto: el archivo que indica COTA_INTEGRATION_SETTINGS).
No se llama a ningún servicio. Columnas: interface operacao soap_action estilo namespace
</translation>
    </message>
    <message>
        <source>uso: cota json-maps</source>
        <translation>modo de empleo: cota json-maps</translation>
    </message>
    <message>
        <source>uso: cota json-maps
Os mapas de campos do boleto que a biblioteca monta, em ordem: uma linha por campo com a
coluna da consulta, o campo da API e o tipo. Colunas: mapa chave campo_api tipo
</source>
        <translation>modo de empleo: cota json-maps
Los mapas de campos del boleto que arma la biblioteca, en orden: una línea por campo con la
columna de la consulta, el campo de la API y el tipo. Columnas: mapa chave campo_api tipo
</translation>
    </message>
    <message>
        <source>cota cells ARQUIVO [--sheet N] [--range A1:H20]   as leituras que a importação vê, célula a célula</source>
        <translation>cota cells ARCHIVO [--sheet N] [--range A1:H20]   las lecturas que ve la importación, celda a celda</translation>
    </message>
    <message>
        <source>cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N [--from DD/MM/AAAA] [--to DD/MM/AAAA] [--filter &quot;CAMPO|OPERADOR|VALOR1[|VALOR2]&quot;]...   as cotas da empresa no período</source>
        <translation>cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --company N [--from DD/MM/AAAA] [--to DD/MM/AAAA] [--filter &quot;CAMPO|OPERADOR|VALOR1[|VALOR2]&quot;]...   las cuotas de la empresa en el período</translation>
    </message>
    <message>
        <source>cota show (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--distribution]   os produtos da cota, ou suas regiões e setores</source>
        <translation>cota show (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID [--distribution]   los productos de la cuota, o sus regiones y sectores</translation>
    </message>
    <message>
        <source>cota history (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID   o histórico de alterações da cota</source>
        <translation>cota history (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID   el historial de cambios de la cuota</translation>
    </message>
    <message>
        <source>cota import (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--overwrite] [--dry-run] ARQUIVO   preenche a cota com a planilha</source>
        <translation>cota import (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID [--overwrite] [--dry-run] ARCHIVO   llena la cuota con la hoja de cálculo</translation>
    </message>
    <message>
        <source>cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --to DD/MM/AAAA   copia a cota para outra data</source>
        <translation>cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID --to DD/MM/AAAA   copia la cuota a otra fecha</translation>
    </message>
    <message>
        <source>cota orders (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --product CODIGO [--region N | --sector N]   os pedidos do vendido</source>
        <translation>cota orders (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID --product CODIGO [--region N | --sector N]   los pedidos de lo vendido</translation>
    </message>
    <message>
        <source>cota services [--settings ARQUIVO]   as operações registradas para os serviços externos</source>
        <translation>cota services [--settings ARCHIVO]   las operaciones registradas para los servicios externos</translation>
    </message>
    <message>
        <source>cota json-maps   os mapas de campos do boleto: coluna da consulta, campo da API e tipo</source>
        <translation>cota json-maps   los mapas de campos del boleto: columna de la consulta, campo de la API y tipo</translation>
    </message>
    <message>
        <source>uso:</source>
        <translation>modo de empleo:</translation>
    </message>
    <message>
        <source>--language: idioma inválido: %1 (1 português, 2 espanhol, 3 inglês)</source>
        <translation>--language: idioma inválido: %1 (1 portugués, 2 español, 3 inglés)</translation>
    </message>
    <message>
        <source>comando desconhecido: %1</source>
        <translation>comando desconocido: %1</translation>
    </message>
    <message>
        <source>--filter: campo desconhecido: %1 (campos: %2)</source>
        <translation>--filter: campo desconocido: %1 (campos: %2)</translation>
    </message>
    <message>
        <source>--filter: operador desconhecido: %1 (operadores: %2)</source>
        <translation>--filter: operador desconocido: %1 (operadores: %2)</translation>
    </message>
    <message>
        <source>--filter: ENTRE pede dois valores: CAMPO|ENTRE|VALOR1|VALOR2</source>
        <translation>--filter: ENTRE requiere dos valores: CAMPO|ENTRE|VALOR1|VALOR2</translation>
    </message>
    <message>
        <source>--filter: falta o valor: CAMPO|%1|VALOR</source>
        <translation>--filter: falta el valor: CAMPO|%1|VALOR</translation>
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
        <translation>modo de empleo: cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --company N
                 [--from DD/MM/AAAA] [--to DD/MM/AAAA]
                 [--filter &quot;CAMPO|OPERADOR|VALOR1[|VALOR2]&quot;]...
Las cuotas de la empresa en el período (por defecto: de hoy a hoy + 6), como las muestra
la lista. Columnas: codigo data dia_semana campanha
--filter, repetible hasta 500 veces (los criterios se unen con E), filtra como el Filtro
de la lista.
Campos: Código, Data, Dia_Semana, Campanha. Operadores: CONTENDO, DENTRO (VALOR1 con
comas), DIFERENTE, ENTRE (VALOR1 y VALOR2), FINALIZADO, IGUAL, INICIADO, MAIOR,
MAIOR IGUAL, MENOR, MENOR IGUAL, NULO (sin valor). Fechas como DD/MM/AAAA.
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
        <translation>modo de empleo: cota show (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID
                 [--distribution]
Los productos de la cuota como los calcula la pantalla de detalle en el modo de la empresa.
Columnas: codigo descricao quantidade peso campanha_quantidade campanha_peso
          vendido_quantidade vendido_peso disponivel_quantidade disponivel_peso
Con --distribution (empresas que dividen por región o sector): una línea por producto y
región o sector con cuota grabada, entre los que el usuario ve.
Columnas: codigo regiao_ou_setor nome quantidade vendido disponivel
</translation>
    </message>
    <message>
        <source>indique a empresa: --company N</source>
        <translation>indique la empresa: --company N</translation>
    </message>
    <message>
        <source>--filter: no máximo %1 critérios (foram %2)</source>
        <translation>--filter: como máximo %1 criterios (fueron %2)</translation>
    </message>
    <message>
        <source>a data inicial %1 é posterior à final %2</source>
        <translation>la fecha inicial %1 es posterior a la final %2</translation>
    </message>
    <message>
        <source>a empresa %1 não existe ou o usuário não tem acesso a ela</source>
        <translation>la empresa %1 no existe o el usuario no tiene acceso a ella</translation>
    </message>
    <message>
        <source>a empresa da cota %1 não divide suas cotas por região nem por setor</source>
        <translation>la empresa de la cuota %1 no divide sus cuotas por región ni por sector</translation>
    </message>
    <message>
        <source>o banco de dados está em uso por outro programa; nada foi alterado, tente de novo: %1</source>
        <translation>la base de datos está en uso por otro programa; no se modificó nada, intente de nuevo: %1</translation>
    </message>
    <message>
        <source>cota week (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N [--from DD/MM/AAAA]   as cotas da empresa em sete dias, produto a produto</source>
        <translation>cota week (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --company N [--from DD/MM/AAAA]   las cuotas de la empresa en siete días, producto a producto</translation>
    </message>
    <message>
        <source>uso: cota week (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N
               [--from DD/MM/AAAA]
As cotas comuns da empresa nos sete dias a partir de --from (padrão: hoje, o dia do
servidor): uma linha por dia com cota e produto, com os números que cota show dá para a
cota do dia; cotas de campanha FIFO ficam de fora. Colunas: data codigo descricao
quantidade campanha_quantidade vendido_quantidade disponivel_quantidade
</source>
        <translation>modo de empleo: cota week (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --company N
               [--from DD/MM/AAAA]
Las cuotas comunes de la empresa en los siete días desde --from (por defecto: hoy, el día
del servidor): una línea por día con cuota y producto, con las cifras que cota show da para
la cuota del día; las cuotas de campaña FIFO quedan fuera. Columnas: data codigo
descricao quantidade campanha_quantidade vendido_quantidade disponivel_quantidade
</translation>
    </message>
    <message>
        <source>cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--weeks N] [--factor F] [--dry-run]   sugere a cota pelo histórico de pedidos</source>
        <translation>cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID [--weeks N] [--factor F] [--dry-run]   sugiere la cuota por el historial de pedidos</translation>
    </message>
    <message>
        <source>--weeks: número de semanas inválido: %1 (de %2 a %3)</source>
        <translation>--weeks: número de semanas no válido: %1 (de %2 a %3)</translation>
    </message>
    <message>
        <source>--factor: fator inválido: %1 (um número maior que zero, como 1,10)</source>
        <translation>--factor: factor no válido: %1 (un número mayor que cero, como 1,10)</translation>
    </message>
    <message>
        <source>%1 linha(s) mudaram, %2 ignoradas; total %3</source>
        <translation>%1 línea(s) cambiaron, %2 ignoradas; total %3</translation>
    </message>
    <message>
        <source>uso: cota export (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [ARQUIVO]
                 [--distribution ARQUIVO]
Grava em ARQUIVO (.xlsx ou .xls) a grade de produtos da cota como a tela de detalhe a
mostra e a exporta: títulos das faixas e das colunas, uma linha por produto.
Com --distribution, grava as cotas por região (setor) no leiaute que a importação do modo
lê: importado de volta sem mudanças, não altera a cota.
</source>
        <translation>modo de empleo: cota export (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID
                 [ARCHIVO] [--distribution ARCHIVO]
Graba en ARCHIVO (.xlsx o .xls) la grilla de productos de la cuota como la pantalla de
detalle la muestra y la exporta: títulos de las bandas y de las columnas, una línea por
producto.
Con --distribution, graba las cuotas por región (sector) en el formato que lee la
importación del modo: importado de vuelta sin cambios, no altera la cuota.
</translation>
    </message>
    <message>
        <source>a empresa da cota %1 não divide as cotas por região nem por setor: não há distribuição a exportar</source>
        <translation>la empresa de la cuota %1 no divide las cuotas por región ni por sector: no hay distribución que exportar</translation>
    </message>
    <message>
        <source>%1 produtos com cotas por região gravados em %2</source>
        <translation>%1 productos con cuotas por región grabados en %2</translation>
    </message>
    <message>
        <source>%1 cotas por setor gravadas em %2</source>
        <translation>%1 cuotas por sector grabadas en %2</translation>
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
        <translation>modo de empleo: cota import (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID
                 [--overwrite] [--dry-run] ARCHIVO
Llena la cuota con la hoja de cálculo (.xls, .xlsx, .xlsm) en el formato del modo de la
empresa: productos (P), sectores (S) o regiones (R), con las reglas del botón Importar de
la pantalla. Una cuota que ya tiene productos solo se sobrescribe con --overwrite. Imprime
los ítems importados por debajo de lo vendido.
Columnas: codigo quantidade peso vendido_quantidade vendido_peso regiao setor
Con --dry-run no se graba nada: imprime lo que la importación cambiaría y las líneas que
ignoraría. Columnas: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao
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
        <translation>modo de empleo: cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID
                  [--weeks N] [--factor F] [--dry-run]
Sugiere la cuota de cada producto (y de cada región o sector, en el modo de la empresa): el
factor (por defecto 1,00) por la media de lo que la cartera de pedidos tuvo el mismo día de la
semana de las N semanas anteriores a la fecha de la cuota (por defecto 4; de 1 a 52),
redondeada hacia arriba. Los productos sin pedidos en esas semanas quedan como están. Graba
las cuotas sugeridas con las reglas de la importación e imprime lo que cambió; con --dry-run
no se graba nada.
Columnas: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao vendido
nome_regiao_ou_setor
</translation>
    </message>
    <message>
        <source>cota export (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [ARQUIVO] [--distribution ARQUIVO]   a grade de produtos da cota, ou suas cotas por região ou setor, em .xlsx ou .xls</source>
        <translation>cota export (--sqlite DIR | --postgres CONNINFO) [--user NOMBRE] --quota ID [ARCHIVO] [--distribution ARCHIVO]   la grilla de productos de la cuota, o sus cuotas por región o sector, en .xlsx o .xls</translation>
    </message>
    <message>
        <source>outro usuário ou o servidor impediu a gravação; nada foi alterado, tente de novo: %1</source>
        <translation>otro usuario o el servidor impidió la grabación; no se modificó nada, intente de nuevo: %1</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>cota::quota::ChartPanel</name>
    <message>
        <source>Gr&amp;áfico</source>
        <translation>Gr&amp;áfico</translation>
    </message>
    <message>
        <source>Cota, campanha, vendido e disponível dos produtos da linha do produto focado</source>
        <translation>Cuota, campaña, vendido y disponible de los productos de la línea del producto enfocado</translation>
    </message>
    <message>
        <source>Nenhum produto na grade</source>
        <translation>Ningún producto en la grilla</translation>
    </message>
    <message>
        <source>Cota</source>
        <translation>Cuota</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaña</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Linha %1: quantidades por produto</source>
        <translation>Línea %1: cantidades por producto</translation>
    </message>
</context>
<context>
    <name>cota::quota::DistributionExport</name>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Nome do setor</source>
        <translation>Nombre del sector</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Región</translation>
    </message>
    <message>
        <source>Nome da região</source>
        <translation>Nombre de la región</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>A empresa da cota não divide as cotas por região nem por setor: não há distribuição a exportar.</source>
        <translation>La empresa de la cuota no divide las cuotas por región ni por sector: no hay distribución que exportar.</translation>
    </message>
</context>
<context>
    <name>cota::quota::DistributionPanel</name>
    <message>
        <source>Região Venda</source>
        <translation>Región Venta</translation>
    </message>
    <message>
        <source>Nome</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Qtde.</source>
        <translation>Cant.</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Cota Estoque</source>
        <translation>Cuota Stock</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Setor Venda</source>
        <translation>Sector Venta</translation>
    </message>
</context>
<context>
    <name>cota::quota::HeaderPanel</name>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Campanha FIFO</source>
        <translation>Campaña FIFO</translation>
    </message>
</context>
<context>
    <name>cota::quota::ImportAction</name>
    <message>
        <source>Abrir</source>
        <translation>Abrir</translation>
    </message>
    <message>
        <source>Arquivos do Excel 97-2003|*.xls|Arquivos do Excel|*.xlsm|Arquivos do Excel(xlsx)|*.xlsx</source>
        <translation>Archivos de Excel 97-2003|*.xls|Archivos de Excel|*.xlsm|Archivos de Excel(xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>Arquivos do Excel 97-2003|*.xls|Arquivos do Excel(xlsm)|*.xlsm|Arquivos do Excel(xlsx)|*.xlsx</source>
        <translation>Archivos de Excel 97-2003|*.xls|Archivos de Excel(xlsm)|*.xlsm|Archivos de Excel(xlsx)|*.xlsx</translation>
    </message>
    <message>
        <source>Planilha não encontrada!</source>
        <translation>¡Planilla no encontrada!</translation>
    </message>
    <message>
        <source>.:: Advertência ::.</source>
        <translation>.:: Advertencia ::.</translation>
    </message>
    <message>
        <source>Processo Concluído!</source>
        <translation>¡Proceso Concluido!</translation>
    </message>
    <message>
        <source>Aguarde, lendo a planilha ...</source>
        <translation>Aguarde, leyendo la planilla ...</translation>
    </message>
</context>
<context>
    <name>cota::quota::ProductPanel</name>
    <message>
        <source>Produtos</source>
        <translation>Productos</translation>
    </message>
    <message>
        <source>Filtrar Linha</source>
        <translation>Filtrar Línea</translation>
    </message>
    <message>
        <source>Ativar os filtros dinâmicos da grade de dados</source>
        <translation>Activar los filtros dinámicos de la grilla de datos</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Cota Estoque</source>
        <translation>Cuota Stock</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaña</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Disponible</translation>
    </message>
    <message>
        <source>Aguarde, preparando os filtros dinâmicos ...</source>
        <translation>Espere, preparando los filtros dinámicos ...</translation>
    </message>
    <message>
        <source>Aguarde, carregando os dados ...</source>
        <translation>Espere, cargando los datos ...</translation>
    </message>
    <message>
        <source>Aguarde, filtrando os produtos ...</source>
        <translation>Espere, filtrando los productos ...</translation>
    </message>
    <message>
        <source>Atenção! Não é possível zerar a Cota, para zerar o Saldo Disponível, será utilizado a Quantidade Vendida.</source>
        <translation>¡Atención! No es posible poner la Cuota en cero; para poner en cero el Saldo Disponible, se utilizará la Cantidad Vendida.</translation>
    </message>
</context>
<context>
    <name>cota::quota::QuotaCopy</name>
    <message>
        <source>A cota %1 não existe.</source>
        <translation>La cuota %1 no existe.</translation>
    </message>
    <message>
        <source>A cota %1 é de uma campanha FIFO e não pode ser copiada.</source>
        <translation>La cuota %1 es de una campaña FIFO y no se puede copiar.</translation>
    </message>
    <message>
        <source>O usuário não tem permissão para incluir cotas.</source>
        <translation>El usuario no tiene permiso para incluir cuotas.</translation>
    </message>
    <message>
        <source>A empresa já tem a cota %1 em %2. A cópia não é juntada a uma cota existente: escolha outra data.</source>
        <translation>La empresa ya tiene la cuota %1 el %2. La copia no se une a una cuota existente: elija otra fecha.</translation>
    </message>
</context>
<context>
    <name>cota::quota::QuotaImport</name>
    <message>
        <source>Existem produtos com Cota de Estoque informada.<byte value="xd"/>Deseja sobrepor as quantidades da Cota de Estoque?</source>
        <translation>Hay productos con Cuota de Stock informada.<byte value="xd"/>¿Desea sobrescribir las cantidades de la Cuota de Stock?</translation>
    </message>
    <message>
        <source>Linha %1: produto %2</source>
        <translation>Línea %1: producto %2</translation>
    </message>
    <message>
        <source>, região/setor %1</source>
        <translation>, región/sector %1</translation>
    </message>
    <message>
        <source>, quantidade </source>
        <translation>, cantidad </translation>
    </message>
    <message>
        <source>Aguarde, iniciando processo de importação... </source>
        <translation>Espere, iniciando el proceso de importación... </translation>
    </message>
    <message>
        <source>Aguarde, filtrando os produtos ...</source>
        <translation>Espere, filtrando los productos ...</translation>
    </message>
    <message>
        <source>Aguarde, atualizando os produtos ...</source>
        <translation>Espere, actualizando los productos ...</translation>
    </message>
    <message>
        <source> - Quantidade: </source>
        <translation> - Cantidad: </translation>
    </message>
    <message>
        <source>A cota foi alterada depois da pré-visualização e a importação mudaria outras linhas. Nada foi importado: importe a planilha novamente para ver a nova pré-visualização.</source>
        <translation>La cuota fue modificada después de la vista previa y la importación cambiaría otras líneas. No se importó nada: importe la planilla nuevamente para ver la nueva vista previa.</translation>
    </message>
    <message>
        <source>As quantidades abaixo não foram importadas: a cota aceita apenas quantidades inteiras e não negativas, de até 15 dígitos.</source>
        <translation>Las cantidades abajo no fueron importadas: la cuota acepta solo cantidades enteras y no negativas, de hasta 15 dígitos.</translation>
    </message>
    <message>
        <source>Esta planilha é a grade de produtos exportada da cota e não traz as cotas por setor: nada foi importado. Para editar as cotas por setor, exporte a distribuição (seta do botão Exportar), altere-a e importe-a de volta.</source>
        <translation>Esta hoja de cálculo es la grilla de productos exportada de la cuota y no trae las cuotas por sector: no se importó nada. Para editar las cuotas por sector, exporte la distribución (flecha del botón Exportar), modifíquela e impórtela de vuelta.</translation>
    </message>
    <message>
        <source>Esta planilha é a grade de produtos exportada da cota e não traz as cotas por região: nada foi importado. Para editar as cotas por região, exporte a distribuição (seta do botão Exportar), altere-a e importe-a de volta.</source>
        <translation>Esta hoja de cálculo es la grilla de productos exportada de la cuota y no trae las cuotas por región: no se importó nada. Para editar las cuotas por región, exporte la distribución (flecha del botón Exportar), modifíquela e impórtela de vuelta.</translation>
    </message>
</context>
<context>
    <name>cota::quota::QuotaSession</name>
    <message>
        <source>A cota %1 é de uma campanha FIFO e não pode ser alterada.</source>
        <translation>La cuota %1 es de una campaña FIFO y no puede ser modificada.</translation>
    </message>
    <message>
        <source>A cota %1 não pode mais ser alterada: sua data é anterior à data atual.</source>
        <translation>La cuota %1 ya no puede ser modificada: su fecha es anterior a la fecha actual.</translation>
    </message>
    <message>
        <source>A cota %1 não pode mais ser alterada: existe cota da empresa nesta data ou posterior.</source>
        <translation>La cuota %1 ya no puede ser modificada: existe una cuota de la empresa en esta fecha o posterior.</translation>
    </message>
    <message>
        <source>A cota %1 não pode ser alterada: o usuário não tem permissão para alterar registros (NO_UPDATE).</source>
        <translation>La cuota %1 no puede ser modificada: el usuario no tiene permiso para modificar registros (NO_UPDATE).</translation>
    </message>
    <message>
        <source>O número de semanas deve ser de %1 a %2.</source>
        <translation>El número de semanas debe ser de %1 a %2.</translation>
    </message>
    <message>
        <source>O fator deve ser maior que zero.</source>
        <translation>El factor debe ser mayor que cero.</translation>
    </message>
    <message>
        <source>A cota %1 foi excluída por outro usuário.</source>
        <translation>La cuota %1 fue eliminada por otro usuario.</translation>
    </message>
    <message>
        <source>A empresa da cota %1 não tem modo de cota que importe planilhas (COTA_ESTOQUE_SEGMENTAR &quot;%2&quot;).</source>
        <translation>La empresa de la cuota %1 no tiene modo de cuota que importe planillas (COTA_ESTOQUE_SEGMENTAR &quot;%2&quot;).</translation>
    </message>
    <message>
        <source>O usuário não tem permissão para excluir cotas.</source>
        <translation>El usuario no tiene permiso para excluir cuotas.</translation>
    </message>
</context>
<context>
    <name>cota::quota::QuotaSuggestion</name>
    <message>
        <source>A cota ou os pedidos mudaram depois da pré-visualização e a sugestão mudaria outras linhas. Nada foi gravado: peça a sugestão novamente para ver a nova pré-visualização.</source>
        <translation>La cuota o los pedidos cambiaron después de la vista previa y la sugerencia cambiaría otras líneas. No se grabó nada: pida la sugerencia de nuevo para ver la nueva vista previa.</translation>
    </message>
</context>
<context>
    <name>cota::quota::SavePass</name>
    <message>
        <source>Aguarde, atualizando os produtos ...</source>
        <translation>Espere, actualizando los productos ...</translation>
    </message>
    <message>
        <source> - Quantidade: </source>
        <translation> - Cantidad: </translation>
    </message>
    <message>
        <source>a cota %1, produto %2 %3</source>
        <translation>la cuota %1, producto %2 %3</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CopiaCota</name>
    <message>
        <source>Copiar cota</source>
        <translation>Copiar cuota</translation>
    </message>
    <message>
        <source>Cota de origem: %1</source>
        <translation>Cuota de origen: %1</translation>
    </message>
    <message>
        <source>Nova data</source>
        <translation>Nueva fecha</translation>
    </message>
    <message>
        <source>Copiar</source>
        <translation>Copiar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>A nova cota recebe as mesmas cotas de produtos, regiões e setores; o vendido é calculado para a nova data.</source>
        <translation>La nueva cuota recibe las mismas cuotas de productos, regiones y sectores; lo vendido se calcula para la nueva fecha.</translation>
    </message>
    <message>
        <source>Data Inválida!</source>
        <translation>¡Fecha inválida!</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CotaEstoqueComercial</name>
    <message>
        <source>Domingo</source>
        <translation>Domingo</translation>
    </message>
    <message>
        <source>Segunda-Feira</source>
        <translation>Lunes</translation>
    </message>
    <message>
        <source>Terça-Feira</source>
        <translation>Martes</translation>
    </message>
    <message>
        <source>Quarta-Feira</source>
        <translation>Miércoles</translation>
    </message>
    <message>
        <source>Quinta-Feira</source>
        <translation>Jueves</translation>
    </message>
    <message>
        <source>Sexta-Feira</source>
        <translation>Viernes</translation>
    </message>
    <message>
        <source>Sábado</source>
        <translation>Sábado</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial</source>
        <translation>Cuota Stock Comercial</translation>
    </message>
    <message>
        <source>Empresa</source>
        <translation>Empresa</translation>
    </message>
    <message>
        <source>Período</source>
        <translation>Período</translation>
    </message>
    <message>
        <source>Código</source>
        <translation>Código</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Dia da Semana</source>
        <translation>Día de la Semana</translation>
    </message>
    <message>
        <source>Campanha</source>
        <translation>Campaña</translation>
    </message>
    <message>
        <source>Data/hora do servidor é muito diferente do computador local.</source>
        <translation>La fecha/hora del servidor es muy diferente de la del computador local.</translation>
    </message>
    <message>
        <source>Data Inválida!</source>
        <translation>¡Fecha Inválida!</translation>
    </message>
    <message>
        <source>Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou igual a data informada. Por favor verifique.</source>
        <translation>¡Operación no permitida! Ya existe(n) cuota(s) registrada(s) con Fecha mayor o igual a la fecha informada. Por favor verifique.</translation>
    </message>
    <message>
        <source>Atenção! A data da cota não pode ser menor que a data do Dia!</source>
        <translation>¡Atención! ¡La fecha de la cuota no puede ser menor que la fecha del Día!</translation>
    </message>
    <message>
        <source>Co&amp;piar cota</source>
        <translation>Co&amp;piar cuota</translation>
    </message>
    <message>
        <source>Copia a cota corrente para outra data</source>
        <translation>Copia la cuota actual a otra fecha</translation>
    </message>
    <message>
        <source>Cota %1 criada para %2.</source>
        <translation>Cuota %1 creada para %2.</translation>
    </message>
    <message>
        <source>Se&amp;mana</source>
        <translation>Se&amp;mana</translation>
    </message>
    <message>
        <source>Mostra as cotas da empresa nos sete dias a partir do início do período</source>
        <translation>Muestra las cuotas de la empresa en los siete días desde el inicio del período</translation>
    </message>
    <message>
        <source>A cota %1 não existe mais.</source>
        <translation>La cuota %1 ya no existe.</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CotaEstoqueComercialDetalhe</name>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Região/Setor</source>
        <translation>Región/Sector</translation>
    </message>
    <message>
        <source>Valor lido</source>
        <translation>Valor leído</translation>
    </message>
    <message>
        <source>Gravado por outro usuário</source>
        <translation>Grabado por otro usuario</translation>
    </message>
    <message>
        <source>Valor digitado</source>
        <translation>Valor digitado</translation>
    </message>
    <message>
        <source>Outro usuário gravou estas cotas depois que a tela as leu. Marque as linhas em que o valor digitado deve substituir o valor gravado; as demais mantêm o valor gravado.</source>
        <translation>Otro usuario grabó estas cuotas después de que la pantalla las leyó. Marque las líneas en que el valor digitado debe sustituir el valor grabado; las demás mantienen el valor grabado.</translation>
    </message>
    <message>
        <source>Gravar o valor digitado</source>
        <translation>Grabar el valor digitado</translation>
    </message>
    <message>
        <source>Alguns itens da planilha possuem quantidade menor que a quantidade vendida.<byte value="xd"/>
Clique no botão Visualizar para identificar os itens da planilha nesta situação.</source>
        <translation>Algunos ítems de la planilla tienen cantidad menor que la cantidad vendida.<byte value="xd"/>
Haga clic en el botón Visualizar para identificar los ítems de la planilla en esta situación.</translation>
    </message>
    <message>
        <source>Cota Estoque Comercial Detalhe</source>
        <translation>Cuota Stock Comercial Detalle</translation>
    </message>
    <message>
        <source>&amp;Importar</source>
        <translation>&amp;Importar</translation>
    </message>
    <message>
        <source>Importar planilha do Excel</source>
        <translation>Importar planilla de Excel</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>&amp;Histórico Alteração</source>
        <translation>&amp;Historial de Cambios</translation>
    </message>
    <message>
        <source>&amp;Visualizar</source>
        <translation>&amp;Visualizar</translation>
    </message>
    <message>
        <source>&quot;%1&quot; não aceita valor negativo.</source>
        <translation>&quot;%1&quot; no acepta valor negativo.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; aceita somente quantidades inteiras.</source>
        <translation>&quot;%1&quot; acepta solamente cantidades enteras.</translation>
    </message>
    <message>
        <source>Expandir Grade</source>
        <translation>Expandir Grilla</translation>
    </message>
    <message>
        <source>&quot;%1&quot; aceita no máximo %2.</source>
        <translation>&quot;%1&quot; acepta como máximo %2.</translation>
    </message>
    <message>
        <source>Colar</source>
        <translation>Pegar</translation>
    </message>
    <message>
        <source>Sugerir</source>
        <translation>Sugerir</translation>
    </message>
    <message>
        <source>Sugerir as cotas pelo histórico de pedidos</source>
        <translation>Sugerir las cuotas por el historial de pedidos</translation>
    </message>
    <message>
        <source>Cotas por região (planilha de importação)</source>
        <translation>Cuotas por región (hoja de importación)</translation>
    </message>
    <message>
        <source>Cotas por setor (planilha de importação)</source>
        <translation>Cuotas por sector (hoja de importación)</translation>
    </message>
    <message>
        <source>Grade de produtos</source>
        <translation>Grilla de productos</translation>
    </message>
    <message>
        <source>Exportar as cotas da distribuição</source>
        <translation>Exportar las cuotas de la distribución</translation>
    </message>
    <message>
        <source>Gravar todos os valores digitados</source>
        <translation>Grabar todos los valores digitados</translation>
    </message>
    <message>
        <source>Manter todos os valores gravados</source>
        <translation>Mantener todos los valores grabados</translation>
    </message>
    <message>
        <source>Gravar os digitados marcados, manter os demais</source>
        <translation>Grabar los digitados marcados, mantener los demás</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CotaEstoqueComercialPlanilhaItens</name>
    <message>
        <source>Itens da Planilha</source>
        <translation>Ítems de la Planilla</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Código Producto</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Informado</source>
        <translation>Informado</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_CotaEstoqueComercialPreviaImportacao</name>
    <message>
        <source>Alterado</source>
        <translation>Modificado</translation>
    </message>
    <message>
        <source>Novo</source>
        <translation>Nuevo</translation>
    </message>
    <message>
        <source>Abaixo do vendido</source>
        <translation>Por debajo de lo vendido</translation>
    </message>
    <message>
        <source>Ignorado: código desconhecido</source>
        <translation>Ignorado: código desconocido</translation>
    </message>
    <message>
        <source>Ignorado: fora da grade</source>
        <translation>Ignorado: fuera de la grilla</translation>
    </message>
    <message>
        <source>Ignorado: quantidade fracionada</source>
        <translation>Ignorado: cantidad fraccionaria</translation>
    </message>
    <message>
        <source>Ignorado: quantidade negativa</source>
        <translation>Ignorado: cantidad negativa</translation>
    </message>
    <message>
        <source>Ignorado: sem quantidade</source>
        <translation>Ignorado: sin cantidad</translation>
    </message>
    <message>
        <source>Ignorado: erro ao gravar</source>
        <translation>Ignorado: error al grabar</translation>
    </message>
    <message>
        <source>Pré-visualização da importação</source>
        <translation>Vista previa de la importación</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Región</translation>
    </message>
    <message>
        <source>Setor</source>
        <translation>Sector</translation>
    </message>
    <message>
        <source>Código Produto</source>
        <translation>Código Producto</translation>
    </message>
    <message>
        <source>Atual</source>
        <translation>Actual</translation>
    </message>
    <message>
        <source>Nova</source>
        <translation>Nueva</translation>
    </message>
    <message>
        <source>Situação</source>
        <translation>Situación</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Cotas que a importação grava: %1. Linhas da planilha ignoradas: %2.</source>
        <translation>Cuotas que la importación graba: %1. Filas de la planilla ignoradas: %2.</translation>
    </message>
    <message>
        <source>Total: quantidade %1 → %2; peso %3 → %4</source>
        <translation>Total: cantidad %1 → %2; peso %3 → %4</translation>
    </message>
    <message>
        <source>A importação para nesta planilha: %1. As linhas anteriores são gravadas.</source>
        <translation>La importación se detiene en esta planilla: %1. Las filas anteriores se graban.</translation>
    </message>
    <message>
        <source>Aplicar</source>
        <translation>Aplicar</translation>
    </message>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Removido</source>
        <translation>Eliminado</translation>
    </message>
    <message>
        <source>Ignorado: quantidade grande demais</source>
        <translation>Ignorado: cantidad demasiado grande</translation>
    </message>
    <message>
        <source>Sem histórico</source>
        <translation>Sin historial</translation>
    </message>
    <message>
        <source>Pré-visualização da sugestão</source>
        <translation>Vista previa de la sugerencia</translation>
    </message>
    <message>
        <source>Cotas que a sugestão grava: %1. Cotas sem histórico, mantidas: %2.</source>
        <translation>Cuotas que graba la sugerencia: %1. Cuotas sin historial, mantenidas: %2.</translation>
    </message>
    <message>
        <source>Ignorado: região ou setor desconhecido</source>
        <translation>Ignorado: región o sector desconocido</translation>
    </message>
    <message>
        <source>Ignorado: texto na quantidade</source>
        <translation>Ignorado: texto en la cantidad</translation>
    </message>
    <message>
        <source>Ignorado: código inválido</source>
        <translation>Ignorado: código inválido</translation>
    </message>
    <message>
        <source>Ignorado: zero mantém a cota da região</source>
        <translation>Ignorado: un cero mantiene la cuota de la región</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
    <message>
        <source>Vendido sem cota</source>
        <translation>Vendido sin cuota</translation>
    </message>
    <message>
        <source>Linhas novas só com o vendido, sem cota: %1.</source>
        <translation>Líneas nuevas solo con lo vendido, sin cuota: %1.</translation>
    </message>
    <message>
        <source>Ignorado: repetido</source>
        <translation>Ignorado: repetido</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_HistoricoAlteracaoCotaComercial</name>
    <message>
        <source>Histórico Alteração Cota Estoque Comercial</source>
        <translation>Historial de Cambios de la Cuota Stock Comercial</translation>
    </message>
    <message>
        <source>Produtos</source>
        <translation>Productos</translation>
    </message>
    <message>
        <source>Região / Setor</source>
        <translation>Región / Sector</translation>
    </message>
    <message>
        <source>Linha</source>
        <translation>Línea</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>Usuário</source>
        <translation>Usuario</translation>
    </message>
    <message>
        <source>Quantidade Anterior</source>
        <translation>Cantidad Anterior</translation>
    </message>
    <message>
        <source>Quantidade Atual</source>
        <translation>Cantidad Actual</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Región</translation>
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
        <translation>Pedidos de lo vendido</translation>
    </message>
    <message>
        <source>%1 - entrega em %2</source>
        <translation>%1 - entrega el %2</translation>
    </message>
    <message>
        <source>Pedido</source>
        <translation>Pedido</translation>
    </message>
    <message>
        <source>Cliente</source>
        <translation>Cliente</translation>
    </message>
    <message>
        <source>Entrega</source>
        <translation>Entrega</translation>
    </message>
    <message>
        <source>Região</source>
        <translation>Región</translation>
    </message>
    <message>
        <source>Quantidade</source>
        <translation>Cantidad</translation>
    </message>
    <message>
        <source>Peso</source>
        <translation>Peso</translation>
    </message>
    <message>
        <source>Total: %1 item(ns), quantidade %2, peso %3</source>
        <translation>Total: %1 ítem(s), cantidad %2, peso %3</translation>
    </message>
    <message>
        <source>Itens de regiões que você não vê (não listados): %1, quantidade %2, peso %3</source>
        <translation>Ítems de regiones que usted no ve (no listados): %1, cantidad %2, peso %3</translation>
    </message>
    <message>
        <source>A grade mostra o vendido gravado com a cota (quantidade %1); a carteira de hoje soma quantidade %2. Gravar a cota atualiza o vendido.</source>
        <translation>La grilla muestra lo vendido grabado con la cuota (cantidad %1); la cartera de hoy suma cantidad %2. Grabar la cuota actualiza lo vendido.</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_SemanaCotas</name>
    <message>
        <source>Seg</source>
        <translation>Lun</translation>
    </message>
    <message>
        <source>Ter</source>
        <translation>Mar</translation>
    </message>
    <message>
        <source>Qua</source>
        <translation>Mié</translation>
    </message>
    <message>
        <source>Qui</source>
        <translation>Jue</translation>
    </message>
    <message>
        <source>Sex</source>
        <translation>Vie</translation>
    </message>
    <message>
        <source>Sáb</source>
        <translation>Sáb</translation>
    </message>
    <message>
        <source>Dom</source>
        <translation>Dom</translation>
    </message>
    <message>
        <source>Filtrar Linha</source>
        <translation>Filtrar Línea</translation>
    </message>
    <message>
        <source>Exportar</source>
        <translation>Exportar</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Semana</source>
        <translation>Semana</translation>
    </message>
    <message>
        <source>%1 - de %2 a %3</source>
        <translation>%1 - del %2 al %3</translation>
    </message>
    <message>
        <source>Exporta a grade da semana para o Excel</source>
        <translation>Exporta la grilla de la semana a Excel</translation>
    </message>
    <message>
        <source>Produto</source>
        <translation>Producto</translation>
    </message>
    <message>
        <source>Descrição</source>
        <translation>Descripción</translation>
    </message>
    <message>
        <source>%1 (cota %2)</source>
        <translation>%1 (cuota %2)</translation>
    </message>
    <message>
        <source>%1 - sem cota</source>
        <translation>%1 - sin cuota</translation>
    </message>
    <message>
        <source>Cota</source>
        <translation>Cuota</translation>
    </message>
    <message>
        <source>Vendido</source>
        <translation>Vendido</translation>
    </message>
    <message>
        <source>Disponível</source>
        <translation>Disponible</translation>
    </message>
</context>
<context>
    <name>cota::quota::TF_SugerirCotas</name>
    <message>
        <source>Sugerir cotas</source>
        <translation>Sugerir cuotas</translation>
    </message>
    <message>
        <source>A cota sugerida de cada produto é o fator vezes a média do que os pedidos venderam no mesmo dia da semana das semanas anteriores, arredondada para cima.</source>
        <translation>La cuota sugerida de cada producto es el factor por el promedio de lo que vendieron los pedidos en el mismo día de la semana de las semanas anteriores, redondeado hacia arriba.</translation>
    </message>
    <message>
        <source>Semanas:</source>
        <translation>Semanas:</translation>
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
        <translation>&amp;Cancelar</translation>
    </message>
</context>
</TS>

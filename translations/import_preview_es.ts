<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>cota::quota::TF_CotaEstoqueComercialPreviaImportacao</name>
    <message><source>Alterado</source><translation>Modificado</translation></message>
    <message><source>Novo</source><translation>Nuevo</translation></message>
    <message><source>Abaixo do vendido</source><translation>Por debajo de lo vendido</translation></message>
    <message><source>Ignorado: código desconhecido</source><translation>Ignorado: código desconocido</translation></message>
    <message><source>Ignorado: fora da grade</source><translation>Ignorado: fuera de la grilla</translation></message>
    <message><source>Ignorado: quantidade fracionada</source><translation>Ignorado: cantidad fraccionaria</translation></message>
    <message><source>Ignorado: quantidade negativa</source><translation>Ignorado: cantidad negativa</translation></message>
    <message><source>Ignorado: sem quantidade</source><translation>Ignorado: sin cantidad</translation></message>
    <message><source>Ignorado: erro ao gravar</source><translation>Ignorado: error al grabar</translation></message>
    <message><source>Pré-visualização da importação</source><translation>Vista previa de la importación</translation></message>
    <message><source>Região</source><translation>Región</translation></message>
    <message><source>Setor</source><translation>Sector</translation></message>
    <message><source>Código Produto</source><translation>Código Producto</translation></message>
    <message><source>Atual</source><translation>Actual</translation></message>
    <message><source>Nova</source><translation>Nueva</translation></message>
    <message><source>Situação</source><translation>Situación</translation></message>
    <message><source>Quantidade</source><translation>Cantidad</translation></message>
    <message><source>Peso</source><translation>Peso</translation></message>
    <message><source>Cotas que a importação grava: %1. Linhas da planilha ignoradas: %2.</source><translation>Cuotas que la importación graba: %1. Filas de la planilla ignoradas: %2.</translation></message>
    <message><source>Total: quantidade %1 → %2; peso %3 → %4</source><translation>Total: cantidad %1 → %2; peso %3 → %4</translation></message>
    <message><source>A importação para nesta planilha: %1. As linhas anteriores são gravadas.</source><translation>La importación se detiene en esta planilla: %1. Las filas anteriores se graban.</translation></message>
    <message><source>Aplicar</source><translation>Aplicar</translation></message>
    <message><source>Cancelar</source><translation>Cancelar</translation></message>
</context>
</TS>

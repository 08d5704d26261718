<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>cota::quota::TF_CotaEstoqueComercialPreviaImportacao</name>
    <message><source>Alterado</source><translation>Changed</translation></message>
    <message><source>Novo</source><translation>New</translation></message>
    <message><source>Abaixo do vendido</source><translation>Below sold</translation></message>
    <message><source>Ignorado: código desconhecido</source><translation>Skipped: unknown code</translation></message>
    <message><source>Ignorado: fora da grade</source><translation>Skipped: not in the grid</translation></message>
    <message><source>Ignorado: quantidade fracionada</source><translation>Skipped: fractional quantity</translation></message>
    <message><source>Ignorado: quantidade negativa</source><translation>Skipped: negative quantity</translation></message>
    <message><source>Ignorado: sem quantidade</source><translation>Skipped: no quantity</translation></message>
    <message><source>Ignorado: erro ao gravar</source><translation>Skipped: write error</translation></message>
    <message><source>Pré-visualização da importação</source><translation>Import preview</translation></message>
    <message><source>Região</source><translation>Region</translation></message>
    <message><source>Setor</source><translation>Sector</translation></message>
    <message><source>Código Produto</source><translation>Product Code</translation></message>
    <message><source>Atual</source><translation>Current</translation></message>
    <message><source>Nova</source><translation>New</translation></message>
    <message><source>Situação</source><translation>Status</translation></message>
    <message><source>Quantidade</source><translation>Quantity</translation></message>
    <message><source>Peso</source><translation>Weight</translation></message>
    <message><source>Cotas que a importação grava: %1. Linhas da planilha ignoradas: %2.</source><translation>Quotas the import writes: %1. Sheet rows skipped: %2.</translation></message>
    <message><source>Total: quantidade %1 → %2; peso %3 → %4</source><translation>Total: quantity %1 → %2; weight %3 → %4</translation></message>
    <message><source>A importação para nesta planilha: %1. As linhas anteriores são gravadas.</source><translation>The import stops in this sheet: %1. The rows before it are written.</translation></message>
    <message><source>Aplicar</source><translation>Apply</translation></message>
    <message><source>Cancelar</source><translation>Cancel</translation></message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>cota::forms::TF_EntryGrid5</name>
    <message><source>&amp;Novo</source><translation>&amp;New</translation></message>
    <message><source>&amp;Altera</source><translation>&amp;Edit</translation></message>
    <message><source>&amp;Exclui</source><translation>&amp;Delete</translation></message>
    <message><source>&amp;Localiza</source><translation>&amp;Find</translation></message>
    <message><source>&amp;Filtro</source><translation>&amp;Filter</translation></message>
    <message><source>&amp;Imprime</source><translation>&amp;Print</translation></message>
    <message><source>&amp;Sair</source><translation>E&amp;xit</translation></message>
    <message><source>Listagem </source><translation>Report</translation></message>
</context>
<context>
    <name>cota::forms::TF_DetailGrid5</name>
    <message><source>Deseja excluir registro?</source><translation>Do you delete record?</translation></message>
    <message><source>Dados alterados. Deseja gravar o registro?</source><translation>Do you save record?</translation></message>
    <message><source>&amp;Novo</source><translation>&amp;New</translation></message>
    <message><source>&amp;Sair</source><translation>E&amp;xit</translation></message>
    <message><source>&amp;Adiciona</source><translation>&amp;Adds</translation></message>
    <message><source>&amp;Exclui</source><translation>&amp;Delete</translation></message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>cota::forms::TF_EntryGrid5</name>
    <message><source>&amp;Novo</source><translation>&amp;Nuevo</translation></message>
    <message><source>&amp;Altera</source><translation>&amp;Edita</translation></message>
    <message><source>&amp;Exclui</source><translation>&amp;Borra</translation></message>
    <message><source>&amp;Localiza</source><translation>En&amp;contra</translation></message>
    <message><source>&amp;Filtro</source><translation>&amp;Filtro</translation></message>
    <message><source>&amp;Imprime</source><translation>&amp;Imprime</translation></message>
    <message><source>&amp;Sair</source><translation>&amp;Salir</translation></message>
    <message><source>Listagem </source><translation>Listado</translation></message>
</context>
<context>
    <name>cota::forms::TF_DetailGrid5</name>
    <message><source>Deseja excluir registro?</source><translation>Desea borrar el registro?</translation></message>
    <message><source>Dados alterados. Deseja gravar o registro?</source><translation>Desea gravar el registro?</translation></message>
    <message><source>&amp;Novo</source><translation>&amp;Nuevo</translation></message>
    <message><source>&amp;Sair</source><translation>&amp;Salir</translation></message>
    <message><source>&amp;Adiciona</source><translation>&amp;Añade</translation></message>
    <message><source>&amp;Exclui</source><translation>&amp;Borra</translation></message>
</context>
</TS>

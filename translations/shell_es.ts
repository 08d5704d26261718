<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>Dialogs</name>
    <message><source>Cancela</source><translation>Cancela</translation></message>
    <message><source>Erro</source><translation>Error</translation></message>
    <message><source>Informação</source><translation>Informacíon</translation></message>
    <message><source>&amp;Não</source><translation>&amp;No</translation></message>
    <message><source>OK</source><translation>OK</translation></message>
    <message><source>&amp;Sim</source><translation>&amp;Si</translation></message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>cota::widgets::DataGrid</name>
    <message>
        <source>(Todos)</source>
        <translation>(Todos)</translation>
    </message>
    <message>
        <source>(Vazios)</source>
        <translation>(Vacíos)</translation>
    </message>
    <message>
        <source>Valor inválido em &quot;%1&quot;: &quot;%2&quot;.</source>
        <translation>Valor inválido en &quot;%1&quot;: &quot;%2&quot;.</translation>
    </message>
</context>
<context>
    <name>cota::widgets::DataSetModel</name>
    <message>
        <source>&apos;%1&apos; não é um valor válido para %2</source>
        <translation>&apos;%1&apos; no es un valor válido para %2</translation>
    </message>
</context>
<context>
    <name>cota::widgets::FieldEdit</name>
    <message>
        <source>&apos;%1&apos; não é um valor numérico válido</source>
        <translation>&apos;%1&apos; no es un valor numérico válido</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; no es una fecha válida</translation>
    </message>
</context>
</TS>

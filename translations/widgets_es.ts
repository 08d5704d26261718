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
    <message>
        <source>Linha %1 (%2): %3</source>
        <translation>Fila %1 (%2): %3</translation>
    </message>
    <message>
        <source>Linha %1 (%2): &quot;%3&quot; - %4</source>
        <translation>Fila %1 (%2): &quot;%3&quot; - %4</translation>
    </message>
    <message>
        <source>%1 valor(es) além da última linha.</source>
        <translation>%1 valor(es) más allá de la última fila.</translation>
    </message>
    <message>
        <source>... e mais %1.</source>
        <translation>... y %1 más.</translation>
    </message>
    <message>
        <source>%1 de %2 valor(es) colado(s).</source>
        <translation>%1 de %2 valor(es) pegado(s).</translation>
    </message>
    <message>
        <source>A coluna &quot;%1&quot; não pode ser alterada.</source>
        <translation>La columna &quot;%1&quot; no puede ser modificada.</translation>
    </message>
    <message>
        <source>%1 valor(es) além da última coluna.</source>
        <translation>%1 valor(es) más allá de la última columna.</translation>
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
<context>
    <name>cota::widgets::ProgressPanel</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancelar</translation>
    </message>
</context>
</TS>

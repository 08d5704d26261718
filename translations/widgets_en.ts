<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>cota::widgets::DataGrid</name>
    <message>
        <source>(Todos)</source>
        <translation>(All)</translation>
    </message>
    <message>
        <source>(Vazios)</source>
        <translation>(Blanks)</translation>
    </message>
    <message>
        <source>Valor inválido em &quot;%1&quot;: &quot;%2&quot;.</source>
        <translation>Invalid value in &quot;%1&quot;: &quot;%2&quot;.</translation>
    </message>
    <message>
        <source>Linha %1 (%2): %3</source>
        <translation>Row %1 (%2): %3</translation>
    </message>
    <message>
        <source>Linha %1 (%2): &quot;%3&quot; - %4</source>
        <translation>Row %1 (%2): &quot;%3&quot; - %4</translation>
    </message>
    <message>
        <source>%1 valor(es) além da última linha.</source>
        <translation>%1 value(s) beyond the last row.</translation>
    </message>
    <message>
        <source>... e mais %1.</source>
        <translation>... and %1 more.</translation>
    </message>
    <message>
        <source>%1 de %2 valor(es) colado(s).</source>
        <translation>%1 of %2 value(s) pasted.</translation>
    </message>
    <message>
        <source>A coluna &quot;%1&quot; não pode ser alterada.</source>
        <translation>Column &quot;%1&quot; cannot be changed.</translation>
    </message>
    <message>
        <source>%1 valor(es) além da última coluna.</source>
        <translation>%1 value(s) beyond the last column.</translation>
    </message>
</context>
<context>
    <name>cota::widgets::DataSetModel</name>
    <message>
        <source>&apos;%1&apos; não é um valor válido para %2</source>
        <translation>&apos;%1&apos; is not a valid value for %2</translation>
    </message>
</context>
<context>
    <name>cota::widgets::FieldEdit</name>
    <message>
        <source>&apos;%1&apos; não é um valor numérico válido</source>
        <translation>&apos;%1&apos; is not a valid number</translation>
    </message>
    <message>
        <source>&apos;%1&apos; não é uma data válida</source>
        <translation>&apos;%1&apos; is not a valid date</translation>
    </message>
</context>
<context>
    <name>cota::widgets::ProgressPanel</name>
    <message>
        <source>Cancelar</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>

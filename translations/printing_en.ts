<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>cota::printing::Report</name>
    <message>
        <source>Não há onde imprimir o relatório.</source>
        <translation>There is nowhere to print the report.</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório: a impressora ou o arquivo não pode ser gravado.</source>
        <translation>Could not print the report: the printer or the file cannot be written.</translation>
    </message>
    <message>
        <source>Não foi possível concluir a impressão do relatório.</source>
        <translation>Could not finish printing the report.</translation>
    </message>
</context>
</TS>

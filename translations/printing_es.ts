<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>cota::printing::Report</name>
    <message>
        <source>Não há onde imprimir o relatório.</source>
        <translation>No hay dónde imprimir el informe.</translation>
    </message>
    <message>
        <source>Não foi possível imprimir o relatório: a impressora ou o arquivo não pode ser gravado.</source>
        <translation>No fue posible imprimir el informe: la impresora o el archivo no puede ser grabado.</translation>
    </message>
    <message>
        <source>Não foi possível concluir a impressão do relatório.</source>
        <translation>No fue posible concluir la impresión del informe.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>cota::db::PostgresTexts</name>
    <message>
        <source>A transação foi abortada e desfeita.</source>
        <translation>La transacción fue abortada y deshecha.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida.</source>
        <translation>Se perdió la conexión con la base de datos.</translation>
    </message>
    <message>
        <source>Não foi possível conectar ao banco de dados: memória insuficiente</source>
        <translation>No fue posible conectarse a la base de datos: memoria insuficiente</translation>
    </message>
    <message>
        <source>Não foi possível conectar ao banco de dados: %1</source>
        <translation>No fue posible conectarse a la base de datos: %1</translation>
    </message>
</context>
<context>
    <name>cota::db::SqliteTexts</name>
    <message>
        <source>sem permissão de gravação na pasta %1</source>
        <translation>sin permiso de escritura en la carpeta %1</translation>
    </message>
    <message>
        <source>todos os seus arquivos são somente leitura</source>
        <translation>todos sus archivos son de solo lectura</translation>
    </message>
    <message>
        <source>somente leitura: %1</source>
        <translation>solo lectura: %1</translation>
    </message>
    <message>
        <source>O banco de dados em %1 não pode ser gravado (%2); nada foi alterado. [%3]</source>
        <translation>La base de datos en %1 no se puede grabar (%2); no se modificó nada. [%3]</translation>
    </message>
    <message>
        <source>O banco de dados está danificado ou não é um banco de dados SQLite (%1); nada foi alterado. [%2]</source>
        <translation>La base de datos está dañada o no es una base de datos SQLite (%1); no se modificó nada. [%2]</translation>
    </message>
    <message>
        <source>%1 (banco de dados: %2)</source>
        <translation>%1 (base de datos: %2)</translation>
    </message>
    <message>
        <source>Não foi possível abrir o banco de dados &quot;%1&quot;: %2</source>
        <translation>No se pudo abrir la base de datos &quot;%1&quot;: %2</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>cota::db::PostgresTexts</name>
    <message>
        <source>A transação foi abortada e desfeita.</source>
        <translation>The transaction was aborted and undone.</translation>
    </message>
    <message>
        <source>A conexão com o banco de dados foi perdida.</source>
        <translation>The connection to the database was lost.</translation>
    </message>
    <message>
        <source>Não foi possível conectar ao banco de dados: memória insuficiente</source>
        <translation>Could not connect to the database: not enough memory</translation>
    </message>
    <message>
        <source>Não foi possível conectar ao banco de dados: %1</source>
        <translation>Could not connect to the database: %1</translation>
    </message>
</context>
<context>
    <name>cota::db::SqliteTexts</name>
    <message>
        <source>sem permissão de gravação na pasta %1</source>
        <translation>no permission to write in the folder %1</translation>
    </message>
    <message>
        <source>todos os seus arquivos são somente leitura</source>
        <translation>all of its files are read-only</translation>
    </message>
    <message>
        <source>somente leitura: %1</source>
        <translation>read-only: %1</translation>
    </message>
    <message>
        <source>O banco de dados em %1 não pode ser gravado (%2); nada foi alterado. [%3]</source>
        <translation>The database in %1 cannot be written (%2); nothing was changed. [%3]</translation>
    </message>
    <message>
        <source>O banco de dados está danificado ou não é um banco de dados SQLite (%1); nada foi alterado. [%2]</source>
        <translation>The database is damaged or is no SQLite database (%1); nothing was changed. [%2]</translation>
    </message>
    <message>
        <source>%1 (banco de dados: %2)</source>
        <translation>%1 (database: %2)</translation>
    </message>
    <message>
        <source>Não foi possível abrir o banco de dados &quot;%1&quot;: %2</source>
        <translation>Could not open the database &quot;%1&quot;: %2</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>cota-host</name>
    <message>
        <source>Não foi possível conectar ao banco de dados: </source>
        <translation>Could not connect to the database: </translation>
    </message>
    <message>
        <source>O usuário %1 não pode trabalhar como VARGO_USER, o papel dos programas do ERP; nada foi alterado. [%2]</source>
        <translation>User %1 may not work as VARGO_USER, the role of the ERP&apos;s programs; nothing was changed. [%2]</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>cota-host</name>
    <message>
        <source>Não foi possível conectar ao banco de dados: </source>
        <translation>No fue posible conectar a la base de datos: </translation>
    </message>
    <message>
        <source>O usuário %1 não pode trabalhar como VARGO_USER, o papel dos programas do ERP; nada foi alterado. [%2]</source>
        <translation>El usuario %1 no puede trabajar como VARGO_USER, el rol de los programas del ERP; no se modificó nada. [%2]</translation>
    </message>
</context>
</TS>

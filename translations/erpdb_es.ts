<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="pt_BR">
<context>
    <name>cota::erpdb::Texts</name>
    <message>
        <source>não foi possível registrar %1: %2</source>
        <translation>no se pudo registrar %1: %2</translation>
    </message>
    <message>
        <source>não foi possível registrar as tabelas privadas da conexão: %1</source>
        <translation>no se pudieron registrar las tablas privadas de la conexión: %1</translation>
    </message>
    <message>
        <source>o arquivo %1 está danificado ou não é um banco de dados SQLite (%2); nada foi alterado</source>
        <translation>el archivo %1 está dañado o no es una base de datos SQLite (%2); no se modificó nada</translation>
    </message>
    <message>
        <source>o banco de dados do ERP está em uso por outro programa (%1); nada foi alterado, tente de novo</source>
        <translation>la base de datos del ERP está en uso por otro programa (%1); no se modificó nada, inténtelo de nuevo</translation>
    </message>
    <message>
        <source>não foi possível preparar o banco de dados do ERP em %1: %2; nada foi alterado</source>
        <translation>no se pudo preparar la base de datos del ERP en %1: %2; no se modificó nada</translation>
    </message>
    <message>
        <source>nenhuma conexão SQLite foi entregue</source>
        <translation>no se entregó ninguna conexión SQLite</translation>
    </message>
    <message>
        <source>o banco de dados principal da conexão deve ser um arquivo, senão uma gravação em vários esquemas não seria atômica</source>
        <translation>la base de datos principal de la conexión debe ser un archivo; si no, una grabación en varios esquemas no sería atómica</translation>
    </message>
    <message>
        <source>a conexão já está preparada para o banco de dados do ERP</source>
        <translation>la conexión ya está preparada para la base de datos del ERP</translation>
    </message>
    <message>
        <source>não foi possível criar a pasta %1</source>
        <translation>no se pudo crear la carpeta %1</translation>
    </message>
    <message>
        <source>o banco de dados do ERP em %1 está incompleto: falta o arquivo %2; nada foi aberto nem alterado</source>
        <translation>la base de datos del ERP en %1 está incompleta: falta el archivo %2; no se abrió ni se modificó nada</translation>
    </message>
    <message>
        <source>não foi possível abrir %1: %2</source>
        <translation>no se pudo abrir %1: %2</translation>
    </message>
    <message>
        <source>o arquivo %1 está vazio ou danificado: não contém as tabelas do banco de dados do ERP; nada foi alterado</source>
        <translation>el archivo %1 está vacío o dañado: no contiene las tablas de la base de datos del ERP; no se modificó nada</translation>
    </message>
    <message>
        <source>a pasta %1 não existe; nenhum banco de dados do ERP foi aberto</source>
        <translation>la carpeta %1 no existe; no se abrió ninguna base de datos del ERP</translation>
    </message>
    <message>
        <source>a pasta %1 não contém um banco de dados do ERP (falta o arquivo erp.db)</source>
        <translation>la carpeta %1 no contiene una base de datos del ERP (falta el archivo erp.db)</translation>
    </message>
    <message>
        <source>a conexão não foi preparada para o banco de dados do ERP</source>
        <translation>la conexión no fue preparada para la base de datos del ERP</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="pt_BR">
<context>
    <name>cota::erpdb::Texts</name>
    <message>
        <source>não foi possível registrar %1: %2</source>
        <translation>cannot register %1: %2</translation>
    </message>
    <message>
        <source>não foi possível registrar as tabelas privadas da conexão: %1</source>
        <translation>cannot register the connection&apos;s private tables: %1</translation>
    </message>
    <message>
        <source>o arquivo %1 está danificado ou não é um banco de dados SQLite (%2); nada foi alterado</source>
        <translation>%1 is damaged or is no SQLite database file (%2); nothing was changed</translation>
    </message>
    <message>
        <source>o banco de dados do ERP está em uso por outro programa (%1); nada foi alterado, tente de novo</source>
        <translation>the ERP database is in use by another program (%1); nothing was changed, try again</translation>
    </message>
    <message>
        <source>não foi possível preparar o banco de dados do ERP em %1: %2; nada foi alterado</source>
        <translation>cannot prepare the ERP database in %1: %2; nothing was changed</translation>
    </message>
    <message>
        <source>nenhuma conexão SQLite foi entregue</source>
        <translation>no SQLite connection given</translation>
    </message>
    <message>
        <source>o banco de dados principal da conexão deve ser um arquivo, senão uma gravação em vários esquemas não seria atômica</source>
        <translation>the main database of the connection must be a file, or a commit over several schemas would not be atomic</translation>
    </message>
    <message>
        <source>a conexão já está preparada para o banco de dados do ERP</source>
        <translation>the connection is already prepared for the ERP database</translation>
    </message>
    <message>
        <source>não foi possível criar a pasta %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>o banco de dados do ERP em %1 está incompleto: falta o arquivo %2; nada foi aberto nem alterado</source>
        <translation>the ERP database in %1 is incomplete: %2 is missing; nothing was opened or changed</translation>
    </message>
    <message>
        <source>não foi possível abrir %1: %2</source>
        <translation>cannot open %1: %2</translation>
    </message>
    <message>
        <source>o arquivo %1 está vazio ou danificado: não contém as tabelas do banco de dados do ERP; nada foi alterado</source>
        <translation>the file %1 is empty or damaged: it holds none of the ERP database&apos;s tables; nothing was changed</translation>
    </message>
    <message>
        <source>a pasta %1 não existe; nenhum banco de dados do ERP foi aberto</source>
        <translation>the folder %1 does not exist; no ERP database was opened</translation>
    </message>
    <message>
        <source>a pasta %1 não contém um banco de dados do ERP (falta o arquivo erp.db)</source>
        <translation>%1 holds no ERP database (erp.db is missing)</translation>
    </message>
    <message>
        <source>a conexão não foi preparada para o banco de dados do ERP</source>
        <translation>the connection was not prepared for the ERP database</translation>
    </message>
</context>
</TS>

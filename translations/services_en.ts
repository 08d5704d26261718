<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="pt_BR">
<context>
    <name>Dialogs</name>
    <message>
        <source>Cancela</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>&amp;Não</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>&amp;Sim</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Warning</translation>
    </message>
</context>
<context>
    <name>cota::services::Application</name>
    <message>
        <source>A conexão com o banco de dados foi perdida. Nada do que estava sendo feito foi gravado, e o que não foi gravado continua na tela. A conexão é refeita assim que o servidor responder: tente de novo.</source>
        <translation>The connection to the database was lost. Nothing of what was being done was stored, and what was not stored is still on the screen. The connection is made again as soon as the server answers: try again.</translation>
    </message>
    <message>
        <source>Outro usuário está alterando estes registros e não os liberou a tempo. O que não foi gravado continua na tela: aguarde e tente de novo.</source>
        <translation>Another user is changing these records and did not release them in time. What was not stored is still on the screen: wait and try again.</translation>
    </message>
    <message>
        <source>Outro usuário gravou este mesmo registro ao mesmo tempo. Nada desta gravação foi guardado, e o que não foi gravado continua na tela: tente de novo.</source>
        <translation>Another user stored this same record at the same time. Nothing of this save was kept, and what was not stored is still on the screen: try again.</translation>
    </message>
    <message>
        <source>O servidor interrompeu a gravação (tempo de espera esgotado, gravações de outros usuários que se cruzaram ou falta de recursos). Nada desta gravação foi guardado, e o que não foi gravado continua na tela: tente de novo.</source>
        <translation>The server stopped the save (a wait that ran out, saves of other users that crossed, or a lack of resources). Nothing of this save was kept, and what was not stored is still on the screen: try again.</translation>
    </message>
    <message>
        <source>O registro faz referência a um cadastro que não existe.</source>
        <translation>The record refers to an entry that does not exist.</translation>
    </message>
    <message>
        <source>Outro usuário está alterando %1 e não o liberou a tempo. O que não foi gravado continua na tela: aguarde e tente de novo.</source>
        <translation>Another user is changing %1 and did not release it in time. What was not stored is still on the screen: wait and try again.</translation>
    </message>
</context>
<context>
    <name>cota::services::NomeEmpresa</name>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;All&gt;</translation>
    </message>
</context>
<context>
    <name>cota::services::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copy technical information</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Close</translation>
    </message>
</context>
</TS>

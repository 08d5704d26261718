<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="pt_BR">
<context>
    <name>Dialogs</name>
    <message>
        <source>Cancela</source>
        <translation>Cancela</translation>
    </message>
    <message>
        <source>Erro</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Informação</source>
        <translation>Información</translation>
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
        <translation>&amp;Si</translation>
    </message>
    <message>
        <source>Advertência</source>
        <translation>Advertencia</translation>
    </message>
    <message>
        <source>Confirmação</source>
        <translation>Confirmación</translation>
    </message>
</context>
<context>
    <name>cota::services::Application</name>
    <message>
        <source>A conexão com o banco de dados foi perdida. Nada do que estava sendo feito foi gravado, e o que não foi gravado continua na tela. A conexão é refeita assim que o servidor responder: tente de novo.</source>
        <translation>Se perdió la conexión con la base de datos. No se grabó nada de lo que se estaba haciendo, y lo que no se grabó sigue en la pantalla. La conexión se rehace en cuanto el servidor responda: intente de nuevo.</translation>
    </message>
    <message>
        <source>Outro usuário está alterando estes registros e não os liberou a tempo. O que não foi gravado continua na tela: aguarde e tente de novo.</source>
        <translation>Otro usuario está modificando estos registros y no los liberó a tiempo. Lo que no se grabó sigue en la pantalla: espere e intente de nuevo.</translation>
    </message>
    <message>
        <source>Outro usuário gravou este mesmo registro ao mesmo tempo. Nada desta gravação foi guardado, e o que não foi gravado continua na tela: tente de novo.</source>
        <translation>Otro usuario grabó este mismo registro al mismo tiempo. No se guardó nada de esta grabación, y lo que no se grabó sigue en la pantalla: intente de nuevo.</translation>
    </message>
    <message>
        <source>O servidor interrompeu a gravação (tempo de espera esgotado, gravações de outros usuários que se cruzaram ou falta de recursos). Nada desta gravação foi guardado, e o que não foi gravado continua na tela: tente de novo.</source>
        <translation>El servidor interrumpió la grabación (tiempo de espera agotado, grabaciones de otros usuarios que se cruzaron o falta de recursos). No se guardó nada de esta grabación, y lo que no se grabó sigue en la pantalla: intente de nuevo.</translation>
    </message>
    <message>
        <source>O registro faz referência a um cadastro que não existe.</source>
        <translation>El registro hace referencia a un registro maestro que no existe.</translation>
    </message>
    <message>
        <source>Outro usuário está alterando %1 e não o liberou a tempo. O que não foi gravado continua na tela: aguarde e tente de novo.</source>
        <translation>Otro usuario está modificando %1 y no lo liberó a tiempo. Lo que no se grabó sigue en la pantalla: espere e intente de nuevo.</translation>
    </message>
</context>
<context>
    <name>cota::services::NomeEmpresa</name>
    <message>
        <source>&lt;Todas&gt;</source>
        <translation>&lt;Todas&gt;</translation>
    </message>
</context>
<context>
    <name>cota::services::TF_Erro</name>
    <message>
        <source>Mensagem</source>
        <translation>Mensaje</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Copiar informações técnicas</source>
        <translation>Copiar informaciones técnicas</translation>
    </message>
    <message>
        <source>Fechar</source>
        <translation>Cerrar</translation>
    </message>
</context>
</TS>

#include "application.h"

#include "dialogs.h"

#include "db/database.h"
#include "db/error.h"

#include <cstdio>

namespace cota::services {

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{}

Application *Application::instance()
{
    return qobject_cast<Application *>(QCoreApplication::instance());
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const db::AbortSilently &) {
        return true; // the operation already said what it had to
    } catch (const std::exception &error) {
        handleError(error);
        return true;
    }
}

void Application::handleError(const std::exception &error)
{
    // the database cannot word a failure it can no longer be reached for: said in the user's
    // words, once for every loss
    if (const auto *failure = dynamic_cast<const db::DbError *>(&error);
        failure && failure->lostConnection()) {
        tellLostConnection();
        return;
    }
    // the failures other users or the server cause, and a reference to a record that is not
    // there, are told in the user's language, not as the database words them
    if (const QString known = knownFailureText(error); !known.isEmpty() && m_handler) {
        dialogs().warning(known);
        return;
    }
    const QString message = db::errorText(error);
    if (!m_handler) {
        std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
        return;
    }
    try {
        m_handler(message);
    } catch (const std::exception &second) {
        // the presentation itself failed (e.g. the connection is gone): nothing more to show
        std::fprintf(stderr, "%s\n%s\n", message.toLocal8Bit().constData(),
                     db::errorText(second).toLocal8Bit().constData());
    }
}

QString Application::knownFailureText(const std::exception &error)
{
    const auto *failure = dynamic_cast<const db::DbError *>(&error);
    if (!failure)
        return {};
    if (failure->busy() && !failure->subject().isEmpty())
        return tr("Outro usuário está alterando %1 e não o liberou a tempo. O que não foi gravado "
                  "continua na tela: aguarde e tente de novo.")
            .arg(failure->subject());
    if (failure->busy())
        return tr("Outro usuário está alterando estes registros e não os liberou a tempo. O que "
                  "não foi gravado continua na tela: aguarde e tente de novo.");
    if (failure->keyTaken())
        return tr("Outro usuário gravou este mesmo registro ao mesmo tempo. Nada desta gravação "
                  "foi guardado, e o que não foi gravado continua na tela: tente de novo.");
    if (failure->retryable())
        return tr("O servidor interrompeu a gravação (tempo de espera esgotado, gravações de "
                  "outros usuários que se cruzaram ou falta de recursos). Nada desta gravação foi "
                  "guardado, e o que não foi gravado continua na tela: tente de novo.");
    if (failure->missingReference())
        return tr("O registro faz referência a um cadastro que não existe.");
    return {};
}

void Application::tellLostConnection()
{
    const db::Database *database = db::Database::find(QStringLiteral("Data_Base"));
    const int restorations = database ? database->restorations() : 0;
    if (m_lostToldAt == restorations)
        return;
    m_lostToldAt = restorations;
    dialogs().error(
        tr("A conexão com o banco de dados foi perdida. Nada do que estava sendo feito foi "
           "gravado, e o que não foi gravado continua na tela. A conexão é refeita assim que o "
           "servidor responder: tente de novo."));
}

} // namespace cota::services

#include "application.h"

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

} // namespace cota::services

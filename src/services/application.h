#pragma once

#include <QApplication>

#include <functional>

namespace cota::services {

// The library's application object: it owns the library's forms and runs their modal loops.
// An error that escapes an event handler is caught here and handed to the installed handler (the
// error form); a silent abort is dropped; without a handler the error is printed. No exception
// crosses Qt's event loop.
class Application : public QApplication
{
    Q_OBJECT
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Takes the message text of an error that escaped a screen event.
    using ErrorHandler = std::function<void(const QString &message)>;
    void setErrorHandler(ErrorHandler handler) { m_handler = std::move(handler); }
    bool hasErrorHandler() const { return bool(m_handler); }
    // Presents an error as if it had escaped an event (for code outside the event loop).
    void handleError(const std::exception &error);

    // The library's application object, or null when the process's one is someone else's.
    static Application *instance();

private:
    // Tells once, until the connection is made again, that it was lost.
    void tellLostConnection();
    // The text of a database failure the program words itself, in the user's language; empty
    // for the others, which the installed handler words.
    static QString knownFailureText(const std::exception &error);

    ErrorHandler m_handler;
    // the restorations of the shared connection when its loss was last told; -1: never told
    int m_lostToldAt = -1;
};

} // namespace cota::services

/*
 * Stands in for the user while a test runs: it installs itself as the dialogs service and answers
 * from queues that the test filled beforehand. Messages and row questions are recorded and passed
 * to onMessage before an answer is taken. A question or window that the test did not prepare for
 * throws std::logic_error instead of waiting for input.
 */
#include "scripted_dialogs.h"

#include <QDialog>
#include <QPrinter>
#include <QTemporaryDir>

#include <algorithm>
#include <stdexcept>
#include <string>

namespace cota::test {

using namespace Qt::Literals::StringLiterals;

ScriptedDialogs::ScriptedDialogs()
{
    services::setDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    // Uninstalls itself only while still the current service, so one installed later stays in
    // place.
    if (&services::dialogs() == this)
        services::setDialogs(nullptr);
}

int ScriptedDialogs::showWindow(QDialog &window)
{
    // inherits also accepts a base class name, so a test may await a window by its base.
    const auto awaited = std::find_if(m_windows.begin(), m_windows.end(), [&](const QString &c) {
        return window.inherits(c.toLatin1().constData());
    });
    if (awaited == m_windows.end()) {
        throw std::logic_error(
            "unexpected window: " + std::string(window.metaObject()->className()) + " \"" +
            window.windowTitle().toStdString() + "\"");
    }
    // Removed before exec, whose nested event loop may open further windows that search and change
    // the same list.
    m_windows.erase(awaited);
    return window.exec();
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out.append(s.text);
    return out;
}

Button ScriptedDialogs::message(MessageKind kind, const QString &text, const QList<Button> &buttons)
{
    return titledMessage(kind, QString(), text, buttons);
}

Button ScriptedDialogs::titledMessage(MessageKind kind, const QString &title, const QString &text,
                                      const QList<Button> &buttons)
{
    m_shown.append({kind, text, buttons, title});
    if (onMessage)
        onMessage(m_shown.last());
    // A message with at most one button needs no scripted answer, but a queued answer is used even
    // for it.
    if (buttons.size() <= 1 && m_answers.isEmpty())
        return buttons.isEmpty() ? Button::Ok : buttons.first();
    if (m_answers.isEmpty())
        throw std::logic_error("unanswered question: " + text.toStdString());
    return m_answers.takeFirst();
}

std::vector<bool> ScriptedDialogs::chooseRows(const QString &text, const QStringList &,
                                              const QList<QStringList> &rows, const RowChoice &)
{
    QStringList lines{text};
    for (const QStringList &row : rows)
        lines.append(row.join(u" | "_s));
    m_shown.append({MessageKind::Confirmation, lines.join(u'\n'), {}, {}});
    if (onMessage)
        onMessage(m_shown.last());
    // Row questions have their own queue and no default answer.
    if (m_rowAnswers.isEmpty())
        throw std::logic_error("unanswered row question: " + text.toStdString());
    return m_rowAnswers.takeFirst();
}

QString ScriptedDialogs::openFileName(const QString &title, const QString &filter)
{
    m_fileTitles.append(title);
    m_fileFilters.append(filter);
    if (m_files.isEmpty())
        throw std::logic_error("unanswered file question: " + title.toStdString());
    return m_files.takeFirst();
}

void ScriptedDialogs::printPreview(const QString &title, QPrinter &printer, const PaintPages &paint)
{
    m_previewTitles.append(title);
    // the pages are painted as the preview would paint them
    QTemporaryDir scratch;
    printer.setOutputFormat(QPrinter::PdfFormat);
    // Without a queued file the PDF goes to the scratch folder, which is deleted on return, so
    // painting has to finish here.
    printer.setOutputFileName(m_previewFiles.isEmpty() ? scratch.filePath(u"preview.pdf"_s)
                                                       : m_previewFiles.takeFirst());
    paint(&printer);
}

bool ScriptedDialogs::askPrinter(QPrinter &printer)
{
    if (m_printFiles.isEmpty())
        throw std::logic_error("unanswered print question");
    const QString file = m_printFiles.takeFirst();
    // An empty file name in the queue plays the user cancelling the print dialog.
    if (file.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    return true;
}

QString ScriptedDialogs::saveFileName(const QString &title, const QString &filter)
{
    // Shares the queue of the open questions, so answers must be queued in the order both kinds
    // are asked.
    return openFileName(title, filter);
}

} // namespace cota::test

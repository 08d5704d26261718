#pragma once

#include "services/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace cota::test {

using services::Button;
using services::MessageKind;

// The dialogs service of tests: records every message and answers from queues; an unexpected
// question or window fails loudly.
class ScriptedDialogs : public services::Dialogs
{
public:
    struct Shown
    {
        MessageKind kind;
        QString text;
        QList<Button> buttons;
        QString title; // empty: the kind's caption
    };

    ScriptedDialogs();           // installs itself
    ~ScriptedDialogs() override; // restores the Qt service

    // Answers for the next message boxes, in order; boxes with only an OK button need none.
    void answer(Button button) { m_answers.append(button); }
    // Forgets the answers not used yet.
    void clearAnswers() { m_answers.clear(); }
    // Paths for the next file questions, in order; an empty text means "cancelled".
    void chooseFile(const QString &path) { m_files.append(path); }
    // Answers for the next row questions, in order; each row question is also recorded as a
    // shown message whose text is the question, then one line per row ("a | b | c").
    void chooseRows(std::vector<bool> answer) { m_rowAnswers.append(std::move(answer)); }
    // PDF files the next previews print to, in order; a preview without one paints its pages
    // into a scratch file.
    void previewTo(const QString &pdf) { m_previewFiles.append(pdf); }
    // Answers for the next print questions: the PDF file to print to, empty for "cancelled".
    void printTo(const QString &pdf) { m_printFiles.append(pdf); }
    // The titles of the previews shown, in order.
    QStringList previewTitles() const { return m_previewTitles; }
    // A window of the class named or of a class derived from it (e.g.
    // "cota::quota::TF_PedidosVendido", or "QDialog" for any) is to come: it is shown, for the
    // test to drive, once. Any other window fails loudly.
    void expectWindow(const QString &className) { m_windows.append(className); }
    // The same for the scripted service installed, when one is (a test helper that waits for a
    // window does not know whether its test scripts the dialogs).
    static void expectWindowIfScripted(const QString &className)
    {
        if (auto *scripted = dynamic_cast<ScriptedDialogs *>(&services::dialogs()))
            scripted->expectWindow(className);
    }
    int showWindow(QDialog &window) override;

    const QList<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); }
    // Called with each message as it is shown (e.g. to close a window from inside a test).
    std::function<void(const Shown &)> onMessage;

    Button message(MessageKind kind, const QString &text, const QList<Button> &buttons) override;
    Button titledMessage(MessageKind kind, const QString &title, const QString &text,
                         const QList<Button> &buttons) override;
    QString openFileName(const QString &title, const QString &filter) override;
    QString saveFileName(const QString &title, const QString &filter) override;
    void setClipboardText(const QString &text) override { m_clipboard = text; }
    QString clipboardText() override { return m_clipboard; }
    std::vector<bool> chooseRows(const QString &text, const QStringList &columns,
                                 const QList<QStringList> &rows, const RowChoice &choice) override;
    void printPreview(const QString &title, QPrinter &printer, const PaintPages &paint) override;
    bool askPrinter(QPrinter &printer) override;

    QStringList fileTitles() const { return m_fileTitles; }
    // The filters of the file questions, in order.
    QStringList fileFilters() const { return m_fileFilters; }

private:
    QList<Shown> m_shown;
    QList<Button> m_answers;
    QList<std::vector<bool>> m_rowAnswers;
    QStringList m_files;
    QStringList m_fileTitles;
    QStringList m_fileFilters;
    QString m_clipboard;
    QStringList m_previewFiles;
    QStringList m_printFiles;
    QStringList m_previewTitles;
    QStringList m_windows; // the class names of the windows expected
};

} // namespace cota::test

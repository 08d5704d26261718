#include "language.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLibraryInfo>

namespace cota::services {

using namespace Qt::Literals::StringLiterals;

LanguageDispatcher::LanguageDispatcher(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"siLangDispatcher_Main"_s);
}

LanguageDispatcher::~LanguageDispatcher()
{
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
}

QString LanguageDispatcher::languageName(int language)
{
    switch (language) {
    case 1:
        return u"Portuguese"_s;
    case 2:
        return u"Spanish"_s;
    case 3:
        return u"English"_s;
    default:
        return {};
    }
}

void LanguageDispatcher::setActiveLanguage(int language)
{
    for (const auto &translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
    m_language = language;
    const QString suffix = language == 2 ? u"_es.qm"_s : language == 3 ? u"_en.qm"_s : QString();
    if (!suffix.isEmpty()) {
        const QDir dir(u":/i18n"_s);
        for (const QString &name : dir.entryList({u"*"_s + suffix}, QDir::Files)) {
            auto translator = std::make_unique<QTranslator>();
            if (translator->load(dir.filePath(name)) &&
                QCoreApplication::installTranslator(translator.get()))
                m_translators.push_back(std::move(translator));
        }
    }
    // Qt's own windows and buttons (file and print dialogs, Sim/Não) in the language too, where
    // the system holds Qt's translations; English is Qt's own
    const QString qt = language == 1   ? u"qtbase_pt_BR"_s
                       : language == 2 ? u"qtbase_es"_s
                                       : QString();
    if (!qt.isEmpty()) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(qt, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) &&
            QCoreApplication::installTranslator(translator.get()))
            m_translators.push_back(std::move(translator));
    }
    // Qt posts the change to every window; deliver it now, so forms are re-texted on return
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    emit languageChanged(language);
}

} // namespace cota::services

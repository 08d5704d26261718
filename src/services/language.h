#pragma once

#include <QObject>
#include <QTranslator>

#include <memory>
#include <vector>

namespace cota::services {

// The interface-language dispatcher: 1 Portuguese (the source language), 2 Spanish, 3 English.
// Setting a language installs its translations (every ":/i18n/*_es.qm" or "*_en.qm", one file
// per layer); Qt then sends every open widget a
// LanguageChange event, on which translated forms re-text themselves, and forms created later
// start in it. Other values keep the source texts.
class LanguageDispatcher : public QObject
{
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject *parent = nullptr);
    ~LanguageDispatcher() override;

    int activeLanguage() const { return m_language; }
    void setActiveLanguage(int language);
    static QString languageName(int language); // "Portuguese", "Spanish", "English"

signals:
    void languageChanged(int language);

private:
    int m_language = 1;
    std::vector<std::unique_ptr<QTranslator>> m_translators;
};

} // namespace cota::services

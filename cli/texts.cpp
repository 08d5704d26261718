/*
 * Loads the Qt translators of the chosen language from the program's resources and prints
 * translated text as UTF-8. setLanguage has to run before a text is looked up, because Texts::tr,
 * and printUsage through it, translate at the moment of the call.
 */
#include "texts.h"

#include "erp_connection.h"

#include <QDir>
#include <QTranslator>

#include <memory>
#include <vector>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

bool setLanguage(int language)
{
    if (language < 1 || language > 3)
        return false;
    if (language == 1)
        return true;
    // the translators live as long as the program
    static std::vector<std::unique_ptr<QTranslator>> installed;
    const QString suffix = language == 2 ? u"_es.qm"_s : u"_en.qm"_s;
    const QDir dir(u":/i18n"_s);
    for (const QString &name : dir.entryList({u"*"_s + suffix}, QDir::Files)) {
        auto translator = std::make_unique<QTranslator>();
        // Qt keeps a bare pointer to an installed translator, so ownership goes to the static
        // list; one that fails to load is destroyed here.
        if (translator->load(dir.filePath(name)) &&
            QCoreApplication::installTranslator(translator.get()))
            installed.push_back(std::move(translator));
    }
    return true;
}

void print(std::FILE *to, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), to);
}

void printUsage(const char *usage)
{
    print(stdout, Texts::tr(usage) + commonUsage());
}

} // namespace cota::cli

// cota services and cota json-maps: what the library registers for the outside services and the
// boleto field maps it builds, as tab-separated rows. Neither needs a database nor calls a
// service.

#include "commands.h"
#include "integration/boleto_maps.h"
#include "integration/integration.h"
#include "integration/soap_registry.h"
#include "texts.h"

#include <cstdio>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// A tab or line break inside a value would break the one-row-per-line output.
QString field(const QString &value)
{
    // The backslash is replaced first, since the later steps add backslashes of their own that
    // would otherwise be doubled. A real tab comes out as \t, while a backslash followed by the
    // letter t in the value comes out as \\t, so a reader can tell the two apart.
    QString out = value;
    out.replace(u'\\', u"\\\\"_s).replace(u'\t', u"\\t"_s).replace(u'\n', u"\\n"_s);
    return out.replace(u'\r', u"\\r"_s);
}

void writeRow(QByteArray &out, const QStringList &values)
{
    // Values are escaped one by one before the join, so the tabs that join puts between them are
    // the only raw tabs in the row.
    QStringList fields;
    for (const QString &v : values)
        fields << field(v);
    out += fields.join(u'\t').toUtf8();
    out += '\n';
}

// QT_TRANSLATE_NOOP only marks the text for extraction. Texts::tr looks up the translation when
// the text is printed, so the array keeps the Portuguese source.
const char ServicesShortUsage[] =
    QT_TRANSLATE_NOOP("cota::cli::Texts", "uso: cota services [--settings ARQUIVO]");

const char ServicesUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota services [--settings ARQUIVO]\n"
    "As operações que a biblioteca registra para os serviços externos, com as configurações de\n"
    "ARQUIVO (padrão: o arquivo que COTA_INTEGRATION_SETTINGS indica). Nenhum serviço é\n"
    "chamado. Colunas: interface operacao soap_action estilo namespace\n");

const char JsonMapsShortUsage[] = QT_TRANSLATE_NOOP("cota::cli::Texts", "uso: cota json-maps");

const char JsonMapsUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota json-maps\n"
    "Os mapas de campos do boleto que a biblioteca monta, em ordem: uma linha por campo com a\n"
    "coluna da consulta, o campo da API e o tipo. Colunas: mapa chave campo_api tipo\n");

// Writes to stderr, which keeps error text out of rows redirected from stdout, and returns the 2
// that the command hands back as its exit status.
int fail(const char *command, const QString &message)
{
    print(stderr, u"cota "_s + QString::fromLatin1(command) + u": "_s + message + u'\n');
    return 2;
}

bool isHelp(const std::string &arg)
{
    return arg == "--help" || arg == "-h";
}

} // namespace

int servicesCommand(const std::vector<std::string> &args)
{
    QString settingsFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Arguments are read left to right, so help wins over whatever follows it, but an
        // unexpected argument before it fails first.
        if (isHelp(args[i])) {
            print(stdout, Texts::tr(ServicesUsage));
            return 0;
        }
        // The bound on i + 1 sends a trailing --settings without a value to the error branch, and
        // so does a second --settings once a file name is held. The ++i steps over the value so
        // that it is not read as an argument.
        if (args[i] == "--settings" && i + 1 < args.size() && settingsFile.isEmpty())
            settingsFile = QString::fromStdString(args[++i]);
        else
            return fail("services",
                        Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])) +
                            u'\n' + Texts::tr(ServicesShortUsage));
    }
    // Reading the settings and loading them share one handler, so a SettingsError from either ends
    // the command before a row is written.
    try {
        const integration::Settings settings = settingsFile.isEmpty()
                                                   ? integration::Settings::fromEnvironment()
                                                   : integration::Settings::fromFile(settingsFile);
        integration::load(settings);
    } catch (const integration::SettingsError &e) {
        return fail("services", QString::fromUtf8(e.what()));
    }
    QByteArray out;
    writeRow(out, {u"interface"_s, u"operacao"_s, u"soap_action"_s, u"estilo"_s, u"namespace"_s});
    for (const auto &i : integration::soap::registry().interfaces()) {
        // One row per operation, with the interface's columns repeated; an interface without
        // operations gives no row. The values must stay in the order of the header above.
        for (const integration::soap::Operation &op : i->operations)
            writeRow(out, {i->name, op.name, i->soapAction(op.name),
                           integration::soap::bindingName(i->binding), i->targetNamespace});
    }
    // The rows are already UTF-8 bytes in out, so the write below needs nothing from the registry.
    integration::unload();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

int jsonMapsCommand(const std::vector<std::string> &args)
{
    // Help counts only as the sole argument: "json-maps --help x" is refused, with --help named as
    // unexpected.
    if (args.size() == 1 && isHelp(args.front())) {
        print(stdout, Texts::tr(JsonMapsUsage));
        return 0;
    }
    if (!args.empty())
        return fail(
            "json-maps",
            Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args.front())) +
                u'\n' + Texts::tr(JsonMapsShortUsage));
    const auto maps = integration::makeBoletoFieldMaps();
    QByteArray out;
    writeRow(out, {u"mapa"_s, u"chave"_s, u"campo_api"_s, u"tipo"_s});
    for (const auto &[name, map] : maps->inOrder()) {
        // Fields are read by index, which keeps the map's own order in the output.
        for (int i = 0; i < map->count(); ++i)
            writeRow(out, {name, map->key(i), map->apiField(i),
                           integration::tipoCampoName(map->entry(i).TipoDoCampoJSON())});
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

} // namespace cota::cli

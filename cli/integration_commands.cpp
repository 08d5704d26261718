// cota services and cota json-maps: what the library registers for the outside services and the
// boleto field maps it builds, as tab-separated rows. Neither needs a database nor calls a
// service.

#include "commands.h"
#include "integration/boleto_maps.h"
#include "integration/integration.h"
#include "integration/soap_registry.h"

#include <cstdio>
#include <iostream>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// A tab or line break inside a value would break the one-row-per-line output.
QString field(const QString &value)
{
    QString out = value;
    out.replace(u'\\', u"\\\\"_s).replace(u'\t', u"\\t"_s).replace(u'\n', u"\\n"_s);
    return out.replace(u'\r', u"\\r"_s);
}

void writeRow(QByteArray &out, const QStringList &values)
{
    QStringList fields;
    for (const QString &v : values)
        fields << field(v);
    out += fields.join(u'\t').toUtf8();
    out += '\n';
}

int fail(const char *command, const std::string &message)
{
    std::cerr << "cota " << command << ": " << message << '\n';
    return 2;
}

} // namespace

int servicesCommand(const std::vector<std::string> &args)
{
    const char *usage = "uso: cota services [--settings ARQUIVO]";
    QString settingsFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--settings" && i + 1 < args.size() && settingsFile.isEmpty())
            settingsFile = QString::fromStdString(args[++i]);
        else
            return fail("services", "argumento inesperado: " + args[i] + '\n' + usage);
    }
    try {
        const integration::Settings settings = settingsFile.isEmpty()
                                                   ? integration::Settings::fromEnvironment()
                                                   : integration::Settings::fromFile(settingsFile);
        integration::load(settings);
    } catch (const integration::SettingsError &e) {
        return fail("services", e.what());
    }
    QByteArray out;
    writeRow(out, {u"interface"_s, u"operacao"_s, u"soap_action"_s, u"estilo"_s, u"namespace"_s});
    for (const auto &i : integration::soap::registry().interfaces()) {
        for (const integration::soap::Operation &op : i->operations)
            writeRow(out, {i->name, op.name, i->soapAction(op.name),
                           integration::soap::bindingName(i->binding), i->targetNamespace});
    }
    integration::unload();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

int jsonMapsCommand(const std::vector<std::string> &args)
{
    if (!args.empty())
        return fail("json-maps", "argumento inesperado: " + args.front() + "\nuso: cota json-maps");
    const auto maps = integration::makeBoletoFieldMaps();
    QByteArray out;
    writeRow(out, {u"mapa"_s, u"chave"_s, u"campo_api"_s, u"tipo"_s});
    for (const auto &[name, map] : maps->inOrder()) {
        for (int i = 0; i < map->count(); ++i)
            writeRow(out, {name, map->key(i), map->apiField(i),
                           integration::tipoCampoName(map->entry(i).TipoDoCampoJSON())});
    }
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

} // namespace cota::cli

/*
 * Resolves "group/name" keys against a fixed table of units and one map of values that were set.
 * Writing goes through setValue, which accepts just what keys() lists, so a mistyped key stops the
 * load of a settings file. Reading goes through value, which does no such check: it tries the map,
 * then the built-in defaults, and gives empty text for the rest.
 */
#include "settings.h"

#include <QFileInfo>
#include <QSettings>

namespace cota::integration {

using namespace Qt::Literals::StringLiterals;

namespace {

// The proxy units, and whether their namespace is the default .NET one, a host name of the
// provider's own (a setting without default), or fixed (no setting).
enum class NamespaceSetting { DotNet, Provider, Fixed };

struct Unit
{
    const char16_t *name;
    NamespaceSetting ns;
};

// The order of the rows is the order in which keys() lists the units.
const Unit kUnits[] = {
    {u"WSCargas", NamespaceSetting::DotNet},
    {u"WSCTe", NamespaceSetting::DotNet},
    {u"WSNFe", NamespaceSetting::DotNet},
    {u"WSMDFe", NamespaceSetting::DotNet},
    {u"WSIntegracaoRavex", NamespaceSetting::Provider},
    {u"WS_PamCard", NamespaceSetting::Provider},
    {u"U_AverbacaoSeguroATM", NamespaceSetting::Fixed},
    {u"U_RoterizacaoVisilogWS", NamespaceSetting::DotNet},
    {u"WSIntegracaoSafeTrace", NamespaceSetting::Provider},
    {u"InvoiceCareServices1", NamespaceSetting::DotNet},
    {u"WS_MDE", NamespaceSetting::Fixed},
    {u"WS_CEP", NamespaceSetting::Fixed},
};

const Unit *findUnit(const QString &name)
{
    for (const Unit &u : kUnits) {
        if (name == QStringView(u.name))
            return &u;
    }
    return nullptr;
}

} // namespace

SettingsError::SettingsError(const QString &message)
    : std::runtime_error(message.toStdString())
{}

QStringList Settings::keys()
{
    QStringList keys{u"dotnet/namespace"_s, u"datacontract/base"_s};
    for (const Unit &u : kUnits) {
        const QString name = QString::fromUtf16(u.name);
        keys << name + u"/endpoint"_s;
        if (u.ns != NamespaceSetting::Fixed)
            keys << name + u"/namespace"_s;
    }
    return keys;
}

void Settings::setValue(const QString &key, const QString &value)
{
    if (!keys().contains(key))
        throw SettingsError(u"Configuração desconhecida: %1"_s.arg(key));
    m_values.insert(key, value);
}

QString Settings::value(const QString &key) const
{
    // A stored value wins even when it is empty, so setting a key to empty text switches its
    // default off.
    if (auto it = m_values.constFind(key); it != m_values.cend())
        return *it;
    if (key == u"dotnet/namespace"_s)
        return u"http://tempuri.org/"_s;
    if (key == u"datacontract/base"_s)
        return u"http://schemas.datacontract.org/2004/07/"_s;
    // Without a slash the index is -1, left() returns the whole key and mid(0) does too, so the
    // comparison with "namespace" fails and the result is empty.
    const qsizetype slash = key.indexOf(u'/');
    const Unit *unit = findUnit(key.left(slash));
    // With nothing stored for "WSCTe/namespace", the answer is whatever dotnet/namespace holds
    // now, so one override there reaches each DotNet unit that has no value of its own.
    if (unit && unit->ns == NamespaceSetting::DotNet && key.mid(slash + 1) == u"namespace"_s)
        return dotNetNamespace();
    return {};
}

Settings Settings::fromFile(const QString &path)
{
    // QSettings treats a missing file as an empty one and reports no error, so existence has to be
    // tested first.
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        throw SettingsError(u"O arquivo de configuração %1 não pode ser lido."_s.arg(path));
    QSettings file(path, QSettings::IniFormat);
    if (file.status() != QSettings::NoError)
        throw SettingsError(
            u"O arquivo de configuração %1 não é um arquivo INI válido."_s.arg(path));
    Settings settings;
    for (const QString &key : file.allKeys()) {
        try {
            // an unquoted value with commas reads as a list
            const QVariant value = file.value(key);
            settings.setValue(key, value.typeId() == QMetaType::QStringList
                                       ? value.toStringList().join(u',')
                                       : value.toString());
        } catch (const SettingsError &e) {
            // Thrown again with the path in front, since setValue knows just the key.
            throw SettingsError(u"%1: %2"_s.arg(path, e.message()));
        }
    }
    return settings;
}

Settings Settings::fromEnvironment()
{
    // A variable set to empty text counts as not set.
    const QString path = qEnvironmentVariable(kEnvironmentVariable);
    return path.isEmpty() ? Settings() : fromFile(path);
}

} // namespace cota::integration

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace cota::integration {

// A settings file that cannot be read, or that holds a key nobody reads.
class SettingsError : public std::runtime_error
{
public:
    explicit SettingsError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// Where the outside services live: every endpoint address, and every namespace that carries a
// host name, per proxy unit. Keys are "group/name":
//   dotnet/namespace          the default .NET service namespace ("http://tempuri.org/")
//   datacontract/base         the base of the data-contract namespaces
//                             ("http://schemas.datacontract.org/2004/07/")
//   <unit>/endpoint           the service's address, for each proxy unit (empty: none)
//   <unit>/namespace          the service's namespace, for the units whose namespace carries a
//                             host name; the .NET units default to dotnet/namespace, the others
//                             (WSIntegracaoRavex, WS_PamCard, WSIntegracaoSafeTrace) to empty
class Settings
{
public:
    // The defaults.
    Settings() = default;
    // An INI file with the keys above as [group] sections; unknown keys are an error.
    static Settings fromFile(const QString &path);
    // The file named by COTA_INTEGRATION_SETTINGS, or the defaults when it is not set.
    static Settings fromEnvironment();
    static constexpr const char *kEnvironmentVariable = "COTA_INTEGRATION_SETTINGS";

    // Every key that may be set, in a stable order.
    static QStringList keys();
    // Throws SettingsError for a key not in keys().
    void setValue(const QString &key, const QString &value);
    QString value(const QString &key) const;

    QString dotNetNamespace() const { return value(QStringLiteral("dotnet/namespace")); }
    QString dataContractBase() const { return value(QStringLiteral("datacontract/base")); }
    QString endpoint(const QString &unit) const
    {
        return value(unit + QStringLiteral("/endpoint"));
    }
    QString serviceNamespace(const QString &unit) const
    {
        return value(unit + QStringLiteral("/namespace"));
    }

private:
    QMap<QString, QString> m_values;
};

} // namespace cota::integration

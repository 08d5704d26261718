// Endpoints and host-name namespaces are settings, with the default .NET namespace.

#include "integration_test_util.h"

#include "integration/soap_registry.h"

#include <QFile>
#include <QTemporaryDir>

using namespace cota;
using namespace cota::integration;
using namespace Qt::Literals::StringLiterals;

namespace {

// The file is closed, and so flushed, when f goes out of scope at the return, which lets the
// caller read it at once. The caller must keep dir alive, because a QTemporaryDir removes its
// contents when it is destroyed.
QString writeFile(const QTemporaryDir &dir, const QByteArray &text)
{
    const QString path = dir.filePath(u"integracao.ini"_s);
    QFile f(path);
    // The helper returns a value, so it cannot use ASSERT; the exception ends the test instead.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the settings file");
    f.write(text);
    return path;
}

} // namespace

TEST(IntegrationSettings, Defaults)
{
    const Settings s;
    EXPECT_EQ(s.dotNetNamespace(), u"http://tempuri.org/"_s);
    EXPECT_EQ(s.dataContractBase(), u"http://schemas.datacontract.org/2004/07/"_s);
    EXPECT_EQ(s.serviceNamespace(u"WSCargas"_s), u"http://tempuri.org/"_s);
    EXPECT_EQ(s.serviceNamespace(u"InvoiceCareServices1"_s), u"http://tempuri.org/"_s);
    // An unknown namespace comes back empty rather than falling back to the .NET default.
    EXPECT_EQ(s.serviceNamespace(u"WS_PamCard"_s), QString()) << "the provider's, not known";
    for (const QString &key : Settings::keys()) {
        if (key.endsWith(u"/endpoint"_s)) {
            EXPECT_EQ(s.value(key), QString()) << key.toStdString();
        }
    }
    // The total is 23, so a key added or dropped must be reflected here.
    EXPECT_EQ(Settings::keys().size(), 2 + 12 + 9);
}

TEST(IntegrationSettings, NamespacesAndEndpointsReachTheRegistrations)
{
    Settings s;
    // Two levels are set: a general .NET namespace and one for WSMDFe alone, which has to win for
    // that service.
    s.setValue(u"dotnet/namespace"_s, u"http://erp.example/ws/"_s);
    s.setValue(u"WSMDFe/namespace"_s, u"http://mdfe.example/"_s);
    s.setValue(u"WSCargas/endpoint"_s, u"https://cargas.example/Cargas.svc"_s);
    s.setValue(u"datacontract/base"_s, u"urn:dc/"_s);
    // The settings are complete before they are handed over, because the checks below read the
    // registry and not s.
    test::LoadedIntegration loaded(s);
    const soap::Interface *cargas = soap::registry().findInterface(u"ICargas"_s);
    EXPECT_EQ(cargas->targetNamespace, u"http://erp.example/ws/"_s);
    EXPECT_EQ(cargas->endpoint, u"https://cargas.example/Cargas.svc"_s);
    EXPECT_EQ(cargas->soapAction(u"AdicionarCarga"_s),
              u"http://erp.example/ws/ICargas/AdicionarCarga"_s);
    EXPECT_EQ(soap::registry().findInterface(u"IMDFe"_s)->soapAction(u"BuscarMDFes"_s),
              u"http://mdfe.example/IMDFe/BuscarMDFes"_s);
    // For this interface the action leaves the interface name out and joins only namespace and
    // operation.
    EXPECT_EQ(soap::registry()
                  .findInterface(u"InvoiceCareServicesSoap"_s)
                  ->soapAction(u"ObterDadosNFe"_s),
              u"http://erp.example/ws/ObterDadosNFe"_s);
    EXPECT_EQ(soap::registry().findInterface(u"ICTe"_s)->endpoint, QString());
    // The base is a plain prefix: "urn:dc/" followed by "SGT.WebService" is the namespace of the
    // type.
    EXPECT_TRUE(soap::registry().findSchemaType(u"urn:dc/SGT.WebService"_s, u"RetornoOfboolean"_s));
    // the namespaces without a host name are not settings
    EXPECT_EQ(soap::registry().findInterface(u"ISDM"_s)->targetNamespace, u"urn:U_SDM-ISDM"_s);
    EXPECT_THROW(s.setValue(u"WS_MDE/namespace"_s, u"urn:x"_s), SettingsError);
}

TEST(IntegrationSettings, FromAFile)
{
    QTemporaryDir dir;
    // The last endpoint holds a comma and equals signs. QSettings' INI format treats an unquoted
    // comma as a list separator, so the value has to be checked to come back whole.
    const QString path = writeFile(dir, "[WS_PamCard]\n"
                                        "namespace=http://webservice.pamcard.example\n"
                                        "endpoint=https://pamcard.example/WSTransacional\n"
                                        "[dotnet]\n"
                                        "namespace=http://tempuri.example/\n"
                                        "[WSCTe]\n"
                                        "endpoint=https://cte.example/CTe.svc?a=1,b=2\n");
    const Settings s = Settings::fromFile(path);
    EXPECT_EQ(s.serviceNamespace(u"WS_PamCard"_s), u"http://webservice.pamcard.example"_s);
    EXPECT_EQ(s.endpoint(u"WS_PamCard"_s), u"https://pamcard.example/WSTransacional"_s);
    // WSNFe has no section in the file, so it takes the [dotnet] namespace.
    EXPECT_EQ(s.serviceNamespace(u"WSNFe"_s), u"http://tempuri.example/"_s);
    EXPECT_EQ(s.endpoint(u"WSCTe"_s), u"https://cte.example/CTe.svc?a=1,b=2"_s);

    qputenv(Settings::kEnvironmentVariable, path.toLocal8Bit());
    EXPECT_EQ(Settings::fromEnvironment().endpoint(u"WS_PamCard"_s),
              u"https://pamcard.example/WSTransacional"_s);
    // The variable belongs to the whole process and would reach later tests. With it gone, the
    // next call must give the default again, so nothing may be kept from the earlier read.
    qunsetenv(Settings::kEnvironmentVariable);
    EXPECT_EQ(Settings::fromEnvironment().endpoint(u"WS_PamCard"_s), QString());
}

TEST(IntegrationSettings, BadFilesAreErrors)
{
    QTemporaryDir dir;
    // A file that does not exist is an error, not a reason to use the defaults.
    EXPECT_THROW(Settings::fromFile(dir.filePath(u"nenhum.ini"_s)), SettingsError);
    // The key is misspelt on purpose. The message must name it as section/key, so that the user
    // can find it.
    const QString typo = writeFile(dir, "[WSCargas]\nendpont=https://x.example\n");
    try {
        Settings::fromFile(typo);
        FAIL() << "an unknown key was accepted";
    } catch (const SettingsError &e) {
        EXPECT_TRUE(e.message().contains(u"WSCargas/endpont"_s)) << e.what();
    }
    // a bad file registers nothing
    qputenv(Settings::kEnvironmentVariable, typo.toLocal8Bit());
    EXPECT_THROW(integration::load(), SettingsError);
    // The variable is removed before the last check. EXPECT macros do not leave the test, so this
    // line is reached even when the load above fails to throw.
    qunsetenv(Settings::kEnvironmentVariable);
    EXPECT_FALSE(integration::loaded());
}

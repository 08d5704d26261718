// cota services and cota json-maps, run as a user would: the whole output against the expected
// tables, the settings file, and bad input.

#include "integration_test_util.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>

namespace {

struct CliRun
{
    std::string out;
    // The exit code, or -1 when the program did not end by a normal exit.
    int status;
};

// Without integration settings in the environment unless env names them.
CliRun run(const std::string &args, bool withErrors = false, const std::string &env = {})
{
    // env first removes the variable and then applies the assignments in env, so a test can set it
    // again. The shell parses the whole string, so callers quote paths themselves.
    const std::string cmd = "env -u COTA_INTEGRATION_SETTINGS " + env + " " COTA_CLI " " + args +
                            (withErrors ? " 2>&1" : "");
    FILE *p = popen(cmd.c_str(), "r");
    CliRun r{{}, -1};
    char buf[4096];
    // Reads to the end before pclose, because a program facing a full pipe would otherwise wait
    // forever.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        r.out.append(buf, n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

std::string expected(const char *name)
{
    QFile f(QStringLiteral(COTA_INTEGRATION_EXPECTED "/") + QString::fromUtf8(name));
    // The failure text is returned in place of the table, so the caller's comparison fails and
    // shows which file is unreadable.
    if (!f.open(QIODevice::ReadOnly))
        return "cannot read " + std::string(name);
    return f.readAll().toStdString();
}

std::vector<std::string> lines(const std::string &text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // A line counts when it ends in a newline: "a\nb\n" gives two lines, "a\nb" gives one.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        out.push_back(text.substr(start, end - start));
    return out;
}

} // namespace

TEST(IntegrationCli, ServicesPrintsEveryRegisteredOperation)
{
    const CliRun r = run("services");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected("services.tsv"));
    const auto rows = lines(r.out);
    // One header line and 269 operations. The check is fatal because the rows are indexed next.
    ASSERT_EQ(rows.size(), 270u);
    EXPECT_EQ(rows[0], "interface\toperacao\tsoap_action\testilo\tnamespace");
    EXPECT_EQ(rows[1], "ICargas\tGerarEncaixeRetira\thttp://tempuri.org/ICargas/GerarEncaixeRetira"
                       "\tdocument/literal\thttp://tempuri.org/");
}

TEST(IntegrationCli, ServicesWithASettingsFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("integracao.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // One section names a single service and the other covers the .NET services as a group. A
    // service that neither covers keeps its built-in namespace, as the ATM row shows.
    f.write("[WSIntegracaoRavex]\nnamespace=http://sivira.example/\n"
            "[dotnet]\nnamespace=http://erp.example/\n");
    // Closing flushes the text, which the separate process could otherwise miss.
    f.close();
    const CliRun r = run("services --settings '" + path.toStdString() + "'");
    EXPECT_EQ(r.status, 0);
    const auto rows = lines(r.out);
    // Compares whole rows. The SOAP action is built from the configured namespace and the
    // operation name, so both columns change together.
    const auto has = [&](const std::string &row) {
        return std::find(rows.begin(), rows.end(), row) != rows.end();
    };
    EXPECT_TRUE(has("SiviraFullWebServiceSoap\tAutenticar\thttp://sivira.example/Autenticar"
                    "\tdocument/literal\thttp://sivira.example/"));
    // The HTTP GET binding has no SOAP action, hence the empty third column.
    EXPECT_TRUE(has("SiviraFullWebServiceHttpGet\tAutenticar\t\thttp-get\thttp://sivira.example/"));
    EXPECT_TRUE(has("VisiLog_Rotas_PRO_WSSoap\tgetRotas\thttp://erp.example/getRotas"
                    "\tdocument/literal\thttp://erp.example/"));
    EXPECT_TRUE(has("ATMWebSvrPortType\tlistaErros\turn:ATMWebSvr#listaErros\trpc/encoded"
                    "\turn:ATMWebSvr"));

    // the .NET services' operations: ICargas, ICTe, INFe, IMDFe, VisiLog and InvoiceCare
    EXPECT_EQ(std::count_if(
                  rows.begin(), rows.end(),
                  [](const std::string &row) { return row.ends_with("\thttp://erp.example/"); }),
              101 + 42 + 34 + 11 + 3 + 2);

    // The same file given through the environment has to give the same output as the option.
    const CliRun env =
        run("services", false, "COTA_INTEGRATION_SETTINGS='" + path.toStdString() + "'");
    EXPECT_EQ(env.status, 0);
    EXPECT_EQ(env.out, r.out) << "the environment names the same file";
}

TEST(IntegrationCli, JsonMapsPrintsTheMapsInOrder)
{
    const CliRun r = run("json-maps");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, expected("json-maps.tsv"));
    const auto rows = lines(r.out);
    // One header line and 95 map entries, so the last entry is at index 95.
    ASSERT_EQ(rows.size(), 96u);
    EXPECT_EQ(rows[0], "mapa\tchave\tcampo_api\ttipo");
    EXPECT_EQ(rows[23], "titulo\tVALOR\tTituloValor\ttpMoney");
    // An entry may have an empty key; it is still printed and keeps its place in the order.
    EXPECT_EQ(rows[26], "titulo\t\tTituloCodDesconto\ttpString");
    EXPECT_EQ(rows[59], "impressao\tTIPO_IMPRESSAO_PLUGBOLETO\tTipoImpressao\ttpInteger");
    EXPECT_EQ(rows[95], "convenio\tConvenioNossoNumeroBanco\tConvenioNossoNumeroBanco\ttpBoolean");
}

TEST(IntegrationCli, BadInput)
{
    // Error output is merged in, because the message is part of what is checked. Exit code 2 marks
    // bad input in each of the three calls.
    CliRun r = run("services --verbose", true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("argumento inesperado: --verbose"), std::string::npos) << r.out;
    r = run("services --settings /nao/existe.ini", true);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("/nao/existe.ini"), std::string::npos) << r.out;
    r = run("json-maps titulo", true);
    EXPECT_EQ(r.status, 2);
    // The header is the first thing a successful run prints, so its absence shows that the extra
    // argument was rejected before the table began.
    EXPECT_EQ(r.out.find("mapa\t"), std::string::npos) << "nothing printed";
}

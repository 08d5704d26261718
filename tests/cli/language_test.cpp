// cota --language: the command line's messages and usage texts in Portuguese (the default),
// Spanish or English, the domain's messages with them, while the rows it prints stay as scripts
// read them.
#include "cli_harness.h"
#include "erp_fixture.h"
#include "import_workbook.h"
#include "quota_seed.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <string_view>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace cota;
using test::Outcome;

namespace {

// A text in each language: Portuguese, Spanish, English.
struct Said
{
    QString pt, es, en;

    const QString &in(int language) const { return language == 1 ? pt : language == 2 ? es : en; }
};

// The commands whose --help is checked; "" is cota itself.
const QStringList Commands = {
    QString(),   u"cells"_s, u"quotas"_s, u"show"_s, u"export"_s,   u"history"_s,
    u"import"_s, u"copy"_s,  u"orders"_s, u"week"_s, u"services"_s, u"json-maps"_s,
};

QStringList helpOf(const QString &command)
{
    return command.isEmpty() ? QStringList{u"--help"_s} : QStringList{command, u"--help"_s};
}

// A line that holds words, once the option names are taken out: such a line must be translated.
bool holdsWords(const QString &line)
{
    static const QRegularExpression option(u"--?[a-z][a-z-]*"_s);
    static const QRegularExpression word(u"\\p{Ll}{2,}"_s);
    return QString(line).remove(option).contains(word);
}

// The option names and the column names (with an underscore) a usage text mentions.
QSet<QString> namesIn(const QString &usage)
{
    static const QRegularExpression name(u"--[a-z][a-z-]*|\\b[a-z]+_[a-z_]+\\b"_s);
    QSet<QString> names;
    for (const auto &m : name.globalMatch(usage))
        names.insert(m.captured());
    return names;
}

} // namespace

// --help of every command, with --language before or after the command, prints the usage in
// that language on standard output and exits 0; no line that holds words is left in Portuguese,
// and the option and column names stay as they are.
TEST(CotaLanguage, everyUsageComesInTheChosenLanguage)
{
    QSet<QString> portugueseLines;
    QHash<QString, QString> portuguese;
    for (const QString &command : Commands) {
        SCOPED_TRACE(command.toStdString());
        const Outcome o = test::runCota(helpOf(command));
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.err, QString());
        EXPECT_TRUE(o.out.startsWith(u"uso:"_s)) << o.out.toStdString();
        // Portuguese is the default: --language 1 changes nothing
        EXPECT_EQ(test::runCota(helpOf(command) + QStringList{u"--language"_s, u"1"_s}).out, o.out);
        portuguese.insert(command, o.out);
        for (const QString &line : o.out.split(u'\n'))
            portugueseLines.insert(line.trimmed());
    }
    const std::pair<int, QString> languages[] = {{2, u"modo de empleo:"_s}, {3, u"usage:"_s}};
    for (const auto &[language, usage] : languages) {
        const QStringList option = {u"--language"_s, QString::number(language)};
        for (const QString &command : Commands) {
            SCOPED_TRACE(QString::number(language).toStdString() + " " + command.toStdString());
            const Outcome o = test::runCota(option + helpOf(command));
            EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
            EXPECT_EQ(o.err, QString());
            EXPECT_TRUE(o.out.startsWith(usage)) << o.out.toStdString();
            EXPECT_EQ(test::runCota(helpOf(command) + option).out, o.out)
                << "the option after the command";
            for (const QString &line : o.out.split(u'\n')) {
                if (holdsWords(line)) {
                    EXPECT_FALSE(portugueseLines.contains(line.trimmed()))
                        << "left in Portuguese: " << line.toStdString();
                }
            }
            const QSet<QString> names = namesIn(portuguese.value(command));
            EXPECT_FALSE(names.isEmpty());
            EXPECT_EQ(namesIn(o.out), names) << o.out.toStdString();
        }
    }
}

// A refusal of the command line itself says why in the chosen language, with the exit status of
// the Portuguese one (2 refused, 1 for the dispatcher's and cells' usage errors), nothing on
// standard output.
TEST(CotaLanguage, refusalsWithoutADatabaseComeInTheChosenLanguage)
{
    struct Case
    {
        const char *what;
        QStringList args;
        int exitCode;
        Said message;
    };
    const Case cases[] = {
        {"copy without --to",
         {u"copy"_s, u"--quota"_s, u"500"_s},
         2,
         {u"cota copy: indique a nova data: --to DD/MM/AAAA\n"_s,
          u"cota copy: indique la nueva fecha: --to DD/MM/AAAA\n"_s,
          u"cota copy: name the new day: --to DD/MM/YYYY\n"_s}},
        {"a day that does not exist",
         {u"quotas"_s, u"--company"_s, u"1"_s, u"--from"_s, u"31/02/2026"_s},
         2,
         {u"--from: data inválida: 31/02/2026 (use DD/MM/AAAA)"_s,
          u"--from: fecha inválida: 31/02/2026 (use DD/MM/AAAA)"_s,
          u"--from: invalid date: 31/02/2026 (use DD/MM/YYYY)"_s}},
        {"a filter on a field the list does not show",
         {u"quotas"_s, u"--company"_s, u"1"_s, u"--filter"_s, u"Empresa|IGUAL|1"_s},
         2,
         {u"--filter: campo desconhecido: Empresa (campos: "_s,
          u"--filter: campo desconocido: Empresa (campos: "_s,
          u"--filter: unknown field: Empresa (fields: "_s}},
        {"both a region and a sector",
         {u"orders"_s, u"--quota"_s, u"5"_s, u"--product"_s, u"1"_s, u"--region"_s, u"1"_s,
          u"--sector"_s, u"2"_s},
         2,
         {u"indique --region ou --sector, não os dois"_s,
          u"indique --region o --sector, no los dos"_s, u"give --region or --sector, not both"_s}},
        {"no database",
         {u"show"_s, u"--quota"_s, u"500"_s},
         2,
         {u"indique um banco de dados: --sqlite PASTA ou --postgres CONEXAO"_s,
          u"indique una base de datos: --sqlite CARPETA o --postgres CONEXION"_s,
          u"name a database: --sqlite FOLDER or --postgres CONNINFO"_s}},
        {"an unexpected argument of services",
         {u"services"_s, u"--verbose"_s},
         2,
         {u"uso: cota services [--settings ARQUIVO]"_s,
          u"modo de empleo: cota services [--settings ARCHIVO]"_s,
          u"usage: cota services [--settings FILE]"_s}},
        {"a sheet number below 1",
         {u"cells"_s, u"planilha.xlsx"_s, u"--sheet"_s, u"0"_s},
         1,
         {u"cota cells: número de planilha inválido: 0 (a primeira é 1)\n"_s,
          u"cota cells: número de hoja inválido: 0 (la primera es 1)\n"_s,
          u"cota cells: invalid sheet number: 0 (the first is 1)\n"_s}},
        {"an unknown command",
         {u"planejar"_s},
         1,
         {u"cota: comando desconhecido: planejar\nuso:\n"_s,
          u"cota: comando desconocido: planejar\nmodo de empleo:\n"_s,
          u"cota: unknown command: planejar\nusage:\n"_s}},
        {"no command", {}, 1, {u"uso:\n  cota cells"_s, u"modo de empleo:\n"_s, u"usage:\n"_s}},
    };
    for (const Case &c : cases) {
        const Outcome portuguese = test::runCota(c.args);
        for (int language = 1; language <= 3; ++language) {
            SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
            const Outcome o =
                test::runCota(c.args + QStringList{u"--language"_s, QString::number(language)});
            EXPECT_EQ(o.exitCode, c.exitCode) << o.err.toStdString();
            EXPECT_EQ(o.out, QString());
            EXPECT_TRUE(o.err.contains(c.message.in(language))) << o.err.toStdString();
            if (language == 1) {
                EXPECT_EQ(o.err, portuguese.err) << "Portuguese is the default";
            } else {
                EXPECT_FALSE(o.err.contains(c.message.pt)) << o.err.toStdString();
            }
        }
    }
}

// A language the option does not know, or none, is refused before anything else.
TEST(CotaLanguage, anUnknownLanguageIsRefused)
{
    const QStringList cases[] = {
        {u"--language"_s, u"4"_s, u"--help"_s},
        {u"--language"_s, u"0"_s, u"show"_s, u"--help"_s},
        {u"show"_s, u"--language"_s, u"es"_s, u"--quota"_s, u"500"_s},
        {u"show"_s, u"--quota"_s, u"500"_s, u"--language"_s, u"2x"_s},
        {u"show"_s, u"--quota"_s, u"500"_s, u"--language"_s, QString()},
        {u"copy"_s, u"--language"_s, u"3"_s, u"--help"_s, u"--language"_s},
    };
    for (const QStringList &args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const Outcome o = test::runCota(args);
        EXPECT_EQ(o.exitCode, 2);
        EXPECT_EQ(o.out, QString());
        EXPECT_TRUE(o.err.startsWith(u"cota: --language"_s)) << o.err.toStdString();
    }
}

// Every text of the command line's translation files is translated, in the one context the
// program looks them up in.
TEST(CotaLanguage, theTranslationsOfTheCommandLineAreComplete)
{
    for (const char *name : {"cli_es.ts", "cli_en.ts"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(COTA_TRANSLATIONS_DIR "/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        int messages = 0;
        QString source;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"name")
                EXPECT_EQ(xml.readElementText(), u"cota::cli::Texts"_s);
            else if (xml.name() == u"source")
                source = xml.readElementText();
            else if (xml.name() == u"translation") {
                ++messages;
                EXPECT_EQ(xml.attributes().value(u"type"_s), QString()) << source.toStdString();
                const QString translation = xml.readElementText();
                // a few Spanish texts read as the Portuguese ones ("argumento inesperado")
                if (std::string_view(name) == "cli_en.ts") {
                    EXPECT_NE(translation, source);
                }
                // the same placeholders, and a usage block ends as its source does
                static const QRegularExpression placeholder(u"%\\d"_s);
                QStringList have, want;
                for (const auto &m : placeholder.globalMatch(translation))
                    have.append(m.captured());
                for (const auto &m : placeholder.globalMatch(source))
                    want.append(m.captured());
                have.sort();
                want.sort();
                EXPECT_EQ(have, want) << source.toStdString();
                EXPECT_EQ(translation.endsWith(u'\n'), source.endsWith(u'\n'))
                    << source.toStdString();
            }
        }
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        EXPECT_GT(messages, 50);
    }
}

namespace {

const QDate Today = QDate::currentDate();

// The seed company with quota 500 of today and campaign quota 501 of tomorrow, which no command
// may change.
class CotaLanguageTest : public testing::TestWithParam<db::Backend>
{
protected:
    void SetUp() override
    {
        erp = std::make_unique<test::ErpDatabase>(GetParam());
        auto &db = erp->db();
        test::seedQuotaCompany(db, Today, {{1, 11, "A", {{101, 8}}}});
        db.execute(u"INSERT INTO VARGO_VEN.CAMPANHA_FIFO VALUES (7, 1, 'NATAL', :a, :b)"_s,
                   {{u"a"_s, Today.addDays(-5)}, {u"b"_s, Today.addDays(5)}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (500, :d, 1, NULL)"_s,
                   {{u"d"_s, Today}});
        db.execute(u"INSERT INTO VARGO_VEN.DISPONIBILIDADE_VENDA VALUES (501, :d, 1, 7)"_s,
                   {{u"d"_s, Today.addDays(1)}});
    }

    // cota COMMAND --language N --sqlite DIR | --postgres CONNINFO ARGS...
    Outcome cota(const QString &command, int language, const QStringList &args)
    {
        return test::runCota(QStringList{command, u"--language"_s, QString::number(language)} +
                             test::databaseOptions(GetParam(), erp->location()) + args);
    }
    int quotaCount()
    {
        return erp->db().scalar(u"SELECT COUNT(*) FROM VARGO_VEN.DISPONIBILIDADE_VENDA"_s).toInt();
    }

    std::unique_ptr<test::ErpDatabase> erp;
    QTemporaryDir dir;
};

} // namespace

// The refusals of a database command, its own and the quota domain's and the filter's, come in
// the chosen language with their exit status, and nothing is written.
TEST_P(CotaLanguageTest, refusalsComeInTheChosenLanguage)
{
    const QString workbook =
        test::writeWorkbook(dir.filePath(u"cota.xlsx"_s), {{"Código"}, {101, "PALETA", 10, 0}});
    const QString absent = dir.filePath(u"falta.xlsx"_s);
    struct Case
    {
        const char *what;
        QString command;
        QStringList args;
        Said message;
    };
    const Case cases[] = {
        {"a quota that does not exist",
         u"show"_s,
         {u"--quota"_s, u"999"_s},
         {u"cota show: a cota 999 não existe ou o usuário não tem acesso à sua empresa\n"_s,
          u"cota show: la cuota 999 no existe o el usuario no tiene acceso a su empresa\n"_s,
          u"cota show: quota 999 does not exist or the user has no access to its company\n"_s}},
        {"an import into a campaign quota",
         u"import"_s,
         {u"--quota"_s, u"501"_s, workbook},
         {u"A cota 501 é de uma campanha FIFO e não pode ser alterada."_s,
          u"La cuota 501 es de una campaña FIFO y no puede ser modificada."_s,
          u"Quota 501 belongs to a FIFO campaign and cannot be changed."_s}},
        // the workbook layer's words inside the command line's
        {"an import of a file that does not exist",
         u"import"_s,
         {u"--quota"_s, u"500"_s, absent},
         {u"planilha %1: o arquivo não existe\n"_s.arg(absent),
          u"hoja de cálculo %1: el archivo no existe\n"_s.arg(absent),
          u"spreadsheet %1: the file does not exist\n"_s.arg(absent)}},
        {"a copy of a campaign quota",
         u"copy"_s,
         {u"--quota"_s, u"501"_s, u"--to"_s, Today.addDays(3).toString(u"dd/MM/yyyy"_s)},
         {u"A cota 501 é de uma campanha FIFO e não pode ser copiada."_s,
          u"La cuota 501 es de una campaña FIFO y no se puede copiar."_s,
          u"Quota 501 belongs to a FIFO campaign and cannot be copied."_s}},
        {"a filter value the list cannot compare",
         u"quotas"_s,
         {u"--company"_s, u"1"_s, u"--filter"_s, u"Código|IGUAL|quinhentos"_s},
         {u"Erro no Critério de Seleção!"_s, u"¡Error en el Criterio de Selección!"_s,
          u"Error in the Selection Criteria!"_s}},
        {"a company without regions",
         u"show"_s,
         {u"--quota"_s, u"500"_s, u"--distribution"_s},
         {u"a empresa da cota 500 não divide suas cotas por região nem por setor"_s,
          u"la empresa de la cuota 500 no divide sus cuotas por región ni por sector"_s,
          u"the company of quota 500 splits its quotas neither by region nor by sector"_s}},
    };
    for (const Case &c : cases) {
        for (int language = 1; language <= 3; ++language) {
            SCOPED_TRACE(std::string(c.what) + ", language " + std::to_string(language));
            const Outcome o = cota(c.command, language, c.args);
            EXPECT_EQ(o.exitCode, 2) << o.err.toStdString();
            EXPECT_EQ(o.out, QString());
            EXPECT_TRUE(o.err.contains(c.message.in(language))) << o.err.toStdString();
        }
    }
    EXPECT_EQ(quotaCount(), 2);
    EXPECT_EQ(test::storedProducts(erp->db(), 500), QStringList());

    // a database that cannot be opened is a failure (3) in every language; the database's own
    // words are not translated
    const QStringList missing = GetParam() == db::Backend::SQLite
                                    ? QStringList{u"--sqlite"_s, erp->location() + u"-missing"_s}
                                    : QStringList{u"--postgres"_s, erp->location() + u"_missing"_s};
    const Said failure = {u"cota show: falha no banco de dados: "_s,
                          u"cota show: fallo en la base de datos: "_s,
                          u"cota show: database failure: "_s};
    for (int language = 1; language <= 3; ++language) {
        SCOPED_TRACE(language);
        const Outcome o = test::runCota(QStringList{u"show"_s, u"--quota"_s, u"500"_s,
                                                    u"--language"_s, QString::number(language)} +
                                        missing);
        EXPECT_EQ(o.exitCode, 3) << o.err.toStdString();
        EXPECT_EQ(o.out, QString());
        EXPECT_TRUE(o.err.startsWith(failure.in(language))) << o.err.toStdString();
    }
}

// A database file that cannot be used is told in the chosen language, naming the file.
TEST_P(CotaLanguageTest, aFileThatCannotBeUsedIsToldInTheChosenLanguage)
{
    if (GetParam() != db::Backend::SQLite)
        GTEST_SKIP() << "the files of a SQLite database";
    const QString copy = dir.filePath(u"vazio"_s);
    ASSERT_TRUE(QDir().mkpath(copy));
    for (const QFileInfo &f : QDir(erp->location()).entryInfoList(QDir::Files))
        ASSERT_TRUE(QFile::copy(f.absoluteFilePath(), copy + u'/' + f.fileName()));
    const QString file = copy + u"/vargo_ven.db"_s;
    ASSERT_TRUE(QFile(file).resize(0));
    const Said said = {
        u"cota show: falha no banco de dados: o arquivo %1 está vazio ou danificado: não contém "
        "as tabelas do banco de dados do ERP; nada foi alterado\n"_s.arg(file),
        u"cota show: fallo en la base de datos: el archivo %1 está vacío o dañado: no contiene "
        "las tablas de la base de datos del ERP; no se modificó nada\n"_s.arg(file),
        u"cota show: database failure: the file %1 is empty or damaged: it holds none of the "
        "ERP database's tables; nothing was changed\n"_s.arg(file)};
    for (int language = 1; language <= 3; ++language) {
        SCOPED_TRACE(language);
        const Outcome o = test::runCota({u"show"_s, u"--quota"_s, u"500"_s, u"--language"_s,
                                         QString::number(language), u"--sqlite"_s, copy});
        EXPECT_EQ(o.exitCode, 3);
        EXPECT_EQ(o.out, QString());
        EXPECT_EQ(o.err, said.in(language));
    }
}

// What a command prints on standard output (column names, situations of a dry run) is the same
// in every language; its notes on standard error follow the language.
TEST_P(CotaLanguageTest, rowsStayAsScriptsReadThem)
{
    const QString workbook =
        test::writeWorkbook(dir.filePath(u"previa.xlsx"_s), {{"Código", "Descrição", "Qtd", "Peso"},
                                                             {101, "PALETA", 10, 0},
                                                             {102, "COSTELA", 1.5, 0},
                                                             {999, "DESCONHECIDO", 4, 0}});
    const Said dryRun = {
        u"cota import --dry-run: nada foi gravado; 1 linha(s) mudariam, 2 seriam ignoradas; "
        "total quantidade 0 -> 10, peso 0 -> 25\n"_s,
        u"cota import --dry-run: no se grabó nada; 1 línea(s) cambiarían, 2 se ignorarían; "
        "total cantidad 0 -> 10, peso 0 -> 25\n"_s,
        u"cota import --dry-run: nothing was written; 1 row(s) would change, 2 would be skipped; "
        "total quantity 0 -> 10, weight 0 -> 25\n"_s,
    };
    Outcome portuguese;
    for (int language = 1; language <= 3; ++language) {
        SCOPED_TRACE(language);
        const Outcome o =
            cota(u"import"_s, language, {u"--quota"_s, u"500"_s, u"--dry-run"_s, workbook});
        EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
        EXPECT_EQ(o.err, dryRun.in(language));
        if (language == 1) {
            portuguese = o;
            EXPECT_TRUE(o.out.startsWith(u"codigo\tregiao_ou_setor\tatual\tnovo\tpeso_atual\t"
                                         "peso_novo\tsituacao\tvendido\tnome_regiao_ou_setor\n"_s))
                << o.out.toStdString();
            EXPECT_TRUE(o.out.contains(u"\tignorado: código desconhecido\t\t\n"_s))
                << o.out.toStdString();
        } else {
            EXPECT_EQ(o.out, portuguese.out);
        }
        const Outcome shown = cota(u"show"_s, language, {u"--quota"_s, u"500"_s});
        EXPECT_EQ(shown.exitCode, 0) << shown.err.toStdString();
        EXPECT_TRUE(shown.out.startsWith(u"codigo\tdescricao\tquantidade\tpeso\t"_s))
            << shown.out.toStdString();
        EXPECT_EQ(shown.err, QString());
    }
    EXPECT_EQ(test::storedProducts(erp->db(), 500), QStringList());

    const Said written = {u"cota import: 1 linha(s) gravada(s) na cota 500\n"_s,
                          u"cota import: 1 línea(s) grabada(s) en la cuota 500\n"_s,
                          u"cota import: 1 row(s) written to quota 500\n"_s};
    const Outcome o = cota(u"import"_s, 3, {u"--quota"_s, u"500"_s, workbook});
    EXPECT_EQ(o.exitCode, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.endsWith(written.en)) << o.err.toStdString();
    EXPECT_EQ(o.out,
              u"codigo\tquantidade\tpeso\tvendido_quantidade\tvendido_peso\tregiao\tsetor\n"_s);
}

INSTANTIATE_TEST_SUITE_P(Backends, CotaLanguageTest, testing::ValuesIn(test::backends()),
                         test::backendName);

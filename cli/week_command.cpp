// cota week: a company's ordinary quotas over seven days, each day's products with the figures
// the detail screen (and cota show) computes for that day's quota, under the permissions of the
// ERP user.

#include "commands.h"
#include "erp_connection.h"
#include "texts.h"
#include "tsv.h"

#include "db/database.h"
#include "quota/week.h"

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// The context string has to match the one Texts declares, since printUsage looks the block up
// through Texts::tr.
const char WeekUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota week (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N\n"
    "               [--from DD/MM/AAAA]\n"
    "As cotas comuns da empresa nos sete dias a partir de --from (padrão: hoje, o dia do\n"
    "servidor): uma linha por dia com cota e produto, com os números que cota show dá para a\n"
    "cota do dia; cotas de campanha FIFO ficam de fora. Colunas: data codigo descricao\n"
    "quantidade campanha_quantidade vendido_quantidade disponivel_quantidade\n");

// Checks the whole command line before connecting, so a wrong argument is refused without reaching
// the database. The rows are gathered in one string and written at the end; a failure halfway
// through therefore prints no partial table.
int week(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString company, from;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--company")
            company = optionValue(args, i);
        else if (args[i] == "--from")
            from = optionValue(args, i);
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    // Help comes before the check for --company, so cota week --help works without a company or a
    // connection.
    if (options.help) {
        printUsage(WeekUsage);
        return 0;
    }
    if (company.isEmpty())
        throw Refused(Texts::tr("indique a empresa: --company N"));
    const quota::CompanyKey companyKey{wholeNumber(u"--company"_s, company)};
    // An invalid date stands for a missing --from. The default can't be filled in yet, because
    // today is the server's day and needs the connection opened below.
    const QDate first = from.isEmpty() ? QDate() : dayOf(u"--from"_s, from);

    ErpConnection connection(options);
    db::Database &db = connection.db();
    const auto week =
        quota::readQuotaWeek(db, companyKey, first.isValid() ? first : quota::readServerDay(db));
    if (!week)
        throw Refused(
            Texts::tr("a empresa %1 não existe ou o usuário não tem acesso a ela").arg(company));

    std::string out = "data\tcodigo\tdescricao\tquantidade\tcampanha_quantidade\t"
                      "vendido_quantidade\tdisponivel_quantidade\n";
    // A day without products adds no line, so a week with no quotas prints just the header.
    for (const quota::WeekDay &day : week->days) {
        const std::string date = day.day.toString(Qt::ISODate).toStdString();
        for (const quota::WeekProduct &p : day.products) {
            out += date;
            out += '\t';
            appendNumber(out, p.code, 0, false);
            out += '\t';
            appendEscaped(out, p.description.toStdString());
            // The order here must follow the header's last four columns. Three places with
            // trimming turn 12.500 into 12.5 and 150.000 into 150.
            for (const quota::Amount &a : {p.quota, p.campaign, p.sold, p.available}) {
                out += '\t';
                appendNumber(out, a.quantity, 3, true);
            }
            out += '\n';
        }
    }
    write(out);
    return 0;
}

} // namespace

int weekCommand(const std::vector<std::string> &args)
{
    return runGuarded("week", week, args);
}

} // namespace cota::cli

// cota suggest: fills a quota with the quotas its order book's history suggests, with the rules
// of the import, under the permissions of the ERP user.

#include "commands.h"
#include "erp_connection.h"
#include "preview_rows.h"
#include "texts.h"
#include "tsv.h"

#include "db/database.h"
#include "quota/session.h"
#include "quota/suggestion.h"

#include <QRegularExpression>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// The defaults and the range 1 to 52 are fixed text here, while weeksOf checks against the
// constants of quota; they have to be changed together.
const char SuggestUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID\n"
    "                  [--weeks N] [--factor F] [--dry-run]\n"
    "Sugere a cota de cada produto (e de cada região ou setor, no modo da empresa): o fator\n"
    "(padrão 1,00) vezes a média do que a carteira de pedidos teve no mesmo dia da semana das N\n"
    "semanas anteriores à data da cota (padrão 4; de 1 a 52), arredondada para cima. Produtos sem\n"
    "pedidos nessas semanas ficam como estão. Grava as cotas sugeridas com as regras da\n"
    "importação e imprime o que mudou; com --dry-run nada é gravado.\n"
    "Colunas: codigo regiao_ou_setor atual novo peso_atual peso_novo situacao vendido\n"
    "nome_regiao_ou_setor\n");

// --weeks: a whole number of weeks in range.
int weeksOf(const QString &text)
{
    // toInt clears ok for an empty text, for "4.5" and for a number too large for int, so n counts
    // only when ok is true.
    bool ok = false;
    const int n = text.toInt(&ok);
    // Both limits are themselves accepted.
    if (!ok || n < quota::MinSuggestionWeeks || n > quota::MaxSuggestionWeeks)
        throw Refused(Texts::tr("--weeks: número de semanas inválido: %1 (de %2 a %3)")
                          .arg(text)
                          .arg(quota::MinSuggestionWeeks)
                          .arg(quota::MaxSuggestionWeeks));
    return n;
}

// --factor: a positive decimal, with a point or a comma.
double factorOf(const QString &text)
{
    // Digits are required on both sides of the separator: "2" and "1,10" match, while ".5", "5,",
    // "-1" and "1e3" do not. Static, so the pattern is built once.
    static const QRegularExpression decimal(u"^[0-9]+([.,][0-9]+)?$"_s);
    bool ok = decimal.match(text).hasMatch();
    const double factor = ok ? QString(text).replace(u',', u'.').toDouble(&ok) : 0.0;
    // "0" and "0,00" pass the pattern and are stopped here.
    if (!ok || !(factor > 0))
        throw Refused(Texts::tr("--factor: fator inválido: %1 (um número maior que zero, como "
                                "1,10)")
                          .arg(text));
    return factor;
}

// The dry run and the real one both yield an ImportPreview, so the printing below is shared and
// only the wording of the summary differs.
int suggest(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString id;
    // weeks and factor keep the defaults of SuggestionRequest when their options are not given.
    quota::SuggestionRequest request;
    bool dryRun = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--quota")
            id = optionValue(args, i);
        else if (args[i] == "--weeks")
            request.weeks = weeksOf(optionValue(args, i));
        else if (args[i] == "--factor")
            request.factor = factorOf(optionValue(args, i));
        else if (args[i] == "--dry-run")
            dryRun = true;
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    if (options.help) {
        printUsage(SuggestUsage);
        return 0;
    }
    // Refuses a bad or missing id before the connection is opened; the result is not used.
    quotaId(id);

    ErpConnection connection(options);
    db::Database &db = connection.db();
    auto session = openQuota(db, id);
    quota::Inconsistencies inconsistencies;
    quota::ImportPreview done;
    if (dryRun) {
        done = session.previewSuggestion(request, inconsistencies);
    } else {
        // the suggestion is one unit of work of the session: a refusal or a failure leaves
        // nothing
        quota::QuotaSuggestion suggestion(db, inconsistencies);
        done = session.applySuggestion(request, suggestion);
    }
    write(previewRowsText(done));
    // Both texts take the same three places: rows changed, rows skipped, totals. A translation has
    // to keep them all.
    const QString summary =
        dryRun ? Texts::tr("nada foi gravado; %1 linha(s) mudariam, %2 seriam ignoradas; total %3")
               : Texts::tr("%1 linha(s) mudaram, %2 ignoradas; total %3");
    // Goes to stderr to stay out of the tab-separated rows. The three values are filled in by one
    // arg call, so a "%1" inside one of them would not be replaced again.
    print(stderr,
          u"cota suggest: "_s +
              summary.arg(QString::number(previewChangedRows(done)),
                          QString::number(previewSkippedRows(done)), previewTotalsText(done)) +
              u'\n');
    return 0;
}

} // namespace

int suggestCommand(const std::vector<std::string> &args)
{
    return runGuarded("suggest", suggest, args);
}

} // namespace cota::cli

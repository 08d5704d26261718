// cota quotas / cota show: the quota list of a company and the product grid of a quota, read by
// the same domain code as the screens, under the permissions of the ERP user.

#include "commands.h"
#include "erp_connection.h"
#include "texts.h"
#include "tsv.h"

#include "db/database.h"
#include "quota/quota_reads.h"
#include "quota/quota_view.h"
#include "search/sql/filter_sql.h"

#include <cstdio>
#include <iostream>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// Tabs, line breaks and backslashes inside a text would break the one-row-per-line output.
void appendText(std::string &out, const QString &text)
{
    // toStdString gives UTF-8, and the result is added to the end of out.
    appendEscaped(out, text.toStdString());
}

// Invalid and null variants both mean "no value". A stored 0 is not null, so show still prints it.
bool isNull(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Quantities to three places at most, trailing zeros cut ("7", "2.5"); weights always to three,
// as the screen shows them ("17.500"); keys and codes as whole numbers.
void quantity(std::string &out, const QVariant &v)
{
    // The last argument cuts the trailing zeros; weight passes false to keep them, and key asks
    // for no decimal places at all.
    appendNumber(out, v, 3, true);
}
void weight(std::string &out, const QVariant &v)
{
    appendNumber(out, v, 3, false);
}
void key(std::string &out, const QVariant &v)
{
    appendNumber(out, v, 0, false);
}

// The index of a column of a result, by name in any letter case.
int column(const db::Result &result, const QString &name)
{
    // A linear search, with the first match winning, so callers look up their indexes before
    // looping over the rows.
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
        if (result.columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    // Only the column list is read, so a missing column is an error even when the result has no
    // rows. The commands write their text at the end, so nothing has been printed by then.
    throw std::runtime_error("column " + name.toStdString() + " missing from the result");
}

// A --filter value, "CAMPO|OPERADOR|VALOR1[|VALOR2]", as a criterion joined with "E": a field of
// the list, an operator of the filter dialog and the values it takes ("NULO" none, "ENTRE" two,
// the others one, which may hold a "|").
// (lupdate loses the namespace of a function whose return type it cannot resolve)
using search::Criterion;

// Called while the arguments are still being read, so a bad filter is refused before any
// connection is opened, and even if --help comes after it.
Criterion criterionOf(const QString &text)
{
    // Empty parts are kept: "Campanha|IGUAL|" gives three parts, the last one empty, and passes
    // the count check below as an empty value.
    const QStringList parts = text.split(u'|');
    search::Criterion c;
    c.CONECTOR = u"E"_s;
    // value() gives an empty string for a part that is not there, so a text without "|" ends in a
    // refusal instead of an index out of range.
    c.CAMPO = parts.value(0).trimmed();
    // "maior igual" becomes "MAIOR IGUAL". The field name gets no such help and must match in
    // letter case and accents.
    c.OPERADOR = parts.value(1).trimmed().toUpper();
    const QStringList fields = quota::quotaListFields();
    if (!fields.contains(c.CAMPO))
        throw Refused(Texts::tr("--filter: campo desconhecido: %1 (campos: %2)")
                          .arg(c.CAMPO, fields.join(u", "_s)));
    // The message quotes the operator as it was typed, not the upper-case form that was compared.
    if (!search::filterOperators().contains(c.OPERADOR))
        throw Refused(Texts::tr("--filter: operador desconhecido: %1 (operadores: %2)")
                          .arg(parts.value(1).trimmed(), search::filterOperators().join(u", "_s)));
    if (c.OPERADOR == u"NULO"_s)
        return c; // the values typed are ignored, as in the dialog
    if (c.OPERADOR == u"ENTRE"_s) {
        // Exactly four parts: with two values, a further "|" could belong to either of them, so it
        // is refused. Unlike the field and the operator, the values are not trimmed.
        if (parts.size() != 4)
            throw Refused(
                Texts::tr("--filter: ENTRE pede dois valores: CAMPO|ENTRE|VALOR1|VALOR2"));
        c.VALOR1 = parts[2];
        c.VALOR2 = parts[3];
        return c;
    }
    if (parts.size() < 3)
        throw Refused(Texts::tr("--filter: falta o valor: CAMPO|%1|VALOR").arg(c.OPERADOR));
    // Puts back a "|" that belongs to the value: "Campanha|CONTENDO|A|B" was split into four
    // parts, and VALOR1 becomes "A|B".
    c.VALOR1 = parts.mid(2).join(u'|');
    return c;
}

// The columns, operators and limit of 500 are plain text here, while the code checks against
// filterOperators() and MaxListCriteria; a change there has to be repeated in this text and its
// translations.
const char QuotasUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N\n"
    "                 [--from DD/MM/AAAA] [--to DD/MM/AAAA]\n"
    "                 [--filter \"CAMPO|OPERADOR|VALOR1[|VALOR2]\"]...\n"
    "As cotas da empresa no período (padrão: de hoje a hoje + 6), como a lista as mostra.\n"
    "Colunas: codigo data dia_semana campanha\n"
    "--filter, repetível até 500 vezes (os critérios se juntam com E), filtra como o Filtro da\n"
    "lista.\n"
    "Campos: Código, Data, Dia_Semana, Campanha. Operadores: CONTENDO, DENTRO (VALOR1 com\n"
    "vírgulas), DIFERENTE, ENTRE (VALOR1 e VALOR2), FINALIZADO, IGUAL, INICIADO, MAIOR,\n"
    "MAIOR IGUAL, MENOR, MENOR IGUAL, NULO (sem valor). Datas como DD/MM/AAAA.\n");

// The two column lists repeat the two header lines that show writes and have to change with them.
const char ShowUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota show (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID "
    "[--distribution]\n"
    "Os produtos da cota como a tela de detalhe os calcula no modo da empresa. Colunas: codigo\n"
    "descricao quantidade peso campanha_quantidade campanha_peso vendido_quantidade\n"
    "vendido_peso disponivel_quantidade disponivel_peso\n"
    "Com --distribution (empresas que dividem por região ou setor): uma linha por produto e\n"
    "região ou setor com cota gravada, entre os que o usuário vê. Colunas: codigo\n"
    "regiao_ou_setor nome quantidade vendido disponivel\n");

// Checks the arguments first, then connects, reads and builds the whole output in memory; a
// failure on the way throws before any row is written.
int quotas(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString company, from, to;
    std::vector<search::Criterion> criteria;
    // optionValue has to move i on to the value it returns, or the next pass would refuse that
    // value as unexpected. A repeated option keeps its last value, except --filter, which adds a
    // criterion each time.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--filter")
            criteria.push_back(criterionOf(optionValue(args, i)));
        else if (args[i] == "--company")
            company = optionValue(args, i);
        else if (args[i] == "--from")
            from = optionValue(args, i);
        else if (args[i] == "--to")
            to = optionValue(args, i);
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    // Stands before the check for --company so that --help works alone; an unexpected argument is
    // still refused first, inside the loop.
    if (options.help) {
        printUsage(QuotasUsage);
        return 0;
    }
    if (company.isEmpty())
        throw Refused(Texts::tr("indique a empresa: --company N"));
    // The limit itself is allowed; one criterion more is refused.
    if (criteria.size() > quota::MaxListCriteria)
        throw Refused(Texts::tr("--filter: no máximo %1 critérios (foram %2)")
                          .arg(quota::MaxListCriteria)
                          .arg(criteria.size()));
    const quota::CompanyKey companyKey{wholeNumber(u"--company"_s, company)};
    // Read once, so both default dates start from the same day even around midnight.
    const QDate today = QDate::currentDate();
    const QDate first = from.isEmpty() ? today : dayOf(u"--from"_s, from);
    // The default end counts from the first day, not from today: --from 10/03/2025 alone ends on
    // 16/03/2025.
    const QDate last = to.isEmpty() ? first.addDays(6) : dayOf(u"--to"_s, to);
    // Also met when only --to is given and lies before today, since the first day is then today.
    // Equal dates pass.
    if (first > last)
        throw Refused(Texts::tr("a data inicial %1 é posterior à final %2")
                          .arg(first.toString(u"dd/MM/yyyy"_s), last.toString(u"dd/MM/yyyy"_s)));

    // db is a reference obtained from connection, which therefore has to outlive the reads below.
    ErpConnection connection(options);
    db::Database &db = connection.db();
    // companyVisible gives a single yes or no, so one message covers both a missing company and
    // one the user cannot see.
    if (!quota::companyVisible(db, companyKey))
        throw Refused(
            Texts::tr("a empresa %1 não existe ou o usuário não tem acesso a ela").arg(company));
    db::Result rows;
    // criterionOf checks the field, the operator and the number of values, not what the values
    // contain. A FilterError raised by the read becomes a Refused, like the other bad arguments.
    try {
        rows = quota::quotaRows(db, companyKey, first, last, criteria);
    } catch (const search::FilterError &e) {
        throw Refused(e.message());
    }
    const int cCodigo = column(rows, u"Código"_s), cData = column(rows, u"Data"_s),
              cDia = column(rows, u"Dia_Semana"_s), cCampanha = column(rows, u"Campanha"_s);
    // The header comes out even when the period has no quotas; that is a normal result with status
    // 0.
    std::string out = "codigo\tdata\tdia_semana\tcampanha\n";
    for (const auto &row : rows.rows) {
        key(out, row.at(cCodigo));
        out += '\t';
        // Printed as yyyy-MM-dd, although the options take DD/MM/AAAA; an invalid date gives an
        // empty field.
        out += quota::dateOf(row.at(cData)).toString(Qt::ISODate).toStdString();
        out += '\t';
        appendText(out, row.at(cDia).toString());
        out += '\t';
        appendText(out, row.at(cCampanha).toString());
        out += '\n';
    }
    write(out);
    return 0;
}

// Both forms start from the product rows of the session: the plain one prints them, --distribution
// uses their stored row ids to read the regions or sectors.
int show(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString id;
    bool distribution = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--quota")
            id = optionValue(args, i);
        else if (args[i] == "--distribution")
            distribution = true;
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    if (options.help) {
        printUsage(ShowUsage);
        return 0;
    }
    // Called for its check alone, before connecting; the result is dropped and openQuota gets the
    // text.
    quotaId(id);

    ErpConnection connection(options);
    db::Database &db = connection.db();
    const quota::QuotaSession session = openQuota(db, id);
    const quota::QuotaHeader &header = session.header();
    const QString mode = session.parameters().mode;
    const quota::Distribution split = session.distribution();
    // Can only be decided once the quota is open, because the kind of split comes from its
    // session. Without --distribution, a company that splits its quotas still gets the product
    // grid.
    if (distribution && split == quota::Distribution::None)
        throw Refused(
            Texts::tr("a empresa da cota %1 não divide suas cotas por região nem por setor")
                .arg(id));

    const db::Result products = session.productRows();
    const auto c = [&](const char *name) { return column(products, QString::fromLatin1(name)); };
    const int cCodigo = c("CODIGO_PRODUTO"), cDescricao = c("DESCRICAO");
    std::string out;
    if (!distribution) {
        const int cQtd = c("QUANTIDADE"), cPeso = c("PESO"),
                  cQtdCampanha = c("QUANTIDADE_CAMPANHA"), cPesoCampanha = c("PESO_CAMPANHA"),
                  cQtdVenda = c("QUANTIDADE_VENDA"), cPesoVenda = c("PESO_VENDA"),
                  cQtdDispo = c("QUANTIDADE_DISPO"), cPesoDispo = c("PESO_DISPO");
        // The order here is the order of the printed columns, quantity before weight in each pair.
        // With code and description that makes ten, and the header below must agree.
        const std::pair<int, int> amounts[] = {{cQtd, cPeso},
                                               {cQtdCampanha, cPesoCampanha},
                                               {cQtdVenda, cPesoVenda},
                                               {cQtdDispo, cPesoDispo}};
        out = "codigo\tdescricao\tquantidade\tpeso\tcampanha_quantidade\tcampanha_peso\t"
              "vendido_quantidade\tvendido_peso\tdisponivel_quantidade\tdisponivel_peso\n";
        // An estimate that only saves reallocations: 100 products reserve 9728 bytes, and longer
        // texts still fit because the string grows.
        out.reserve(products.rows.size() * 96 + 128);
        for (const auto &row : products.rows) {
            key(out, row.at(cCodigo));
            out += '\t';
            appendText(out, row.at(cDescricao).toString());
            for (const auto &[qty, wgt] : amounts) {
                out += '\t';
                quantity(out, row.at(qty));
                out += '\t';
                weight(out, row.at(wgt));
            }
            out += '\n';
        }
        write(out);
        return 0;
    }

    // the areas of each product row that holds a stored row, those with a stored amount only
    const int cLinha = c("ID_DISPONIBILIDADE_PRODUTO");
    out = "codigo\tregiao_ou_setor\tnome\tquantidade\tvendido\tdisponivel\n";
    for (const auto &row : products.rows) {
        // Without a stored row there is no id to read areas by, so the product gives no lines.
        if (isNull(row.at(cLinha)))
            continue;
        // One read per product with a stored row, so the time grows with the size of the quota.
        const db::Result areas =
            quota::areaRows(db, split, row.at(cLinha).toDouble(), header.company);
        // Indexes are looked up again for each product because they belong to this areas result.
        const auto a = [&](const char *name) { return column(areas, QString::fromLatin1(name)); };
        const int cInicial = a("QUANTIDADE_INICIAL"), cVendido = a("VENDIDO"),
                  cDisponivel = a("QUANTIDADE_DISPONIVEL");
        for (const auto &area : areas.rows) {
            // Skipped only when both are null. An area with no initial quantity but 3 sold is
            // printed, and so is one with a stored 0.
            if (isNull(area.at(cInicial)) && isNull(area.at(cVendido)))
                continue;
            key(out, row.at(cCodigo));
            out += '\t';
            // Code and name are taken by position, so areaRows has to keep them as its first two
            // columns for regions and for sectors alike.
            key(out, area.at(0));
            out += '\t';
            appendText(out, area.at(1).toString());
            for (const int col : {cInicial, cVendido, cDisponivel}) {
                out += '\t';
                quantity(out, area.at(col));
            }
            out += '\n';
        }
    }
    write(out);
    return 0;
}

} // namespace

// quotas reports bad arguments by throwing, so it is run through runGuarded, whose result main
// returns as the exit status.
int quotasCommand(const std::vector<std::string> &args)
{
    return runGuarded("quotas", quotas, args);
}

int showCommand(const std::vector<std::string> &args)
{
    return runGuarded("show", show, args);
}

} // namespace cota::cli

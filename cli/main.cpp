// cota: command line of the commercial stock quota module.

#include "commands.h"
#include "texts.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using cota::cli::Texts;

// One row of the dispatch table. main compares the first argument with name, hands the arguments
// after it to run and returns what run returns as the exit status; usage() prints the usage text
// of the same row.
struct Entry
{
    const char *name;
    cota::cli::Command run;
    // Holds the source text, not a translation: QT_TRANSLATE_NOOP only marks it for lupdate, and
    // usage() passes it to Texts::tr when the language is already known.
    const char *usage;
};

// Row order is the order of the help lines. A new command needs just a row here to be both found
// by main and listed in the help.
const Entry kCommands[] = {
    {"cells", cota::cli::cellsCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota cells ARQUIVO [--sheet N] [--range A1:H20]   as leituras que a "
                       "importação vê, célula a célula")},
    {"quotas", cota::cli::quotasCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company "
                       "N [--from DD/MM/AAAA] [--to DD/MM/AAAA] [--filter "
                       "\"CAMPO|OPERADOR|VALOR1[|VALOR2]\"]...   as cotas da empresa no período")},
    {"show", cota::cli::showCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota show (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID "
                       "[--distribution]   os produtos da cota, ou suas regiões e setores")},
    {"export", cota::cli::exportCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota export (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID "
                       "[ARQUIVO] [--distribution ARQUIVO]   a grade de produtos da cota, ou suas "
                       "cotas por região ou setor, em .xlsx ou .xls")},
    {"history", cota::cli::historyCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota history (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota "
                       "ID   o histórico de alterações da cota")},
    {"import", cota::cli::importCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota import (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID "
                       "[--overwrite] [--dry-run] ARQUIVO   preenche a cota com a planilha")},
    {"suggest", cota::cli::suggestCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota suggest (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID "
                       "[--weeks N] [--factor F] [--dry-run]   sugere a cota pelo histórico de "
                       "pedidos")},
    {"copy", cota::cli::copyCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID "
                       "--to DD/MM/AAAA   copia a cota para outra data")},
    {"orders", cota::cli::ordersCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota orders (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID "
                       "--product CODIGO [--region N | --sector N]   os pedidos do vendido")},
    {"week", cota::cli::weekCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota week (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N "
                       "[--from DD/MM/AAAA]   as cotas da empresa em sete dias, produto a "
                       "produto")},
    {"services", cota::cli::servicesCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota services [--settings ARQUIVO]   as operações registradas para os "
                       "serviços externos")},
    {"json-maps", cota::cli::jsonMapsCommand,
     QT_TRANSLATE_NOOP("cota::cli::Texts",
                       "cota json-maps   os mapas de campos do boleto: coluna da consulta, campo "
                       "da API e tipo")},
};

// The caller picks the stream: stdout for help that was asked for, stderr when the help follows a
// mistake.
void usage(std::FILE *to)
{
    QString text = Texts::tr("uso:") + u'\n';
    for (const Entry &e : kCommands)
        text += QStringLiteral("  ") + Texts::tr(e.usage) + u'\n';
    cota::cli::print(to, text);
}

// Takes every --language N out of the arguments, wherever it stands, and installs the last one's
// translations; false (the message written) when a value is missing or not 1, 2 or 3.
bool takeLanguage(std::vector<std::string> &args)
{
    // Portuguese unless an option says otherwise.
    int language = 1;
    // The iterator is moved by hand because erase already returns the element after the removed
    // pair: {"--language", "2", "show"} becomes {"show"} with a on "show".
    for (auto a = args.begin(); a != args.end();) {
        if (*a != "--language") {
            ++a;
            continue;
        }
        // Must come before a + 1 is read, since the end iterator cannot be dereferenced.
        if (a + 1 == args.end()) {
            cota::cli::print(stderr, QStringLiteral("cota: ") +
                                         Texts::tr("%1 pede um valor").arg(u"--language") + u'\n');
            return false;
        }
        const std::string &value = *(a + 1);
        // Whole strings are compared, so "", "02" and "12" are refused and the digit arithmetic
        // below can give only 1, 2 or 3.
        if (value != "1" && value != "2" && value != "3") {
            cota::cli::print(stderr, QStringLiteral("cota: ") +
                                         Texts::tr("--language: idioma inválido: %1 (1 "
                                                   "português, 2 espanhol, 3 inglês)")
                                             .arg(QString::fromStdString(value)) +
                                         u'\n');
            return false;
        }
        // Read before the erase, because value refers to an element of args that the erase
        // overwrites or destroys.
        language = value[0] - '0';
        a = args.erase(a, a + 2);
    }
    // Reached without any --language too, with 1. A false from setLanguage also makes main end
    // with 2.
    return cota::cli::setLanguage(language);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the user's locale for number reads
    std::vector<std::string> args(argv + 1, argv + argc);
    // Done before the command is looked up: in "cota --language 3 show" the command is then in
    // front, and the help and the errors below come out in the chosen language.
    if (!takeLanguage(args))
        return 2;
    // The empty test stands first because front() on an empty vector is undefined. Only the first
    // argument is looked at, so "show --help" goes on to the show command.
    if (args.empty() || args.front() == "--help" || args.front() == "-h") {
        // No arguments counts as a mistake: help on stderr and status 1, against stdout and 0 for
        // --help.
        usage(args.empty() ? stderr : stdout);
        return args.empty() ? 1 : 0;
    }
    for (const Entry &e : kCommands) {
        // An exact, case-sensitive match of the text; the command gets its arguments without its
        // own name.
        if (args.front() == e.name)
            return e.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    // Reached only when no row matched; the arguments come from the system in its local encoding,
    // hence fromLocal8Bit.
    cota::cli::print(stderr, QStringLiteral("cota: ") +
                                 Texts::tr("comando desconhecido: %1")
                                     .arg(QString::fromLocal8Bit(args.front().c_str())) +
                                 u'\n');
    usage(stderr);
    return 1;
}

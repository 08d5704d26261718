// cota: command line of the commercial stock quota module.

#include "commands.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

namespace {

struct Entry
{
    const char *name;
    cota::cli::Command run;
    const char *usage;
};

const Entry kCommands[] = {
    {"cells", cota::cli::cellsCommand,
     "cota cells ARQUIVO [--sheet N] [--range A1:H20]   as leituras que a importação vê, célula a "
     "célula"},
    {"quotas", cota::cli::quotasCommand,
     "cota quotas (--sqlite DIR | --postgres CONNINFO) [--user NOME] --company N [--from "
     "DD/MM/AAAA] [--to DD/MM/AAAA] [--filter \"CAMPO|OPERADOR|VALOR1[|VALOR2]\"]...   as cotas "
     "da empresa no período"},
    {"show", cota::cli::showCommand,
     "cota show (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--distribution]   "
     "os produtos da cota, ou suas regiões e setores"},
    {"export", cota::cli::exportCommand,
     "cota export (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID ARQUIVO   a grade "
     "de produtos da cota em .xlsx ou .xls"},
    {"history", cota::cli::historyCommand,
     "cota history (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID   o histórico "
     "de alterações da cota"},
    {"import", cota::cli::importCommand,
     "cota import (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID [--overwrite] "
     "[--dry-run] "
     "ARQUIVO   preenche a cota com a planilha"},
    {"copy", cota::cli::copyCommand,
     "cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --to DD/MM/AAAA   "
     "copia a cota para outra data"},
    {"orders", cota::cli::ordersCommand,
     "cota orders (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --product CODIGO "
     "[--region N | --sector N]   os pedidos do vendido"},
    {"services", cota::cli::servicesCommand,
     "cota services [--settings ARQUIVO]   as operações registradas para os serviços externos"},
    {"json-maps", cota::cli::jsonMapsCommand,
     "cota json-maps   os mapas de campos do boleto: coluna da consulta, campo da API e tipo"},
};

void usage(std::FILE *to)
{
    std::fputs("uso:\n", to);
    for (const Entry &e : kCommands)
        std::fprintf(to, "  %s\n", e.usage);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv); // the user's locale for number reads
    if (argc < 2 || !std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h")) {
        usage(argc < 2 ? stderr : stdout);
        return argc < 2 ? 1 : 0;
    }
    for (const Entry &e : kCommands) {
        if (!std::strcmp(argv[1], e.name))
            return e.run(std::vector<std::string>(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "cota: comando desconhecido: %s\n", argv[1]);
    usage(stderr);
    return 1;
}

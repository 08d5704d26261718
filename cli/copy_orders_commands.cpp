// cota copy / cota orders: a quota copied to another day, and the order items behind a sold
// quantity, by the same domain code as the quota list and the detail screen, under the
// permissions of the ERP user.

#include "commands.h"
#include "erp_connection.h"
#include "texts.h"
#include "tsv.h"

#include "db/database.h"
#include "quota/quota_copy.h"
#include "quota/quota_reads.h"
#include "quota/quota_view.h"
#include "quota/rules.h"
#include "quota/sold_orders.h"

#include <cstdio>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// QT_TRANSLATE_NOOP only marks the literal for translation, so the array keeps the Portuguese
// text. The columns it names are those of the header line that copy() builds: a column added there
// belongs here too.
const char CopyUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota copy (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --to DD/MM/AAAA\n"
    "Copia a cota para outra data da mesma empresa: uma nova cota com as mesmas cotas de\n"
    "produtos, regiões e setores, e o vendido calculado para a nova data. Valem as regras de data\n"
    "da lista; cota de campanha FIFO não é copiada, e uma cota já existente na data não é\n"
    "juntada. Colunas: codigo data empresa produtos regioes setores\n");

const char OrdersUsage[] = QT_TRANSLATE_NOOP(
    "cota::cli::Texts",
    "uso: cota orders (--sqlite DIR | --postgres CONNINFO) [--user NOME] --quota ID --product "
    "CODIGO\n"
    "                 [--region N | --sector N]\n"
    "Os itens de pedido que formam o vendido do produto na cota (ou na região ou setor), como a\n"
    "janela aberta pelo Vendido da tela de detalhe. Itens de regiões que o usuário não vê ficam\n"
    "de fora; seu total vai para a saída de erro. Colunas: pedido cliente data_entrega regiao\n"
    "quantidade peso\n");

// Body of "cota copy". It checks all the arguments before it connects, so a mistyped command never
// opens the database, and it leaves by throwing Refused, which runGuarded turns into status 2.
int copy(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString id, to;
    // The option readers leave i on the last argument they used, and the loop's own ++i steps past
    // it. With "--quota 12 --to 05/03/2025", i goes from 0 to 1 while 12 is read, then the loop
    // goes on at 2 with --to.
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--quota")
            id = optionValue(args, i);
        else if (args[i] == "--to")
            to = optionValue(args, i);
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    // Asked before the required options are checked, so --help works without --quota or --to. An
    // unknown argument is still refused first, inside the loop.
    if (options.help) {
        printUsage(CopyUsage);
        return 0;
    }
    if (id.isEmpty())
        throw Refused(Texts::tr("indique a cota: --quota ID"));
    if (to.isEmpty())
        throw Refused(Texts::tr("indique a nova data: --to DD/MM/AAAA"));
    // Called only for its refusal; the number is dropped, since openQuota parses the text again.
    // Here "abc" or "0" is refused before a connection is made.
    wholeNumber(u"--quota"_s, id);
    const QDate day = dayOf(u"--to"_s, to);

    ErpConnection connection(options);
    db::Database &db = connection.db();
    // The session is a temporary that ends with this statement; only the result of the copy is
    // kept.
    const quota::QuotaCopy copy = openQuota(db, id).copyTo(day);
    if (!copy.copied())
        throw Refused(copy.message);
    // The output starts only after the copy is known to have succeeded, so a refused copy leaves
    // standard output empty, without even a header.
    std::string out = "codigo\tdata\tempresa\tprodutos\tregioes\tsetores\n";
    appendNumber(out, copy.quota.id, 0, false);
    out += '\t';
    out += copy.day.toString(Qt::ISODate).toStdString();
    out += '\t';
    appendNumber(out, copy.company.code, 0, false);
    for (int n : {copy.products, copy.regions, copy.sectors})
        out += '\t' + std::to_string(n);
    out += '\n';
    write(out);
    return 0;
}

// Body of "cota orders". The checks go from cheap to costly: first the arguments alone, then the
// company's way of dividing quotas, then the product and the area against what the session lists,
// and last the order items are read.
int orders(const std::vector<std::string> &args)
{
    ConnectionOptions options;
    QString id, product, region, sector;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (takeCommonOption(args, i, options))
            continue;
        if (args[i] == "--quota")
            id = optionValue(args, i);
        else if (args[i] == "--product")
            product = optionValue(args, i);
        else if (args[i] == "--region")
            region = optionValue(args, i);
        else if (args[i] == "--sector")
            sector = optionValue(args, i);
        else
            throw Refused(
                Texts::tr("argumento inesperado: %1").arg(QString::fromStdString(args[i])));
    }
    if (options.help) {
        printUsage(OrdersUsage);
        return 0;
    }
    if (id.isEmpty())
        throw Refused(Texts::tr("indique a cota: --quota ID"));
    if (product.isEmpty())
        throw Refused(Texts::tr("indique o produto: --product CODIGO"));
    if (!region.isEmpty() && !sector.isEmpty())
        throw Refused(Texts::tr("indique --region ou --sector, não os dois"));
    wholeNumber(u"--quota"_s, id);
    // Kept as a double because the product keys of the session are also compared as doubles below.
    const double code = wholeNumber(u"--product"_s, product);
    // The option given decides the scope; None stands for the product's figure over the whole
    // quota. Both options at once were refused above, so testing the region first hides nothing.
    const quota::Distribution scope = !region.isEmpty()   ? quota::Distribution::Region
                                      : !sector.isEmpty() ? quota::Distribution::Sector
                                                          : quota::Distribution::None;
    // 0 means no area. It cannot be mistaken for one the user typed, because wholeNumber refuses
    // anything below 1.
    const double area =
        scope == quota::Distribution::None
            ? 0
            : wholeNumber(scope == quota::Distribution::Region ? u"--region"_s : u"--sector"_s,
                          scope == quota::Distribution::Region ? region : sector);

    ErpConnection connection(options);
    db::Database &db = connection.db();
    const quota::QuotaSession session = openQuota(db, id);
    const quota::Distribution split = session.distribution();
    // A scope must be the division the company uses, while None fits every company. For a company
    // that divides by region, --sector 4 gives Sector against Region and is refused with the text
    // that names the region.
    if (scope != quota::Distribution::None && scope != split)
        throw Refused(
            (split == quota::Distribution::None
                 ? Texts::tr("a empresa da cota %1 não divide suas cotas")
             : split == quota::Distribution::Region
                 ? Texts::tr("a empresa da cota %1 divide suas cotas por região, não por setor")
                 : Texts::tr("a empresa da cota %1 divide suas cotas por setor, não por região"))
                .arg(id));

    // the product among those the detail lists for the quota
    const auto listed = session.listedProducts();
    // The user types the product code, but the sold figure is keyed by the product's sequential. 0
    // marks that no listed product has matched yet.
    double sequential = 0;
    // Iterators are used because both the key (the code as text) and the value are needed. Codes
    // are compared as numbers, so a key "007" matches --product 7, and a key that is not a number
    // matches nothing.
    for (auto p = listed.cbegin(); p != listed.cend(); ++p) {
        bool ok = false;
        if (p.key().toDouble(&ok) == code && ok)
            sequential = p->sequential;
    }
    if (sequential == 0)
        throw Refused(Texts::tr("o produto %1 não está na grade da cota %2").arg(product, id));
    // a region (sector) the distribution grid lists for the user
    if (scope != quota::Distribution::None && !session.visibleAreas().contains(area))
        throw Refused(
            scope == quota::Distribution::Region
                ? Texts::tr("a região %1 não existe na empresa da cota ou o usuário não a vê")
                      .arg(region)
                : Texts::tr("o setor %1 não existe na empresa da cota ou o usuário não a vê")
                      .arg(sector));

    // split says how the company divides its quotas, scope which part was asked for. They differ
    // when neither --region nor --sector is given: scope is then None and the area 0, whatever
    // split is.
    const quota::SoldFigure figure{session.ref(), split, quota::ProductKey{sequential}, scope,
                                   quota::AreaKey{area}};
    const quota::SoldOrders sold = quota::readSoldOrders(db, figure);
    std::string out = "pedido\tcliente\tdata_entrega\tregiao\tquantidade\tpeso\n";
    // One line per order item. The customer is the one free text among the fields, so it alone is
    // escaped against tabs and line breaks.
    for (const quota::OrderItem &item : sold.items) {
        appendNumber(out, item.order, 0, false);
        out += '\t';
        appendEscaped(out, item.customer.toStdString());
        out += '\t';
        out += item.delivery.toString(Qt::ISODate).toStdString();
        out += '\t';
        appendNumber(out, item.region, 0, false);
        out += '\t';
        appendNumber(out, item.amount.quantity, 3, true);
        out += '\t';
        appendNumber(out, item.amount.weight, 3, false);
        out += '\n';
    }
    write(out);
    // The withheld total goes to standard error, so a program reading the table gets item rows
    // only and the user still learns why the rows may not add up to the sold quantity.
    if (sold.withheldItems > 0) {
        std::string note;
        appendNumber(note, sold.withheld.quantity, 3, true);
        print(stderr,
              u"cota orders: "_s +
                  Texts::tr("%1 item(ns) de regiões que o usuário não vê não foram listados "
                            "(quantidade %2)")
                      .arg(QString::number(sold.withheldItems), QString::fromStdString(note)) +
                  u'\n');
    }
    return 0;
}

} // namespace

// The name passed here is what error messages show after "cota".
int copyCommand(const std::vector<std::string> &args)
{
    return runGuarded("copy", copy, args);
}

int ordersCommand(const std::vector<std::string> &args)
{
    return runGuarded("orders", orders, args);
}

} // namespace cota::cli

/*
 * Copies a quota to another day within one database block. Every check that can refuse runs before
 * the first write, and its outcome travels back in the QuotaCopy result as a refusal with a
 * message for the user. After the checks the new header is inserted, then the source's product,
 * region and sector rows are read and handed to the store under the new key. The commit is the
 * last step, so an exception on the way leaves the block uncommitted.
 */
#include "quota_copy.h"

#include "quota_reads.h"
#include "quota_store.h"
#include "quota_view.h"
#include "statements/copying.h"
#include "statements/saving.h"

#include "db/database.h"
#include "db/user_rights.h"

#include <vector>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

namespace {

// The texts of the copy, translated under this context.
struct Texts
{
    Q_DECLARE_TR_FUNCTIONS(cota::quota::QuotaCopy)
};

QString dayText(const QDate &day)
{
    return day.toString(u"dd/MM/yyyy"_s);
}

} // namespace

QString dateRuleMessage(DateVerdict verdict)
{
    // the quota list's own messages, under its context
    switch (verdict) {
    case DateVerdict::Allowed:
        return {};
    case DateVerdict::InvalidDate:
        return QCoreApplication::translate("cota::quota::TF_CotaEstoqueComercial",
                                           "Data Inválida!");
    case DateVerdict::LaterQuotaExists:
        return QCoreApplication::translate(
            "cota::quota::TF_CotaEstoqueComercial",
            "Operação não permitida! Já existe(m) cota(s) cadastra(s) com Data maior ou igual a "
            "data informada. Por favor verifique.");
    case DateVerdict::BeforeToday:
        return QCoreApplication::translate(
            "cota::quota::TF_CotaEstoqueComercial",
            "Atenção! A data da cota não pode ser menor que a data do Dia!");
    }
    return {};
}

namespace {

// Judges a header that was already read, so the check alone and the copy itself refuse for the
// same reasons. With no refusal the result counts as copied() and carries just the company.
QuotaCopy sourceRefusal(const std::optional<QuotaHeader> &header, QuotaKey source)
{
    QuotaCopy copy;
    if (!header) {
        copy.refusal = QuotaCopy::Refusal::UnknownQuota;
        // Format 'f' with no decimals prints the key in full: 1234567 would come out as
        // 1.23457e+06 in the default format.
        copy.message = Texts::tr("A cota %1 não existe.").arg(source.id, 0, 'f', 0);
        return copy;
    }
    // Set before the campaign test, so that refusal also names the company; for an unknown quota
    // the code stays 0.
    copy.company = header->company;
    if (header->isCampaign()) {
        copy.refusal = QuotaCopy::Refusal::Campaign;
        copy.message = Texts::tr("A cota %1 é de uma campanha FIFO e não pode ser copiada.")
                           .arg(source.id, 0, 'f', 0);
    }
    return copy;
}

} // namespace

// Looks at the source's header alone, so a copied() result here says nothing about the day or the
// user's right to insert.
QuotaCopy checkCopySource(db::Database &database, QuotaKey source)
{
    return sourceRefusal(readQuotaHeader(database, source), source);
}

QuotaCopy copyQuota(db::Database &database, QuotaKey source, const QDate &day)
{
    // Opened before the first read, so that the checks and the writes share one block; each early
    // return below leaves it without a commit.
    db::AtomicBlock block(database);
    const auto header = readQuotaHeader(database, source);
    QuotaCopy copy = sourceRefusal(header, source);
    copy.day = day;
    // This return must stay ahead of the code below, which uses header without testing it: an
    // unknown quota has none.
    if (!copy.copied())
        return copy;
    if (db::readUserRights(database).noInsert) {
        copy.refusal = QuotaCopy::Refusal::NoInsert;
        copy.message = Texts::tr("O usuário não tem permissão para incluir cotas.");
        return copy;
    }
    // the new quota is dated as the list dates a new one: every other ordinary quota counts
    const DateFacts facts = readDateFacts(database, header->company, QuotaKey{0});
    // The verdict is kept beside the message so that the caller can tell a warning (BeforeToday)
    // from an error.
    copy.verdict = dateVerdict(facts, day);
    if (copy.verdict != DateVerdict::Allowed) {
        copy.refusal = QuotaCopy::Refusal::DateRule;
        copy.message = dateRuleMessage(copy.verdict);
        return copy;
    }
    const db::Result sameDay =
        database.execute(statements::copying::ordinaryQuotasOn(),
                         {{u"EMPRESA"_s, header->company.code}, {u"DATA"_s, day}});
    if (!sameDay.rows.empty()) {
        copy.refusal = QuotaCopy::Refusal::QuotaOnDay;
        copy.message = Texts::tr("A empresa já tem a cota %1 em %2. A cópia não é juntada a uma "
                                 "cota existente: escolha outra data.")
                           .arg(number(sameDay.rows.front().at(0)), 0, 'f', 0)
                           .arg(dayText(day));
        return copy;
    }

    // The mode decides only the last step before the commit. Region and sector rows are copied
    // whatever it is, and a company without stored parameters gets the mode of an empty text.
    const auto parameters = readCompanyParameters(database, header->company);
    const Distribution mode =
        parameters ? parameters->distribution() : distributionOfMode(QString());
    copy.quota = QuotaKey{number(
        database.execute(statements::copying::newQuotaKey(database.dialect())).rows.at(0).at(0))};
    database.execute(
        statements::copying::insertHeader(),
        {{u"VENDA"_s, copy.quota.id}, {u"DATA"_s, day}, {u"EMPRESA"_s, header->company.code}});
    // The reference day is worked out from the new day, not the source's, so the sold amounts
    // belong to the copy.
    const QuotaRef target{copy.quota, header->company,
                          referenceDay(facts.validatesByDay, day, facts.serverDay)};
    QuotaStore store(database);
    // VENDA binds the source's key here, while the header insert above binds the new quota's key
    // under the same name.
    const db::Result products =
        database.execute(statements::saving::storedProductQuotas(), {{u"VENDA"_s, source.id}});
    std::vector<QuotaStore::ProductWrite> writes;
    writes.reserve(products.rows.size());
    for (const auto &row : products.rows) {
        // A null quantity or weight in the source is written as 0, because number() maps null to
        // 0.
        writes.push_back(
            {ProductKey{number(row.at(0))}, Amount{number(row.at(1)), number(row.at(2))}});
    }
    // a failing row ends the copy, which is then undone as a whole
    store.Q_AtualizaProdutos(target, writes, [](size_t, const std::exception &) { throw; });
    // Counts the rows handed to the store; a failing row throws before this line is reached.
    copy.products = int(writes.size());
    // Both splits are tried in turn. One without stored rows hands over an empty list and leaves
    // its count at 0.
    for (Distribution distribution : {Distribution::Region, Distribution::Sector}) {
        const db::Result areas = database.execute(
            statements::saving::storedAreaQuotas(distribution), {{u"VENDA"_s, source.id}});
        std::vector<QuotaStore::AreaWrite> areaWrites;
        areaWrites.reserve(areas.rows.size());
        for (const auto &row : areas.rows) {
            areaWrites.push_back(
                {ProductKey{number(row.at(0))}, AreaKey{number(row.at(1))}, number(row.at(2))});
        }
        // The bare throw passes on the exception being handled, so the store has to call this
        // handler from inside a catch block; called elsewhere it would end the program.
        store.Q_AtualizaDistribuicoes(target, distribution, areaWrites,
                                      [](size_t, const std::exception &) { throw; });
        (distribution == Distribution::Region ? copy.regions : copy.sectors) =
            int(areaWrites.size());
    }
    // a quota per product shows every product's sold amounts from its own rows
    if (mode == Distribution::None)
        store.Q_AtualizaCotaVazia(target);
    // Must stay after the last store call: whatever is written later would fall outside what this
    // commit keeps.
    block.commit();
    return copy;
}

} // namespace cota::quota

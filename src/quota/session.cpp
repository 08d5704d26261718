/*
 * Holds the state of one quota and runs the use cases that read or write it. The constructor and
 * setHeader() derive the parameters, date verdict and read-only reason; the other methods work
 * from those cached values, and only the quota's existence is read again before a write. Imports
 * and suggestions follow one pattern: the request becomes an input limited to the products and
 * areas the planner sees, the quota is checked as writable, and a preview or apply object does the
 * work. Refusals are thrown as QuotaRefused with a text for the user.
 */
#include "session.h"

#include "quota_store.h"
#include "quota_view.h"
#include "statements/imports.h"
#include "statements/list.h"

#include "db/database.h"
#include "db/dataset.h"

#include <QCoreApplication>

#include <cmath>

namespace cota::quota {

using namespace Qt::Literals::StringLiterals;

// A company the user may not see gives the same empty result as a quota that does not exist, so
// the caller cannot tell the two apart.
std::optional<QuotaSession> QuotaSession::open(db::Database &database, QuotaKey quota)
{
    const auto header = readQuotaHeader(database, quota);
    if (!header || !companyVisible(database, header->company))
        return std::nullopt;
    return QuotaSession(database, *header, true);
}

// m_header is already set when setHeader() runs, so that call sees no change of company and leaves
// the parameters to be read here. The rights must be read before it, because the read-only reason
// depends on them.
QuotaSession::QuotaSession(db::Database &database, const QuotaHeader &header, bool stored)
    : m_db(&database)
    , m_header(header)
{
    m_parameters = readCompanyParameters(database, header.company).value_or(CompanyParameters{});
    m_rights = db::readUserRights(database);
    setHeader(header, stored);
}

void QuotaSession::setHeader(const QuotaHeader &header, bool stored)
{
    // Compared before m_header is overwritten; afterwards the two codes would always be equal and
    // the old company's parameters would stay.
    const bool companyChanged = header.company.code != m_header.company.code;
    m_header = header;
    m_stored = stored;
    if (companyChanged)
        m_parameters = readCompanyParameters(*m_db, header.company).value_or(CompanyParameters{});
    // Read again on every call, since the date facts depend on the quota and company and on what
    // is stored by now.
    m_facts = readDateFacts(*m_db, header.company, header.quota);
    m_serverDay = m_facts.serverDay;
    // a stored quota by the rule of stored quotas; a new one by the rule its save will check
    m_verdict =
        stored ? storedDateVerdict(m_facts, header.date) : dateVerdict(m_facts, header.date);
    // The first reason that applies wins: campaign, then the user's rights, then the date.
    // lockedByDate() uses m_verdict and m_stored, so both must be set before this point.
    if (header.isCampaign())
        m_readOnly = ReadOnlyReason::Campaign;
    else if (m_rights.noUpdate)
        m_readOnly = ReadOnlyReason::NoUpdate;
    else if (!lockedByDate())
        m_readOnly = ReadOnlyReason::None;
    else
        m_readOnly = m_verdict == DateVerdict::BeforeToday ? ReadOnlyReason::DayPast
                                                           : ReadOnlyReason::LaterQuota;
}

std::optional<ImportLayout> QuotaSession::importLayout() const
{
    return importLayoutOfMode(m_parameters.mode);
}

QString QuotaSession::readOnlyText() const
{
    // Ids are doubles; format 'f' with no decimals prints 1234567 in full, where the default
    // format would give 1.23457e+06.
    const QString quota = QString::number(m_header.quota.id, 'f', 0);
    switch (m_readOnly) {
    case ReadOnlyReason::None:
        break;
    case ReadOnlyReason::Campaign:
        return QCoreApplication::translate(
                   "cota::quota::QuotaSession",
                   "A cota %1 é de uma campanha FIFO e não pode ser alterada.")
            .arg(quota);
    case ReadOnlyReason::DayPast:
        return QCoreApplication::translate(
                   "cota::quota::QuotaSession",
                   "A cota %1 não pode mais ser alterada: sua data é anterior à data atual.")
            .arg(quota);
    case ReadOnlyReason::LaterQuota:
        return QCoreApplication::translate(
                   "cota::quota::QuotaSession",
                   "A cota %1 não pode mais ser alterada: existe cota da empresa nesta data ou "
                   "posterior.")
            .arg(quota);
    case ReadOnlyReason::NoUpdate:
        return QCoreApplication::translate(
                   "cota::quota::QuotaSession",
                   "A cota %1 não pode ser alterada: o usuário não tem permissão para alterar "
                   "registros (NO_UPDATE).")
            .arg(quota);
    }
    return QString();
}

// Built on each call from the current header and server day, so a reference kept from before
// setHeader() may name an outdated day.
QuotaRef QuotaSession::ref() const
{
    return {m_header.quota, m_header.company,
            referenceDay(m_parameters.validatesByDay(), m_header.date, m_serverDay)};
}

bool QuotaSession::hasProductRows() const
{
    return !m_db->execute(statements::imports::productRowsExist(),
                          {{u"V_ID_DISPONIBILIDADE_VENDA"_s, m_header.quota.id}})
                .rows.empty();
}

// Derives from QuotaRefused, so a handler that treats a deleted quota differently must catch
// QuotaGone first.
QuotaGone::QuotaGone(double quota)
    : QuotaRefused(QCoreApplication::translate("cota::quota::QuotaSession",
                                               "A cota %1 foi excluída por outro usuário.")
                       .arg(quota, 0, 'f', 0))
    , m_quota(quota)
{}

// Asks the database rather than the cached header. A new quota has nothing stored to lose and
// passes without a read.
void QuotaSession::requireStillStored() const
{
    if (m_stored && !readQuotaHeader(*m_db, m_header.quota))
        throw QuotaGone(m_header.quota.id);
}

// Existence is checked first, so a deleted quota is reported as gone even when it was also
// read-only. The read-only reason is the one worked out at the last setHeader(), not a fresh one.
void QuotaSession::requireWritable() const
{
    requireStillStored();
    if (m_readOnly != ReadOnlyReason::None)
        throw QuotaRefused(readOnlyText());
}

// Returns a layout only when the quota may be written and its company's mode has one; callers that
// need just the check can ignore the result.
ImportLayout QuotaSession::writableLayout() const
{
    requireWritable();
    const auto layout = importLayout();
    if (!layout)
        throw QuotaRefused(QCoreApplication::translate(
                               "cota::quota::QuotaSession",
                               "A empresa da cota %1 não tem modo de cota que importe planilhas "
                               "(COTA_ESTOQUE_SEGMENTAR \"%2\").")
                               .arg(QString::number(m_header.quota.id, 'f', 0), m_parameters.mode));
    return *layout;
}

// Asks only when the stored value differs from both the known and the typed one. With 100 known,
// 120 stored and 150 typed, choose decides between 150 and 120; with 150 already stored there is
// nothing to ask. An area without a row counts as 0.
StoredArea QuotaSession::storeArea(ProductKey product, AreaKey area, double typed, double known,
                                   Conflict shown, const ConflictChoice &choose)
{
    requireWritable();
    const Distribution distribution = this->distribution();
    const QuotaRef quota = ref();
    // The comparison, the write and the reads after it share one block. An exception on the way,
    // from choose as well, leaves it uncommitted.
    db::AtomicBlock block(*m_db);
    // what someone else stored after the caller read the row is never overwritten unawares
    const auto stored = readStoredArea(*m_db, distribution, quota.quota, product, area);
    const double now = stored ? number(stored->quantity) : 0.0;
    StoredArea out;
    out.quantity = typed;
    if (now != known && now != typed) {
        shown.read = {known, 0};
        shown.stored = {now, 0};
        shown.typed = {typed, 0};
        // Without a choose function, or with an empty answer, the stored value is kept:
        // overwriting needs an explicit yes.
        const std::vector<bool> write = choose ? choose({shown}) : std::vector<bool>();
        if (write.empty() || !write.front())
            out.quantity = now;
    }
    QuotaStore(*m_db).Q_AtualizaDistribuicao(quota, distribution, product, area, out.quantity);
    // Read back after the write and before the commit, so the caller gets the row and totals as
    // this block leaves them.
    out.area = readStoredArea(*m_db, distribution, quota.quota, product, area);
    out.productTotals = readProductTotals(*m_db, distribution, quota.quota, product);
    block.commit();
    return out;
}

// Looks at the right to delete and not at the read-only reason. The session still counts as stored
// afterwards, so a later requireStillStored() throws QuotaGone.
void QuotaSession::remove()
{
    requireStillStored();
    if (m_rights.noDelete)
        throw QuotaRefused(QCoreApplication::translate(
            "cota::quota::QuotaSession", "O usuário não tem permissão para excluir cotas."));
    db::AtomicBlock block(*m_db);
    m_db->execute(statements::list::deleteQuota(),
                  {{u"ID_DISPONIBILIDADE_VENDA"_s, m_header.quota.id}});
    block.commit();
}

QuotaCopy QuotaSession::copyTo(const QDate &day) const
{
    return copyQuota(*m_db, m_header.quota, day);
}

void QuotaSession::saveShownRows(const PassInput &input, Inconsistencies &inconsistencies,
                                 PassProgress *progress)
{
    requireStillStored();
    SavePass(*m_db, inconsistencies).run(input, progress);
}

ImportInput QuotaSession::importInput(const ImportRequest &request) const
{
    ImportInput input;
    input.quota = ref();
    input.file = request.file;
    input.overwrite = request.overwrite;
    input.progress = request.progress;
    input.decimals = request.decimals;
    input.read = request.read;
    // Per product there are no areas to limit, so products and areas stay empty and neither list
    // is read.
    if (distribution() == Distribution::None)
        return input;
    // the products of the chosen line and the regions (sectors) the user sees, as the detail
    // screen lists them: a row naming anything else is skipped
    input.products = listedProducts(request.line);
    // The names and the key set come from one read, so they hold the same areas; the names are
    // used again to label the preview.
    input.areaNames = visibleAreaNames();
    for (auto a = input.areaNames.cbegin(); a != input.areaNames.cend(); ++a)
        input.areas.insert(a.key());
    return input;
}

db::Result QuotaSession::productRows(double line) const
{
    // The quota:: prefix is needed because the member of the same name hides the free function.
    // productRows() and productParams() pass the same header, mode and line, so a grid opened with
    // the bindings follows the same selection.
    return quota::productRows(*m_db, m_header, m_parameters.mode, line);
}

db::ParamValues QuotaSession::productParams(double line) const
{
    return quota::productParams(m_header, m_parameters.mode, line);
}

// Codes are trimmed because they are the lookup keys. If two rows share a code, the later one
// replaces the earlier.
QHash<QString, ProductKey> QuotaSession::listedProducts(double line) const
{
    const db::Result products = productRows(line);
    const int code = productColumn(products, u"CODIGO_PRODUTO"_s);
    const int key = productColumn(products, u"SEQUENCIAL_PRODUTO"_s);
    QHash<QString, ProductKey> listed;
    for (const auto &row : products.rows)
        listed.insert(row.at(code).toString().trimmed(), ProductKey{number(row.at(key))});
    return listed;
}

QSet<double> QuotaSession::visibleAreas() const
{
    QSet<double> areas;
    const QHash<double, QString> names = visibleAreaNames();
    for (auto a = names.cbegin(); a != names.cend(); ++a)
        areas.insert(a.key());
    return areas;
}

// Takes the key from the first column of areaRows() and the name from the second, so that order
// must hold. Without a split by area it returns an empty hash and reads nothing.
QHash<double, QString> QuotaSession::visibleAreaNames() const
{
    QHash<double, QString> areas;
    if (distribution() == Distribution::None)
        return areas;
    for (const auto &row : areaRows(*m_db, distribution(), 0, m_header.company).rows)
        areas.insert(number(row.at(0)), row.at(1).toString());
    return areas;
}

ImportPreview QuotaSession::previewImport(const ImportRequest &request,
                                          Inconsistencies &inconsistencies)
{
    const ImportInput input = importInput(request);
    // writableLayout() is evaluated before preview() starts, so a refused quota is turned away
    // before the import runs.
    ImportPreview preview = QuotaImport(*m_db, inconsistencies).preview(writableLayout(), input);
    nameAreas(preview, input.areaNames);
    return preview;
}

ImportPreview QuotaSession::applyImport(const ImportRequest &request, QuotaImport &importer,
                                        const ImportPreview *expected)
{
    const ImportInput input = importInput(request);
    std::optional<db::AtomicBlock> whole;
    // The outer block encloses whatever the import commits on its own, so an import that throws
    // midway leaves nothing behind. Without it, rows written before the stop remain.
    if (request.whole)
        whole.emplace(*m_db);
    ImportPreview applied = importer.apply(writableLayout(), input, expected);
    // Reached only when apply() returned normally; an exception destroys the block uncommitted.
    if (whole)
        whole->commit();
    nameAreas(applied, input.areaNames);
    return applied;
}

SuggestionInput QuotaSession::suggestionInput(const SuggestionRequest &request) const
{
    // Both limits are allowed values. The request is checked before the products and areas are
    // read.
    if (request.weeks < MinSuggestionWeeks || request.weeks > MaxSuggestionWeeks)
        throw QuotaRefused(QCoreApplication::translate("cota::quota::QuotaSession",
                                                       "O número de semanas deve ser de %1 a %2.")
                               .arg(MinSuggestionWeeks)
                               .arg(MaxSuggestionWeeks));
    // Written as !(factor > 0) so that NaN is refused too, since any comparison with NaN is false;
    // infinity passes that test and is caught by isfinite().
    if (!(request.factor > 0) || !std::isfinite(request.factor))
        throw QuotaRefused(QCoreApplication::translate("cota::quota::QuotaSession",
                                                       "O fator deve ser maior que zero."));
    SuggestionInput input;
    input.quota = ref();
    input.day = m_header.date;
    input.distribution = distribution();
    input.weeks = request.weeks;
    input.factor = request.factor;
    for (const ProductKey &product : listedProducts(request.line))
        input.products.insert(product.sequential);
    input.areas = visibleAreas();
    return input;
}

ImportPreview QuotaSession::previewSuggestion(const SuggestionRequest &request,
                                              Inconsistencies &inconsistencies)
{
    // the modes that import nothing suggest nothing either
    writableLayout();
    ImportPreview preview =
        QuotaSuggestion(*m_db, inconsistencies).preview(suggestionInput(request));
    nameAreas(preview, visibleAreaNames());
    return preview;
}

ImportPreview QuotaSession::applySuggestion(const SuggestionRequest &request,
                                            QuotaSuggestion &suggestion,
                                            const ImportPreview *expected)
{
    // Checked again although the preview did so, because another planner may have deleted the
    // quota in between.
    writableLayout();
    return suggestion.apply(suggestionInput(request), expected);
}

} // namespace cota::quota

/*
 * Drives one planner's rounds and records what each operation took and what it left in the
 * database. run passes every operation as a closure to attempt, which times it, repeats it after a
 * conflict with another planner and turns other failures into counts. Each write opens a fresh
 * session, makes its changes in one transaction and commits; only then is the last write's
 * signature recorded, which the copies and the final check rely on. The report is unsynchronised,
 * so it belongs to the planner's thread until that thread is joined.
 */
#include "load_planner.h"

#include "bench_support.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "quota/quota_copy.h"
#include "quota/session.h"
#include "quota/statements/saving.h"

#include <QHash>

#include <stdexcept>

namespace cota::bench::load {

using namespace Qt::Literals::StringLiterals;
using quota::number;

namespace {

// Counts the first try too: a conflict on the fiftieth attempt is given up as a failure.
constexpr int MaxAttempts = 50;

// Opens the quota and throws if it is missing or read-only, so callers always hold a session that
// accepts changes. Opened anew for each write, it does not carry over what an earlier operation
// had read.
quota::QuotaSession openWritable(db::Database &db, const LoadQuota &quota)
{
    auto session = quota::QuotaSession::open(db, quota.key);
    if (!session)
        throw std::runtime_error("the quota cannot be opened");
    if (session->readOnly() != quota::ReadOnlyReason::None)
        throw quota::QuotaRefused(session->readOnlyText());
    return std::move(*session);
}

} // namespace

int importWorkbook(db::Database &db, const LoadQuota &quota, const QString &path)
{
    auto session = openWritable(db, quota);
    quota::ImportRequest request;
    request.file = path;
    // Answers yes to overwriting without asking, since nobody is there to confirm: from the second
    // import on the quota already holds quantities.
    request.overwrite = [] { return true; };
    quota::Inconsistencies inconsistencies;
    db::Transaction transaction(db);
    quota::QuotaImport importer(db, inconsistencies);
    // The importer and the session work inside the transaction opened above; an exception leaves
    // before the commit is reached.
    session.applyImport(request, importer);
    transaction.commit();
    int skipped = 0;
    // The comparison adds 1 or 0, so rows skipped for other reasons are not counted.
    for (const quota::SkippedRow &row : importer.skipped())
        skipped += row.reason == quota::SkipReason::WriteFailed;
    return skipped;
}

// Keeps references to the database and the quota, which must outlive the planner. A quota with one
// planner in its list makes the planner alone, which decides whether its copies can be checked
// against an exact signature.
Planner::Planner(db::Database &db, int index, const LoadQuota &quota,
                 std::function<QString(int)> workbook, QDate firstCopyDay, double lastWrite)
    : m_db(db)
    , m_index(index)
    , m_quota(quota)
    , m_workbook(std::move(workbook))
    , m_firstCopyDay(firstCopyDay)
    , m_alone(quota.planners.size() == 1)
{
    // Seeded so that a copy has the right expected value even if the first import is given up.
    m_report.lastWrite = lastWrite;
}

// Runs body until it succeeds, fails for another reason or uses up its attempts, and lets no
// DbError or std::exception out, so one failed operation does not end the thread. The body runs
// again from its start, so it must update the report only once its work is committed.
void Planner::attempt(Operation operation, const std::function<void()> &body)
{
    // Started once, outside the loop, so the recorded time includes the failed attempts.
    Stopwatch watch;
    for (int attempt = 1;; ++attempt) {
        try {
            body();
            m_report.ms[size_t(operation)].push_back(watch.ms());
            return;
        } catch (const db::DbError &e) {
            const bool deadlock = e.code() == u"40P01"_s;
            const bool serialization = e.code() == u"40001"_s;
            const bool keyTaken = e.code() == u"23505"_s;
            if ((deadlock || serialization || keyTaken) && attempt < MaxAttempts) {
                // The conditional yields a reference to one of the three counters, and that one is
                // incremented.
                ++(deadlock        ? m_report.deadlocks
                   : serialization ? m_report.serialization
                                   : m_report.keysTaken);
                continue;
            }
            if (m_report.firstFailure.isEmpty())
                m_report.firstFailure = u"SQLSTATE "_s + e.code() + u": "_s + e.message();
        } catch (const std::exception &e) {
            if (m_report.firstFailure.isEmpty())
                m_report.firstFailure = QString::fromUtf8(e.what());
        }
        // Reached by any error that is not retried; the operation gets no time in ms, so it is
        // missing from the rate and the percentiles.
        ++m_report.failures;
        return;
    }
}

// The three operations follow each other even when one was given up. If round 3's import fails,
// the copy is expected to carry the save of round 2, because lastWrite has not moved.
void Planner::run(int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        const double imported = signature(m_index, round, Write::Import);
        attempt(Operation::Import, [&] {
            m_report.skippedRows += importWorkbook(m_db, m_quota, m_workbook(round));
            // Set only once importWorkbook has returned, which is after its commit.
            m_report.lastWrite = imported;
        });
        attempt(Operation::Copy, [&] {
            // Depends on the round alone, so a retried copy goes to the same day and two rounds
            // never do.
            const QDate day = m_firstCopyDay.addDays(round);
            const quota::QuotaCopy copy = quota::copyQuota(m_db, m_quota.key, day);
            // A refused copy comes back as a message and not as an exception; throwing makes
            // attempt count it as a failure.
            if (!copy.copied())
                throw std::runtime_error(copy.message.toStdString());
            // Taken before this round's save, so for a planner alone it is the import's signature,
            // or an older one if the import failed.
            m_report.copies.push_back({copy.quota, m_alone ? m_report.lastWrite : 0.0});
        });
        const double saved = signature(m_index, round, Write::Save);
        attempt(Operation::Save, [&] {
            save(saved);
            m_report.lastWrite = saved;
        });
    }
}

void Planner::save(double quantity)
{
    if (m_quota.distribution == quota::Distribution::None)
        saveProducts(quantity);
    else
        saveAreas(quantity);
}

// The region (sector) quotas typed into the distribution grid, stored together as one write.
void Planner::saveAreas(double quantity)
{
    auto session = openWritable(m_db, m_quota);
    // what the planner's grid shows: the quotas as stored when it read them
    QHash<std::pair<double, double>, double> shown;
    // Maps product and area to the stored quantity. It is read before the transaction begins, so
    // another planner can commit in between; storeArea is given this older value beside the new
    // one.
    for (const auto &row :
         m_db.execute(quota::statements::saving::storedAreaQuotas(m_quota.distribution),
                      {{u"VENDA"_s, m_quota.key.id}})
             .rows)
        shown.insert({number(row.at(0)), number(row.at(1))}, number(row.at(2)));
    // Answers true for every conflict, so this planner's quantity is written over the other's. The
    // answer must hold one entry per conflict.
    const quota::ConflictChoice writeTyped = [&](const std::vector<quota::Conflict> &conflicts) {
        m_report.conflicts += int(conflicts.size());
        return std::vector<bool>(conflicts.size(), true);
    };
    db::Transaction transaction(m_db);
    for (const LoadProduct &p : m_quota.products) {
        for (double area : m_quota.areas) {
            quota::Conflict conflict;
            conflict.code = p.code;
            conflict.description = u"PRODUTO"_s;
            conflict.area = area;
            // An area with no stored quota counts as shown with 0.
            session.storeArea(p.key, quota::AreaKey{area}, quantity,
                              shown.value({p.key.sequential, area}, 0.0), conflict, writeTyped);
        }
    }
    // One commit for all products and areas: this is what lets checkQuota demand a single
    // signature across the whole quota.
    transaction.commit();
}

// The product grid typed anew and saved through the save pass, as the detail's save does.
void Planner::saveProducts(double quantity)
{
    auto session = openWritable(m_db, m_quota);
    QHash<double, QList<QVariant>> stored;
    // The column order matters: the rows are read by position below, 1 and 2 for quantity and
    // weight, 3 to 6 for the sold and campaign figures.
    for (const auto &row :
         m_db.execute(u"SELECT SEQUENCIAL_PRODUTO, QUANTIDADE, PESO, QUANTIDADE_VENDA, PESO_VENDA,"
                      "       QUANTIDADE_CAMPANHA, PESO_CAMPANHA"
                      "  FROM VARGO_VEN.DISPONIBILIDADE_PRODUTO"
                      " WHERE ID_DISPONIBILIDADE_VENDA = :VENDA"_s,
                      {{u"VENDA"_s, m_quota.key.id}})
             .rows)
        stored.insert(number(row.at(0)), row);
    quota::PassInput input;
    input.quota = session.ref();
    input.resolveConflicts = [&](const std::vector<quota::Conflict> &conflicts) {
        m_report.conflicts += int(conflicts.size());
        return std::vector<bool>(conflicts.size(), true);
    };
    for (const LoadProduct &p : m_quota.products) {
        quota::ShownRow row;
        row.product = p.key;
        row.code = p.code;
        row.description = u"PRODUTO"_s;
        row.quantity = quantity;
        // checkQuota recomputes the weight from the stored quantity with the same formula, so the
        // two must change together.
        row.weight = quota::storedWeight(quantity * p.netWeight);
        const auto s = stored.constFind(p.key.sequential);
        // Gives a product without a stored row 0 in each column.
        const auto at = [&](int column) {
            return s == stored.cend() ? QVariant(0.0) : QVariant(number(s->at(column)));
        };
        // The sold and campaign figures are passed on as stored; only quantity and weight are
        // typed anew.
        row.sold = at(3);
        row.soldWeight = at(4);
        row.campaign = at(5);
        row.campaignWeight = at(6);
        // Set only for a product that has a stored row, with the values read before the
        // transaction; otherwise they keep their defaults.
        if (s != stored.cend()) {
            row.readQuantity = at(1);
            row.readWeight = at(2);
        }
        input.rows.push_back(row);
    }
    quota::Inconsistencies inconsistencies;
    db::Transaction transaction(m_db);
    quota::SavePass(m_db, inconsistencies).run(input);
    transaction.commit();
}

} // namespace cota::bench::load

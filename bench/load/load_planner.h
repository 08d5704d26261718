#pragma once

#include "load_quotas.h"

#include <QDate>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace cota::db {
class Database;
}

namespace cota::bench::load {

enum class Operation { Import, Copy, Save };
inline constexpr int OperationCount = 3;

// What one planner did.
struct PlannerReport
{
    // Milliseconds of each completed operation, its retries included.
    std::array<std::vector<double>, OperationCount> ms;
    int deadlocks = 0;     // SQLSTATE 40P01, retried
    int serialization = 0; // SQLSTATE 40001, retried
    int keysTaken = 0;     // SQLSTATE 23505: a row another planner inserted meanwhile, retried
    int failures = 0;      // operations given up
    QString firstFailure;
    // Workbook rows an import left out because their write failed (it went on without them).
    int skippedRows = 0;
    // Rows another planner had stored anew since this one read them (written over, as asked).
    int conflicts = 0;
    // The signature of the last write this planner committed to its quota.
    double lastWrite = 0;
    struct Copy
    {
        quota::QuotaKey key;
        // the signature the copy must carry: the planner's last write when it works alone on
        // the quota, 0 when others write it too
        double expected = 0;
    };
    std::vector<Copy> copies;
};

// One planner on a connection of its own. Each round it imports its workbook of the round into
// its quota, copies the quota to a day of its own and saves every row of the quota again.
class Planner
{
public:
    // workbook gives the file of a round; copy days start at firstCopyDay, one per round.
    Planner(db::Database &db, int index, const LoadQuota &quota,
            std::function<QString(int round)> workbook, QDate firstCopyDay, double lastWrite);
    void run(int rounds);
    const PlannerReport &report() const { return m_report; }

private:
    // Runs an operation, again while the server ends it as a deadlock, a serialization failure or
    // a key another planner took meanwhile.
    void attempt(Operation operation, const std::function<void()> &body);
    void save(double quantity);
    void saveAreas(double quantity);
    void saveProducts(double quantity);

    db::Database &m_db;
    int m_index;
    const LoadQuota &m_quota;
    std::function<QString(int)> m_workbook;
    QDate m_firstCopyDay;
    bool m_alone;
    PlannerReport m_report;
};

// Imports the workbook into the quota as the command line does: the quota opened through its
// session, every write in one transaction. Returns the rows the import left out because their
// write failed.
int importWorkbook(db::Database &db, const LoadQuota &quota, const QString &path);

} // namespace cota::bench::load

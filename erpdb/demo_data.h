#pragma once

#include <QDate>

namespace cota::db {
class Database;
}

namespace cota::erpdb {

struct DemoOptions
{
    // 1 gives a few hundred products and a couple of thousand orders; both grow linearly.
    int size = 1;
    // The same seed, size and day always give the same rows.
    quint32 seed = 20261215;
    // The day the order book, campaigns and quotas are laid around.
    QDate today = QDate::currentDate();
};

struct DemoSummary
{
    int companies = 0;
    int products = 0;
    int orders = 0;
    int orderItems = 0;
    int quotas = 0;
    int quotaProducts = 0;
};

// Fills a freshly created, empty ERP database with demo data: companies in every quota mode
// and validation type, products, lines, materials, sectors, regions, users, an order book (with
// deliveries of every company on each of the 56 days before today), FIFO campaigns, quotas with
// their distribution and change history, accounting entries and a company logo. Runs in one
// transaction; on failure nothing is written.
DemoSummary fillDemoData(db::Database &db, const DemoOptions &options = {});

} // namespace cota::erpdb

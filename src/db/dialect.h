#pragma once

#include "backend.h"

#include <QString>
#include <QStringList>

namespace cota::db {

// The few pieces of SQL that differ between the backends; everything else is written once.
class Dialect
{
public:
    explicit Dialect(Backend backend)
        : m_backend(backend)
    {}

    Backend backend() const { return m_backend; }

    // Expression giving the next value of a sequence, e.g. "VARGO_VEN.SQ_DISPONIBILIDADE_VENDA".
    QString nextValue(const QString &sequence) const;
    // Expression giving the server's clock as a date and time (to the second).
    QString serverClock() const;
    // Expression giving the server's date, the time of day cut off.
    QString serverDate() const;
    // Expression giving the name of the database user of the connection.
    QString currentUser() const;
    // Expression calling an ERP routine such as "VARGO.PKG_VARGO.SET_EMPRESA" with the given
    // argument texts (parameters like ":empresa"). A package routine schema.package.routine
    // is the function schema.package_routine on PostgreSQL and schema_package_routine on SQLite.
    QString routine(const QString &name, const QStringList &args = {}) const;
    // The weekday of a date expression as a number, 0 for Sunday to 6 for Saturday.
    QString weekday(const QString &date) const;
    // A number in two digits after a sign position, as the format '09' gives: 5 -> " 05",
    // -5 -> "-05"; numbers that do not fit give number signs.
    QString twoDigits(const QString &number) const;
    // Statement calling an ERP routine for its effect: "SELECT <routine(...)>".
    QString callStatement(const QString &name, const QStringList &args = {}) const;

private:
    Backend m_backend;
};

} // namespace cota::db

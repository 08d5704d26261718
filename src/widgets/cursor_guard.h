#pragma once

#include <Qt>

namespace cota::widgets {

// Shows a cursor for its lifetime and restores the earlier one when it ends, also on error.
class CursorGuard
{
public:
    explicit CursorGuard(Qt::CursorShape shape);
    ~CursorGuard();
    CursorGuard(const CursorGuard &) = delete;
    CursorGuard &operator=(const CursorGuard &) = delete;
};

// The hourglass of short operations.
class HourglassCursor : public CursorGuard
{
public:
    HourglassCursor()
        : CursorGuard(Qt::WaitCursor)
    {}
};

// The database-wait cursor of long operations.
class DatabaseWaitCursor : public CursorGuard
{
public:
    DatabaseWaitCursor()
        : CursorGuard(Qt::BusyCursor)
    {}
};

} // namespace cota::widgets

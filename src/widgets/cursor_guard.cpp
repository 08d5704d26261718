/*
 * Pushes a cursor onto Qt's override stack on construction and pops it on destruction.
 */
#include "cursor_guard.h"

#include <QCursor>
#include <QGuiApplication>

namespace cota::widgets {

CursorGuard::CursorGuard(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
}

CursorGuard::~CursorGuard()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace cota::widgets

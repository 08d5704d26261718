#pragma once

#include "db/backend.h"

#include <functional>

class QWidget;

// The library's life: start-up, the hand-over of the host's connection, the quota screen and
// shut-down. The plug-in's exports call these; tests call them in-process.
namespace cota::shell::library {

// Registers the integration clients, creates the application object when the process has none,
// then the shared objects in order: the lookup dialogs, the error form and the data module;
// short dates as "dd/mm/yyyy".
// Runs once; later calls do nothing until finish().
void startUp();
bool started();

// Adopts the host's connection and its hand-over parameters, chooses the interface language
// and installs the error form as the handler of errors that escape screen events.
void DBSync(db::NativeHandle handle);

// Creates a new quota list (kept as the latest) and shows it, modally or not.
void Ex_F_CotaEstoqueComercial(bool modal);
QWidget *latestQuotaList();

// Frees the lookup dialogs (not the report one), the error form and the data module.
void LibExit();
// What unloading releases besides: the remaining shared objects, every quota list still alive,
// the integration clients and the application object when the library created it.
void unload();
// True once the process has begun to exit (exit() or a return from main), as opposed to the
// library being unloaded while the process goes on. Known from the first startUp() on.
bool processExiting();

} // namespace cota::shell::library

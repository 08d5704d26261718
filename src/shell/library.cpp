#include "library.h"

#include "services/application.h"
#include "services/data_module.h"
#include "services/error_form.h"

#include "db/database.h"
#include "db/error.h"
#include "db/query.h"
#include "erpdb/erpdb.h"
#include "integration/integration.h"
#include "quota/screens/quota_list.h"
#include "reports/inconsistency_report.h"
#include "search/filter_dialog.h"
#include "search/search_dialogs.h"

#include <QGuiApplication>
#include <QLocale>
#include <QPointer>

#include <cxxabi.h>
#include <dlfcn.h>
#include <pthread.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <memory>
#include <vector>

namespace cota::shell::library {

using namespace Qt::Literals::StringLiterals;
using namespace cota::services;

namespace {

struct State
{
    bool started = false;
    Application *ownApplication = nullptr;
    std::vector<QPointer<QWidget>> quotaLists;
};

State &state()
{
    static State s;
    return s;
}

int g_argc = 1;
char g_name[] = "cotaestoque";
char *g_argv[] = {g_name, nullptr};

// Qt's core keeps pointers into its GUI libraries once they were used; they must stay loaded
// after the plug-in is unloaded, or a second load of the plug-in would find those pointers
// dangling.
void pinLibraryOf(const void *symbol)
{
    Dl_info info;
    if (dladdr(symbol, &info) && info.dli_fname)
        dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}

// Locked by the C library's exit handlers when the process exits. The handler is the C library's
// own pthread_mutex_lock, registered for the whole process (not for this library), so it stays
// valid after the library is unloaded; the mutex is never freed for the same reason.
pthread_mutex_t *exitMark()
{
    static pthread_mutex_t *mark = [] {
        auto *m = new pthread_mutex_t;
        pthread_mutex_init(m, nullptr);
#if defined(__SANITIZE_ADDRESS__)
        __lsan_ignore_object(m); // kept on purpose: only the C library's exit list holds it
#endif
        // through void (*)(): the C calling convention passes the pointer alike
        const auto lock =
            reinterpret_cast<void (*)(void *)>(reinterpret_cast<void (*)()>(&pthread_mutex_lock));
        abi::__cxa_atexit(lock, m, nullptr);
        return m;
    }();
    return mark;
}

template<typename T> void release(T *&shared)
{
    // the library-wide reference is cleared before its object goes
    T *object = shared;
    shared = nullptr;
    delete object;
}

} // namespace

void startUp()
{
    State &s = state();
    if (s.started)
        return;
    exitMark();
    pinLibraryOf(&QApplication::staticMetaObject);
    pinLibraryOf(&QGuiApplication::staticMetaObject);
    // first, so that a settings error leaves nothing made
    integration::load();
    if (!QCoreApplication::instance())
        s.ownApplication = new Application(g_argc, g_argv);
    search::F_PesquisaGlobal = new search::TF_PesquisaGlobal();
    search::F_PesquisaGlobal2 = new search::TF_PesquisaGlobal2();
    search::F_PesquisaGlobal5 = new search::TF_PesquisaGlobal5();
    search::F_PesquisaGlobal5Report = new search::TF_PesquisaGlobal5Report();
    search::registerFilterDialog();
    F_Erro = new TF_Erro();
    F_Erro->setAccountingReport(&reports::MostraInconsistencias);
    DataModule_Library = new TDataModule_Library();
    // On SQLite the ERP's routines live in the connection: one the library opens itself gets
    // them as every program that opens the ERP database does.
    db::Database::setSqliteSetup([](void *handle, const QString &folder) {
        auto *sqlite = static_cast<sqlite3 *>(handle);
        erpdb::setupSqlite(sqlite, folder);
        const QString user = DataModule_Library
                                 ? DataModule_Library->Database1->param(u"USER NAME"_s).trimmed()
                                 : QString();
        if (!user.isEmpty())
            erpdb::setSqliteUser(sqlite, user);
    });
    // dates the library turns into text read "dd/mm/yyyy"
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    s.started = true;
}

bool processExiting()
{
    pthread_mutex_t *mark = exitMark();
    if (pthread_mutex_trylock(mark) != 0)
        return true;
    pthread_mutex_unlock(mark);
    return false;
}

bool started()
{
    return state().started;
}

void DBSync(db::NativeHandle handle)
{
    startUp();
    if (auto *app = Application::instance()) {
        app->setErrorHandler([](const QString &message) {
            if (F_Erro)
                F_Erro->Translate(nullptr, message);
        });
    }
    db::Database &database = *DataModule_Library->Database1;
    db::Query::closeAll(database);
    database.close();
    database.adopt(handle);
    const QString params = DataModule_Library->LeParametrosSessao();
    database.close();
    database.setParamsText(params);
    database.adopt(handle);

    bool ok = false;
    int language = database.param(u"LANGUAGE"_s).trimmed().toInt(&ok);
    if (!ok)
        language = 1;
    DataModule_Library->siLangDispatcher_Main->setActiveLanguage(language);
}

void Ex_F_CotaEstoqueComercial(bool modal)
{
    startUp();
    State &s = state();
    QWidget *list = quota::Ex_F_CotaEstoqueComercial(modal);
    std::erase_if(s.quotaLists, [](const QPointer<QWidget> &p) { return p.isNull(); });
    if (list)
        s.quotaLists.emplace_back(list);
}

QWidget *latestQuotaList()
{
    const auto &lists = state().quotaLists;
    return lists.empty() ? nullptr : lists.back().data();
}

void LibExit()
{
    if (!state().started)
        startUp(); // freeing without a previous DBSync still frees what start-up made
    if (auto *app = Application::instance())
        app->setErrorHandler(nullptr);
    release(search::F_PesquisaGlobal);
    release(search::F_PesquisaGlobal2);
    release(search::F_PesquisaGlobal5);
    release(search::F_PesquisaGlobal5Report);
    release(F_Erro);
    release(DataModule_Library);
}

void unload()
{
    State &s = state();
    if (!s.started)
        return;
    for (auto &list : s.quotaLists)
        delete list.data();
    s.quotaLists.clear();
    release(search::F_PesquisaGlobal);
    release(search::F_PesquisaGlobal2);
    release(search::F_PesquisaGlobal5);
    release(search::F_PesquisaGlobal5Report);
    release(F_Erro);
    release(DataModule_Library);
    integration::unload();
    db::Database::setSqliteSetup(nullptr);
    delete s.ownApplication;
    s.ownApplication = nullptr;
    s.started = false;
}

} // namespace cota::shell::library

/* The plug-in's three exports and the connection handle the host hands over.
 *
 * Call order: load the library; DBSync with the host's open connection (after writing the
 * hand-over rows to vargo.vargo_session on that connection); Ex_F_CotaEstoqueComercial as often
 * as needed; LibExit; unload the library. All calls on the host's user-interface thread.
 *
 * Errors: an error that ends a call is returned as its message text (UTF-8), valid until the
 * next call into the library; NULL means the call succeeded. Nothing else crosses the boundary:
 * errors that arise inside a screen's events are shown by the library's error form once
 * DBSync has installed it. */
#ifndef COTAESTOQUE_H
#define COTAESTOQUE_H

#if defined(COTAESTOQUE_BUILD)
#define COTAESTOQUE_EXPORT __attribute__((visibility("default")))
#else
#define COTAESTOQUE_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Which database the native handle belongs to. */
enum CotaBackend { COTA_BACKEND_SQLITE = 0, COTA_BACKEND_POSTGRES = 1 };

/* The host's open connection: a sqlite3* prepared with the ERP database's set-up, or a PGconn*.
 * The library only uses the handle; it never closes it. */
typedef struct CotaConnection
{
    int backend; /* enum CotaBackend */
    void *native;
} CotaConnection;

/* Adopts the host's connection and parameters, chooses the interface language from the
 * hand-over row "LANGUAGE" and installs the error form. The reserved values are ignored. */
COTAESTOQUE_EXPORT const char *DBSync(void *reserved1, const CotaConnection *connection,
                                      void *reserved2);

/* Opens the commercial stock quota list: modally (returns when it is closed) when modal is
 * non-zero, otherwise it returns at once and the list runs in the host's event loop. */
COTAESTOQUE_EXPORT const char *Ex_F_CotaEstoqueComercial(void *reserved, unsigned char modal);

/* Frees the library's shared objects; the host unloads the library next. */
COTAESTOQUE_EXPORT void LibExit(void);

typedef const char *(*CotaDBSyncFn)(void *, const CotaConnection *, void *);
typedef const char *(*CotaOpenFn)(void *, unsigned char);
typedef void (*CotaLibExitFn)(void);

#ifdef __cplusplus
}
#endif

#endif

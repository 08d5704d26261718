/*
 * Turns the options of a command line into an open database and a quota session, and turns what a
 * command throws into a message and an exit status. A command body first collects its options,
 * then builds an ErpConnection, which opens one of the two backends and takes on the ERP user, and
 * then asks openQuota for the session. The Database that the connection hands out works on a
 * handle the connection owns, so the connection must outlive it and the sessions opened on it.
 * Problems with the input travel as Refused up to runGuarded, which is the outermost call of a
 * command.
 */
#include "erp_connection.h"
#include "texts.h"

#include "db/conninfo.h"
#include "db/database.h"
#include "db/error.h"
#include "erpdb/erpdb.h"

#include <sqlite3.h>

#include <iostream>

namespace cota::cli {

using namespace Qt::Literals::StringLiterals;

QString optionValue(const std::vector<std::string> &args, std::size_t &i)
{
    if (i + 1 >= args.size())
        throw Refused(Texts::tr("%1 pede um valor").arg(QString::fromStdString(args[i])));
    // i is left on the value, not after it: the caller's loop makes the last step.
    return QString::fromStdString(args[++i]);
}

bool takeCommonOption(const std::vector<std::string> &args, std::size_t &i,
                      ConnectionOptions &options)
{
    // Bound to the option itself, so it still names the option after optionValue has moved i.
    const std::string &a = args[i];
    if (a == "--sqlite")
        options.sqliteDir = optionValue(args, i);
    else if (a == "--postgres")
        options.conninfo = optionValue(args, i);
    else if (a == "--user") {
        options.user = optionValue(args, i);
        // an empty name would silently run as the connection's user
        if (options.user.trimmed().isEmpty())
            throw Refused(Texts::tr("--user: indique o nome do usuário do ERP"));
    } else if (a == "--help" || a == "-h")
        options.help = true;
    else
        return false;
    return true;
}

// The whole text must be a decimal number above 0: "12" gives 12.0, while "", "1.5", "12x", "0"
// and "-3" are refused. Keys are doubles in this program, which hold whole numbers exactly up to
// 2^53.
double wholeNumber(const QString &option, const QString &text)
{
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n <= 0)
        throw Refused(Texts::tr("%1: número inválido: %2").arg(option, text));
    return double(n);
}

// The padded form is tried first, then the one without leading zeros, so both 05/03/2025 and
// 5/3/2025 give 5 March. The day comes before the month, and a day that does not exist, such as
// 31/02/2025, fails both forms.
QDate dayOf(const QString &option, const QString &text)
{
    QDate day = QDate::fromString(text, u"dd/MM/yyyy"_s);
    if (!day.isValid())
        day = QDate::fromString(text, u"d/M/yyyy"_s);
    if (!day.isValid())
        throw Refused(Texts::tr("%1: data inválida: %2 (use DD/MM/AAAA)").arg(option, text));
    return day;
}

QString commonUsage()
{
    return Texts::tr("  --sqlite DIR          a pasta do banco de dados SQLite do ERP\n"
                     "  --postgres CONNINFO   a conexão PostgreSQL (a senha vem do arquivo de "
                     "senhas do\n"
                     "                        libpq, nunca da linha de comando)\n"
                     "  --user NOME           o usuário do ERP cujas permissões valem (padrão: o "
                     "da conexão)\n"
                     "  --language N          o idioma das mensagens: 1 português (padrão), 2 "
                     "espanhol, 3 inglês\n"
                     "Saída: linhas separadas por tabulação com uma linha de cabeçalho. Situação "
                     "de saída:\n"
                     "0 feito, 2 recusado ou entrada inválida, 3 falha do banco de dados.\n");
}

// The inner quotes are doubled before the outer ones are added; the other way round, the outer
// pair would be doubled too. A name ab"c becomes "ab""c".
QString quotedIdentifier(const QString &name)
{
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

ErpConnection::ErpConnection(const ConnectionOptions &options)
{
    // The two are equal when both are empty or both are given, so this one test refuses no
    // database as well as two.
    if (options.sqliteDir.isEmpty() == options.conninfo.isEmpty())
        throw Refused(Texts::tr("indique um banco de dados: --sqlite PASTA ou --postgres CONEXAO"));
    // A C string ends at its first NUL, so a name holding one could be taken for a shorter name.
    if (options.user.contains(QChar(0)))
        throw Refused(Texts::tr("nome de usuário inválido"));
    m_db = std::make_unique<db::Database>(u"cota"_s, u"cota_alias"_s);
    if (!options.sqliteDir.isEmpty()) {
        m_sqlite = erpdb::openSqlite(options.sqliteDir);
        if (!options.user.isEmpty())
            erpdb::setSqliteUser(m_sqlite, options.user);
        // The Database only works on the handle; closing it stays with this class, in the
        // destructor.
        m_db->adopt({db::Backend::SQLite, m_sqlite});
        return;
    }
    // Checked before connecting, and rethrown as Refused so that it ends as bad input, status 2.
    try {
        db::refusePasswordInConninfo(options.conninfo);
    } catch (const db::UsageError &e) {
        throw Refused(e.message());
    }
    m_pg = db::openPostgres(options.conninfo);
    m_db->adopt(m_pg->native());
    // The order matters: SET SESSION AUTHORIZATION also resets the current role, so SET ROLE has
    // to come second, and the right to take the role is then judged by the user just set.
    try {
        // the name is bound as an identifier, never pasted as it came
        if (!options.user.isEmpty())
            m_db->execute(u"SET SESSION AUTHORIZATION "_s + quotedIdentifier(options.user));
        // the ERP's programs work under this role (its rights come with the membership)
        m_db->execute(u"SET ROLE VARGO_USER"_s);
    } catch (const db::DbError &e) {
        // 22023: no such role; 42501: the connection may not act for it
        if (e.code() != u"22023"_s && e.code() != u"42501"_s)
            throw;
        // Only these two codes blame the user that was named; other errors go on as DbError and
        // end with status 3.
        throw Refused(
            options.user.isEmpty()
                ? Texts::tr("o usuário da conexão não pode ser usado: %1").arg(e.message())
                : Texts::tr("o usuário %1 não pode ser usado: %2").arg(options.user, e.message()));
    }
}

ErpConnection::~ErpConnection()
{
    // The Database goes first because it works on the handles released after it. Left to the
    // member destructors, it would go only after this body, when the SQLite handle is already
    // closed.
    m_db.reset();
    m_pg.reset();
    if (m_sqlite)
        sqlite3_close(m_sqlite);
}

// (lupdate loses the namespace of a function whose return type it cannot resolve)
using quota::QuotaSession;

// The empty text is tested apart so that a missing --quota is asked for, rather than reported as
// an invalid number.
double quotaId(const QString &id)
{
    if (id.isEmpty())
        throw Refused(Texts::tr("indique a cota: --quota ID"));
    return wholeNumber(u"--quota"_s, id);
}

QuotaSession openQuota(db::Database &db, const QString &id)
{
    auto session = quota::QuotaSession::open(db, quota::QuotaKey{quotaId(id)});
    // a quota of a company the user may not see is as unknown to them as one that is not there
    if (!session)
        throw Refused(
            Texts::tr("a cota %1 não existe ou o usuário não tem acesso à sua empresa").arg(id));
    return std::move(*session);
}

// The catch order matters: Refused is itself a std::exception, so the general handler must stay
// last or refusals would end with 3. A status the body returns is passed on as it is.
int runGuarded(const char *command, int (*body)(const std::vector<std::string> &),
               const std::vector<std::string> &args)
{
    try {
        return body(args);
    } catch (const Refused &e) {
        std::cerr << "cota " << command << ": " << e.what() << '\n';
        return 2;
    } catch (const quota::QuotaRefused &e) {
        std::cerr << "cota " << command << ": " << e.what() << '\n';
        return 2;
    } catch (const db::DbError &e) {
        // another program held the write lock past the wait: the command's transaction was
        // undone
        const QString text =
            e.busy() ? Texts::tr("o banco de dados está em uso por outro programa; nada foi "
                                 "alterado, tente de novo: %1")
                           .arg(e.message())
            : e.retryable() ? Texts::tr("outro usuário ou o servidor impediu a gravação; nada foi "
                                        "alterado, tente de novo: %1")
                                  .arg(e.message())
                            : Texts::tr("falha no banco de dados: %1").arg(e.message());
        // busy() is asked before retryable(), so an error for which both hold gets the text about
        // the lock.
        std::cerr << "cota " << command << ": " << text.toStdString() << '\n';
        return 3;
    } catch (const erpdb::SetupError &e) {
        std::cerr << "cota " << command << ": "
                  << Texts::tr("falha no banco de dados: %1")
                         .arg(QString::fromUtf8(e.what()))
                         .toStdString()
                  << '\n';
        return 3;
    } catch (const std::exception &e) {
        std::cerr << "cota " << command << ": "
                  << Texts::tr("falha: %1").arg(QString::fromUtf8(e.what())).toStdString() << '\n';
        return 3;
    }
}

} // namespace cota::cli

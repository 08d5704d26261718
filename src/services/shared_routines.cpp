/*
 * Runs small lookups and scratch-table writes against the shared database, found by name on each
 * call. Most reads go through single(), which fetches one column by name and reports a missing row
 * as an invalid QVariant, so each caller picks its own fallback. Failures differ by routine:
 * ProximoSequencial folds them into one message, LogotipoEmpresa turns them into no image, and the
 * others let them reach the caller. RegistroAlterado runs no statement and just inspects the data
 * set it is given.
 */
#include "shared_routines.h"

#include "db/database.h"
#include "db/dataset.h"
#include "db/error.h"
#include "db/query.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace cota::services {

using namespace Qt::Literals::StringLiterals;

namespace {

db::Database &database()
{
    return db::Database::byName(u"Data_Base"_s);
}

// The value of one column of the only row of a statement, or null when no row.
QVariant single(const QStringList &lines, const db::ParamValues &values, const QString &column)
{
    db::Query q(nullptr, u"Data_Base"_s);
    q.setSql(lines);
    for (const auto &[name, value] : values)
        q.setParam(name, value);
    q.open();
    // The column name must match the alias in the caller's SELECT.
    return q.isEmpty() ? QVariant() : q.fieldByName(column).value();
}

} // namespace

QDateTime DataHoraServidor()
{
    const QVariant value =
        single({u"SELECT "_s + database().dialect().serverClock() + u" \"Data\""_s}, {}, u"Data"_s);
    // A server clock that yields a plain date becomes midnight of that day. With no row, the
    // result is an invalid QDateTime.
    return value.typeId() == QMetaType::QDate ? QDateTime(value.toDate(), QTime(0, 0))
                                              : value.toDateTime();
}

double ProximoSequencial(const QString &sequence)
{
    const QString name = sequence.trimmed();
    const QString missing = u"Sequence "_s + name + u" não existe!"_s;
    // sequence names are program text; anything else cannot name a sequence
    static const QRegularExpression valid(
        u"^[A-Za-z_][A-Za-z0-9_$#]*(\\.[A-Za-z_][A-Za-z0-9_$#]*)?$"_s);
    // The name is joined into the SQL text because an identifier cannot be bound as a parameter,
    // so this pattern decides what gets there. It takes a name with an optional schema:
    // "VARGO.SEQ_1" passes, while "1A", "A.B.C" and an empty name are refused before any query.
    if (!valid.match(name).hasMatch())
        throw db::DbError(missing);
    try {
        const QVariant value =
            single({u"SELECT "_s + database().dialect().nextValue(name) + u" SEQUENCIAL"_s}, {},
                   u"SEQUENCIAL"_s);
        if (!value.isValid())
            throw db::DbError(missing);
        return value.toDouble();
    } catch (const std::exception &) {
        // The cause is dropped: a lost connection gives the same message as an unknown sequence.
        throw db::DbError(missing);
    }
}

QVariant EmpresaAtual()
{
    const QVariant value =
        single({u"SELECT "_s + database().dialect().routine(u"VARGO.PKG_VARGO.GET_EMPRESA"_s) +
                u" EMPRESA"_s},
               {}, u"EMPRESA"_s);
    // Converting through double accepts a number in whatever type the driver returns and cuts off
    // any fraction. With no row the result is 0, which NomeEmpresa shows as "<Todas>".
    return value.isValid() ? QVariant(int(value.toDouble())) : QVariant(0);
}

QString NomeEmpresa(double empresa)
{
    // Answers without a query. A free function has no tr(), so the translation context is spelled
    // out.
    if (empresa <= 0)
        return QCoreApplication::translate("cota::services::NomeEmpresa", "<Todas>");
    QString name =
        single({u"select RAZAO_SOCIAL NOME from VARGO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"_s},
               {{u"empresa"_s, empresa}}, u"NOME"_s)
            .toString();
    // only a to z: accented letters keep their case
    for (QChar &c : name) {
        // The two cases lie 32 code units apart, so 'a' (97) becomes 'A' (65). "São" comes out as
        // "SãO".
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    }
    return name;
}

std::optional<QImage> LogotipoEmpresa()
{
    try {
        const QVariant logo =
            single({u"SELECT LOGOTIPO FROM VARGO_FIS.EMPRESA"_s,
                    u" WHERE CODIGO_EMPRESA = "_s +
                        database().dialect().routine(u"VARGO.PKG_VARGO.GET_EMPRESA"_s)},
                   {}, u"LOGOTIPO"_s);
        if (!logo.isValid())
            return std::nullopt;
        QImage image;
        // The format is detected from the bytes themselves; an empty or unreadable logo ends up as
        // no image.
        if (!image.loadFromData(logo.toByteArray()))
            return std::nullopt;
        return image;
    } catch (const std::exception &) {
        return std::nullopt; // a missing logo never stops a listing
    }
}

QVariant BuscaValor(const QString &table, const QString &column, const QString &keyColumn,
                    const QString &condition, const QVariant &key)
{
    QStringList lines = {u"SELECT "_s + column + u" FROM "_s + table + u" WHERE "_s + keyColumn +
                         u" = :1"_s};
    // The parentheses keep an OR inside the condition from bypassing the key test: "A = 1 OR B =
    // 2" must narrow the row found by key, not add others.
    if (!condition.isEmpty())
        lines.append(u"AND ("_s + condition + u')');
    db::Query q(nullptr, u"data_base"_s);
    q.setSql(lines);
    q.setParam(u"1"_s, key.toString());
    q.open();
    // When several rows match, the first one delivered wins, and no order is requested.
    return q.isEmpty() ? QVariant() : q.field(0).value();
}

void LimpaClausulaIn(int chave)
{
    // InsereClausulaIn only adds rows, so values left from an earlier use of the same key stay in
    // the list unless this runs first.
    database().execute(u"DELETE FROM VARGO.CLAUSULA_IN WHERE CHAVE = :Chave"_s,
                       {{u"Chave"_s, chave}});
}

void InsereClausulaIn(int chave, const QVariant &valor)
{
    QString column;
    // The type picks the column, and each text also closes the column list opened in the INSERT
    // below. Types not listed, such as LongLong and Bool, raise the error, so callers must convert
    // them first.
    switch (valor.typeId()) {
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Float:
    case QMetaType::Double:
    case QMetaType::UChar:
        column = u"NUMERO ) "_s;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        column = u"DATA )"_s;
        break;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        column = u"CARACTER ) "_s;
        break;
    default:
        throw db::DbError(u"Tipo de dado inválido!"_s);
    }
    // A variant can have a listed type and still hold no value, which the switch lets through.
    if (valor.isNull())
        throw db::DbError(u"Tipo de dado inválido!"_s);
    // the value goes with its own type, so no date or number format stands in between
    const QVariant bound = valor.typeId() == QMetaType::QByteArray
                               ? QVariant(QString::fromLocal8Bit(valor.toByteArray()))
                               : valor;
    database().execute(QStringList{u"INSERT INTO VARGO.CLAUSULA_IN ( CHAVE , "_s, column,
                                   u"VALUES ( :CHAVE , :DADOS )"_s},
                       {{u"CHAVE"_s, chave}, {u"DADOS"_s, bound}});
}

bool RegistroAlterado(const db::DataSet *dataSet)
{
    if (!dataSet || !dataSet->isActive() || dataSet->recNo() < 0)
        return false;
    const auto state = dataSet->state();
    for (int i = 0; i < dataSet->fieldCount(); ++i) {
        const db::Field &field = dataSet->field(i);
        // An edited record is compared with its old values, so typing a value and restoring it
        // counts as unchanged. A new record has nothing to compare with, and one non-null field is
        // enough.
        if (state == db::DataSet::State::Edit) {
            // Null and empty text both read as "", so going from one to the other is no change.
            const QVariant now = field.value();
            const QVariant before = field.oldValue();
            // large objects compare as bytes, every other field as text
            const bool changed = field.type() == db::FieldType::Blob
                                     ? now.toByteArray() != before.toByteArray()
                                     : now.toString() != before.toString();
            if (changed)
                return true;
        } else if (state == db::DataSet::State::Insert) {
            if (!field.isNull())
                return true;
        }
    }
    return false;
}

} // namespace cota::services

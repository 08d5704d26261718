#pragma once

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QVariant>

#include <optional>

namespace cota::db {
class DataSet;
}

// Small database tasks every screen uses; each runs one statement on "Data_Base".
namespace cota::services {

// The database server's date and time of day.
QDateTime DataHoraServidor();
// The next value of a sequence; any failure becomes "Sequence <name> não existe!".
double ProximoSequencial(const QString &sequence);
// The session's current company.
QVariant EmpresaAtual();
// The company's name with the letters a to z in capitals; "<Todas>" for zero or less; empty
// when no company has the code.
QString NomeEmpresa(double empresa);
// The current company's logo (BMP or PNG), or nothing; never fails.
std::optional<QImage> LogotipoEmpresa();
// The first column of the row whose key column holds the key value (bound as text), or null.
// Table, columns and condition are program text, never user input.
QVariant BuscaValor(const QString &table, const QString &column, const QString &keyColumn,
                    const QString &condition, const QVariant &key);
// Clears the scratch list of one key of VARGO.CLAUSULA_IN.
void LimpaClausulaIn(int chave);
// Adds one value to a scratch list: numbers to NUMERO, dates to DATA, texts to CARACTER; any
// other type raises "Tipo de dado inválido!" before anything is written.
void InsereClausulaIn(int chave, const QVariant &valor);
// Whether the current record of a data set holds unsaved changes.
bool RegistroAlterado(const db::DataSet *dataSet);

inline QVariant IIf(const QVariant &condition, const QVariant &whenTrue, const QVariant &whenFalse)
{
    return condition.toBool() ? whenTrue : whenFalse;
}

} // namespace cota::services

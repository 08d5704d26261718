// A query row written as JSON through a field map: every kind, nulls, and values a kind cannot
// take.

#include "integration_test_util.h"

#include "db/dataset.h"
#include "integration/boleto_maps.h"
#include "integration/row_json.h"

#include <QDateTime>

using namespace cota;
using namespace cota::integration;
using namespace Qt::Literals::StringLiterals;

namespace {

using enum TJSONTipoCampo;

// One field of each kind, one that no column feeds and one keyed by its API name.
JsonFieldMap everyKind()
{
    // In add, the third argument is the JSON name when it is given. The order of the add calls is
    // the order of the fields in the expected objects, so a line moved here also moves in both
    // expected texts.
    JsonFieldMap map;
    map.add(u"NOME"_s, u"NOME"_s, u"nome"_s, tpString);
    map.add(u"PESO"_s, u"PESO"_s, u"peso"_s, tpNumeric);
    map.add(u"QTDE"_s, u"QTDE"_s, u"quantidade"_s, tpInteger);
    map.add(u"ATIVO"_s, u"ATIVO"_s, u"ativo"_s, tpBoolean);
    map.add(u"EMISSAO"_s, u"EMISSAO"_s, u"emissao"_s, tpDate);
    map.add(u"ALTERADO"_s, u"ALTERADO"_s, u"alterado"_s, tpDateTime);
    map.add(u"VALOR"_s, u"VALOR"_s, u"valor"_s, tpMoney);
    // Without a column the field is still written, as null, so the object keeps it in its place on
    // a full row too.
    map.add(QString(), QString(), u"semColuna"_s, tpString);
    // With the later names empty, the first argument serves as both JSON name and column. The
    // output says "Parcela" while the data set defines PARCELA, so the column lookup must ignore
    // case.
    map.add(u"Parcela"_s, QString(), QString(), tpInteger);
    return map;
}

// A small data set: a full row and a row of nulls.
void fill(db::DataSet &ds)
{
    // Rows are loaded by position, so the values in each row below have to follow this order of
    // fields.
    ds.defineFields({{u"NOME"_s, db::FieldType::Text},
                     {u"PESO"_s, db::FieldType::Number},
                     {u"QTDE"_s, db::FieldType::Number},
                     {u"ATIVO"_s, db::FieldType::Text},
                     {u"EMISSAO"_s, db::FieldType::Date},
                     {u"ALTERADO"_s, db::FieldType::DateTime},
                     {u"VALOR"_s, db::FieldType::Number},
                     {u"PARCELA"_s, db::FieldType::Number}});
    ds.createDataSet();
    std::vector<QList<QVariant>> rows;
    rows.push_back({u"Picanha \"Premium\"\nç"_s, 12.345, 40.0, u"S"_s, QDate(2024, 3, 5),
                    QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15)), 1234.5, 2.0});
    // The first value is empty text, not a null variant, and the expected JSON is null for it as
    // well.
    rows.push_back({u""_s, QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(),
                    QVariant()});
    ds.loadRows(std::move(rows));
    // rowToJson reads the row the cursor is on, so the cursor must stand on the full row before
    // the test begins.
    ds.first();
}

} // namespace

TEST(RowJson, EveryKindAndNulls)
{
    db::DataSet ds;
    fill(ds);
    const JsonFieldMap map = everyKind();
    // 40.0 is written as 40, "S" as true, and 1234.5 with two decimals as money. The ç stays as
    // its two UTF-8 bytes, while quotes and the line break are escaped.
    EXPECT_EQ(rowToJson(map, ds),
              QByteArray("{\"nome\":\"Picanha \\\"Premium\\\"\\n\xc3\xa7\",\"peso\":12.345,"
                         "\"quantidade\":40,\"ativo\":true,\"emissao\":\"2024-03-05\","
                         "\"alterado\":\"2024-03-05T14:30:15\",\"valor\":1234.50,"
                         "\"semColuna\":null,\"Parcela\":2}"));
    ds.next();
    EXPECT_EQ(rowToJson(map, ds),
              QByteArray("{\"nome\":null,\"peso\":null,\"quantidade\":null,\"ativo\":null,"
                         "\"emissao\":null,\"alterado\":null,\"valor\":null,\"semColuna\":null,"
                         "\"Parcela\":null}"));
}

TEST(RowJson, AColumnTheRowLacksIsNull)
{
    JsonFieldMap map;
    map.add(u"A"_s, u"A"_s, u"a"_s, tpNumeric);
    map.add(u"B"_s, u"B"_s, u"b"_s, tpString);
    // This form takes a function instead of a data set. An empty optional means that the row has
    // no such column, which is different from a column holding a null, yet both are written as
    // null.
    const RowValues row = [](const QString &column) -> std::optional<QVariant> {
        if (column == u"A"_s)
            return QVariant(3);
        return std::nullopt;
    };
    EXPECT_EQ(rowToJson(map, row), QByteArray("{\"a\":3,\"b\":null}"));
}

TEST(RowJson, ValuesOfEachKind)
{
    const QDateTime local(QDate(2024, 3, 5), QTime(14, 30, 15));
    // Some rows guard precision. 9007199254740993 is 2^53 + 1, which a double cannot hold, so it
    // must not pass through one. 1.005 and -2.675 are stored slightly nearer zero than written,
    // yet must round to 1.01 and -2.68, so rounding has to follow the decimal digits. -0.001
    // rounds to zero and loses its sign. A UTC time gets a Z and its milliseconds; a local one
    // gets neither suffix nor empty fraction.
    struct Row
    {
        TJSONTipoCampo tipo;
        QVariant value;
        QByteArray json;
    } rows[] = {
        {tpString, u"ç\t\x01"_s, "\"\xc3\xa7\\t\\u0001\""},
        {tpString, QDate(2024, 3, 5), "\"05/03/2024\""},
        {tpString, local, "\"05/03/2024 14:30:15\""},
        {tpString, 123.0, "\"123\""},
        {tpString, 0.1, "\"0.1\""},
        {tpNumeric, 1e20, "100000000000000000000"},
        {tpNumeric, u" 12.5 "_s, "12.5"},
        {tpNumeric, -0.25, "-0.25"},
        {tpNumeric, 3, "3"},
        {tpInteger, 40.0, "40"},
        {tpInteger, u"7"_s, "7"},
        {tpInteger, qlonglong(9007199254740993LL), "9007199254740993"},
        {tpBoolean, true, "true"},
        {tpBoolean, 0.0, "false"},
        {tpBoolean, u"n"_s, "false"},
        {tpBoolean, u"Sim"_s, "true"},
        {tpDate, u"05/03/2024"_s, "\"2024-03-05\""},
        {tpDate, local, "\"2024-03-05\""},
        {tpDate, u"2024-03-05"_s, "\"2024-03-05\""},
        {tpDateTime, QDate(2024, 3, 5), "\"2024-03-05T00:00:00\""},
        {tpDateTime, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15, 250), Qt::UTC),
         "\"2024-03-05T14:30:15.250Z\""},
        {tpDateTime, u"05/03/2024 14:30:15"_s, "\"2024-03-05T14:30:15\""},
        {tpMoney, 1234.5, "1234.50"},
        {tpMoney, 0.125, "0.13"},
        {tpMoney, 1.005, "1.01"},
        {tpMoney, -2.675, "-2.68"},
        {tpMoney, 9.999, "10.00"},
        {tpMoney, u"15"_s, "15.00"},
        {tpMoney, 7, "7.00"},
        {tpMoney, 0.0, "0.00"},
        {tpMoney, -0.001, "0.00"},
        {tpMoney, QVariant(), "null"},
        {tpInteger, u""_s, "null"},
    };
    // All rows share one assertion, so the kind and the value are printed to tell which row
    // failed.
    for (const Row &r : rows)
        EXPECT_EQ(jsonValue(r.tipo, r.value), r.json)
            << tipoCampoName(r.tipo).toStdString() << ' ' << r.value.toString().toStdString();
}

TEST(RowJson, ValuesAKindCannotTake)
{
    // These must be refused rather than written as null or altered: a decimal comma, NaN and
    // infinity, which JSON has no number for, 1.5 as an integer, 1e400, which is beyond a double,
    // and a 31st of February. Money takes the integer 7 in the test above but not the boolean
    // true.
    struct Row
    {
        TJSONTipoCampo tipo;
        QVariant value;
    } rows[] = {
        {tpNumeric, u"abc"_s},    {tpNumeric, u"1,5"_s},     {tpNumeric, qQNaN()},
        {tpInteger, 1.5},         {tpInteger, u"1e400"_s},   {tpBoolean, 2.0},
        {tpBoolean, u"talvez"_s}, {tpDate, u"31/02/2024"_s}, {tpDateTime, u"ontem"_s},
        {tpMoney, u"1.2.3"_s},    {tpMoney, true},           {tpMoney, qInf()},
    };
    for (const Row &r : rows)
        EXPECT_THROW(jsonValue(r.tipo, r.value), JsonWriteError)
            << tipoCampoName(r.tipo).toStdString() << ' ' << r.value.toString().toStdString();

    JsonFieldMap map;
    map.add(u"VALOR"_s, u"VALOR"_s, u"TituloValor"_s, tpMoney);
    // EXPECT_THROW would check the type alone; catching the error by hand lets the test compare
    // the message, which names the JSON field, the column, the kind and the refused text.
    try {
        rowToJson(map, [](const QString &) -> std::optional<QVariant> { return u"dez"_s; });
        FAIL() << "text that is no amount was written";
    } catch (const JsonWriteError &e) {
        EXPECT_EQ(e.message(), u"O campo TituloValor (coluna VALOR, tpMoney) espera um valor em "
                               u"dinheiro, não \"dez\"."_s);
    }
}

TEST(RowJson, TitleMapOnAQueryRow)
{
    db::DataSet ds;
    // One name is in lower case among upper-case ones, and it must still feed SacadoNome.
    ds.defineFields({{u"LOCAL_PAGAMENTO"_s, db::FieldType::Text},
                     {u"CNPJ_CLIENTE"_s, db::FieldType::Text},
                     {u"nome_cliente"_s, db::FieldType::Text},
                     {u"DATA_EMISSAO"_s, db::FieldType::Date},
                     {u"VALOR"_s, db::FieldType::Number},
                     {u"DIAS_PROTESTO"_s, db::FieldType::Number}});
    ds.createDataSet();
    std::vector<QList<QVariant>> rows;
    rows.push_back({u"Pagável em qualquer banco"_s, u"12345678000195"_s,
                    u"Frigorífico \"Boi Gordo\""_s, QDate(2024, 3, 5), 1500.0, 5.0});
    ds.loadRows(std::move(rows));
    ds.first();

    const auto maps = makeBoletoFieldMaps();
    QByteArray expected = "{";
    // Only the fields this row feeds are listed. The date and the number of days are expected as
    // strings, since this map declares them so. The literal for SacadoNome is split after \xad
    // because the f that follows is a hex digit and would be read as part of the escape.
    const QList<std::pair<const char *, const char *>> written = {
        {"TituloLocalPagamento", "\"Pag\xc3\xa1vel em qualquer banco\""},
        {"SacadoCPFCNPJ", "\"12345678000195\""},
        {"SacadoNome", "\"Frigor\xc3\xad"
                       "fico \\\"Boi Gordo\\\"\""},
        {"TituloDataEmissao", "\"05/03/2024\""},
        {"TituloValor", "1500.00"},
        {"TituloPrazoProtesto", "\"5\""},
    };
    // The expected object is built from the map's own fields in their own order, so a field
    // without an entry above must come out as null.
    for (int i = 0; i < maps->titulo.count(); ++i) {
        const QByteArray field = maps->titulo.apiField(i).toUtf8();
        QByteArray value = "null";
        for (const auto &[name, json] : written) {
            if (field == name)
                value = json;
        }
        // The first field, i = 0, gets no comma before it. The parentheses make the right side a
        // QByteArray, since two plain literals cannot be added.
        expected += (i ? "," : "") + ("\"" + field + "\":") + value;
    }
    expected += '}';
    EXPECT_EQ(rowToJson(maps->titulo, ds), expected);
    EXPECT_EQ(rowToJson(maps->impressao, ds), QByteArray("{\"TipoImpressao\":null}"));
}

#pragma once

#include <QString>

#include <memory>
#include <utility>
#include <vector>

namespace cota::integration {

// The kind of a JSON value.
enum class TJSONTipoCampo {
    tpString,
    tpNumeric,
    tpInteger,
    tpBoolean,
    tpDate,
    tpDateTime,
    tpMoney
};

// "tpString", "tpNumeric", ...
QString tipoCampoName(TJSONTipoCampo tipo);

// One field of an API's JSON and the query column that feeds it.
class TDeDadosParaJSON
{
public:
    TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                     TJSONTipoCampo ATipoDoCampoJSon);
    ~TDeDadosParaJSON();
    TDeDadosParaJSON(const TDeDadosParaJSON &) = delete;
    TDeDadosParaJSON &operator=(const TDeDadosParaJSON &) = delete;

    // The query column; empty when no column feeds the field.
    QString NomeColunaDataSet() const { return m_nomeColunaDataSet; }
    void setNomeColunaDataSet(const QString &value) { m_nomeColunaDataSet = value; }
    // The field in the API's JSON; empty in the maps keyed by the API name.
    QString NomeColunaAPI() const { return m_nomeColunaAPI; }
    void setNomeColunaAPI(const QString &value) { m_nomeColunaAPI = value; }
    TJSONTipoCampo TipoDoCampoJSON() const { return m_tipoDoCampoJSON; }
    void setTipoDoCampoJSON(TJSONTipoCampo value) { m_tipoDoCampoJSON = value; }

    // Entries alive in the process.
    static long long liveCount();

private:
    QString m_nomeColunaDataSet;
    QString m_nomeColunaAPI;
    TJSONTipoCampo m_tipoDoCampoJSON;
};

// A field map: (key, entry) pairs in insertion order; a key may repeat (several fields that no
// column feeds share the empty key). The map owns its entries.
class JsonFieldMap
{
public:
    // Takes ownership of the entry and returns it.
    TDeDadosParaJSON &add(const QString &key, std::unique_ptr<TDeDadosParaJSON> entry);
    TDeDadosParaJSON &add(const QString &key, const QString &nomeColunaDataSet,
                          const QString &nomeColunaAPI, TJSONTipoCampo tipo);

    int count() const { return int(m_entries.size()); }
    const QString &key(int index) const { return m_entries.at(size_t(index)).first; }
    const TDeDadosParaJSON &entry(int index) const { return *m_entries.at(size_t(index)).second; }
    TDeDadosParaJSON &entry(int index) { return *m_entries.at(size_t(index)).second; }
    // The JSON field an entry writes: its API name, or the key in the maps keyed by API name.
    QString apiField(int index) const;
    // The column an entry reads: its query column; in the maps keyed by API name, a column named
    // like the API field; none (empty) for a field that no column feeds.
    QString sourceColumn(int index) const;

    void clear() { m_entries.clear(); }

private:
    std::vector<std::pair<QString, std::unique_ptr<TDeDadosParaJSON>>> m_entries;
};

} // namespace cota::integration

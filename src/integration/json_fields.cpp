/*
 * Describes how query columns feed the JSON fields of an API. A map holds keyed entries in
 * insertion order, and two lookups turn an entry's possibly empty names into the field to write
 * and the column to read. A process-wide atomic counter follows the entries' construction and
 * destruction.
 */
#include "json_fields.h"

#include <atomic>

namespace cota::integration {

using namespace Qt::Literals::StringLiterals;

namespace {
std::atomic<long long> g_liveEntries{0};
}

QString tipoCampoName(TJSONTipoCampo tipo)
{
    switch (tipo) {
    case TJSONTipoCampo::tpString:
        return u"tpString"_s;
    case TJSONTipoCampo::tpNumeric:
        return u"tpNumeric"_s;
    case TJSONTipoCampo::tpInteger:
        return u"tpInteger"_s;
    case TJSONTipoCampo::tpBoolean:
        return u"tpBoolean"_s;
    case TJSONTipoCampo::tpDate:
        return u"tpDate"_s;
    case TJSONTipoCampo::tpDateTime:
        return u"tpDateTime"_s;
    case TJSONTipoCampo::tpMoney:
        return u"tpMoney"_s;
    }
    // Reached only by a number cast to the enum that matches no enumerator; the name is then
    // empty.
    return {};
}

TDeDadosParaJSON::TDeDadosParaJSON(const QString &ANomeColunaDataSet, const QString &ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : m_nomeColunaDataSet(ANomeColunaDataSet)
    , m_nomeColunaAPI(ANomeColunaAPI)
    , m_tipoDoCampoJSON(ATipoDoCampoJSon)
{
    ++g_liveEntries;
}

TDeDadosParaJSON::~TDeDadosParaJSON()
{
    --g_liveEntries;
}

long long TDeDadosParaJSON::liveCount()
{
    return g_liveEntries;
}

TDeDadosParaJSON &JsonFieldMap::add(const QString &key, std::unique_ptr<TDeDadosParaJSON> entry)
{
    // The entry must not be null, since it is dereferenced at once. The returned reference
    // outlives growth of the vector, which moves only the pointers, and ends with clear() or the
    // map.
    m_entries.emplace_back(key, std::move(entry));
    return *m_entries.back().second;
}

TDeDadosParaJSON &JsonFieldMap::add(const QString &key, const QString &nomeColunaDataSet,
                                    const QString &nomeColunaAPI, TJSONTipoCampo tipo)
{
    return add(key, std::make_unique<TDeDadosParaJSON>(nomeColunaDataSet, nomeColunaAPI, tipo));
}

QString JsonFieldMap::apiField(int index) const
{
    const TDeDadosParaJSON &e = entry(index);
    return e.NomeColunaAPI().isEmpty() ? key(index) : e.NomeColunaAPI();
}

QString JsonFieldMap::sourceColumn(int index) const
{
    const TDeDadosParaJSON &e = entry(index);
    // With key "uf" and both names empty the column is "uf"; with API name "uf" and no column it
    // is empty, so the field has no source.
    if (!e.NomeColunaDataSet().isEmpty())
        return e.NomeColunaDataSet();
    return e.NomeColunaAPI().isEmpty() ? key(index) : QString();
}

} // namespace cota::integration

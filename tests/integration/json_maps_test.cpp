// The boleto field maps: their order, kinds and keys, built when the library loads and freed,
// entries included, when it unloads.

#include "integration_test_util.h"

#include "integration/boleto_maps.h"

using namespace cota;
using namespace cota::integration;
using namespace Qt::Literals::StringLiterals;

namespace {

// What one map must look like. The first and last entries pin both ends of the order, and the
// counts in kinds add up to entries, for example 57 + 1 = 58 for titulo. An empty lastKey means
// that no column feeds that entry.
struct MapRow
{
    const char *name;
    int entries;
    int fedByAColumn; // entries whose query column is named
    const char *firstKey, *firstField, *lastKey, *lastField;
    // count per kind: string, numeric, integer, boolean, date, date-time, money
    int kinds[7];
};

// The rows follow the order of inOrder(), because the test pairs them by index. The first two maps
// are keyed by the query column and the other three by the API name, which the checks on n below
// rely on. The entries add up to 58 + 1 + 11 + 10 + 15 = 95, the total other tests expect.
const MapRow kMaps[] = {
    {"titulo",
     58,
     32,
     "LOCAL_PAGAMENTO",
     "TituloLocalPagamento",
     "",
     "TituloTipoCobranca",
     {57, 0, 0, 0, 0, 0, 1}},
    {"impressao",
     1,
     1,
     "TIPO_IMPRESSAO_PLUGBOLETO",
     "TipoImpressao",
     "TIPO_IMPRESSAO_PLUGBOLETO",
     "TipoImpressao",
     {0, 0, 1, 0, 0, 0, 0}},
    {"beneficiario",
     11,
     0,
     "CedenteRazaoSocial",
     "CedenteRazaoSocial",
     "CedenteEmail",
     "CedenteEmail",
     {11, 0, 0, 0, 0, 0, 0}},
    {"conta",
     10,
     0,
     "ContaCodigoBanco",
     "ContaCodigoBanco",
     "ContaImpressaoAtualizada",
     "ContaImpressaoAtualizada",
     {8, 0, 0, 2, 0, 0, 0}},
    {"convenio",
     15,
     0,
     "ConvenioNumero",
     "ConvenioNumero",
     "ConvenioNossoNumeroBanco",
     "ConvenioNossoNumeroBanco",
     {10, 0, 2, 3, 0, 0, 0}},
};

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

} // namespace

TEST(BoletoMaps, CountsOrderAndKinds)
{
    // Builds a separate set of maps, so the library need not be loaded. The set must stay alive
    // while ordered is used, since its pairs refer to the maps inside.
    const auto maps = makeBoletoFieldMaps();
    const auto ordered = maps->inOrder();
    ASSERT_EQ(ordered.size(), std::size(kMaps));
    for (std::size_t n = 0; n < std::size(kMaps); ++n) {
        const MapRow &row = kMaps[n];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ordered[n].first, s(row.name));
        const JsonFieldMap &map = *ordered[n].second;
        // Stops here on a wrong count, before the first and last entries are read by index.
        ASSERT_EQ(map.count(), row.entries);
        EXPECT_EQ(map.key(0), s(row.firstKey));
        EXPECT_EQ(map.apiField(0), s(row.firstField));
        EXPECT_EQ(map.key(map.count() - 1), s(row.lastKey));
        EXPECT_EQ(map.apiField(map.count() - 1), s(row.lastField));
        int kinds[7] = {};
        int fed = 0;
        for (int i = 0; i < map.count(); ++i) {
            // The kind serves as an array index, so both kinds arrays need one place for each
            // enumerator, from tpString at 0 to tpMoney at 6.
            ++kinds[int(map.entry(i).TipoDoCampoJSON())];
            if (!map.entry(i).NomeColunaDataSet().isEmpty()) {
                ++fed;
                EXPECT_EQ(map.entry(i).NomeColunaDataSet(), map.key(i)) << "keyed by the column";
            } else {
                // An entry without a column has an empty key in the first two maps, while in the
                // others its key is the API name.
                EXPECT_EQ(map.key(i).isEmpty(), n < 2) << "keyed by the column or the API name";
            }
            // These entries leave their own API name empty, yet apiField() above still returned
            // the name, so it comes from the key.
            if (n >= 2) {
                EXPECT_EQ(map.entry(i).NomeColunaAPI(), QString()) << "keyed by the API name";
            }
        }
        EXPECT_EQ(fed, row.fedByAColumn);
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(kinds[k], row.kinds[k]) << tipoCampoName(TJSONTipoCampo(k)).toStdString();
    }
}

TEST(BoletoMaps, TitleFieldsThatNoColumnFeedsSitBetweenTheFedOnes)
{
    const auto maps = makeBoletoFieldMaps();
    const JsonFieldMap &t = maps->titulo;
    QStringList around;
    // Collects each place where a fed entry is directly followed by one without a column. The map
    // starts with a fed entry and ends with an unfed one, so the three places found mean three
    // unfed runs, the last of which reaches the end of the map.
    for (int i = 0; i < t.count(); ++i) {
        if (t.key(i).isEmpty())
            continue;
        if (i + 1 < t.count() && t.key(i + 1).isEmpty())
            around << t.apiField(i) + u" > "_s + t.apiField(i + 1);
    }
    EXPECT_EQ(around, (QStringList{u"TituloDocEspecie > TituloCodDesconto"_s,
                                   u"TituloValorDescontoTaxa > TituloCodDesconto2"_s,
                                   u"TituloPrazoProtesto > TituloCodBaixaDevolucao"_s}));
    EXPECT_EQ(t.apiField(26), u"TituloDataDesconto"_s);
    EXPECT_EQ(t.apiField(33), u"TituloValorJuros"_s);
    EXPECT_EQ(t.apiField(34), u"TituloCodigoMulta"_s);
    EXPECT_EQ(t.key(22), u"VALOR"_s);
    EXPECT_EQ(t.entry(22).TipoDoCampoJSON(), TJSONTipoCampo::tpMoney);
    EXPECT_EQ(t.entry(18).NomeColunaAPI(), u"TituloDataEmissao"_s);
    EXPECT_EQ(t.entry(18).TipoDoCampoJSON(), TJSONTipoCampo::tpString) << "dates travel as text";
}

TEST(BoletoMaps, EntryCreateAndSetters)
{
    TDeDadosParaJSON e(u"VALOR"_s, u"TituloValor"_s, TJSONTipoCampo::tpMoney);
    EXPECT_EQ(e.NomeColunaDataSet(), u"VALOR"_s);
    EXPECT_EQ(e.NomeColunaAPI(), u"TituloValor"_s);
    EXPECT_EQ(e.TipoDoCampoJSON(), TJSONTipoCampo::tpMoney);
    e.setNomeColunaDataSet(u"VALOR_TITULO"_s);
    e.setNomeColunaAPI(u"TituloValorFace"_s);
    e.setTipoDoCampoJSON(TJSONTipoCampo::tpNumeric);
    EXPECT_EQ(e.NomeColunaDataSet(), u"VALOR_TITULO"_s);
    EXPECT_EQ(e.NomeColunaAPI(), u"TituloValorFace"_s);
    EXPECT_EQ(e.TipoDoCampoJSON(), TJSONTipoCampo::tpNumeric);
    QStringList names;
    // Walks the enumeration by number, which also fixes the numeric order that the kind counts
    // depend on.
    for (int k = 0; k <= int(TJSONTipoCampo::tpMoney); ++k)
        names << tipoCampoName(TJSONTipoCampo(k));
    EXPECT_EQ(names, (QStringList{u"tpString"_s, u"tpNumeric"_s, u"tpInteger"_s, u"tpBoolean"_s,
                                  u"tpDate"_s, u"tpDateTime"_s, u"tpMoney"_s}));
}

TEST(BoletoMaps, OwnedAndFreedWithTheLibrary)
{
    // The live count covers the whole process, so the checks compare with this starting value
    // instead of zero.
    const long long before = TDeDadosParaJSON::liveCount();
    EXPECT_EQ(boletoFieldMaps(), nullptr);
    {
        test::LoadedIntegration loaded;
        ASSERT_NE(boletoFieldMaps(), nullptr);
        EXPECT_EQ(boletoFieldMaps()->convenio.count(), 15);
        EXPECT_EQ(TDeDadosParaJSON::liveCount(), before + 95);
    }
    EXPECT_EQ(boletoFieldMaps(), nullptr);
    EXPECT_EQ(TDeDadosParaJSON::liveCount(), before);

    // A map used on its own owns its entries just the same, whether it is handed a finished entry
    // or builds one from the names.
    JsonFieldMap map;
    map.add(u"A"_s, std::make_unique<TDeDadosParaJSON>(u"A"_s, u"a"_s, TJSONTipoCampo::tpString));
    // The empty key does not identify an entry: a second one is added beside the first instead of
    // replacing it, which gives 1 + 2 = 3 entries.
    map.add(QString(), QString(), u"b"_s, TJSONTipoCampo::tpString);
    map.add(QString(), QString(), u"c"_s, TJSONTipoCampo::tpString);
    EXPECT_EQ(map.count(), 3) << "the empty key repeats";
    EXPECT_EQ(TDeDadosParaJSON::liveCount(), before + 3);
    map.clear();
    EXPECT_EQ(TDeDadosParaJSON::liveCount(), before);
}

/*
 * Fills five maps that tie ERP query columns to the JSON fields of the boleto API, and keeps one
 * shared set of them for the library. The small helpers fix how an entry is keyed: by query
 * column, by an empty key, or by API name. makeBoletoFieldMaps builds an independent set, while
 * buildBoletoFieldMaps stores such a set in the shared holder, where boletoFieldMaps finds it
 * until freeBoletoFieldMaps empties it.
 */
#include "boleto_maps.h"

namespace cota::integration {

using namespace Qt::Literals::StringLiterals;

namespace {

using enum TJSONTipoCampo;

// A static inside a function is created on first use, so it is ready even when the library's load
// code runs before other globals are set up.
std::unique_ptr<BoletoFieldMaps> &current()
{
    static std::unique_ptr<BoletoFieldMaps> maps;
    return maps;
}

// A field fed by a query column, keyed by the column.
void fed(JsonFieldMap &map, const QString &column, const QString &api,
         TJSONTipoCampo tipo = tpString)
{
    map.add(column, column, api, tipo);
}

// Fields that no column feeds: an empty key and an empty column.
void unfed(JsonFieldMap &map, std::initializer_list<const char16_t *> apiFields)
{
    for (const char16_t *api : apiFields)
        map.add(QString(), QString(), QString::fromUtf16(api), tpString);
}

// Fields keyed by their API name, both names of the entry empty.
void byApiName(JsonFieldMap &map, std::initializer_list<const char16_t *> apiFields,
               TJSONTipoCampo tipo)
{
    for (const char16_t *api : apiFields)
        map.add(QString::fromUtf16(api), QString(), QString(), tipo);
}

// Where column and API field carry the same name, as in SacadoTelefone, the query has to deliver a
// column under that API name. 32 entries are fed by a column and 26 are not; the unfed ones share
// the empty key, so a key cannot tell them apart.
void buildTitulo(JsonFieldMap &m)
{
    fed(m, u"LOCAL_PAGAMENTO"_s, u"TituloLocalPagamento"_s);
    fed(m, u"CONTA_CORRENTE_DEFAULT"_s, u"CedenteContaNumero"_s);
    fed(m, u"DIGITO_CONTA_CORRENTE_DEFAULT"_s, u"CedenteContaNumeroDV"_s);
    fed(m, u"ID_ESPECIE_COBRANCA"_s, u"CedenteConvenioNumero"_s);
    fed(m, u"CODIGO_BANCO"_s, u"CedenteContaCodigoBanco"_s);
    fed(m, u"CNPJ_CLIENTE"_s, u"SacadoCPFCNPJ"_s);
    fed(m, u"EMAIL_FINANCEIRO"_s, u"SacadoEmail"_s);
    fed(m, u"ENDERECO_NUMERO_PLUGBOLETO"_s, u"SacadoEnderecoNumero"_s);
    fed(m, u"BAIRRO"_s, u"SacadoEnderecoBairro"_s);
    fed(m, u"CEP"_s, u"SacadoEnderecoCep"_s);
    fed(m, u"CIDADE"_s, u"SacadoEnderecoCidade"_s);
    fed(m, u"COMPLEMENTO_CEDENTE"_s, u"SacadoEnderecoComplemento"_s);
    fed(m, u"ENDERECO"_s, u"SacadoEnderecoLogradouro"_s);
    fed(m, u"SacadoEnderecoPais"_s, u"SacadoEnderecoPais"_s);
    fed(m, u"UF"_s, u"SacadoEnderecoUf"_s);
    fed(m, u"NOME_CLIENTE"_s, u"SacadoNome"_s);
    fed(m, u"SacadoTelefone"_s, u"SacadoTelefone"_s);
    fed(m, u"SacadoCelular"_s, u"SacadoCelular"_s);
    // dates travel as text like every other field of this map
    fed(m, u"DATA_EMISSAO"_s, u"TituloDataEmissao"_s);
    fed(m, u"DATA_VENCIMENTO"_s, u"TituloDataVencimento"_s);
    fed(m, u"NUMERO_TITULO_BANCO"_s, u"TituloNossoNumero"_s);
    fed(m, u"NUMERO_TITULO"_s, u"TituloNumeroDocumento"_s);
    // The one entry of this map that is not text; discount and fine values stay tpString.
    fed(m, u"VALOR"_s, u"TituloValor"_s, tpMoney);
    fed(m, u"ACEITE_COBRANCA"_s, u"TituloAceite"_s);
    fed(m, u"TituloDocEspecie"_s, u"TituloDocEspecie"_s);
    unfed(m, {u"TituloCodDesconto"});
    fed(m, u"DATA_DESCONTO"_s, u"TituloDataDesconto"_s);
    fed(m, u"DESCONTO"_s, u"TituloValorDescontoTaxa"_s);
    // Fed and unfed calls alternate so that the entries go in with related title fields side by
    // side.
    unfed(m, {u"TituloCodDesconto2", u"TituloDataDesconto2", u"TituloValorDescontoTaxa2",
              u"TituloCodigoJuros", u"TituloDataJuros", u"TituloValorJuros"});
    fed(m, u"TituloCodigoMulta"_s, u"TituloCodigoMulta"_s);
    fed(m, u"TituloDataMulta"_s, u"TituloDataMulta"_s);
    fed(m, u"MULTA"_s, u"TituloValorMultaTaxa"_s);
    fed(m, u"TituloCodProtesto"_s, u"TituloCodProtesto"_s);
    fed(m, u"DIAS_PROTESTO"_s, u"TituloPrazoProtesto"_s);
    unfed(m, {u"TituloCodBaixaDevolucao", u"TituloPrazoBaixa", u"TituloSacadorAvalista",
              u"TituloSacadorAvalistaEndereco", u"TituloSacadorAvalistaCidade",
              u"TituloSacadorAvalistaCEP", u"TituloSacadorAvalistaUF",
              u"TituloInscricaoSacadorAvalista", u"TituloEmissaoBoleto", u"TituloCategoria",
              u"TituloPostagemBoleto", u"TituloCodEmissaoBloqueto", u"TituloOutrosAcrescimos",
              u"TituloInformacoesAdicionais", u"TituloInstrucoes", u"TituloParcela",
              u"TituloVariacaoCarteira", u"TituloCodigoReferencia", u"TituloTipoCobranca"});
}

void buildConta(JsonFieldMap &m)
{
    byApiName(m,
              {u"ContaCodigoBanco", u"ContaAgencia", u"ContaAgenciaDV", u"ContaNumero",
               u"ContaNumeroDV", u"ContaTipo", u"ContaCodigoBeneficiario", u"ContaCodigoEmpresa"},
              tpString);
    byApiName(m, {u"ContaValidacaoAtiva", u"ContaImpressaoAtualizada"}, tpBoolean);
}

// Each byApiName call carries a single type, so the list is split wherever the type changes, which
// keeps the fields in their order.
void buildConvenio(JsonFieldMap &m)
{
    byApiName(m,
              {u"ConvenioNumero", u"ConvenioDescricao", u"ConvenioCarteira", u"ConvenioEspecie",
               u"ConvenioPadraoCNAB"},
              tpString);
    byApiName(m, {u"ConvenioReiniciarDiariamente"}, tpBoolean);
    byApiName(m, {u"ConvenioNumeroRemessa"}, tpString);
    byApiName(m, {u"ConvenioUtilizaVan"}, tpBoolean);
    // The names are lookup keys: respelling one here, even in its capitals, changes the key that
    // callers must use.
    byApiName(m, {u"Conta", u"ConvenioDensidaDeRemessa"}, tpInteger);
    byApiName(m, {u"ConvenioApiId", u"ConvenioApiKey", u"ConvenioApiSecret", u"ConvenioEstacao"},
              tpString);
    byApiName(m, {u"ConvenioNossoNumeroBanco"}, tpBoolean);
}

} // namespace

// The pointers lead into this object and are valid only while it lives; for the shared set that
// ends with freeBoletoFieldMaps or a rebuild.
QList<std::pair<QString, const JsonFieldMap *>> BoletoFieldMaps::inOrder() const
{
    return {{u"titulo"_s, &titulo},
            {u"impressao"_s, &impressao},
            {u"beneficiario"_s, &beneficiario},
            {u"conta"_s, &conta},
            {u"convenio"_s, &convenio}};
}

std::unique_ptr<BoletoFieldMaps> makeBoletoFieldMaps()
{
    auto maps = std::make_unique<BoletoFieldMaps>();
    buildTitulo(maps->titulo);
    fed(maps->impressao, u"TIPO_IMPRESSAO_PLUGBOLETO"_s, u"TipoImpressao"_s, tpInteger);
    byApiName(maps->beneficiario,
              {u"CedenteRazaoSocial", u"CedenteNomeFantasia", u"CedenteCPFCNPJ",
               u"CedenteEnderecoLogradouro", u"CedenteEnderecoNumero",
               u"CedenteEnderecoComplemento", u"CedenteEnderecoBairro", u"CedenteEnderecoCEP",
               u"CedenteEnderecoCidadeIBGE", u"CedenteTelefone", u"CedenteEmail"},
              tpString);
    buildConta(maps->conta);
    buildConvenio(maps->convenio);
    return maps;
}

// The caller does not own the result. Null also serves as the sign that nothing is built, which
// load() and loaded() test.
const BoletoFieldMaps *boletoFieldMaps()
{
    return current().get();
}

void buildBoletoFieldMaps()
{
    // The new set is complete before it replaces the old one, so an exception while building
    // leaves the holder as it was.
    current() = makeBoletoFieldMaps();
}

void freeBoletoFieldMaps()
{
    // Harmless when nothing was built, which lets load() call it after a failure at an earlier
    // step.
    current().reset();
}

} // namespace cota::integration

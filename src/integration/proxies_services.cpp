/*
 * Describes SOAP and HTTP interfaces and puts them in the registry; no request is sent here. Each
 * register function takes its unit name, looks up the endpoint in the settings under that name,
 * registers the message types it needs, fills an Interface with operations and finally moves it
 * into the registry. Types come first because later references are built from the class name and
 * namespace of the registered type. Three units fix their namespace in code, while the other five
 * read it from the settings. Small helpers build the parameter lists and operations that several
 * services or interfaces share.
 */
#include "proxy_builder_p.h"

// The services of other parties: trip and delivery tracking (Ravex), freight payment
// (PamCard), cargo insurance registration (ATM), route planning (VisiLog), meat traceability
// (SafeTrace), invoice lookup (InvoiceCare) and the data-module services for received
// invoices and postal codes.

namespace cota::integration::proxies {

using namespace Qt::Literals::StringLiterals;

namespace {

// The operations of the SOAP interface. A name is used unchanged as the operation name, so its
// spelling and case are part of the contract with the service.
const char16_t *const kSivira[] = {u"sgrImportarProgramacao",
                                   u"sgrAdicionarProgramacao",
                                   u"sgrCancelaProgramacao",
                                   u"sgrEditarProgramacao",
                                   u"sgrRetornaReservasCliente",
                                   u"Autenticar",
                                   u"ImportarViagem",
                                   u"ImportarVendedor",
                                   u"ImportarGerente",
                                   u"ImportarSupervisor",
                                   u"ImportarPromotor",
                                   u"ImportarMotorista",
                                   u"GravarLog",
                                   u"ImportarCliente",
                                   u"ImportarTransportadora",
                                   u"ImportarProduto",
                                   u"RetornarViagemDevolucao",
                                   u"CancelarViagem",
                                   u"ConsultaIndicadores",
                                   u"ImportarRoteiroViagem",
                                   u"RetornarAnomalias",
                                   u"RetornarNFsEntregues",
                                   u"RetornarStatusVeiculo",
                                   u"ConsultarPlacaDisponivel",
                                   u"ImportarViagemFaturada",
                                   u"ImportarViagemPlanejada",
                                   u"CancelarViagemPlanejada"};
// A subset of kSivira: each of these 11 names also appears among the 27 above. Both HTTP
// interfaces use this list, so an addition here shows up in GET and POST alike.
const char16_t *const kSiviraHttp[] = {u"sgrCancelaProgramacao",
                                       u"sgrRetornaReservasCliente",
                                       u"Autenticar",
                                       u"GravarLog",
                                       u"RetornarViagemDevolucao",
                                       u"CancelarViagem",
                                       u"RetornarAnomalias",
                                       u"RetornarNFsEntregues",
                                       u"RetornarStatusVeiculo",
                                       u"ConsultarPlacaDisponivel",
                                       u"CancelarViagemPlanejada"};

// Every operation takes Login and Senha first; the rest comes from the service's description.
void addSivira(Interface &i, const char16_t *const *names, std::size_t count, const TypeRef &result)
{
    for (std::size_t n = 0; n < count; ++n) {
        const QString name = QString::fromUtf16(names[n]);
        // The exact name decides: GravarLog is the one operation registered without a result, and
        // all others share the result passed in. Renaming it in the lists alone would give it a
        // result.
        const bool noResult = name == u"GravarLog"_s;
        i.operations.append(partial(name, {text(u"Login"_s), text(u"Senha"_s)},
                                    noResult ? std::nullopt : std::optional(result)));
    }
}

// The .NET service's own action: the namespace and the operation name, with one "/" between.
QString dotNetAction(const QString &ns)
{
    // Both "urn:a" and "urn:a/" give "urn:a/%operationName%". The placeholder stays in the stored
    // action as literal text, so one pattern serves every operation of the interface.
    return ns.endsWith(u'/') ? ns + u"%operationName%"_s : ns + u"/%operationName%"_s;
}

// The data-provider operations of a SOAP data module: provider names, command texts and
// variant data packets.
QList<Operation> dataProviderOperations()
{
    // Builds the seven common operations anew for each caller, which then appends its own to the
    // returned list. The parameter order below is the order in which each operation declares them.
    const TypeRef variant = scalar(Kind::Variant);
    const Property provider = text(u"ProviderName"_s);
    // InOut puts the parameter in both the request and the answer. The descriptor is copied into
    // each operation that needs it; AS_DataRequest and AS_GetProviderNames do without it.
    const Property ownerData = param(u"OwnerData"_s, variant, Direction::InOut);
    return {
        operation(u"AS_ApplyUpdates"_s,
                  {provider, param(u"Delta"_s, variant), integer(u"MaxErrors"_s),
                   param(u"ErrorCount"_s, scalar(Kind::Integer), Direction::Out), ownerData},
                  variant),
        operation(u"AS_GetRecords"_s,
                  {provider, integer(u"Count"_s),
                   param(u"RecsOut"_s, scalar(Kind::Integer), Direction::Out),
                   integer(u"Options"_s), text(u"CommandText"_s),
                   param(u"Params"_s, variant, Direction::InOut), ownerData},
                  variant),
        operation(u"AS_DataRequest"_s, {provider, param(u"Data"_s, variant)}, variant),
        operation(u"AS_GetProviderNames"_s, {}, variant),
        operation(u"AS_GetParams"_s, {provider, ownerData}, variant),
        operation(u"AS_RowRequest"_s,
                  {provider, param(u"Row"_s, variant), integer(u"RequestType"_s), ownerData},
                  variant),
        operation(u"AS_Execute"_s,
                  {provider, text(u"CommandText"_s), param(u"Params"_s, variant, Direction::InOut),
                   ownerData},
                  std::nullopt),
    };
}

// Builds text parameters in the order given, which becomes their order in the operation or message
// type. Each name must be a zero-terminated UTF-16 string, as the u"" literals are, because the
// length is found by scanning for the terminator.
QList<Property> textParams(std::initializer_list<const char16_t *> names)
{
    QList<Property> params;
    for (const char16_t *name : names)
        params.append(text(QString::fromUtf16(name)));
    return params;
}

} // namespace

// Registers one service three times, as SOAP, HTTP GET and HTTP POST, with the same unit,
// namespace and endpoint. Only the SOAP form carries an action and the full list of operations.
void registerWSIntegracaoRavex(Registry &registry, const Settings &settings)
{
    const QString unit = u"WSIntegracaoRavex"_s;
    const QString ns = settings.serviceNamespace(unit);
    const QString endpoint = settings.endpoint(unit);
    registry.registerMessageType(unit, u"Retorno"_s, ns,
                                 {integer(u"Id"_s), text(u"Mensagem"_s), text(u"Identificador"_s)});
    const TypeRef result = described();

    // the SOAP action: the service's address, "/" and the operation name (none while the
    // address is not configured)
    QString address = ns;
    // Removes every trailing slash, so "urn:a//" gives "urn:a/%operationName%" with a single
    // separator. An empty namespace skips the loop and leaves the action empty, not a lone "/"
    // with the placeholder.
    while (address.endsWith(u'/'))
        address.chop(1);
    Interface soap =
        service(unit, u"SiviraFullWebServiceSoap"_s, ns, u"utf-8"_s, Binding::DocumentLiteral,
                address.isEmpty() ? QString() : address + u"/%operationName%"_s, endpoint);
    // The operations must be added before the move below, since the local interface is given up
    // there.
    addSivira(soap, kSivira, std::size(kSivira), result);
    registry.registerInterface(std::move(soap));

    // the HTTP forms take every argument as text
    Interface get = service(unit, u"SiviraFullWebServiceHttpGet"_s, ns, u"utf-8"_s,
                            Binding::HttpGet, {}, endpoint);
    addSivira(get, kSiviraHttp, std::size(kSiviraHttp), result);
    registry.registerInterface(std::move(get));
    Interface post = service(unit, u"SiviraFullWebServiceHttpPost"_s, ns, u"utf-8"_s,
                             Binding::HttpPost, {}, endpoint);
    addSivira(post, kSiviraHttp, std::size(kSiviraHttp), result);
    registry.registerInterface(std::move(post));
}

// The types build on one another: fieldTO first, then requestTO with a list of fieldTO, then the
// array type of the answer. Each step uses what the one before it registered.
void registerWS_PamCard(Registry &registry, const Settings &settings)
{
    const QString unit = u"WS_PamCard"_s;
    const QString ns = settings.serviceNamespace(unit);
    // a Java service: unqualified elements below the operation's wrapper
    const auto field =
        registry.registerMessageType(unit, u"fieldTO"_s, ns, textParams({u"key", u"value"}), false);
    const TypeRef fieldRef = named(Kind::Message, field->className, field->ns);
    Property fields = array(u"fields"_s, fieldRef, u"fields"_s);
    // Must be set before requestTO is registered, because the initializer list copies the property
    // and a later change would not reach the type.
    fields.inlineArray = true;
    const auto request =
        registry.registerMessageType(unit, u"requestTO"_s, ns, {text(u"context"_s), fields}, false);
    // Registers the answer as a named array of fieldTO and not as a message with a property, so
    // the operation's result below is itself an array.
    registry.registerArrayType({unit, u"responseTO"_s, ns, fieldRef, u"fields"_s});

    Interface i = service(unit, u"WSTransacional"_s, ns, {}, Binding::DocumentLiteral, {},
                          settings.endpoint(unit));
    // Matches the false passed for the message types above: the parameters of the operation are
    // unqualified as well.
    i.qualifiedParameters = false;
    // "arg0" and "return" are the default element names that Java web services give to an unnamed
    // parameter and to the result, so they must stay as they are.
    Operation execute = operation(
        u"execute"_s, {param(u"arg0"_s, named(Kind::Message, request->className, request->ns))},
        fieldRef.asArray()); // the array type registered as responseTO
    // The names are adjusted on the local operation before the assignment to i.operations, which
    // stores a copy.
    execute.result.name = u"return"_s;
    execute.result.itemName = u"fields"_s;
    i.operations = {execute};
    registry.registerInterface(std::move(i));
}

// Every operation begins with the same three login parameters and answers with plain text. Only
// the endpoint depends on the settings; the namespace, and with it the action
// "urn:ATMWebSvr#%operationName%", is fixed.
void registerU_AverbacaoSeguroATM(Registry &registry, const Settings &settings)
{
    const QString unit = u"U_AverbacaoSeguroATM"_s;
    const QString ns = u"urn:ATMWebSvr"_s;
    Interface i = service(unit, u"ATMWebSvrPortType"_s, ns, u"ISO-8859-1"_s, Binding::RpcEncoded,
                          ns + u"#%operationName%"_s, settings.endpoint(unit));
    const TypeRef answer = scalar(Kind::String);
    // Adding to this list creates a new one, so it stays unchanged for the next operation.
    // averbaCTe, for example, ends up with usuario, senha, codatm and xmlCTe, in that order.
    const QList<Property> login = textParams({u"usuario", u"senha", u"codatm"});
    i.operations = {
        operation(u"averbaCTe"_s, login + textParams({u"xmlCTe"}), answer),
        operation(u"averbaCTe20"_s, login + textParams({u"xmlCTe"}), answer),
        operation(u"averbaNFe"_s, login + textParams({u"xmlNFe"}), answer),
        operation(u"averbaNFe20"_s, login + textParams({u"xmlNFe"}), answer),
        // then 46 text fields of the shipment, from Serie to TipoDeViagem
        partial(u"averbaATM"_s, login, answer),
        operation(u"listaErros"_s, login, answer),
        operation(u"AddBackMail"_s,
                  login + textParams({u"aplicacao", u"assunto", u"remetentes", u"destinatarios",
                                      u"corpo", u"chave", u"chaveresp"}),
                  answer),
    };
    registry.registerInterface(std::move(i));
}

// All parameters are text, the dates included, so a caller has to pass them already formatted.
// getRotas takes one date, while getRotasPer takes the two ends of a period.
void registerU_RoterizacaoVisilogWS(Registry &registry, const Settings &settings)
{
    const QString unit = u"U_RoterizacaoVisilogWS"_s;
    const QString ns = settings.serviceNamespace(unit);
    Interface i = service(unit, u"VisiLog_Rotas_PRO_WSSoap"_s, ns, u"utf-8"_s,
                          Binding::DocumentLiteral, dotNetAction(ns), settings.endpoint(unit));
    const TypeRef answer = scalar(Kind::String);
    // XML names are case-sensitive, so the mixed spelling, such as "Lote" beside "status", has to
    // be kept.
    i.operations = {
        operation(u"getRotas"_s, textParams({u"SeacAut", u"Lote", u"status", u"codRota", u"date"}),
                  answer),
        operation(u"deletePedidosLote"_s, textParams({u"SeacAut", u"Lote", u"Justificativa"}),
                  answer),
        operation(u"getRotasPer"_s,
                  textParams({u"SeacAut", u"Lote", u"status", u"codRota", u"dateI", u"dateF"}),
                  answer),
    };
    registry.registerInterface(std::move(i));
}

// Registers a single operation named "xml" whose first parameter has the same name. It has no
// action, and its parameters are unqualified.
void registerWSIntegracaoSafeTrace(Registry &registry, const Settings &settings)
{
    const QString unit = u"WSIntegracaoSafeTrace"_s;
    Interface i = service(unit, u"LeitorCarnesWS"_s, settings.serviceNamespace(unit), u"UTF-8"_s,
                          Binding::DocumentLiteral, {}, settings.endpoint(unit));
    i.qualifiedParameters = false;
    i.operations = {operation(u"xml"_s, textParams({u"xml", u"codigoEmpresa", u"senha"}),
                              scalar(Kind::String))};
    registry.registerInterface(std::move(i));
}

void registerInvoiceCareServices1(Registry &registry, const Settings &settings)
{
    const QString unit = u"InvoiceCareServices1"_s;
    const QString ns = settings.serviceNamespace(unit);
    Interface i = service(unit, u"InvoiceCareServicesSoap"_s, ns, u"utf-8"_s,
                          Binding::DocumentLiteral, dotNetAction(ns), settings.endpoint(unit));
    // The second operation lists its parameters one by one because tipoNfe is an integer, which
    // textParams() cannot express. "userName" and "Password" differ in case in both operations and
    // must stay that way.
    i.operations = {
        operation(u"ObterDadosNFe"_s, textParams({u"userName", u"Password", u"chaveNFe"}),
                  described()),
        operation(u"ObterListagemNFe"_s,
                  {text(u"userName"_s), text(u"Password"_s), integer(u"tipoNfe"_s),
                   text(u"PeriodoMesAno"_s)},
                  described()),
    };
    registry.registerInterface(std::move(i));
}

// Two namespaces are in play: NFeStruct belongs to "urn:U_SDM", while the interface and its
// actions use "urn:U_SDM-ISDM". References to the struct therefore take the namespace from the
// registered type and not from ns.
void registerWS_MDE(Registry &registry, const Settings &settings)
{
    const QString unit = u"WS_MDE"_s;
    const QString ns = u"urn:U_SDM-ISDM"_s;
    QList<Property> nfe =
        textParams({u"chave", u"situacao", u"serie", u"dtautorizacao", u"dtemissao",
                    u"dtcancelamento", u"docdestinatario", u"nomedestinatario", u"cnpj"});
    // The remaining fields mix integers and text, so they are appended singly; nnf, codnf and
    // eventos are the numeric ones. The order of the fields carries over into the struct.
    nfe << integer(u"nnf"_s) << integer(u"codnf"_s) << text(u"xmldestinatario"_s)
        << integer(u"eventos"_s) << text(u"email"_s);
    const auto nfeStruct =
        registry.registerMessageType(unit, u"NFeStruct"_s, u"urn:U_SDM"_s, std::move(nfe), false);

    Interface i = service(unit, u"ISDM"_s, ns, u"utf-8"_s, Binding::RpcEncoded,
                          ns + u"#%operationName%"_s, settings.endpoint(unit));
    // The assignment replaces the whole list, so it must come before the service's own operations
    // are appended. The interface ends up with nine operations, seven shared and two of its own.
    i.operations = dataProviderOperations();
    i.operations << operation(u"XmlArmazenado"_s, textParams({u"grupo", u"chave"}),
                              scalar(Kind::Byte))
                 << operation(u"ConsultaNotasDestinadas"_s,
                              textParams({u"grupo", u"cnpj", u"datainicial", u"datafinal"})
                                  << integer(u"limit"_s) << text(u"customwhere"_s),
                              named(Kind::Message, nfeStruct->className, nfeStruct->ns).asArray());
    registry.registerInterface(std::move(i));
}

// Follows the same pattern as registerWS_MDE(): a struct in its own namespace, the shared
// data-provider operations, then two queries.
void registerWS_CEP(Registry &registry, const Settings &settings)
{
    const QString unit = u"WS_CEP"_s;
    const QString ns = u"urn:U_SDM-ISDMCep"_s;
    const auto cepStruct = registry.registerMessageType(
        unit, u"CepStruct"_s, u"urn:ActionWebService"_s,
        textParams({u"cod_munic", u"cep", u"endereco", u"uf", u"nome_munic", u"bairro"}), false);
    // One reference serves both queries, so looking up by postal code also gives a list and not a
    // single CepStruct.
    const TypeRef ceps = named(Kind::Message, cepStruct->className, cepStruct->ns).asArray();

    Interface i = service(unit, u"ISDMCep"_s, ns, u"utf-8"_s, Binding::RpcEncoded,
                          ns + u"#%operationName%"_s, settings.endpoint(unit));
    i.operations = dataProviderOperations();
    // pHashAut comes first and pInfo last in both queries. In ConsultaEndereco the integer limit
    // stands between the address fields and pInfo, which is why the last two are appended
    // separately.
    i.operations << operation(u"ConsultaCep"_s, textParams({u"pHashAut", u"cep", u"pInfo"}), ceps)
                 << operation(
                        u"ConsultaEndereco"_s,
                        textParams({u"pHashAut", u"endereco", u"bairro", u"nome_munic", u"uf"})
                            << integer(u"limit"_s) << text(u"pInfo"_s),
                        ceps);
    registry.registerInterface(std::move(i));
}

} // namespace cota::integration::proxies

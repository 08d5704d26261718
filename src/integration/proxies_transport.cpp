/*
 * Describes four SOAP service units to a Registry as data: their interfaces, their operations and
 * the message types these need. WSCargas, WSCTe and WSNFe start from a table of operation names,
 * which addDescribed turns into placeholder operations; define can then put a known signature in
 * the place of a placeholder, so it has to run after the table is loaded. WSMDFe writes out its
 * whole operation list instead. Each unit builds its Interface locally from the Settings and moves
 * it into the registry as its last step. registerWSCargas also registers the enumeration of
 * document kinds that registerWSMDFe refers to.
 */
#include "proxy_builder_p.h"

// The transport management service: loads (ICargas), transport documents (ICTe), invoices
// (INFe) and manifests (IMDFe), all .NET document/literal services in the default .NET
// namespace. Their message types live in data-contract namespaces: the base followed by the
// CLR namespace of the type.

namespace cota::integration::proxies {

using namespace Qt::Literals::StringLiterals;

namespace {

// In the order of the service's contracts.
const char16_t *const kCargas[] = {u"GerarEncaixeRetira",
                                   u"AtualizarPLPeObejtoPostalCorreios",
                                   u"RecebimentoBooking",
                                   u"SolicitarPreCalculoCarga",
                                   u"InformarRotaCarga",
                                   u"IntegrarValePedagioCarga",
                                   u"InformarDadosTransporteCarga",
                                   u"InformarEmbarqueContainer",
                                   u"GerarCarregamento",
                                   u"AjustarDatasPedido",
                                   u"CallbackIntegracaoBooking",
                                   u"SalvarDocumentoTransporte",
                                   u"AdicionarCargaCompleta",
                                   u"EnviarCancelamentoCarga",
                                   u"EnviarCargaDocumentos",
                                   u"ConfirmarFrete",
                                   u"InformarSeparacaoMercadoria",
                                   u"SalvarNavioViagemDirecao",
                                   u"AlterarQuantidadeContainerBooking",
                                   u"BuscarCargasPorTransportador",
                                   u"BuscarCargasPorTransportadorV2",
                                   u"ConfirmarIntegracaoCargaTransportador",
                                   u"EncerrarCarga",
                                   u"BuscaTiposDeOperacao",
                                   u"BuscarModelosVeiculares",
                                   u"BuscarTiposDeCargaEmbarcador",
                                   u"ConsultarCargaAtivaPorNumero",
                                   u"AtualizarPedido",
                                   u"AdicionarCarga",
                                   u"AdicionarAgrupamentoDeCargas",
                                   u"AgruparCargas",
                                   u"AtualizarCarga",
                                   u"AtualizarValorFrete",
                                   u"AtualizarStatusPreCarga",
                                   u"AtualizarRolagemCarga",
                                   u"BuscarCarga",
                                   u"BuscarCargasAgrupadasAguardandoIntegracao",
                                   u"ConfirmarIntegracaoCargasAgrupadas",
                                   u"BuscarSituacaoCarga",
                                   u"BuscarDocumentacao",
                                   u"BuscarDocumentacoesPendentesIntegracao",
                                   u"BuscarCargasPendentesIntegracao",
                                   u"BuscarCargasRedespachoPendenteIntegracao",
                                   u"AdicionarPedido",
                                   u"TransferirPedidoEntreCargas",
                                   u"RemoverPedido",
                                   u"ConfirmarIntegracaoCarga",
                                   u"FecharCarga",
                                   u"AverbarCarga",
                                   u"BloquearCancelamentoCarga",
                                   u"InformarSinitroAvariaCarga",
                                   u"BuscarCargasAguardandoConfirmacaoCancelamento",
                                   u"ConfirmarRecebimentoCancelamentoCarga",
                                   u"SolicitarCancelamentoDaCarga",
                                   u"SolicitarCancelamentoDosDocumentosDaCarga",
                                   u"SolicitarCancelamentoDoPedido",
                                   u"ConsultarDetalhesCancelamentoDaCarga",
                                   u"ConsultarDetalhesCancelamentoDocumentosDaCarga",
                                   u"ConsultarRateioFreteProdutos",
                                   u"BuscarCargaPorCodigosIntegracao",
                                   u"BuscarResumoCargaPorCodigosIntegracao",
                                   u"BuscarCarregamentoEmMontagemPendenteIntegracao",
                                   u"BuscarCarregamentosPendentesIntegracao",
                                   u"BuscarPreCarga",
                                   u"ConfirmarIntegracaoCarregamento",
                                   u"ConfirmarIntegracaoCarregamentoEmMontagem",
                                   u"VincularCargas",
                                   u"BloquearCargaFilaCarregamento",
                                   u"LiberarCargaFilaCarregamento",
                                   u"LiberarEmissaoSemNFe",
                                   u"SolicitarEnvioEmailDocumentosDaCarga",
                                   u"ConfirmarImpressaoCarga",
                                   u"ConfirmarIntegracaoCargaComCanhotosDigitalizados",
                                   u"AlterarNumeroCarga",
                                   u"RemoverOutrosNumerosCarga",
                                   u"ConsultarCargaPedido",
                                   u"InformarInicioViagemCarga",
                                   u"BuscarCargasCanceladasPorTransportador",
                                   u"ConfirmarIntegracaoCancelamentoTransportador",
                                   u"BuscarDiarioBordo",
                                   u"AlterarPedido",
                                   u"AtualizarModeloVeicularCarga",
                                   u"BuscarReciboValePedagio",
                                   u"BuscarListaReciboValePedagio",
                                   u"BuscarDocumentoCIOT",
                                   u"ConsultarAlteracoesPedidosFinalizadas",
                                   u"BuscarCargasComCanhotosDigitalizados",
                                   u"CriarFaixaTemperatura",
                                   u"AtualizarFaixaTemperatura",
                                   u"BuscarEDINotfisCargas",
                                   u"BuscarAgrupamentoCarga",
                                   u"ConfirmarConsultaAlteracoesPedidosFinalizadas",
                                   u"BuscarCargaPedidoDestinado",
                                   u"BuscarDetalhesValePedagio",
                                   u"ConfirmarIntegracaoCargaPedidoDestinado",
                                   u"DisponibilizarCargaPedidosDestinadoParaSeparacao",
                                   u"BuscarCargaPorTransportador",
                                   u"SalvarProduto",
                                   u"IniciarViagem",
                                   u"FinalizarViagem",
                                   u"AtualizarPrevisaoEntrega"};
// Each entry becomes one placeholder operation, and its spelling is also the source of the result
// element: BuscarCTes gives BuscarCTesResult. A changed letter therefore changes both names. The
// table has to stay a true array, because std::size takes the count from its type and does not
// compile for a plain pointer.
const char16_t *const kCTe[] = {u"BuscarAverbacaoCTes",
                                u"BuscarCTes",
                                u"BuscarCTesTk",
                                u"BuscarCTesPorCarga",
                                u"BuscarCTesPorOcorrencia",
                                u"BuscarCTesPorBoleto",
                                u"BuscarCTesPorPeriodo",
                                u"BuscarCTesPorPeriodoTk",
                                u"BuscarCTesComplementaresAguardandoIntegracao",
                                u"ConfirmarIntegracaoCTeComplementar",
                                u"GerarCCe",
                                u"EnviarCCe",
                                u"ConfirmarRecebimentoCancelamentoCTeComplementar",
                                u"BuscarCTePorProtocolo",
                                u"InformarPrevisaoPagamentoCTe",
                                u"ConfirmarPagamentoCTe",
                                u"BuscarProtocoloCTesCanceladosAguardandoConfirmacaoConsulta",
                                u"BuscarTitulosPorPeriodo",
                                u"BuscarCTeCanceladoPorProtocolo",
                                u"ConfirmarConsultaCTeCancelado",
                                u"BuscarOutrosDocsPorPeriodo",
                                u"BuscarFaturaCTes",
                                u"QuitarTituloCTe",
                                u"BuscarFaturasCTePorProtocolo",
                                u"BuscarNotaFiscal",
                                u"BuscarCTesFaturadosPendenteDeIntegracao",
                                u"ConfirmarIntegracaoCTeFaturado",
                                u"VerificarSituacaoCTe",
                                u"EnviarArquivoXMLCTe",
                                u"AnularCTe",
                                u"IntegrarDadosCTesAnteriores",
                                u"IntegrarCTesAnteriores",
                                u"ReemitirCTesRejeitados",
                                u"RetornarIntegracaoPagamento",
                                u"BuscarCTePorChave",
                                u"EnviarCTeAnterior",
                                u"EnviarDadosAverbacao",
                                u"BuscarDadosAverbacao",
                                u"SalvarDadosDoMercante",
                                u"IntegrarDadosCTeAnteriores",
                                u"RealizarAnulacaoGerencial",
                                u"EnviarCTe"};
// SolicitarCancelamentoDoPedido stands in kCargas too. The two do not clash, because each table
// fills the operation list of its own interface and the SOAP action contains the interface name,
// INFe here and ICargas there.
const char16_t *const kNFe[] = {
    u"BuscarNotasFiscaisVinculadas",
    u"EnviarStreamImagemCanhoto",
    u"EnviarImagemCanhotoLeituraOCR",
    u"EnviarImagemCanhoto",
    u"BuscarCargasAguardandoNotasFiscais",
    u"ConfirmarRecebimentoCargaAguardandoNotasFiscais",
    u"EnviarArquivoXMLNFe",
    u"IntegrarNotasFiscais",
    u"IntegrarNotasFiscaisComAverbacaoeValePedagio",
    u"IntegrarNotaFiscal",
    u"InformarCancelamentoNotaFiscal",
    u"IntegrarNotaFiscalPorPedido",
    u"SolicitarNotasFiscais",
    u"BuscarCanhotosAvulsos",
    u"BuscarNotasFiscaisComRecebimentoConfirmadoNoDestinatario",
    u"ConfirmarRecebimentoNotaFiscalComRecebimentoConfirmadoNoDestinatario",
    u"ExcluirNotaFiscalPorChave",
    u"ExcluirNotaFiscal",
    u"RemoverNotaFiscal",
    u"InformarNotasFiscaisPorNumeroControle",
    u"InformarDadosContabeisNotaFiscal",
    u"IntegrarDadosNotasFiscais",
    u"EnviarStreamImagemOcorrencia",
    u"EnviarDigitalizacaoCanhoto",
    u"EnviarImagemOcorrencia",
    u"BuscarCanhotosNotasFiscaisDigitalizados",
    u"ConfirmarIntegracaoDigitalizacaoCanhotoNotasFiscais",
    u"BuscarCanhoto",
    u"BuscarCanhotoPorChaveNFe",
    u"SolicitarCancelamentoDoPedido",
    u"EnvioNFeColeta",
    u"BuscarNotasPorNumeroCarga",
    u"EnviarXMLNotaFiscal",
    u"VincularNotaFiscal"};

// The two parts are joined as they are, with no separator added. Whatever has to stand between the
// base and the CLR namespace must already be at the end of the configured base.
QString dataContract(const Settings &settings, const QString &clrNamespace)
{
    return settings.dataContractBase() + clrNamespace;
}

// The namespace of the RetornoOf... answer types. It differs from the namespace of the types they
// carry, which is why an answer and its Objeto are given their namespaces separately.
QString webServiceNs(const Settings &settings)
{
    return dataContract(settings, u"SGT.WebService"_s);
}

// Gives a reference to the enumeration, not its values. registerWSCargas takes the namespace for
// the registration from this same reference, so the two cannot drift apart there; the type name,
// however, is written out in both places and has to be changed in both.
TypeRef tipoDocumentoRetorno(const Settings &settings)
{
    return named(Kind::Enumeration, u"TipoDocumentoRetorno"_s,
                 dataContract(settings, u"Dominio.ObjetosDeValor.Embarcador.Enumeradores"_s));
}

// The envelope of every answer: a message, a status and the result proper.
QList<Property> retornoOf(const TypeRef &objeto)
{
    // The members stand in alphabetical order, which is the default order of .NET data contract
    // members, so a new one belongs at its alphabetical place and not at the end. Only the type of
    // Objeto varies. In an answer over a boolean there are two booleans: Objeto is the result of
    // the operation and Status belongs to the envelope.
    return {integer(u"CodigoMensagem"_s), text(u"DataRetorno"_s), text(u"Mensagem"_s),
            param(u"Objeto"_s, objeto), param(u"Status"_s, scalar(Kind::Boolean))};
}

// One page of a paged query.
QList<Property> paginacaoOf(const TypeRef &item)
{
    // The type name of the item doubles as the element name inside Itens, and the item's namespace
    // as that of the elements: for MDFe, Itens holds a series of MDFe elements. The item must
    // therefore be a named reference; one made by scalar has no name to give them.
    return {array(u"Itens"_s, item, item.name, item.ns), integer(u"NumeroTotalDeRegistro"_s)};
}

TypeRef retornoOfboolean(const Settings &settings)
{
    return named(Kind::Message, u"RetornoOfboolean2"_s, webServiceNs(settings));
}

TypeRef retornoOfstring(const Settings &settings)
{
    return named(Kind::Message, u"RetornoOfstring2"_s, webServiceNs(settings));
}

// The interface of one unit of the service: its SOAP action is the namespace, the interface
// name, "/" and the operation name.
Interface transportInterface(const QString &unit, const QString &name, const Settings &settings)
{
    // The unit name is the key for both the namespace and the endpoint in the settings. The
    // namespace is kept in a local because it is used twice, as the target namespace and as the
    // start of the SOAP action.
    const QString ns = settings.serviceNamespace(unit);
    // The interface name follows the namespace directly, so the configured namespace must bring
    // its own closing slash. With a namespace ending in "x/" and the name ICTe the pattern becomes
    // "x/ICTe/%operationName%". The placeholder is left in the text here, so that one pattern
    // serves all operations of the interface.
    return service(unit, name, ns, u"utf-8"_s, Binding::DocumentLiteral,
                   ns + name + u"/%operationName%"_s, settings.endpoint(unit));
}

// Operations whose parameters and result come from the service's description.
void addDescribed(Interface &i, const char16_t *const *names, std::size_t count)
{
    // The count has to be passed along, since the table arrives as a bare pointer. fromUtf16 gets
    // no length and reads each name up to its terminating zero. The empty parameter list does not
    // mean that the operation takes none: partial clears signatureKnown to mark that the list is
    // incomplete. The result is present but has Kind::Unknown and no type name.
    for (std::size_t n = 0; n < count; ++n)
        i.operations.append(partial(QString::fromUtf16(names[n]), {}, described()));
}

// Replaces a described operation by its known signature, keeping its place.
void define(Interface &i, const Operation &op)
{
    // The loop variable has to be a reference, as the assignment below must change the list inside
    // the interface and not a copy of the element.
    for (Operation &existing : i.operations) {
        // The comparison is exact, including upper and lower case, and the search ends at the
        // first match. If a table held the same name twice, the second entry would stay a
        // placeholder.
        if (existing.name == op.name) {
            // The whole operation is copied over, so the signatureKnown flag of the placeholder is
            // replaced as well, together with its parameters and result. Setting just the
            // parameters would leave the operation marked as partly known.
            existing = op;
            return;
        }
    }
    // Reached when no entry has the name. A misspelled name thus stops the registration with an
    // error naming the operation and the interface, instead of quietly adding an operation that is
    // not in the table.
    throw SoapError(u"A operação %1 não está na lista de %2."_s.arg(op.name, i.name));
}

} // namespace

// Registers the shared types first and then the interface ICargas, in which two operations get a
// written-out signature and the others stay placeholders. registerWSMDFe uses TipoDocumentoRetorno
// in its parameters without registering it itself, so removing the registration here affects that
// unit too.
void registerWSCargas(Registry &registry, const Settings &settings)
{
    const QString unit = u"WSCargas"_s;
    // the types every unit of the service shares
    registry.registerEnumeration({unit,
                                  u"TipoDocumentoRetorno"_s,
                                  tipoDocumentoRetorno(settings).ns,
                                  {u"Nenhum"_s, u"PDF"_s, u"XML"_s, u"Todos"_s}});
    // The type names follow the .NET pattern for generics, with the XML Schema name of the
    // argument after "Of": an answer over a string is RetornoOfstring, and one over a 32-bit
    // integer is RetornoOfint. The suffix and the scalar kind passed to retornoOf have to agree.
    registry.registerMessageType(unit, u"RetornoOfboolean"_s, webServiceNs(settings),
                                 retornoOf(scalar(Kind::Boolean)));
    registry.registerMessageType(unit, u"RetornoOfstring"_s, webServiceNs(settings),
                                 retornoOf(scalar(Kind::String)));
    registry.registerMessageType(unit, u"RetornoOfint"_s, webServiceNs(settings),
                                 retornoOf(scalar(Kind::Integer)));

    Interface i = transportInterface(unit, u"ICargas"_s, settings);
    // Must come before the define calls below, which can only replace operations already in the
    // list and throw for others.
    addDescribed(i, kCargas, std::size(kCargas));
    // The namespace of CargaIntegracao, the parameter of AdicionarCarga. That type is given
    // through described, so its name and namespace are recorded but its members are not known
    // here.
    const QString cargaNs = dataContract(settings, u"Dominio.ObjetosDeValor.Embarcador.Carga"_s);
    // answers the protocols of the new load
    define(i, operation(u"AdicionarCarga"_s,
                        {param(u"cargaIntegracao"_s, described(u"CargaIntegracao"_s, cargaNs))},
                        described()));
    // The two parameter names differ in the case of their first letter. XML names are
    // case-sensitive, so they should not be made uniform.
    define(i, operation(u"EncerrarCarga"_s,
                        {integer(u"protocoloIntegracaoCarga"_s), text(u"ObservacaoEncerramento"_s)},
                        retornoOfboolean(settings)));
    // The interface is moved into the registry, so its operations have to be complete by now; the
    // local must not be read or extended afterwards.
    registry.registerInterface(std::move(i));
}

// Registers ICTe from its table alone. There is no define call, so every operation of this
// interface keeps an unknown signature. A known one can be put in between loading the table and
// handing over the interface, as registerWSCargas does.
void registerWSCTe(Registry &registry, const Settings &settings)
{
    Interface i = transportInterface(u"WSCTe"_s, u"ICTe"_s, settings);
    addDescribed(i, kCTe, std::size(kCTe));
    registry.registerInterface(std::move(i));
}

// Works like registerWSCTe: all operations of INFe stay placeholders taken from kNFe, and no
// message types are registered.
void registerWSNFe(Registry &registry, const Settings &settings)
{
    Interface i = transportInterface(u"WSNFe"_s, u"INFe"_s, settings);
    addDescribed(i, kNFe, std::size(kNFe));
    registry.registerInterface(std::move(i));
}

// Builds its types from the inside out: the page of MDFe items, then the answer around the page,
// then the operations that return it. The operations are made with operation and not partial, so
// their parameter lists count as complete, even where a parameter or result type comes from
// described and is unknown in itself.
void registerWSMDFe(Registry &registry, const Settings &settings)
{
    const QString unit = u"WSMDFe"_s;
    const QString mdfeNs = dataContract(settings, u"Dominio.ObjetosDeValor.WebService.MDFe"_s);
    // Only the name and namespace of MDFe are known, and that is enough for the page: paginacaoOf
    // uses them to name the elements of Itens and needs no members.
    const TypeRef mdfe = described(u"MDFe"_s, mdfeNs);
    // .NET names a generic over a type of another namespace with a hash of the namespaces
    const auto pagina = registry.registerMessageType(
        unit, u"PaginacaoOfMDFeUBGeyIFJ"_s,
        dataContract(settings, u"Dominio.ObjetosDeValor.WebService"_s), paginacaoOf(mdfe));
    // The page has to be registered first, because its class name and namespace go into the Objeto
    // of this answer. Both are read back from the registered type instead of being repeated as
    // literals. The name of the answer contains the full name of the page type, so a change to one
    // literal calls for a change to the other.
    const auto retornoPagina = registry.registerMessageType(
        unit, u"RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU"_s, webServiceNs(settings),
        retornoOf(named(Kind::Message, pagina->className, pagina->ns)));
    // Shared by the four operations that answer a list. It too takes the class name that the
    // registry returned, not the name that was passed in.
    const TypeRef paged = named(Kind::Message, retornoPagina->className, retornoPagina->ns);
    const TypeRef tipo = tipoDocumentoRetorno(settings);
    // This enumeration lives in another CLR namespace than TipoDocumentoRetorno, directly under
    // Dominio, so the namespace of the one cannot be reused for the other.
    const TypeRef statusMDFe = named(Kind::Enumeration, u"StatusMDFe"_s,
                                     dataContract(settings, u"Dominio.Enumeradores"_s));
    // the operations whose names begin with Buscar take the kind of document to return, and
    // those that answer a list take the page: inicio and limite
    const QList<Property> page{param(u"tipoDocumentoRetorno"_s, tipo), integer(u"inicio"_s),
                               integer(u"limite"_s)};

    Interface i = transportInterface(unit, u"IMDFe"_s, settings);
    // Adding page at the end keeps the operation's own parameters in front: BuscarMDFesPorPeriodo
    // takes dataInicial, dataFinal, tipoDocumentoRetorno, inicio and limite, in that order.
    // QList<Property> has to be spelled out there, because a bare braced list cannot be an operand
    // of "+". The limits of the period are sent as text, while dataEvento further down is a real
    // date and time.
    i.operations = {
        operation(u"BuscarMDFes"_s, QList<Property>{integer(u"protocoloIntegracaoCarga"_s)} + page,
                  paged),
        operation(u"BuscarMDFesPorCarga"_s,
                  QList<Property>{integer(u"protocoloIntegracaoCarga"_s)} + page, paged),
        operation(u"BuscarMDFesPorPeriodo"_s,
                  QList<Property>{text(u"dataInicial"_s), text(u"dataFinal"_s)} + page, paged),
        operation(u"BuscarMDFePorProtocolo"_s,
                  {integer(u"protocoloMDFe"_s), param(u"tipoDocumentoRetorno"_s, tipo)},
                  described()),
        operation(u"SolicitarEncerramentoMDFePorChaveCTe"_s, {text(u"chaveCTe"_s)},
                  retornoOfboolean(settings)),
        operation(u"EnviarArquivoXMLMDFe"_s, {param(u"arquivo"_s, scalar(Kind::Binary))},
                  retornoOfstring(settings)),
        operation(u"ConsultaStatusMDFePorChaveCTe"_s, {text(u"chaveCTe"_s)}, described()),
        operation(u"SolicitarEmissaoMDFe"_s,
                  {param(u"mdfeManual"_s, described(u"MDFeManual"_s, mdfeNs))}, described()),
        operation(u"BuscarMDFesPorMDFeManual"_s,
                  QList<Property>{integer(u"protocoloIntegracaoMDFeManual"_s)} + page, paged),
        operation(u"EnviarMDFeAquaviario"_s,
                  {param(u"mdfeAquaviario"_s, described(u"MDFeAquaviario"_s, mdfeNs))},
                  retornoOfboolean(settings)),
        operation(u"AtualizarSituacaoMDFeAquaviario"_s,
                  {text(u"chaveMDFe"_s), param(u"statusMDFe"_s, statusMDFe), text(u"protocolo"_s),
                   param(u"dataEvento"_s, scalar(Kind::DateTime)), text(u"mensagemRetornoSefaz"_s),
                   text(u"motivo"_s)},
                  retornoOfboolean(settings)),
    };
    registry.registerInterface(std::move(i));
}

} // namespace cota::integration::proxies

// The registrations the library makes when it loads: interfaces in order with their operations,
// bindings, encodings, namespaces and SOAP actions; the message types, enumerations and arrays.

#include "integration_test_util.h"

#include "integration/json_fields.h"
#include "integration/message_object.h"
#include "integration/soap_registry.h"

using namespace cota;
using namespace cota::integration;
using namespace cota::integration::soap;
using namespace Qt::Literals::StringLiterals;

namespace {

// The expected registration of one interface. An empty encoding means that the service names none,
// and an empty firstAction that its operations are sent without a SOAP action.
struct InterfaceRow
{
    const char *unit;
    const char *name;
    int operations;
    const char *first;
    const char *last;
    Binding binding;
    const char *encoding;
    const char *ns;
    const char *firstAction; // the SOAP action of the first operation
};

const char *const kTempuri = "http://tempuri.org/";
// Must stay equal to the namespace that providerSettings() gives for WSIntegracaoRavex, because
// the expected namespaces and actions are compared with it.
const char *const kSivira = "http://sivira.example/SiviraFullWebService/";

// The rows are in registration order and are compared by index, so a new interface has to be
// inserted at its place and not just appended. One unit may register several interfaces, as
// WSIntegracaoRavex does with its SOAP, GET and POST forms. The operation counts add up to 269.
const InterfaceRow kInterfaces[] = {
    {"WSCargas", "ICargas", 101, "GerarEncaixeRetira", "AtualizarPrevisaoEntrega",
     Binding::DocumentLiteral, "utf-8", kTempuri, "http://tempuri.org/ICargas/GerarEncaixeRetira"},
    {"WSCTe", "ICTe", 42, "BuscarAverbacaoCTes", "EnviarCTe", Binding::DocumentLiteral, "utf-8",
     kTempuri, "http://tempuri.org/ICTe/BuscarAverbacaoCTes"},
    {"WSNFe", "INFe", 34, "BuscarNotasFiscaisVinculadas", "VincularNotaFiscal",
     Binding::DocumentLiteral, "utf-8", kTempuri,
     "http://tempuri.org/INFe/BuscarNotasFiscaisVinculadas"},
    {"WSMDFe", "IMDFe", 11, "BuscarMDFes", "AtualizarSituacaoMDFeAquaviario",
     Binding::DocumentLiteral, "utf-8", kTempuri, "http://tempuri.org/IMDFe/BuscarMDFes"},
    {"WSIntegracaoRavex", "SiviraFullWebServiceSoap", 27, "sgrImportarProgramacao",
     "CancelarViagemPlanejada", Binding::DocumentLiteral, "utf-8", kSivira,
     "http://sivira.example/SiviraFullWebService/sgrImportarProgramacao"},
    {"WSIntegracaoRavex", "SiviraFullWebServiceHttpGet", 11, "sgrCancelaProgramacao",
     "CancelarViagemPlanejada", Binding::HttpGet, "utf-8", kSivira, ""},
    {"WSIntegracaoRavex", "SiviraFullWebServiceHttpPost", 11, "sgrCancelaProgramacao",
     "CancelarViagemPlanejada", Binding::HttpPost, "utf-8", kSivira, ""},
    {"WS_PamCard", "WSTransacional", 1, "execute", "execute", Binding::DocumentLiteral, "",
     "http://webservice.pamcard.example", ""},
    {"U_AverbacaoSeguroATM", "ATMWebSvrPortType", 7, "averbaCTe", "AddBackMail",
     Binding::RpcEncoded, "ISO-8859-1", "urn:ATMWebSvr", "urn:ATMWebSvr#averbaCTe"},
    {"U_RoterizacaoVisilogWS", "VisiLog_Rotas_PRO_WSSoap", 3, "getRotas", "getRotasPer",
     Binding::DocumentLiteral, "utf-8", kTempuri, "http://tempuri.org/getRotas"},
    {"WSIntegracaoSafeTrace", "LeitorCarnesWS", 1, "xml", "xml", Binding::DocumentLiteral, "UTF-8",
     "http://ws.safetrace.example/", ""},
    {"InvoiceCareServices1", "InvoiceCareServicesSoap", 2, "ObterDadosNFe", "ObterListagemNFe",
     Binding::DocumentLiteral, "utf-8", kTempuri, "http://tempuri.org/ObterDadosNFe"},
    {"WS_MDE", "ISDM", 9, "AS_ApplyUpdates", "ConsultaNotasDestinadas", Binding::RpcEncoded,
     "utf-8", "urn:U_SDM-ISDM", "urn:U_SDM-ISDM#AS_ApplyUpdates"},
    {"WS_CEP", "ISDMCep", 9, "AS_ApplyUpdates", "ConsultaEndereco", Binding::RpcEncoded, "utf-8",
     "urn:U_SDM-ISDMCep", "urn:U_SDM-ISDMCep#AS_ApplyUpdates"},
};

QString s(const char *text)
{
    return QString::fromUtf8(text);
}

// Turns the properties into short texts so that one list comparison checks names, order, kinds and
// arrays together. An array of messages named fields gives "fields:11[]". The number is the value
// of the Kind enumerator, so inserting a kind before others changes the expected texts.
QStringList propertySummary(const MessageType &type)
{
    QStringList out;
    for (const Property &p : type.properties)
        out << p.name + u':' + QString::number(int(p.type.kind)) + (p.type.array ? u"[]"_s : u""_s);
    return out;
}

} // namespace

TEST(Registry, InterfacesInUnitOrderWithTheirOperations)
{
    // The provider settings are required because the table expects namespaces that come from them.
    test::LoadedIntegration loaded(test::providerSettings());
    const auto &interfaces = registry().interfaces();
    // Ends the test on a wrong number of interfaces, since the loop below reads both lists with
    // the same index.
    ASSERT_EQ(interfaces.size(), std::size(kInterfaces));
    int total = 0;
    for (std::size_t n = 0; n < std::size(kInterfaces); ++n) {
        const InterfaceRow &row = kInterfaces[n];
        const Interface &i = *interfaces[n];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(i.unit, s(row.unit));
        EXPECT_EQ(i.name, s(row.name));
        // Ends the test before the first and last operations are read, which an empty list would
        // not have.
        ASSERT_EQ(i.operations.size(), row.operations);
        EXPECT_EQ(i.operations.front().name, s(row.first));
        EXPECT_EQ(i.operations.back().name, s(row.last));
        EXPECT_EQ(i.binding, row.binding);
        EXPECT_EQ(i.encoding, s(row.encoding));
        EXPECT_EQ(i.targetNamespace, s(row.ns));
        EXPECT_EQ(i.soapAction(i.operations.front().name), s(row.firstAction));
        total += row.operations;
    }
    // The registry's own count must agree with the sum of the table. The fixed 269 that follows
    // catches a change made to the table and the registrations alike.
    EXPECT_EQ(registry().operationCount(), total);
    EXPECT_EQ(total, 269);
}

TEST(Registry, SoapActionOfEachBindingKind)
{
    test::LoadedIntegration loaded(test::providerSettings());
    // One or more examples for each rule by which an action is formed, chosen apart from the first
    // operations that the interface table already covers.
    struct Row
    {
        const char *interface, *operation, *action;
    } rows[] = {
        // .NET contract: namespace, interface, "/", operation
        {"ICargas", "EncerrarCarga", "http://tempuri.org/ICargas/EncerrarCarga"},
        // the service's address, "/", operation
        {"SiviraFullWebServiceSoap", "GravarLog",
         "http://sivira.example/SiviraFullWebService/GravarLog"},
        // HTTP forms and the Java services: none
        {"SiviraFullWebServiceHttpPost", "Autenticar", ""},
        {"WSTransacional", "execute", ""},
        {"LeitorCarnesWS", "xml", ""},
        // RPC/encoded: the pattern with the operation's name
        {"ATMWebSvrPortType", "averbaNFe20", "urn:ATMWebSvr#averbaNFe20"},
        {"ISDMCep", "ConsultaCep", "urn:U_SDM-ISDMCep#ConsultaCep"},
        // ASP.NET: namespace and operation
        {"InvoiceCareServicesSoap", "ObterListagemNFe", "http://tempuri.org/ObterListagemNFe"},
    };
    for (const Row &r : rows) {
        // The names are resolved step by step with ASSERT, so that a mistyped row stops here
        // instead of dereferencing a null pointer.
        const Interface *i = registry().findInterface(s(r.interface));
        ASSERT_NE(i, nullptr) << r.interface;
        // The operation is looked up first because soapAction() is given nothing but a name; the
        // check shows that the name belongs to a registered operation.
        ASSERT_NE(i->operation(s(r.operation)), nullptr) << r.operation;
        EXPECT_EQ(i->soapAction(s(r.operation)), s(r.action)) << r.interface;
    }
}

// First come rules that hold across the interfaces, then single signatures that are easy to get
// wrong.
TEST(Registry, ResultElementsAndParameters)
{
    test::LoadedIntegration loaded(test::providerSettings());
    for (const auto &i : registry().interfaces()) {
        for (const Operation &op : i->operations) {
            // These two names are the ones registered without a result, in whichever interface
            // they occur.
            const bool noResult = op.name == u"GravarLog"_s || op.name == u"AS_Execute"_s;
            EXPECT_EQ(op.hasResult, !noResult)
                << i->name.toStdString() << '.' << op.name.toStdString();
            // The result element is the operation's name followed by Result, so getRotas gives
            // getRotasResult. The operation execute is left out because its result is called
            // return, which is checked below.
            if (op.hasResult && op.name != u"execute"_s) {
                EXPECT_EQ(op.result.name, op.name + u"Result"_s);
            }
            // parameter elements: in the target namespace for qualified document/literal
            const bool qualified = i->binding == Binding::DocumentLiteral && i->qualifiedParameters;
            // For the RPC, HTTP and unqualified Java interfaces the element namespace must be
            // empty. This is what makes the envelope builder write ns1:Lote for one service and a
            // bare arg0 for another.
            for (const Property &p : op.parameters)
                EXPECT_EQ(p.elementNs, qualified ? i->targetNamespace : QString())
                    << op.name.toStdString() << '.' << p.name.toStdString();
        }
    }
    const Operation *execute =
        registry().findInterface(u"WSTransacional"_s)->operation(u"execute"_s);
    EXPECT_EQ(execute->result.name, u"return"_s);
    EXPECT_EQ(execute->result.type.name, u"fieldTO2"_s);
    EXPECT_TRUE(execute->result.type.array);
    // Ends the test unless there is exactly one parameter, so that reading index 0 is valid.
    ASSERT_EQ(execute->parameters.size(), 1);
    EXPECT_EQ(execute->parameters[0].type.name, u"requestTO2"_s);

    const Interface *atm = registry().findInterface(u"ATMWebSvrPortType"_s);
    QStringList names;
    // The order matters as much as the names, because the parameters are written to the envelope
    // in the order they are declared.
    for (const Property &p : atm->operation(u"AddBackMail"_s)->parameters)
        names << p.name;
    EXPECT_EQ(names, (QStringList{u"usuario"_s, u"senha"_s, u"codatm"_s, u"aplicacao"_s,
                                  u"assunto"_s, u"remetentes"_s, u"destinatarios"_s, u"corpo"_s,
                                  u"chave"_s, u"chaveresp"_s}));
    // This flag marks an operation whose parameters are not fully known. The envelope test expects
    // a request for averbaATM to be refused, while averbaCTe of the same interface is sent.
    EXPECT_FALSE(atm->operation(u"averbaATM"_s)->signatureKnown);
    EXPECT_TRUE(atm->operation(u"averbaCTe20"_s)->signatureKnown);

    const Interface *mdfe = registry().findInterface(u"IMDFe"_s);
    // The list is reused, so the names of the previous operation have to go first.
    names.clear();
    for (const Property &p : mdfe->operation(u"BuscarMDFesPorPeriodo"_s)->parameters)
        names << p.name;
    EXPECT_EQ(names, (QStringList{u"dataInicial"_s, u"dataFinal"_s, u"tipoDocumentoRetorno"_s,
                                  u"inicio"_s, u"limite"_s}));
    EXPECT_EQ(mdfe->operation(u"BuscarMDFePorProtocolo"_s)->parameters.size(), 2)
        << "a single manifest is not paged";

    const Interface *sdm = registry().findInterface(u"ISDM"_s);
    EXPECT_EQ(sdm->operation(u"XmlArmazenado"_s)->result.type.kind, Kind::Byte);
    // The result type names the class with the digit, NFeStruct2, and the array flag is kept apart
    // from the name. The same holds for CepStruct2 below.
    const Property nfes = sdm->operation(u"ConsultaNotasDestinadas"_s)->result;
    EXPECT_EQ(nfes.type.name, u"NFeStruct2"_s);
    EXPECT_TRUE(nfes.type.array);
    const Property ceps =
        registry().findInterface(u"ISDMCep"_s)->operation(u"ConsultaEndereco"_s)->result;
    EXPECT_EQ(ceps.type.name, u"CepStruct2"_s);
    EXPECT_TRUE(ceps.type.array);

    // The SOAP and the GET form of the service are registered separately, so their operations are
    // checked one by one.
    for (const char *sivira : {"SiviraFullWebServiceSoap", "SiviraFullWebServiceHttpGet"}) {
        const Operation *autenticar =
            registry().findInterface(s(sivira))->operation(u"Autenticar"_s);
        // A lower bound is enough, since just the first two parameters are compared; it also keeps
        // the two index reads valid.
        ASSERT_GE(autenticar->parameters.size(), 2);
        EXPECT_EQ(autenticar->parameters[0].name, u"Login"_s);
        EXPECT_EQ(autenticar->parameters[1].name, u"Senha"_s);
    }
}

// A schema type is registered as two classes: a type class whose name ends in a digit and an
// element class with the plain schema name that has the type class as its base.
TEST(Registry, MessageTypesAsTypeAndElementClasses)
{
    test::LoadedIntegration loaded(test::providerSettings());
    const QString sgt = u"http://schemas.datacontract.org/2004/07/SGT.WebService"_s;
    // Each row gives the schema name, the expected type class and the namespace. The element class
    // needs no column because its name equals the schema name.
    struct Row
    {
        QString schema, typeClass, ns;
    } rows[] = {
        {u"RetornoOfboolean"_s, u"RetornoOfboolean2"_s, sgt},
        {u"RetornoOfstring"_s, u"RetornoOfstring2"_s, sgt},
        {u"RetornoOfint"_s, u"RetornoOfint2"_s, sgt},
        {u"PaginacaoOfMDFeUBGeyIFJ"_s, u"PaginacaoOfMDFeUBGeyIFJ2"_s,
         u"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.WebService"_s},
        {u"RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU"_s,
         u"RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"_s, sgt},
        {u"Retorno"_s, u"Retorno2"_s, u"http://sivira.example/SiviraFullWebService/"_s},
        {u"fieldTO"_s, u"fieldTO2"_s, u"http://webservice.pamcard.example"_s},
        {u"requestTO"_s, u"requestTO2"_s, u"http://webservice.pamcard.example"_s},
        {u"NFeStruct"_s, u"NFeStruct2"_s, u"urn:U_SDM"_s},
        {u"CepStruct"_s, u"CepStruct2"_s, u"urn:ActionWebService"_s},
    };
    // Ten schema types with two classes each make the 20 message types that the census test
    // expects too.
    EXPECT_EQ(registry().messageTypes().size(), 2 * std::size(rows));
    for (const Row &r : rows) {
        // Two lookups reach the two classes: namespace and schema name lead to the type class,
        // while the plain name, taken as a class name, leads to the element class.
        const auto typeClass = registry().findSchemaType(r.ns, r.schema);
        ASSERT_TRUE(typeClass) << r.schema.toStdString();
        EXPECT_EQ(typeClass->className, r.typeClass);
        const auto elementClass = registry().findMessageType(r.schema);
        ASSERT_TRUE(elementClass);
        EXPECT_EQ(elementClass->externalName, QString()) << "registered without an external name";
        EXPECT_EQ(elementClass->baseClass, r.typeClass);
        EXPECT_EQ(elementClass->ns, r.ns);
        // Looking at the element class alone must show the full list of properties, the same as
        // its base class gives.
        EXPECT_EQ(propertySummary(*elementClass), propertySummary(*typeClass));
    }

    // Kinds: 0 text, 1 integer, 3 boolean, 11 message
    EXPECT_EQ(propertySummary(*registry().findMessageType(u"RetornoOfboolean2"_s)),
              (QStringList{u"CodigoMensagem:1"_s, u"DataRetorno:0"_s, u"Mensagem:0"_s,
                           u"Objeto:3"_s, u"Status:3"_s}));
    EXPECT_EQ(propertySummary(*registry().findMessageType(u"PaginacaoOfMDFeUBGeyIFJ2"_s)),
              (QStringList{u"Itens:12[]"_s, u"NumeroTotalDeRegistro:1"_s}));
    // The nested reference names the type class of the page, with its digit, and not the element
    // class.
    EXPECT_EQ(registry()
                  .findMessageType(u"RetornoOfPaginacaoOfMDFeUBGeyIFJ51p1vPsU2"_s)
                  ->property(u"Objeto"_s)
                  ->type.name,
              u"PaginacaoOfMDFeUBGeyIFJ2"_s);
    EXPECT_EQ(propertySummary(*registry().findMessageType(u"Retorno2"_s)),
              (QStringList{u"Id:1"_s, u"Mensagem:0"_s, u"Identificador:0"_s}));
    EXPECT_EQ(propertySummary(*registry().findMessageType(u"requestTO2"_s)),
              (QStringList{u"context:0"_s, u"fields:11[]"_s}));
    EXPECT_EQ(propertySummary(*registry().findMessageType(u"fieldTO2"_s)),
              (QStringList{u"key:0"_s, u"value:0"_s}));
    EXPECT_EQ(propertySummary(*registry().findMessageType(u"CepStruct2"_s)),
              (QStringList{u"cod_munic:0"_s, u"cep:0"_s, u"endereco:0"_s, u"uf:0"_s,
                           u"nome_munic:0"_s, u"bairro:0"_s}));
    EXPECT_EQ(propertySummary(*registry().findMessageType(u"NFeStruct2"_s)),
              (QStringList{u"chave:0"_s, u"situacao:0"_s, u"serie:0"_s, u"dtautorizacao:0"_s,
                           u"dtemissao:0"_s, u"dtcancelamento:0"_s, u"docdestinatario:0"_s,
                           u"nomedestinatario:0"_s, u"cnpj:0"_s, u"nnf:1"_s, u"codnf:1"_s,
                           u"xmldestinatario:0"_s, u"eventos:1"_s, u"email:0"_s}));

    // The item name equals the name of the property, which fits the envelope test, where each item
    // is written as a fields element without one around them.
    const Property *fields = registry().findMessageType(u"requestTO2"_s)->property(u"fields"_s);
    EXPECT_EQ(fields->type.name, u"fieldTO2"_s);
    EXPECT_EQ(fields->itemName, u"fields"_s);
    // An array type is kept in a list of its own, so it is found with findArrayType and does not
    // count among the 20 message types.
    const ArrayType *response = registry().findArrayType(u"responseTO"_s);
    ASSERT_NE(response, nullptr);
    EXPECT_EQ(response->item.name, u"fieldTO2"_s);
    EXPECT_EQ(response->itemName, u"fields"_s);

    // These are the values a property of this type takes; the message test sees PDF accepted and
    // DOC refused.
    const EnumType *tipo = registry().findEnumeration(u"TipoDocumentoRetorno"_s);
    ASSERT_NE(tipo, nullptr);
    EXPECT_EQ(tipo->values, (QStringList{u"Nenhum"_s, u"PDF"_s, u"XML"_s, u"Todos"_s}));
    EXPECT_EQ(
        tipo->ns,
        u"http://schemas.datacontract.org/2004/07/Dominio.ObjetosDeValor.Embarcador.Enumeradores"_s);
}

// The digit is normally 2, and it moves on when that class name is already in use.
TEST(Registry, TypeClassTakesTheNextFreeDigit)
{
    // A registry of its own needs no loaded library and leaves the global one untouched.
    Registry local;
    // Registering the schema type Retorno2 takes that name for its element class. The type class
    // for Retorno can then no longer be Retorno2 and becomes Retorno3.
    local.registerMessageType(u"t"_s, u"Retorno2"_s, u"urn:a"_s, {});
    const auto second = local.registerMessageType(u"t"_s, u"Retorno"_s, u"urn:a"_s, {});
    EXPECT_EQ(second->className, u"Retorno3"_s) << "Retorno2 is the element class of another type";
    // The same schema name in the same namespace is refused, not given yet another digit.
    EXPECT_THROW(local.registerMessageType(u"t"_s, u"Retorno"_s, u"urn:a"_s, {}), SoapError);
    Interface i;
    i.name = u"I"_s;
    local.registerInterface(i);
    // An interface name can be registered once per registry; the second attempt throws and does
    // not replace the first.
    EXPECT_THROW(local.registerInterface(i), SoapError);
    local.clear();
    EXPECT_TRUE(local.isEmpty());
}

// The second round shows that unloading leaves nothing behind that would make a new load fail as a
// duplicate.
TEST(Registry, FilledOnLoadAndEmptiedOnUnloadTwice)
{
    const long long entriesBefore = TDeDadosParaJSON::liveCount();
    for (int round = 0; round < 2; ++round) {
        // This also holds in the first round, provided that each earlier test has unloaded the
        // library.
        EXPECT_FALSE(integration::loaded());
        EXPECT_TRUE(registry().isEmpty());
        integration::load();
        // The census is a snapshot taken by value, so it has to be requested again after
        // unloading.
        CotaIntegrationCensus c = integration::census();
        EXPECT_EQ(c.interfaces, 14) << "round " << round;
        EXPECT_EQ(c.operations, 269);
        EXPECT_EQ(c.messageTypes, 20);
        EXPECT_EQ(c.enumerations, 1);
        EXPECT_EQ(c.maps, 5);
        EXPECT_EQ(c.mapEntries, 95);
        // Live entries are counted across the process, unlike mapEntries, and so are measured from
        // the value taken at the start.
        EXPECT_EQ(c.liveMapEntries, entriesBefore + 95);
        // The second load must fail without clearing or doubling the existing registrations, which
        // the next check confirms.
        EXPECT_THROW(integration::load(), SoapError) << "loading twice";
        EXPECT_EQ(integration::census().operations, 269) << "the failed load keeps what was there";
        integration::unload();
        c = integration::census();
        EXPECT_EQ(c.interfaces, 0);
        EXPECT_EQ(c.operations, 0);
        EXPECT_EQ(c.messageTypes, 0);
        EXPECT_EQ(c.maps, 0);
        EXPECT_EQ(c.liveMapEntries, entriesBefore);
        integration::unload(); // nothing left to release
    }
}

TEST(Registry, AMessageOutlivesTheRegistrations)
{
    // Declared outside the inner block so that the message lives on after the library has been
    // unloaded at its end.
    std::unique_ptr<MessageObject> cep;
    {
        test::LoadedIntegration loaded;
        // Creating the message needs the registrations, because the type is looked up by name.
        cep = MessageObject::create(u"CepStruct2"_s);
        cep->set(u"cep"_s, u"01310-100"_s);
    }
    EXPECT_TRUE(registry().isEmpty());
    // The type description is still readable although the registry is empty, so the message cannot
    // depend on the registry to keep it alive. Code that holds a message may therefore outlast an
    // unload.
    EXPECT_EQ(cep->type().className, u"CepStruct2"_s);
    EXPECT_EQ(cep->value(u"cep"_s).toString(), u"01310-100"_s);
}

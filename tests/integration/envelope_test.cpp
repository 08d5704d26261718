// Request envelopes against envelopes written by hand: document/literal (qualified .NET and
// unqualified Java), RPC/encoded in ISO-8859-1 and in UTF-8, and the requests that are refused.

#include "integration_test_util.h"

#include "integration/message_object.h"
#include "integration/soap_envelope.h"
#include "integration/soap_registry.h"

using namespace cota;
using namespace cota::integration::soap;
using namespace Qt::Literals::StringLiterals;

namespace {

// Start of a document/literal envelope, up to the open Body. It is a macro and not a constant so
// that the compiler joins it with the neighbouring string literals into one expected text. The
// comparison is byte for byte, so the order of the xmlns declarations and the absence of
// whitespace are part of what is checked. The XML declaration stays in each test because the
// encoding name differs between services.
#define DOC_OPEN                                                                                   \
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "                     \
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "                                              \
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><soap:Body>"
// The RPC/encoded start adds two things: the soapenc prefix, which array parameters need for their
// arrayType attribute, and the encodingStyle on the Body.
#define RPC_OPEN                                                                                   \
    "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "                     \
    "xmlns:soapenc=\"http://schemas.xmlsoap.org/soap/encoding/\" "                                 \
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "                                              \
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"                                     \
    "<soap:Body soap:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
#define CLOSE "</soap:Body></soap:Envelope>"

// Searches the global registry, so a LoadedIntegration must be alive while the returned reference
// is used.
const Interface &iface(const char *name)
{
    const Interface *i = registry().findInterface(QString::fromUtf8(name));
    // A mistyped name must not look like a refused request. EXPECT_THROW with SoapError does not
    // accept a plain std::runtime_error, so the test fails and shows the name.
    if (!i)
        throw std::runtime_error(name);
    return *i;
}

} // namespace

// With qualified parameters the operation element and its children share the prefix ns1, bound to
// the target namespace.
TEST(Envelope, DocumentLiteralQualifiedWritesOnlySpecifiedParameters)
{
    test::LoadedIntegration loaded;
    auto request = MessageObject::request(u"VisiLog_Rotas_PRO_WSSoap"_s, u"getRotas"_s);
    request->set(u"SeacAut"_s, u"chave & <seac>"_s);
    request->set(u"Lote"_s, u"L1"_s);
    // The three special characters take different paths: the quote becomes &quot;, the carriage
    // return becomes &#13; and the line feed stays as it is. An XML parser turns a literal
    // carriage return into a line feed, so only the character reference brings it to the receiver.
    request->set(u"codRota"_s, u"R\"1\r\n"_s);
    request->set(u"date"_s, u"2024-03-05"_s);
    const Envelope e = buildEnvelope(iface("VisiLog_Rotas_PRO_WSSoap"), u"getRotas"_s, *request);
    // Here the action is the namespace followed directly by the operation, without the interface
    // name that the next test expects.
    EXPECT_EQ(e.soapAction, u"http://tempuri.org/getRotas"_s);
    EXPECT_EQ(e.encoding, u"utf-8"_s);
    EXPECT_EQ(e.xml, QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>" DOC_OPEN
                                "<ns1:getRotas xmlns:ns1=\"http://tempuri.org/\">"
                                "<ns1:SeacAut>chave &amp; &lt;seac&gt;</ns1:SeacAut>"
                                "<ns1:Lote>L1</ns1:Lote>"
                                "<ns1:codRota>R&quot;1&#13;\n</ns1:codRota>"
                                "<ns1:date>2024-03-05</ns1:date>"
                                "</ns1:getRotas>" CLOSE));
}

// Numbers and enumeration values end up as plain element text, since document/literal carries no
// xsi:type.
TEST(Envelope, DocumentLiteralWithEnumerationAndIntegers)
{
    test::LoadedIntegration loaded;
    auto request = MessageObject::request(u"IMDFe"_s, u"BuscarMDFes"_s);
    request->set(u"protocoloIntegracaoCarga"_s, 42);
    // XML is one of the names registered for the enumeration TipoDocumentoRetorno, and it is sent
    // by that name, not by a number.
    request->set(u"tipoDocumentoRetorno"_s, u"XML"_s);
    // Zero is a specified value like any other: the element is written as 0 and not left out as if
    // it were a default.
    request->set(u"inicio"_s, 0);
    request->set(u"limite"_s, 50);
    const Envelope e = buildEnvelope(iface("IMDFe"), u"BuscarMDFes"_s, *request);
    EXPECT_EQ(e.soapAction, u"http://tempuri.org/IMDFe/BuscarMDFes"_s);
    EXPECT_EQ(e.xml, QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>" DOC_OPEN
                                "<ns1:BuscarMDFes xmlns:ns1=\"http://tempuri.org/\">"
                                "<ns1:protocoloIntegracaoCarga>42</ns1:protocoloIntegracaoCarga>"
                                "<ns1:tipoDocumentoRetorno>XML</ns1:tipoDocumentoRetorno>"
                                "<ns1:inicio>0</ns1:inicio><ns1:limite>50</ns1:limite>"
                                "</ns1:BuscarMDFes>" CLOSE));
}

// The provider settings are needed because this service takes its target namespace from them; with
// default settings the same call is refused, as RefusedRequests checks.
TEST(Envelope, DocumentLiteralUnqualifiedWithNestedMessageAndInlineArray)
{
    test::LoadedIntegration loaded(test::providerSettings());
    auto request = MessageObject::request(u"WSTransacional"_s, u"execute"_s);
    // The returned reference points at a message that the request owns, so filling arg fills the
    // request itself.
    MessageObject &arg = request->newMessage(u"arg0"_s);
    arg.set(u"context"_s, u"FindCard"_s);
    // Each newItem appends one element to the array. In the envelope the items follow each other
    // as repeated fields elements, with no element around them.
    MessageObject &first = arg.newItem(u"fields"_s);
    first.set(u"key"_s, u"viagem.contratante.documento.numero"_s);
    first.set(u"value"_s, u"Açougue & Cia"_s);
    arg.newItem(u"fields"_s).set(u"key"_s, u"viagem.id"_s); // its value is not specified
    const Envelope e = buildEnvelope(iface("WSTransacional"), u"execute"_s, *request);
    // The empty QString stands for a service that has no SOAP action.
    EXPECT_EQ(e.soapAction, QString());
    EXPECT_EQ(e.encoding, u"UTF-8"_s) << "the service gives no encoding";
    // Only the operation element has a prefix here; arg0 and what it holds are unqualified. The
    // letter ç takes the two bytes c3 a7 in UTF-8. A hex escape in a C++ literal runs on as long
    // as hex digits follow, so it must not be followed directly by a digit or a letter from a to
    // f.
    EXPECT_EQ(e.xml, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" DOC_OPEN
                                "<ns1:execute xmlns:ns1=\"http://webservice.pamcard.example\">"
                                "<arg0><context>FindCard</context>"
                                "<fields><key>viagem.contratante.documento.numero</key>"
                                "<value>A\xc3\xa7ougue &amp; Cia</value></fields>"
                                "<fields><key>viagem.id</key></fields>"
                                "</arg0></ns1:execute>" CLOSE));
}

// The same text rules under a one-byte encoding: what ISO-8859-1 can hold is written as one byte,
// and what it cannot hold becomes a decimal character reference.
TEST(Envelope, RpcEncodedInIsoLatin1)
{
    test::LoadedIntegration loaded;
    auto request = MessageObject::request(u"ATMWebSvrPortType"_s, u"averbaCTe"_s);
    request->set(u"usuario"_s, u"usuário"_s);
    request->set(u"senha"_s, u"s<1>"_s);
    // Sent as xsd:string, so the leading zeros survive.
    request->set(u"codatm"_s, u"00012"_s);
    // A whole XML document travels as the text of one parameter, so its own tags are escaped. The
    // ç and ã become the bytes e7 and e3. The euro sign is U+20AC, written &#8364;. The emoji is
    // U+1F600, written as the single reference &#128512; although QString stores it as two UTF-16
    // units; a reference for each half would not be valid XML.
    request->set(u"xmlCTe"_s, u"<CTe>€ ação 😀</CTe>"_s);
    const Envelope e = buildEnvelope(iface("ATMWebSvrPortType"), u"averbaCTe"_s, *request);
    EXPECT_EQ(e.soapAction, u"urn:ATMWebSvr#averbaCTe"_s);
    EXPECT_EQ(e.encoding, u"ISO-8859-1"_s);
    EXPECT_EQ(e.xml, QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" RPC_OPEN
                                "<ns1:averbaCTe xmlns:ns1=\"urn:ATMWebSvr\">"
                                "<usuario xsi:type=\"xsd:string\">usu\xe1rio</usuario>"
                                "<senha xsi:type=\"xsd:string\">s&lt;1&gt;</senha>"
                                "<codatm xsi:type=\"xsd:string\">00012</codatm>"
                                "<xmlCTe xsi:type=\"xsd:string\">&lt;CTe&gt;&#8364; a\xe7\xe3o "
                                "&#128512;&lt;/CTe&gt;</xmlCTe>"
                                "</ns1:averbaCTe>" CLOSE));
}

// Covers how RPC/encoded writes bytes, negative numbers, nulls and integers, with the xsi:type
// taken from the kind of the parameter.
TEST(Envelope, RpcEncodedVariantsAndOutParameters)
{
    test::LoadedIntegration loaded;
    auto request = MessageObject::request(u"ISDM"_s, u"AS_ApplyUpdates"_s);
    request->set(u"ProviderName"_s, u"dspNotas"_s);
    // Bytes are sent as base64: 01 02 gives the six-bit groups 0, 16 and 8, which are A, Q and I,
    // and one = fills the block.
    request->set(u"Delta"_s, QByteArray("\x01\x02", 2));
    request->set(u"MaxErrors"_s, -1);
    request->set(u"ErrorCount"_s, 5); // an out parameter is never sent
    // Setting an invalid QVariant is not the same as leaving the parameter out. It counts as
    // specified and is written as an empty element with xsi:nil and without an xsi:type.
    request->set(u"OwnerData"_s, QVariant());
    const Envelope e = buildEnvelope(iface("ISDM"), u"AS_ApplyUpdates"_s, *request);
    EXPECT_EQ(e.soapAction, u"urn:U_SDM-ISDM#AS_ApplyUpdates"_s);
    EXPECT_EQ(e.xml, QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>" RPC_OPEN
                                "<ns1:AS_ApplyUpdates xmlns:ns1=\"urn:U_SDM-ISDM\">"
                                "<ProviderName xsi:type=\"xsd:string\">dspNotas</ProviderName>"
                                "<Delta xsi:type=\"xsd:base64Binary\">AQI=</Delta>"
                                "<MaxErrors xsi:type=\"xsd:int\">-1</MaxErrors>"
                                "<OwnerData xsi:nil=\"true\"/>"
                                "</ns1:AS_ApplyUpdates>" CLOSE));

    auto endereco = MessageObject::request(u"ISDMCep"_s, u"ConsultaEndereco"_s);
    endereco->set(u"pHashAut"_s, u"h"_s);
    endereco->set(u"uf"_s, u"SP"_s);
    endereco->set(u"limit"_s, 10);
    EXPECT_EQ(buildEnvelope(iface("ISDMCep"), u"ConsultaEndereco"_s, *endereco).xml,
              QByteArray("<?xml version=\"1.0\" encoding=\"utf-8\"?>" RPC_OPEN
                         "<ns1:ConsultaEndereco xmlns:ns1=\"urn:U_SDM-ISDMCep\">"
                         "<pHashAut xsi:type=\"xsd:string\">h</pHashAut>"
                         "<uf xsi:type=\"xsd:string\">SP</uf>"
                         "<limit xsi:type=\"xsd:int\">10</limit>"
                         "</ns1:ConsultaEndereco>" CLOSE));
}

// Checks a structure as a single parameter and as an array of the same type, where the type names
// need a second namespace prefix.
TEST(Envelope, RpcEncodedMessagesAndArrays)
{
    test::LoadedIntegration loaded;
    // an interface of the test's own that sends the postal-code structure
    Registry local;
    // The interface goes into a registry local to the test, which leaves the global one as the
    // library filled it. The library must still be loaded, because CepStruct2 is registered there
    // and not in the local registry.
    Interface i;
    i.name = u"ITeste"_s;
    i.targetNamespace = u"urn:teste"_s;
    i.binding = Binding::RpcEncoded;
    Operation op;
    op.name = u"Grava"_s;
    TypeRef cep;
    cep.kind = Kind::Message;
    // The reference gives the class name with its digit, while the envelope must show the schema
    // name CepStruct.
    cep.name = u"CepStruct2"_s;
    cep.ns = u"urn:ActionWebService"_s;
    Property one, many;
    one.name = u"cep"_s;
    one.type = cep;
    many.name = u"ceps"_s;
    many.type = cep.asArray();
    // The parameters are written in this order, cep before ceps.
    op.parameters = {one, many};
    op.hasResult = false;
    i.operations = {op};
    const Interface &teste = local.registerInterface(i);

    // The request type is read from the registered interface, because nothing here sets one on i.
    // MessageObject::request takes only names and could not be told to look in the local registry.
    MessageObject request(teste.operations.front().request);
    MessageObject &single = request.newMessage(u"cep"_s);
    // uf is set before cep, yet the expected envelope has cep first: properties are written in the
    // order the type declares them, not in the order they were set.
    single.set(u"uf"_s, u"SP"_s);
    single.set(u"cep"_s, u"01310-100"_s);
    request.newItem(u"ceps"_s).set(u"bairro"_s, u"Centro"_s);
    // An item of the element class CepStruct is accepted where CepStruct2 is declared, because
    // CepStruct2 is its base class. It has no property set, so it becomes an item without
    // children, but it still counts in the arrayType, which reads CepStruct[2].
    request.addItem(u"ceps"_s, MessageObject::create(u"CepStruct"_s));
    const Envelope e = buildEnvelope(teste, u"Grava"_s, request);
    EXPECT_EQ(e.soapAction, QString());
    // The interface names no encoding, so the declaration falls back to UTF-8. The prefix ns2 is
    // declared once on the operation element and is used in the values of xsi:type and arrayType,
    // not in element names.
    EXPECT_EQ(e.xml, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" RPC_OPEN
                                "<ns1:Grava xmlns:ns1=\"urn:teste\" "
                                "xmlns:ns2=\"urn:ActionWebService\">"
                                "<cep xsi:type=\"ns2:CepStruct\">"
                                "<cep xsi:type=\"xsd:string\">01310-100</cep>"
                                "<uf xsi:type=\"xsd:string\">SP</uf></cep>"
                                "<ceps xsi:type=\"soapenc:Array\" "
                                "soapenc:arrayType=\"ns2:CepStruct[2]\">"
                                "<item xsi:type=\"ns2:CepStruct\">"
                                "<bairro xsi:type=\"xsd:string\">Centro</bairro></item>"
                                "<item xsi:type=\"ns2:CepStruct\"></item>"
                                "</ceps></ns1:Grava>" CLOSE));
}

// An element belongs to the namespace of whoever declares it: retorno to the operation, its
// children to the data contract.
TEST(Envelope, DocumentLiteralDataContractInItsOwnNamespace)
{
    test::LoadedIntegration loaded;
    // an interface of the test's own that sends an answer envelope of the transport service
    Registry local;
    Interface i;
    i.name = u"ITeste"_s;
    i.targetNamespace = u"http://tempuri.org/"_s;
    i.binding = Binding::DocumentLiteral;
    Operation op;
    op.name = u"Devolve"_s;
    Property retorno;
    retorno.name = u"retorno"_s;
    retorno.type.kind = Kind::Message;
    // No namespace is given with this type reference. The one expected under ns2 is that of the
    // registered type RetornoOfboolean2.
    retorno.type.name = u"RetornoOfboolean2"_s;
    op.parameters = {retorno};
    op.hasResult = false;
    i.operations = {op};
    // The interface leaves qualifiedParameters at its default, and the expected ns1:retorno shows
    // that the default is qualified.
    const Interface &teste = local.registerInterface(i);

    MessageObject request(teste.operations.front().request);
    MessageObject &answer = request.newMessage(u"retorno"_s);
    // Status is set first but expected last, since the type declares Mensagem before it.
    answer.set(u"Status"_s, true);
    answer.set(u"Mensagem"_s, u"ok"_s);
    EXPECT_EQ(buildEnvelope(teste, u"Devolve"_s, request).xml,
              QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>" DOC_OPEN
                         "<ns1:Devolve xmlns:ns1=\"http://tempuri.org/\" xmlns:ns2=\""
                         "http://schemas.datacontract.org/2004/07/SGT.WebService\">"
                         "<ns1:retorno><ns2:Mensagem>ok</ns2:Mensagem>"
                         "<ns2:Status>true</ns2:Status></ns1:retorno>"
                         "</ns1:Devolve>" CLOSE));
}

// The requests are built outside EXPECT_THROW, so the refusal has to come from buildEnvelope; an
// exception while preparing a request would fail the test.
TEST(Envelope, RefusedRequests)
{
    test::LoadedIntegration loaded; // the providers' namespaces are not configured
    auto get = MessageObject::request(u"SiviraFullWebServiceHttpGet"_s, u"Autenticar"_s);
    EXPECT_THROW(buildEnvelope(iface("SiviraFullWebServiceHttpGet"), u"Autenticar"_s, *get),
                 SoapError)
        << "not SOAP";
    auto atm = MessageObject::request(u"ATMWebSvrPortType"_s, u"averbaATM"_s);
    EXPECT_THROW(buildEnvelope(iface("ATMWebSvrPortType"), u"averbaATM"_s, *atm), SoapError)
        << "its shipment fields are not known";
    // Both operations belong to the same interface, so this checks that the request is matched to
    // the operation and not merely to the service.
    auto other = MessageObject::request(u"ATMWebSvrPortType"_s, u"averbaNFe"_s);
    EXPECT_THROW(buildEnvelope(iface("ATMWebSvrPortType"), u"averbaCTe"_s, *other), SoapError)
        << "the request of another operation";
    auto pamcard = MessageObject::request(u"WSTransacional"_s, u"execute"_s);
    EXPECT_THROW(buildEnvelope(iface("WSTransacional"), u"execute"_s, *pamcard), SoapError)
        << "no namespace configured";
    auto control = MessageObject::request(u"ATMWebSvrPortType"_s, u"listaErros"_s);
    // The message accepts the text, and the refusal comes when the envelope is written. XML 1.0
    // does not allow U+0001 even as a character reference, so escaping is no way out.
    control->set(u"usuario"_s, u"a\x01"_s);
    EXPECT_THROW(buildEnvelope(iface("ATMWebSvrPortType"), u"listaErros"_s, *control), SoapError)
        << "XML cannot carry a control character";
}

// These functions work without registrations, so nothing is loaded.
TEST(Envelope, ScalarTexts)
{
    // The shortest text that reads back as the same double is expected, not the digits of its
    // binary value.
    EXPECT_EQ(xmlScalarText(Kind::Double, 0.1), u"0.1"_s);
    // XML Schema spells infinity INF, unlike the inf of the usual number formatting.
    EXPECT_EQ(xmlScalarText(Kind::Double, qInf()), u"INF"_s);
    EXPECT_EQ(xmlScalarText(Kind::Boolean, true), u"true"_s);
    // A UTC time ends in Z and keeps its 250 milliseconds.
    EXPECT_EQ(
        xmlScalarText(Kind::DateTime, QDateTime(QDate(2024, 3, 5), QTime(8, 0, 1, 250), Qt::UTC)),
        u"2024-03-05T08:00:01.250Z"_s);
    // A local time is written without an offset, and the fraction is dropped when the milliseconds
    // are zero.
    EXPECT_EQ(xmlScalarText(Kind::DateTime, QDateTime(QDate(2024, 3, 5), QTime(8, 0))),
              u"2024-03-05T08:00:00"_s);
    // A tab passes unchanged, unlike the carriage return in the first test.
    EXPECT_EQ(xmlEscaped(u"a&b<c>\"d\"\te"_s), u"a&amp;b&lt;c&gt;&quot;d&quot;\te"_s);
}

// Message objects: the "specified" flag of each property, the kinds a property takes, and the
// ownership of nested messages and arrays.

#include "integration_test_util.h"

#include "integration/message_object.h"
#include "integration/soap_registry.h"

#include <QDateTime>

using namespace cota;
using namespace cota::integration::soap;
using namespace Qt::Literals::StringLiterals;

TEST(Message, SettingMarksSpecifiedAndUnsetForgets)
{
    test::LoadedIntegration loaded;
    auto cep = MessageObject::create(u"CepStruct2"_s);
    // The class name carries a digit that the schema name lacks.
    EXPECT_EQ(cep->schemaName(), u"CepStruct"_s);
    for (const Property &p : cep->type().properties)
        EXPECT_FALSE(cep->isSpecified(p.name)) << p.name.toStdString();
    cep->set(u"uf"_s, u""_s);
    EXPECT_TRUE(cep->isSpecified(u"uf"_s)) << "an empty text is still specified";
    EXPECT_FALSE(cep->isSpecified(u"cep"_s));
    cep->unset(u"uf"_s);
    EXPECT_FALSE(cep->isSpecified(u"uf"_s));
    // After unset the old value is gone too, not just the flag.
    EXPECT_FALSE(cep->value(u"uf"_s).isValid());
    EXPECT_THROW(cep->set(u"logradouro"_s, u"x"_s), SoapError) << "no such property";
    // Asking about an unknown property throws instead of answering false, so a mistyped name is
    // noticed.
    EXPECT_THROW(cep->isSpecified(u"logradouro"_s), SoapError);
}

TEST(Message, ValuesOfEachKind)
{
    test::LoadedIntegration loaded;
    auto nfe = MessageObject::create(u"NFeStruct"_s); // the element class
    EXPECT_EQ(nfe->type().baseClass, u"NFeStruct2"_s);
    nfe->set(u"nnf"_s, 1234);
    // A double is taken for an integer property when it has no fraction, and it is stored as an
    // int. That is why 7.0 passes and 7.5 below is refused.
    nfe->set(u"codnf"_s, 7.0);
    EXPECT_EQ(nfe->value(u"codnf"_s).typeId(), QMetaType::Int);
    EXPECT_EQ(nfe->value(u"codnf"_s).toInt(), 7);
    EXPECT_THROW(nfe->set(u"eventos"_s, 7.5), SoapError);
    // The value is 1099511627776, far above the int limit of 2147483647; it is refused and not
    // truncated.
    EXPECT_THROW(nfe->set(u"eventos"_s, qlonglong(1) << 40), SoapError);
    EXPECT_THROW(nfe->set(u"eventos"_s, u"3"_s), SoapError) << "text is not an integer";
    EXPECT_THROW(nfe->set(u"chave"_s, 3), SoapError) << "a number is not text";
    EXPECT_FALSE(nfe->isSpecified(u"eventos"_s)) << "a refused value leaves the flag alone";

    auto request = MessageObject::request(u"IMDFe"_s, u"AtualizarSituacaoMDFeAquaviario"_s);
    const QDateTime when(QDate(2024, 3, 5), QTime(10, 30), Qt::UTC);
    request->set(u"dataEvento"_s, when);
    EXPECT_EQ(request->value(u"dataEvento"_s).toDateTime(), when);
    // A plain date becomes the start of that day in local time, whereas the value set before was
    // in UTC.
    request->set(u"dataEvento"_s, QDate(2024, 3, 5));
    EXPECT_EQ(request->value(u"dataEvento"_s).toDateTime(), QDate(2024, 3, 5).startOfDay());
    // An invalid date-time is refused, although an invalid QVariant is accepted further down as an
    // explicit null.
    EXPECT_THROW(request->set(u"dataEvento"_s, QDateTime()), SoapError);

    auto busca = MessageObject::request(u"IMDFe"_s, u"BuscarMDFes"_s);
    busca->set(u"tipoDocumentoRetorno"_s, u"PDF"_s);
    // DOC is not among the registered values. The refusal leaves the earlier PDF in place, as the
    // next check shows.
    EXPECT_THROW(busca->set(u"tipoDocumentoRetorno"_s, u"DOC"_s), SoapError);
    EXPECT_EQ(busca->value(u"tipoDocumentoRetorno"_s).toString(), u"PDF"_s);

    auto apply = MessageObject::request(u"ISDM"_s, u"AS_ApplyUpdates"_s);
    apply->set(u"Delta"_s, QByteArray("\x01\x02", 2));
    apply->set(u"OwnerData"_s, QVariant());
    EXPECT_TRUE(apply->isSpecified(u"OwnerData"_s));

    EXPECT_THROW(MessageObject::create(u"CargaIntegracao2"_s), SoapError)
        << "defined by the service's description only";
    // The request itself can be created although its parameter's type is not defined here; it is
    // the text that a message parameter refuses.
    auto adiciona = MessageObject::request(u"ICargas"_s, u"AdicionarCarga"_s);
    EXPECT_THROW(adiciona->set(u"cargaIntegracao"_s, u"x"_s), SoapError);
    EXPECT_THROW(MessageObject::request(u"ICargas"_s, u"Inexistente"_s), SoapError);
}

TEST(Message, OwnsNestedMessagesAndArrays)
{
    test::LoadedIntegration loaded(test::providerSettings());
    // Counts are compared with this value because the counter is shared by the whole process.
    const long long before = MessageObject::liveCount();
    {
        auto request = MessageObject::create(u"requestTO2"_s);
        request->set(u"context"_s, u"FindCard"_s);
        for (int i = 0; i < 3; ++i)
            request->newItem(u"fields"_s).set(u"key"_s, u"k%1"_s.arg(i));
        request->addItem(u"fields"_s, MessageObject::create(u"fieldTO"_s)); // element class
        EXPECT_EQ(request->itemCount(u"fields"_s), 4);
        EXPECT_EQ(request->item(u"fields"_s, 1)->value(u"key"_s).toString(), u"k1"_s);
        // One request, three items from the loop and one added item make five objects.
        EXPECT_EQ(MessageObject::liveCount(), before + 5);
        // addItem takes over the pointer before it decides, so a refused item is destroyed and
        // does not return to the caller.
        EXPECT_THROW(request->addItem(u"fields"_s, MessageObject::create(u"CepStruct2"_s)),
                     SoapError)
            << "an item of another type";
        EXPECT_EQ(MessageObject::liveCount(), before + 5) << "the refused item is freed";
        EXPECT_THROW(request->set(u"fields"_s, u"x"_s), SoapError);

        auto execute = MessageObject::request(u"WSTransacional"_s, u"execute"_s);
        // The message moves into execute without being copied: request is null afterwards, and arg
        // refers to the same object that execute returns. The count rises by one, for execute
        // itself.
        MessageObject &arg = execute->setMessage(u"arg0"_s, std::move(request));
        EXPECT_EQ(execute->message(u"arg0"_s), &arg);
        EXPECT_EQ(MessageObject::liveCount(), before + 6);
        // replacing a message frees the one it held
        execute->newMessage(u"arg0"_s);
        // The replaced message took its four items with it, so 6 - 5 + 1 = 2 objects remain. The
        // reference arg is dangling from here on.
        EXPECT_EQ(MessageObject::liveCount(), before + 2);
    }
    EXPECT_EQ(MessageObject::liveCount(), before);
}

#pragma once

// Shorthands for the proxy units' registrations.

#include "settings.h"
#include "soap_registry.h"

#include <optional>

namespace cota::integration::proxies {

using namespace soap;

inline TypeRef scalar(Kind kind)
{
    TypeRef t;
    t.kind = kind;
    return t;
}

inline TypeRef named(Kind kind, const QString &name, const QString &ns)
{
    TypeRef t;
    t.kind = kind;
    t.name = name;
    t.ns = ns;
    return t;
}

// A type defined by the service's own description, not registered here.
inline TypeRef described(const QString &name = {}, const QString &ns = {})
{
    return named(Kind::Unknown, name, ns);
}

inline Property param(const QString &name, const TypeRef &type, Direction direction = Direction::In)
{
    Property p;
    p.name = name;
    p.type = type;
    p.direction = direction;
    return p;
}

inline Property text(const QString &name)
{
    return param(name, scalar(Kind::String));
}

inline Property integer(const QString &name)
{
    return param(name, scalar(Kind::Integer));
}

// An array property whose items are written as itemName elements in itemNs.
inline Property array(const QString &name, const TypeRef &item, const QString &itemName,
                      const QString &itemNs = {})
{
    Property p = param(name, item.asArray());
    p.itemName = itemName;
    p.itemNs = itemNs;
    return p;
}

// An operation whose result element is named after it with "Result" appended.
inline Operation operation(const QString &name, QList<Property> parameters,
                           std::optional<TypeRef> result)
{
    Operation op;
    op.name = name;
    op.parameters = std::move(parameters);
    op.hasResult = result.has_value();
    if (result)
        op.result = param(name + QStringLiteral("Result"), *result, Direction::Out);
    return op;
}

// An operation of which only the leading parameters are known here.
inline Operation partial(const QString &name, QList<Property> leading,
                         std::optional<TypeRef> result)
{
    Operation op = operation(name, std::move(leading), result);
    op.signatureKnown = false;
    return op;
}

inline Interface service(const QString &unit, const QString &name, const QString &ns,
                         const QString &encoding, Binding binding, const QString &actionPattern,
                         const QString &endpoint)
{
    Interface i;
    i.unit = unit;
    i.name = name;
    i.targetNamespace = ns;
    i.encoding = encoding;
    i.binding = binding;
    i.soapActionPattern = actionPattern;
    i.endpoint = endpoint;
    return i;
}

// The proxy units, in the order the library registers them.
void registerWSCargas(Registry &registry, const Settings &settings);
void registerWSCTe(Registry &registry, const Settings &settings);
void registerWSNFe(Registry &registry, const Settings &settings);
void registerWSMDFe(Registry &registry, const Settings &settings);
void registerWSIntegracaoRavex(Registry &registry, const Settings &settings);
void registerWS_PamCard(Registry &registry, const Settings &settings);
void registerU_AverbacaoSeguroATM(Registry &registry, const Settings &settings);
void registerU_RoterizacaoVisilogWS(Registry &registry, const Settings &settings);
void registerWSIntegracaoSafeTrace(Registry &registry, const Settings &settings);
void registerInvoiceCareServices1(Registry &registry, const Settings &settings);
void registerWS_MDE(Registry &registry, const Settings &settings);
void registerWS_CEP(Registry &registry, const Settings &settings);

} // namespace cota::integration::proxies

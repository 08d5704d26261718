#pragma once

#include "message_object.h"
#include "soap_types.h"

#include <QByteArray>
#include <QString>

namespace cota::integration::soap {

// A request ready to be posted: the envelope in the interface's encoding, and its SOAP action.
struct Envelope
{
    QByteArray xml;
    QString soapAction;
    QString encoding; // as written in the XML declaration
};

// Writes the request envelope of an operation in the interface's binding style:
// document/literal (a wrapper element named after the operation, in the target namespace) or
// RPC/encoded (SOAP encoding, every element typed with xsi:type). Only specified parameters and
// properties are written; out parameters never are. Text is XML-escaped; characters the
// encoding lacks (ISO-8859-1) travel as character references. Throws SoapError for an HTTP
// GET/POST interface, an operation whose parameters are not known, a request of another
// operation, or text that XML cannot carry.
Envelope buildEnvelope(const Interface &interface, const QString &operation,
                       const MessageObject &request);

// Text as XML character data (or attribute value): &, <, > and " escaped, carriage returns
// as references. Throws SoapError for characters XML 1.0 does not allow.
QString xmlEscaped(const QString &text);

// The canonical XML Schema lexical form of a scalar of the given kind.
QString xmlScalarText(Kind kind, const QVariant &value);

} // namespace cota::integration::soap

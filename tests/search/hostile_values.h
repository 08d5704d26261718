#pragma once

#include <QString>
#include <QStringList>

namespace cota::test {

// Values a user might type to break out of a bound value: quotes of every kind, comment
// markers, statement separators, always-true conditions, parameter markers of both backends,
// full-width and look-alike letters, control characters and very long texts, each also wrapped
// in blanks, after a real value, before a comment and doubled.
inline QStringList hostileValues()
{
    using namespace Qt::Literals::StringLiterals;
    const QStringList base{
        u"'"_s,
        u"''"_s,
        u"\""_s,
        u"\"\""_s,
        u"`"_s,
        u"';"_s,
        u"'; DROP TABLE PRODUTO; --"_s,
        u"\"; DROP TABLE PRODUTO; --"_s,
        u"' OR 1=1 --"_s,
        u"' OR '1'='1"_s,
        u"\" OR \"1\"=\"1"_s,
        u"OR 1=1"_s,
        u") OR (1=1"_s,
        u"')) OR ((1=1"_s,
        u"1 OR 1=1"_s,
        u"1; DELETE FROM PRODUTO"_s,
        u"x' UNION SELECT 1, 'a', NULL, 1 --"_s,
        u"/*"_s,
        u"*/"_s,
        u"/* Clausula WHERE */"_s,
        u"/* Clausula ORDER BY */"_s,
        u"--"_s,
        u"#"_s,
        u";"_s,
        u";;"_s,
        u":FILTRO_1"_s,
        u":LIMITE"_s,
        u":PESQUISA"_s,
        u":1"_s,
        u"?"_s,
        u"$1"_s,
        u"$$"_s,
        u"$tag$ x $tag$"_s,
        u"::text"_s,
        u"%"_s,
        u"_"_s,
        u"%%"_s,
        u"\\"_s,
        u"\\'"_s,
        u"E'\\x27'"_s,
        u"CHAR(39)"_s,
        u"%27"_s,
        u"&#39;"_s,
        u"\u2019"_s, // right single quotation mark
        u"\u2018 OR 1=1"_s,
        u"\u201C\u201D"_s,
        u"\u02BC"_s,                          // modifier letter apostrophe
        u"\uFF07 OR 1=1"_s,                   // full-width apostrophe
        u"\uFF02"_s,                          // full-width quotation mark
        u"\uFF2F\uFF32 \uFF11\uFF1D\uFF11"_s, // full-width OR 1=1
        u"\uFF53\uFF45\uFF4C\uFF45\uFF43\uFF54"_s,
        u"\uFF1B"_s, // full-width semicolon
        u"PALET\u0041\u0301"_s,
        u"\u202E' OR 1=1"_s, // right-to-left override
        u"\u00A0' OR 1=1"_s,
        u"x\ty"_s,
        u"x\ny"_s,
        u"x\r\n' OR 1=1 --"_s,
        u"\U0001F600'"_s,
        u"1e999"_s,
        u"-0"_s,
        u"NaN"_s,
        u"99999999999999999999999999999999"_s,
        u"31/02/2024"_s,
        u"00/00/0000"_s,
        u"01/01/2024' OR '1'='1"_s,
        u"1,2,3"_s,
        u","_s,
        u"',')--"_s,
        u"NULL"_s,
        u"SELECT"_s,
        u"CURRENT_DATE"_s,
        QString(5000, u'\''),
        QString(20000, u'A') + u"' OR 1=1 --"_s,
    };
    QStringList values;
    for (const QString &b : base) {
        values << b << u"  "_s + b + u"  "_s << u"PALETA"_s + b << b + u" --"_s << b + b;
    }
    return values;
}

} // namespace cota::test

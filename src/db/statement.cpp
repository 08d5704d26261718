/*
 * Scans a SQL text once, left to right, to find its named parameters. Each branch moves past one
 * whole construct, such as a quoted text or a comment, so a colon inside it is passed over. Finds
 * go into a list of names, a case-folded lookup and a list of positions, from which rendering
 * swaps in the placeholders.
 */
#include "statement.h"

namespace cota::db {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'#';
}

// Length of a PostgreSQL dollar-quote tag ("$$" or "$tag$") starting at pos, or 0.
qsizetype dollarTag(const QString &s, qsizetype pos)
{
    // A "$" right after a name character belongs to that name, as in "a$b$".
    if (pos > 0 && isNameChar(s[pos - 1]))
        return 0;
    qsizetype i = pos + 1;
    while (i < s.size() && (s[i].isLetter() || s[i] == u'_'))
        ++i;
    // For "$tag$" at 0, i stops at 4 and the length is 5; "$1" stops at the digit and gives 0.
    return (i < s.size() && s[i] == u'$') ? i - pos + 1 : 0;
}

} // namespace

ParsedStatement::ParsedStatement(const QString &sql)
    : m_sql(sql)
{
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // literal or quoted identifier; a doubled quote stays inside
            ++i;
            while (i < n) {
                if (sql[i] == c) {
                    if (i + 1 < n && sql[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            // Passes the closing quote; if there is none, i ends beyond n, which also ends the
            // scan.
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype end = sql.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'$') {
            const qsizetype tagLength = dollarTag(sql, i);
            if (tagLength == 0) {
                ++i;
                continue;
            }
            const QStringView tag = QStringView(sql).mid(i, tagLength);
            const qsizetype end = sql.indexOf(tag, i + tagLength);
            i = end < 0 ? n : end + tagLength;
        } else if (c == u':') {
            if (i + 1 < n && sql[i + 1] == u':') {
                i += 2; // a cast
                continue;
            }
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            if (j == i + 1) {
                ++i;
                continue;
            }
            const QString name = sql.mid(i + 1, j - i - 1);
            const QString key = name.toCaseFolded();
            int index = m_index.value(key, -1);
            if (index < 0) {
                index = int(m_names.size());
                m_index.insert(key, index);
                m_names.push_back(name);
            }
            // The length counts the colon: in "a = :id" the use is {4, 3, 0}. A later ":ID" adds a
            // use with index 0 but no new name.
            m_uses.push_back({i, j - i, index});
            i = j;
        } else {
            ++i;
        }
    }
}

int ParsedStatement::indexOf(const QString &name) const
{
    return m_index.value(name.toCaseFolded(), -1);
}

} // namespace cota::db

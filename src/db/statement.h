#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace cota::db {

// A statement with its named parameters (":name") found outside string literals, quoted
// identifiers, comments and "::" casts. Names compare without regard to letter case; a name
// used several times is one parameter.
class ParsedStatement
{
public:
    ParsedStatement() = default;
    explicit ParsedStatement(const QString &sql);

    QString sql() const { return m_sql; }
    // Parameter names in order of first use, as first written.
    const std::vector<QString> &names() const { return m_names; }
    int indexOf(const QString &name) const; // -1 when the statement has no such parameter
    // The statement with each parameter replaced by placeholder(index), index 1-based.
    template<typename F> QString render(F placeholder) const
    {
        QString out;
        qsizetype pos = 0;
        for (const auto &use : m_uses) {
            out += QStringView(m_sql).mid(pos, use.start - pos);
            out += placeholder(use.index + 1);
            pos = use.start + use.length;
        }
        out += QStringView(m_sql).mid(pos);
        return out;
    }

private:
    struct Use
    {
        qsizetype start;
        qsizetype length;
        int index;
    };
    QString m_sql;
    std::vector<QString> m_names;
    QHash<QString, int> m_index; // by case-folded name: statements may carry hundreds
    std::vector<Use> m_uses;
};

} // namespace cota::db

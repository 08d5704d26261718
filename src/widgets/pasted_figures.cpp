/*
 * Splits text copied from a spreadsheet into rows and cells and reads the cells as numbers. A
 * figure such as 1.234 can't be read alone, so blockDecimalMark first counts the marks over all
 * cells it is given, and its answer is the mark that readPastedFigure needs for each cell. Reading
 * then holds strictly to that mark and gives nothing for text that doesn't fit it.
 */
#include "pasted_figures.h"

#include <QRegularExpression>

#include <cmath>

namespace cota::widgets {

using namespace Qt::Literals::StringLiterals;

namespace {

// Spaces a spreadsheet may leave around or inside a figure (a non-breaking one among them).
QString withoutSpaces(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        if (!c.isSpace())
            plain.append(c);
    }
    return plain;
}

// The mark a figure shows unmistakably, or nothing when it shows none (no mark, or one mark
// once before exactly three digits, as in 1.234 or 1,234).
std::optional<DecimalMark> markOf(const QString &figure)
{
    const qsizetype comma = figure.lastIndexOf(u',');
    const qsizetype point = figure.lastIndexOf(u'.');
    // With both marks the last one separates the decimals: in 1.234,56 the comma stands at 5 and
    // the point at 1, so the answer is Comma.
    if (comma >= 0 && point >= 0)
        return comma > point ? DecimalMark::Comma : DecimalMark::Point;
    if (comma < 0 && point < 0)
        return std::nullopt;
    const QChar mark = comma >= 0 ? u',' : u'.';
    const qsizetype at = std::max(comma, point);
    const bool repeated = figure.count(mark) > 1;
    const DecimalMark asDecimal = mark == u',' ? DecimalMark::Comma : DecimalMark::Point;
    const DecimalMark asThousands = mark == u',' ? DecimalMark::Point : DecimalMark::Comma;
    // A number has one decimal mark at most, so the points of 1.234.567 group thousands and the
    // decimals take a comma.
    if (repeated)
        return asThousands;
    const qsizetype digitsAfter = figure.size() - at - 1;
    // 12,5 has one digit after its comma, which no group of thousands has; 1,234 stays undecided
    // and casts no vote.
    if (digitsAfter != 3)
        return asDecimal;
    return std::nullopt;
}

} // namespace

QList<QStringList> pastedRows(const QString &text)
{
    QString block = text;
    // The pairs go first; otherwise the \r and the \n of one line end would become two breaks with
    // an empty row between them.
    block.replace(u"\r\n"_s, u"\n"_s);
    block.replace(u'\r', u'\n');
    if (block.endsWith(u'\n'))
        block.chop(1);
    if (block.isEmpty())
        return {};
    QList<QStringList> rows;
    for (const QString &row : block.split(u'\n'))
        rows.append(row.split(u'\t'));
    return rows;
}

QStringList pastedCells(const QString &text)
{
    QStringList cells;
    for (const QStringList &row : pastedRows(text))
        cells.append(row);
    return cells;
}

DecimalMark blockDecimalMark(const QStringList &cells, const QLocale &locale)
{
    int comma = 0;
    int point = 0;
    for (const QString &cell : cells) {
        if (const std::optional<DecimalMark> mark = markOf(withoutSpaces(cell)))
            ++(*mark == DecimalMark::Comma ? comma : point);
    }
    // A tie, no votes at all included, is left to the locale.
    if (comma != point)
        return comma > point ? DecimalMark::Comma : DecimalMark::Point;
    return locale.decimalPoint() == u","_s ? DecimalMark::Comma : DecimalMark::Point;
}

std::optional<double> readPastedFigure(const QString &text, DecimalMark mark)
{
    const QString figure = withoutSpaces(text);
    const QChar decimal = mark == DecimalMark::Comma ? u',' : u'.';
    const QChar thousands = mark == DecimalMark::Comma ? u'.' : u',';
    // a sign, digits in groups of three when grouped, one decimal mark at the most
    const QString t = QRegularExpression::escape(QString(thousands));
    const QString d = QRegularExpression::escape(QString(decimal));
    // Groups must be complete: with Comma, 1.234,5 fits but 1.23 fits neither pattern and is
    // refused rather than read as 123.
    const QRegularExpression grouped(u"^[-+]?\\d{1,3}(?:%1\\d{3})+(?:%2\\d*)?$"_s.arg(t, d));
    const QRegularExpression plain(u"^[-+]?(?:\\d+(?:%1\\d*)?|%1\\d+)$"_s.arg(d));
    if (!grouped.match(figure).hasMatch() && !plain.match(figure).hasMatch())
        return std::nullopt;
    QString c = figure;
    // Thousands marks go before the decimal mark becomes a point: 1.234,56 turns into 1234,56 and
    // then 1234.56. The other way round, the new decimal point would be removed too.
    c.remove(thousands);
    c.replace(decimal, u'.');
    bool ok = false;
    const double value = c.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace cota::widgets

#pragma once

#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QSize>
#include <QString>

#include <optional>

namespace cota::widgets {

class BandHeader;
class DataGrid;
class DataSetModel;

// A caption row over a group of columns.
struct GridBand
{
    QString caption;
    bool visible = true;
};

// How a data grid lays out its columns: which are shown, the bands over them and their widths,
// each the given one widened to its title and figures, or all sharing out the grid's width.
// Columns are never sized over all rows: only the smallest and largest figure is measured.
class GridLayout
{
public:
    GridLayout(DataGrid &grid, DataSetModel &model, BandHeader &header);

    void setBands(const QList<GridBand> &bands);
    const QList<GridBand> &bands() const { return m_bands; }
    void setBandVisible(int band, bool visible);
    void setColumnVisible(int column, bool visible);
    // A column's title as the user reads it: its band's caption and its own.
    QString columnTitle(int column) const;

    void setColumnsFitGrid(bool fit);
    void setWidthForColumns(bool ask);
    // The grid's own minimum size, widened to what fitted columns need together when the grid
    // asks for it.
    QSize minimumSize(const QSize &own) const;
    void sizeColumnsToContents();

    // Shows, hides and sizes every column as the columns, the bands and the rows stand now.
    void apply();
    // The grid was resized: fitted columns share out its new width.
    void resized();
    // What the model's changes mean to the widths: values, rows fetched or added, rows gone.
    void valuesChanged(const QModelIndex &first, const QModelIndex &last, const QList<int> &roles);
    void rowsInserted(int first);
    void rowsRemoved() { m_numberRanges.clear(); }

private:
    void fitColumns();
    // The width a visible column needs to show its title and its widest number (its widest text
    // too, when the columns share the grid's width).
    int neededWidth(int column) const;
    int neededTextWidth(const QString &text) const;
    // After values changed, the columns are laid out again (once per turn of the event loop)
    // when what their figures need is no longer what it was: a column shrinks back too.
    void relayoutLater();
    // Widens the columns under a band whose caption is wider than they are together.
    void widenForBands(QList<int> &widths) const;
    void setWidths(const QList<int> &widths);

    DataGrid &m_grid;
    DataSetModel &m_model;
    BandHeader &m_header;
    QList<GridBand> m_bands;
    bool m_fitGrid = false;
    bool m_widthForColumns = false;
    int m_columnsNeed = 0; // what the visible columns of a fitted grid need together
    // The smallest and largest value of a number column over the rows the grid has shown so far
    // (its first rows), kept until the rows or the columns change and extended as more rows are
    // fetched: a resize measures them again without reading every row, and the first paint reads
    // only what it shows.
    struct NumberRange
    {
        std::optional<double> low, high;
        int rows = 0; // rows 0 .. rows - 1 were read
    };
    mutable QHash<int, NumberRange> m_numberRanges;
    QHash<int, int> m_laidOutNeeds; // what each visible column needed when last laid out
    bool m_relayoutPending = false;
};

} // namespace cota::widgets

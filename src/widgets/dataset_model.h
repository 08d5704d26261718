#pragma once

#include "db/dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QList>
#include <QPointer>

#include <functional>
#include <optional>

namespace cota::widgets {

// How a grid shows one field of its data set.
struct GridColumn
{
    QString fieldName;
    QString caption;           // empty: the field's display label
    int width = 0;             // pixels; 0: the grid's default
    Qt::Alignment alignment{}; // empty: numbers right, everything else left
    QString displayFormat;     // empty: the field's display format
    bool readOnly = false;
    bool visible = true;
    int band = -1; // index into the grid's bands; -1 for none
};

// A table model over a DataSet. Rows are the data set's visible rows; it follows the data set's
// signals and writes edits into the data set's record (putting it into edit state), never SQL.
// In lazy mode only the rows a view asked for are exposed, in chunks, through fetchMore().
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum class Fetch { Lazy, AllRows };
    static constexpr int ChunkSize = 256;

    explicit DataSetModel(QObject *parent = nullptr);

    void setDataSet(db::DataSet *dataSet);
    db::DataSet *dataSet() const { return m_dataSet; }

    // Replaces the columns; an empty list shows every visible field of the data set.
    void setColumns(const QList<GridColumn> &columns);
    const QList<GridColumn> &columns() const { return m_columns; }
    GridColumn &column(int index) { return m_columns[index]; }
    // The data set field index of a column, -1 when the data set has no such field.
    int fieldIndex(int column) const;
    // What typed text means to the column's field; nothing when the field cannot take it.
    std::optional<QVariant> typedValue(int column, const QVariant &input) const;
    int columnOfField(const QString &fieldName) const; // -1 when not shown

    void setFetchMode(Fetch mode);
    Fetch fetchMode() const { return m_fetch; }
    // Exposes every row up to and including row.
    void fetchUpTo(int row);
    void fetchAll() { fetchUpTo(m_dataSet ? m_dataSet->recordCount() - 1 : -1); }

    // Background of one column's cells; an invalid colour gives back the grid's own.
    void setColumnColor(int column, const QColor &color);

    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    // Colour of a cell's text, decided per row by a screen; nullopt keeps the default colour.
    using TextColorHook = std::function<std::optional<QColor>(int row, int column)>;
    void setTextColorHook(TextColorHook hook);
    // The text a cell shows, given the text of its value as formatted (a screen translates
    // fixed words a statement spells, such as weekday names); none keeps the formatted text.
    using DisplayTextHook = std::function<QString(int column, const QString &text)>;
    void setDisplayTextHook(DisplayTextHook hook);
    const DisplayTextHook &displayTextHook() const { return m_displayText; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

signals:
    // The data set's current row moved (row of this model, -1 when none).
    void currentRowChanged(int row);

private:
    void resetFromDataSet();
    void onRowChanged(int row);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onCurrentChanged(int row);
    QString captionOf(int column) const;

    QPointer<db::DataSet> m_dataSet;
    QList<GridColumn> m_columns;
    bool m_autoColumns = true;
    std::vector<int> m_fieldIndex; // per column
    int m_rows = 0;                // rows exposed to views
    Fetch m_fetch = Fetch::Lazy;
    bool m_readOnly = false;
    bool m_changing = false;
    int m_shiftFrom = 0;
    int m_shift = 0;
    TextColorHook m_textColor;
    DisplayTextHook m_displayText;
    QHash<int, QColor> m_columnColors;
    QList<QMetaObject::Connection> m_connections;
};

} // namespace cota::widgets

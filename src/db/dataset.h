#pragma once

#include "backend.h"
#include "dataset_events.h"
#include "dataset_filter.h"
#include "dataset_rows.h"
#include "dataset_updates.h"

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace cota::db {

class DataSet;
class Database;

// One column of a data set; value() and setValue() work on the data set's current row.
class Field
{
public:
    Field(DataSet *dataSet, int index, const QString &name, FieldType type);

    DataSet *dataSet() const { return m_dataSet; }
    int index() const { return m_index; }
    QString name() const { return m_name; }
    FieldType type() const { return m_type; }

    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    QString displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &format) { m_displayFormat = format; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    QVariant value() const;
    // Needs the data set in edit or insert state. Numbers are stored as double.
    void setValue(const QVariant &value);
    void clear() { setValue(QVariant()); }
    // The value before the current edit, or as read from the database before cached changes.
    QVariant oldValue() const;

    bool isNull() const;
    double asFloat() const;
    qint64 asInteger() const;
    QString asString() const;
    QDate asDate() const;
    QDateTime asDateTime() const;
    QString displayText() const;

    // Runs after the value was changed through setValue().
    std::function<void(Field &)> onChange;

private:
    DataSet *m_dataSet;
    int m_index;
    QString m_name;
    FieldType m_type;
    QString m_displayLabel;
    QString m_displayFormat;
    bool m_visible = true;
    bool m_readOnly = false;
};

// An in-memory record set with a current row, states, events, a row filter and cached updates.
// Events that must stop an operation throw; AbortSilently stops it without a message. Its fields
// and records are kept by DataSetRows, its row filter by DataSetFilter, what reaches the database
// by DataSetUpdates and its views are told through DataSetNotifier; the data set itself moves
// the current row and edits it.
class DataSet : public QObject
{
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    using Event = DataSetEvents::Event;
    using Events = DataSetEvents;
    Events events;

    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    // Structure of an in-memory record set; createDataSet() opens it empty.
    void defineFields(const std::vector<Column> &columns);
    void createDataSet();
    // Fills the rows of an open data set from a result with the same columns.
    void loadRows(std::vector<QList<QVariant>> rows);

    int fieldCount() const { return m_rows.fieldCount(); }
    Field &field(int index) const { return m_rows.field(index); }
    // letter case ignored; null when none
    Field *findField(const QString &name) const { return m_rows.findField(name); }
    Field &fieldByName(const QString &name) const; // an unknown name is an error naming it
    QVariant value(const QString &name) const { return fieldByName(name).value(); }
    void setValue(const QString &name, const QVariant &value) { fieldByName(name).setValue(value); }

    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    virtual void open();
    virtual void close();

    // Rows as seen through the filter; recNo() is 0-based, -1 on an empty set.
    int recordCount() const { return m_rows.count(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_current; }
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    void first();
    void last();
    void next();
    void prior();
    void setRecNo(int row);
    // Value of a visible row; the current row's edit buffer while editing.
    QVariant valueAt(int row, int column) const;
    // The value of a row as it was read (before any change not yet committed).
    QVariant originalValueAt(int row, int column) const
    {
        return m_rows.originalValue(row, column);
    }

    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    // Posts an edit with changes, cancels one without (before moving away from a row).
    void checkBrowseMode();
    bool isModified() const { return m_modified; }

    void setFilter(std::function<bool(const DataSet &, int record)> filter);
    void setFiltered(bool filtered);
    // Value of a stored record (not a visible row), for filters.
    QVariant recordValue(int record, int column) const
    {
        return m_rows.recordValue(record, column);
    }
    // Moves to the first visible row whose fields hold the values (text compared without regard
    // to letter case when caseInsensitive); false and no move when none does.
    bool locate(const QStringList &fields, const QList<QVariant> &values,
                bool caseInsensitive = false);
    bool locate(const QString &field, const QVariant &value)
    {
        return locate(QStringList{field}, {value});
    }

    // Views stop following the data set until the last enableControls(), which resets them.
    void disableControls() { m_notifier.disable(); }
    void enableControls() { m_notifier.enable(); }

    void setUpdateStatements(Database *db, const UpdateStatements &statements)
    {
        m_updates.setStatements(db, statements);
    }
    void setCachedUpdates(bool cached);
    bool cachedUpdates() const { return m_updates.isCached(); }
    bool updatesPending() const;
    // Writes every cached change through the update statements; on an error the remaining
    // changes stay cached and the error is thrown.
    void applyUpdates();
    // Forgets the record of changes after a successful apply.
    void commitUpdates() { m_updates.commit(); }
    // Undoes every cached change.
    void cancelUpdates();

signals:
    void reset();
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void currentChanged(int row);
    void stateChanged();

protected:
    // Replaces structure and rows; used by a query after it ran its statement.
    void setContents(const std::vector<Column> &columns, std::vector<QList<QVariant>> rows);
    void fire(const Event &event) { DataSetEvents::fire(event, *this); }
    void setState(State state);

private:
    friend class Field;

    QVariant currentValue(int column) const;
    void setCurrentValue(int column, const QVariant &value);
    // Shows the records the filter keeps.
    void rebuildVisible();
    void moveTo(int row);
    void addBlankRow(bool atEnd);
    // Takes a visible row (and its stored record) out and tells the views.
    void removeRow(int row, int record);

    DataSetRows m_rows;
    DataSetFilter m_filter;
    DataSetUpdates m_updates{*this, m_rows};
    DataSetNotifier m_notifier{*this};
    int m_current = -1;
    bool m_bof = true;
    bool m_eof = true;
    State m_state = State::Inactive;
    QList<QVariant> m_buffer;
    bool m_modified = false;
    int m_insertedRecord = -1;
};

} // namespace cota::db

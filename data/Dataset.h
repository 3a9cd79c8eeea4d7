#pragma once
#include "DatasetValues.h"
#include "Field.h"

#include <QHash>
#include <QObject>
#include <QStringView>
#include <QVector>
#include <functional>
#include <optional>

namespace qor {

// A field name compared and hashed without regard to case, viewing the name it was made
// from: looking a field up allocates nothing.
struct FieldNameKey {
    QStringView name;
};
inline bool operator==(FieldNameKey a, FieldNameKey b)
{
    return a.name.compare(b.name, Qt::CaseInsensitive) == 0;
}
size_t qHash(FieldNameKey key, size_t seed = 0) noexcept;

// Rows, a cursor and a state, with persistent and calculated fields. Queries and memory
// tables share this interface so that bound controls, grids and prints need not care which
// kind they read.
class Dataset : public QObject {
    Q_OBJECT
protected:
    enum class RowStatus { Unchanged, Inserted, Modified };
    struct Row {
        QVector<Cell> values;   // read through the dataset's value pool
        QVector<Cell> original; // values as read; empty for inserted rows
        RowStatus status = RowStatus::Unchanged;
    };

public:
    enum class State { Closed, Browse, Edit, Insert };
    using CalcHandler = std::function<void(Dataset&)>;

    // Rows read and calculated elsewhere (by a copy of this dataset on another thread's
    // connection), handed over whole. Cheap to copy: the rows are shared until changed.
    class RowSet {
    public:
        int size() const { return int(rows_.size()); }

    private:
        friend class Dataset;
        QVector<Row> rows_;
        ValuePool pool_;
    };

    Dataset(const QString& name, FieldList fields, QObject* parent = nullptr);
    ~Dataset() override;

    const QString& name() const { return name_; }
    const FieldList& fields() const { return fields_; }
    int fieldIndex(QStringView field) const; // case-insensitive; -1 when unknown
    bool hasField(const QString& field) const { return fieldIndex(field) >= 0; }
    const FieldDef& field(const QString& field) const; // throws DbError when unknown

    virtual void open();
    void close();
    bool isOpen() const { return state_ != State::Closed; }
    State state() const { return state_; }
    bool isEditing() const { return state_ == State::Edit || state_ == State::Insert; }

    // Stored rows; a row being inserted counts only once it is posted.
    int recordCount() const { return rows_.size(); }
    bool isEmpty() const { return recordCount() <= 0; }
    int recNo() const { return current_; } // 0-based; -1 when there is no row
    void setRecNo(int row);
    bool first();
    bool last();
    bool next(); // false (and eof) when already on the last row
    bool prior();
    bool eof() const { return eof_; }
    // Stops at the current row, leaves the dataset closed and hands its rows over.
    RowSet takeRows();
    // Opens with rows another copy of this dataset read and calculated; their calculated
    // fields are taken as they are. Returns the rows it held before, for the caller to drop
    // where it suits (a long list is freed off the user-interface thread).
    RowSet openWith(RowSet rows);
    // Counts every open, close and hand-over: who started a long read can tell whether
    // someone else has reopened the dataset since.
    quint64 openCount() const { return openCount_; }

    // Moves to the first row whose field equals value; stays put and returns false otherwise.
    bool locate(const QString& field, const QVariant& value);
    // First row whose field equals value, or -1; answered from a hash index, so a lookup
    // per row of another dataset stays cheap.
    int findRow(const QString& field, const QVariant& value) const;
    int findRow(int field, const QVariant& value) const;

    // Values of the current row (of the row being calculated inside the calculation handler).
    QVariant value(const QString& field) const;
    QVariant valueAt(int row, const QString& field) const;
    // The same by field index, for code that resolves its fields once (calculation handlers).
    QVariant value(int field) const;
    QVariant valueAt(int row, int field) const;
    QString text(const QString& field) const; // null reads as empty text
    QDate dateOf(int field) const;            // the date of a date or timestamp; invalid when null
    QString textOf(int field) const;          // as text(), by index
    bool isNull(const QString& field) const { return value(field).isNull(); }
    // Writes into the edit buffer; inside the calculation handler, into the calculated row.
    void setValue(const QString& field, const QVariant& value);
    void setValue(int field, const QVariant& value);
    // The same for a text, without wrapping it in a QVariant (calculation handlers).
    void setText(int field, const QString& text);

    void append();      // new empty row in insert state
    void edit();        // edit state; on an empty dataset it starts a new row instead
    void post();        // keeps the edited row (in the change cache of an editing query)
    void cancel();      // drops the edit buffer
    void deleteCurrent(); // memory tables only

    void setCalcHandler(CalcHandler handler) { calc_ = std::move(handler); }
    void recalculateAll();

    // Rows changed since the last open or apply: inserted or modified.
    bool hasPendingChanges() const;

signals:
    void opened();
    void closed();
    void stateChanged();
    void currentChanged();                 // cursor moved or row replaced: re-read every field
    void valueChanged(const QString& field); // one field of the current row changed
    void aboutToPost();                    // bound controls write what the user is still typing
    void rowsReset();                      // rows replaced wholesale (open, close, refill)
    void rowChanged(int row);
    void rowInserted(int row);
    void rowRemoved(int row);

protected:
    // Called by open(): fills rows_ from the source. Default: no rows (memory table).
    virtual void loadRows(QVector<Row>& rows);
    virtual void beforeClose() {}
    Row newRow() const;
    void runCalc(Row& row);
    QVariant cellValue(const Cell& cell) const { return pool_.value(cell); }
    Cell toCell(const QVariant& value, int field) { return pool_.cellFor(value, field); }
    ValuePool& pool() { return pool_; }
    void invalidateIndex() const
    {
        index_.clear();
        numericIndex_.clear();
    }
    void markUnchanged(int row);
    Row& rowAt(int row) { return rows_[row]; }

    bool commitOnPost_ = false; // memory tables keep no change cache

    QString name_;
    FieldList fields_;
    QVector<Row> rows_;
    ValuePool pool_; // the texts and rare values of rows_, of the edit buffer and of calculations

private:
    void setState(State s);
    Row& activeRow();
    const Row* readRow() const;
    int checkedIndex(const QString& field) const; // throws DbError when unknown
    QString indexKey(int fieldIdx, const QVariant& v) const;
    void putRows(QVector<Row> rows);

    State state_ = State::Closed;
    int current_ = -1;
    bool eof_ = false;
    std::optional<Row> buffer_; // edit or insert buffer
    Row* calcTarget_ = nullptr;
    CalcHandler calc_;
    quint64 openCount_ = 0;
    QHash<FieldNameKey, int> nameIndex_;
    mutable QHash<int, QHash<QString, int>> index_;
    mutable QHash<int, QHash<qint64, int>> numericIndex_; // whole numbers of number fields
};

} // namespace qor

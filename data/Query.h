#pragma once
#include "Dataset.h"

#include <QSet>

#include <QStringList>
#include <QVariantMap>

namespace qor {

class Database;

// How an editing query writes its cached rows back.
struct UpdateSpec {
    QString table;               // empty: the query only browses
    QString key = QStringLiteral("ID");
    bool identity = true;        // the server assigns the key; read it back after insert
    bool whereOldValues = false; // UPDATE finds the row by key plus old values of changed columns
};

// A column this copy changed that another connection changed too, to something else, since
// this copy read the row.
struct ConcurrentChange {
    QString column;
    QVariant read;   // as this copy read it
    QVariant mine;   // as this copy would write it
    QVariant stored; // as the table holds it now
};

// Everything that defines a query: what a second copy of it on another connection needs.
struct QueryDef {
    QString name;
    QStringList lines;
    int conditionLine = -1;
    FieldList fields;
    UpdateSpec update;
};

// A query of fixed SQL lines with one condition line at a fixed index. Callers narrow it
// only by replacing that line with a whole WHERE clause whose values are bound by name.
class Query : public Dataset {
    Q_OBJECT
public:
    Query(Database* db, const QString& name, QStringList lines, int conditionLine,
          FieldList fields, UpdateSpec update = {}, QObject* parent = nullptr);
    Query(Database* db, const QueryDef& definition, QObject* parent = nullptr);

    Database* database() const { return db_; }
    void setDatabase(Database* db) { db_ = db; }

    // Replaces the condition line (the last condition wins; no other line changes).
    void setCondition(const QString& condition, const QVariantMap& params = {});
    // close, replace the condition line, open.
    void retarget(const QString& condition, const QVariantMap& params = {});

    const QStringList& lines() const { return lines_; }
    int conditionLine() const { return conditionLine_; }
    QString sql() const;
    const QVariantMap& params() const { return params_; }
    const UpdateSpec& updateSpec() const { return update_; }
    bool isEditable() const { return !update_.table.isEmpty(); }

    // Writes every inserted or modified row: INSERT (identity read back) or UPDATE by key.
    // Inside a transaction that later rolls back, the rows are pending again, as before.
    void applyUpdates();
    // Columns an update writes even when this copy's value did not change (who-and-when
    // stamps: another workstation may have written its own since this one read the row).
    void writeAlways(const QStringList& columns);

    // Inside the writing transaction, for the current row once posted and before it is
    // written: the columns this copy changed (those in `ignored` aside) that the table now
    // holds with a value other than the one read and other than this copy's. The stored row
    // stays held until the transaction ends. `alsoRead` columns are put into *stored as the
    // table holds them (who saved last, and when). A new row has nothing to compare.
    QVector<ConcurrentChange> concurrentChanges(const QStringList& ignored, const QStringList& alsoRead = {},
                                                QVariantMap* stored = nullptr);
    // Counts the value the table holds as the one read, for the current row: the next write
    // of the column carries what the user decided, and is not taken for a concurrent change.
    void takeAsRead(const QString& column, const QVariant& stored);

protected:
    void loadRows(QVector<Row>& rows) override;

private:
    void applyInsert(int row);
    void applyUpdate(int row);
    void restoreIfUnchangedSince(const QVector<Row>& rows, int loads);

    Database* db_;
    QStringList lines_;
    int conditionLine_;
    QVariantMap params_;
    UpdateSpec update_;
    int loads_ = 0; // times the rows were read: rows restored after a rollback must still be these
    QSet<int> alwaysWritten_;
};

} // namespace qor

/*
 * A dataset backed by a SQL statement kept as lines, one of which is a replaceable condition.
 * Opening runs the statement through the Database and maps result columns to fields by name,
 * reading each value as a Cell of the declared type. Edits stay in the rows until applyUpdates
 * writes each inserted or modified row. That must happen inside a transaction, and a rollback hook
 * puts the rows as they were before the write back if the server undoes it. concurrentChanges and
 * takeAsRead let a caller compare the current row with what the server holds before writing.
 */
#include "Query.h"

#include "Database.h"
#include "DbError.h"

#include <QPointer>
#include <QSqlError>
#include <QSqlRecord>

namespace qor {

Query::Query(Database* db, const QString& name, QStringList lines, int conditionLine,
             FieldList fields, UpdateSpec update, QObject* parent)
    : Dataset(name, std::move(fields), parent), db_(db), lines_(std::move(lines)),
      conditionLine_(conditionLine), update_(std::move(update))
{
}

Query::Query(Database* db, const QueryDef& d, QObject* parent)
    : Query(db, d.name, d.lines, d.conditionLine, d.fields, d.update, parent)
{
}

void Query::setCondition(const QString& condition, const QVariantMap& params)
{
    // Without a valid condition index the query cannot be retargeted, and the check throws rather
    // than write outside lines_.
    if (conditionLine_ < 0 || conditionLine_ >= lines_.size())
        throw DbError(QStringLiteral("%1 has no condition line").arg(name_));
    // The whole line is replaced with the text as given, and the new parameters replace the old
    // set rather than merge with it.
    lines_[conditionLine_] = condition;
    params_ = params;
}

void Query::retarget(const QString& condition, const QVariantMap& params)
{
    // Closing first means the new condition and parameters are used by the next open.
    close();
    setCondition(condition, params);
    open();
}

QString Query::sql() const
{
    // Lines are joined with newlines, so the condition is one whole line of the statement.
    return lines_.join(QLatin1Char('\n'));
}

// Result names differ by engine: PostgreSQL folds to lower case, SQLite may keep a
// table prefix or parentheses of an expression.
static QString normalisedColumn(QString name)
{
    // Used only when the exact name finds no field. E.g. count(t.ID) loses its parentheses to
    // become "countt.ID", and the part after the last dot gives "ID".
    name.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('"'));
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0)
        name = name.mid(dot + 1);
    return name.trimmed();
}

// A driver's value as a cell of the field's declared type. The common cases are read without
// the QVariant round trip; the rest go through coerceToFieldType.
static Cell readCell(const QVariant& raw, const FieldDef& f, int field, ValuePool& pool)
{
    // A null or invalid value gives an empty Cell for any field type.
    if (raw.isNull() || !raw.isValid())
        return Cell();
    const int type = raw.metaType().id();
    // The driver's own text, read in place rather than copied out of the QVariant.
    const QString* text = type == QMetaType::QString ? static_cast<const QString*>(raw.constData()) : nullptr;
    switch (f.type) {
    case FieldType::FixedString:
        // Only text with a trailing blank pays for the trim and copy, e.g. "AB  " becomes "AB".
        if (text && !text->endsWith(QLatin1Char(' ')))
            return pool.textCell(*text, field);
        return pool.textCell(rightTrimmed(raw.toString()), field);
    case FieldType::String:
    case FieldType::Memo:
        return text ? pool.textCell(*text, field) : pool.textCell(raw.toString(), field);
    case FieldType::Timestamp:
        if (text) {
            QDate date;
            QTime time;
            // Text in the stored form is packed straight into a Timestamp cell; any other text
            // falls to the general conversion at the end.
            if (parseStoredTimestamp(*text, &date, &time)) {
                Cell c;
                c.kind = Cell::Timestamp;
                c.v.i = packMoment(date, time);
                return c;
            }
        } else if (type == QMetaType::QDateTime) {
            // Its own wall-clock date and time, each read once.
            const QDateTime& moment = *static_cast<const QDateTime*>(raw.constData());
            // An invalid QDateTime also falls through to the general conversion.
            if (moment.isValid()) {
                Cell c;
                c.kind = Cell::Timestamp;
                c.v.i = packMoment(moment.date(), moment.time());
                return c;
            }
        }
        break;
    case FieldType::Integer:
        // Whole-number driver types are stored directly; doubles and text take the checked path
        // through coerceToFieldType.
        if (type == QMetaType::LongLong || type == QMetaType::Int) {
            Cell c;
            c.kind = Cell::Int;
            c.v.i = int(raw.toLongLong());
            return c;
        }
        break;
    case FieldType::LargeInt:
        if (type == QMetaType::LongLong || type == QMetaType::Int) {
            Cell c;
            c.kind = Cell::LongLong;
            c.v.i = raw.toLongLong();
            return c;
        }
        break;
    default:
        break;
    }
    // Every case not returned above, including all other field types, goes through the general
    // conversion and the pool.
    return pool.cellFor(coerceToFieldType(raw, f), field);
}

void Query::loadRows(QVector<Row>& rows)
{
    // A query with no Database throws before anything is read.
    if (!db_)
        throw DbError(QStringLiteral("%1 has no connection").arg(name_));
    ValuePool& values = pool();
    // Counts every read; a rollback hook compares it to tell whether the rows it saved are still
    // the current ones.
    ++loads_;
    // The statement is translated on every open, so CURRENT_TIMESTAMP works on all three engines.
    db_->run(db_->dialect().translate(sql()), params_, [&](QSqlQuery& q) {
        const QSqlRecord rec = q.record();
        // map[c] holds the field index for result column c, or -1 when the column matches no field
        // or a calculated one. Calculated fields are never filled from the server.
        QVector<int> map(rec.count(), -1);
        for (int c = 0; c < rec.count(); ++c) {
            int fi = fieldIndex(rec.fieldName(c));
            if (fi < 0)
                fi = fieldIndex(normalisedColumn(rec.fieldName(c)));
            if (fi >= 0 && !fields_[fi].calculated)
                map[c] = fi;
        }
        // size() is -1 when the driver cannot report it, so rows are reserved only for a positive
        // count.
        if (q.size() > 0)
            rows.reserve(q.size());
        const int width = fields_.size();
        const int columns = int(map.size());
        const int* target = map.constData();
        // Each row gets one cell per field, and fields without a matching result column stay empty
        // Cells.
        while (q.next()) {
            Row r;
            r.values.resize(width);
            Cell* cells = r.values.data();
            for (int c = 0; c < columns; ++c)
                if (target[c] >= 0)
                    cells[target[c]] = readCell(q.value(c), fields_[target[c]], target[c], values);
            rows.append(std::move(r));
        }
    });
}

// A null that still tells ODBC which SQL type to bind.
static QVariant typedNull(const FieldDef& f)
{
    switch (f.type) {
    // Each null carries the field's type; String, FixedString, Memo and Boolean all bind as a null
    // string.
    case FieldType::Integer: return QVariant(QMetaType::fromType<int>());
    case FieldType::LargeInt: return QVariant(QMetaType::fromType<qlonglong>());
    case FieldType::Float:
    case FieldType::Decimal: return QVariant(QMetaType::fromType<double>());
    case FieldType::Timestamp: return QVariant(QMetaType::fromType<QDateTime>());
    case FieldType::Date: return QVariant(QMetaType::fromType<QDate>());
    case FieldType::Time: return QVariant(QMetaType::fromType<QTime>());
    case FieldType::Binary: return QVariant(QMetaType::fromType<QByteArray>());
    default: return QVariant(QMetaType::fromType<QString>());
    }
}

static bool isWritable(const FieldDef& f)
{
    // Key fields are never written, even when not marked readOnly.
    return !f.calculated && !f.readOnly && !f.key;
}

void Query::applyUpdates()
{
    // A query that isEditable rejects throws before any row is touched.
    if (!isEditable())
        throw DbError(QStringLiteral("%1 cannot be updated").arg(name_));
    // A row still being edited is posted first so its changes are included.
    if (isEditing())
        post();
    // Every write belongs to a data action that owns its transaction: a write outside one is a
    // fault in the program, refused before anything reaches the server.
    if (db_ && !db_->inTransaction() && hasPendingChanges())
        throw DbError(QStringLiteral("%1 was to be written outside a transaction.").arg(name_));
    // The hook is registered only when something will actually be written.
    if (db_ && db_->inTransaction() && hasPendingChanges()) {
        // Until the transaction commits, what is written here may still be undone by the
        // server; the rows must then be pending again, or the next save would skip them.
        const QPointer<Query> self(this);
        // The rows' texts live in the pool of the rows as they are now.
        db_->onRollback([self, rows = rows_, loads = loads_, opens = openCount()] {
            // Does nothing if the query is gone or was reopened since. The captured copy was taken
            // before any row was written, so it still holds the Inserted and Modified statuses.
            if (self && self->openCount() == opens)
                self->restoreIfUnchangedSince(rows, loads);
        });
    }
    // Only Inserted and Modified rows are written, in order. If one throws, the earlier rows are
    // already marked Unchanged and rely on the rollback hook to become pending again.
    for (int r = 0; r < rows_.size(); ++r) {
        if (rows_[r].status == RowStatus::Inserted)
            applyInsert(r);
        else if (rows_[r].status == RowStatus::Modified)
            applyUpdate(r);
    }
    // Inserts may have filled in new keys, so the row index is marked out of date.
    invalidateIndex();
}

void Query::writeAlways(const QStringList& columns)
{
    // Names that match no field are skipped. Listed fields are always written by applyUpdate and
    // never compared by concurrentChanges.
    for (const QString& column : columns)
        if (const int i = fieldIndex(column); i >= 0)
            alwaysWritten_.insert(i);
}

QVector<ConcurrentChange> Query::concurrentChanges(const QStringList& ignored, const QStringList& alsoRead,
                                                   QVariantMap* stored)
{
    if (isEditing())
        post();
    QVector<ConcurrentChange> changes;
    const int r = recNo();
    // Only a modified current row is compared; any other row, or no row, gives an empty list.
    if (!db_ || r < 0 || r >= rows_.size() || rows_[r].status != RowStatus::Modified)
        return changes;
    if (!db_->inTransaction())
        throw DbError(QStringLiteral("%1 was to be compared outside a transaction.").arg(name_));
    const Row& row = rows_[r];
    const int keyIdx = fieldIndex(update_.key);
    if (keyIdx < 0)
        throw DbError(QStringLiteral("%1: key field %2 missing").arg(name_, update_.key));

    QVector<int> compared;
    QStringList columns;
    for (int i = 0; i < fields_.size(); ++i) {
        // A field is compared only if it is writable, not ignored (case-insensitively), not always
        // written, and actually changed from its original.
        if (!isWritable(fields_[i]) || ignored.contains(fields_[i].name, Qt::CaseInsensitive) ||
            alwaysWritten_.contains(i) || i >= row.original.size() || pool().same(row.values[i], row.original[i]))
            continue;
        compared << i;
        columns << fields_[i].name;
    }
    if (compared.isEmpty())
        return changes; // only stamps changed: nothing another workstation's text could clash with
    QVector<int> extra;
    for (const QString& column : alsoRead)
        if (const int i = fieldIndex(column); i >= 0) {
            extra << i;
            columns << fields_[i].name;
        }
    // The row is found by the key as originally read, bound as :k to match selectRowForUpdate.
    const QVariantMap key{{QStringLiteral("k"), cellValue(row.original.value(keyIdx))}};
    // On SQLite the no-op update takes the write lock before the read, so no other writer can
    // change the row between this read and the write. Other engines get an empty string and run
    // nothing.
    if (const QString lock = db_->dialect().writeLock(update_.table, update_.key); !lock.isEmpty())
        db_->run(lock, {}, {});
    bool found = false;
    QVector<Cell> now;
    // Columns are read with the compared fields first and the alsoRead fields after them, and the
    // index arithmetic below relies on that order.
    db_->run(db_->dialect().selectRowForUpdate(update_.table, columns, update_.key), key, [&](QSqlQuery& q) {
        if (!q.next())
            return;
        found = true;
        for (int c = 0; c < columns.size(); ++c) {
            // E.g. compared = {3, 5} and extra = {7}: c = 0 and 1 give fields 3 and 5, and c = 2
            // gives extra[0] = 7.
            const int field = c < compared.size() ? compared[c] : extra[c - compared.size()];
            now << readCell(q.value(c), fields_[field], field, pool());
        }
    });
    // No row under the original key means it was deleted, and nothing is written.
    if (!found)
        throw DbError(QStringLiteral("%1: the row was removed by another user; nothing was updated").arg(name_));
    for (int c = 0; c < compared.size(); ++c) {
        const int i = compared[c];
        // A field clashes only when the server's value equals neither the value read earlier nor
        // the value about to be written, so another user making the same change is not reported.
        if (pool().same(now[c], row.original[i]) || pool().same(now[c], row.values[i]))
            continue;
        changes.append({fields_[i].name, cellValue(row.original[i]), cellValue(row.values[i]), cellValue(now[c])});
    }
    // alsoRead values are returned under their field names, read in the same locked statement.
    if (stored)
        for (int c = 0; c < extra.size(); ++c)
            stored->insert(fields_[extra[c]].name, cellValue(now[compared.size() + c]));
    return changes;
}

void Query::takeAsRead(const QString& column, const QVariant& stored)
{
    if (isEditing())
        post();
    const int i = fieldIndex(column);
    if (i < 0)
        throw DbError(QStringLiteral("%1: no field %2").arg(name_, column));
    const int r = recNo();
    // An inserted row has no server value to take, and without a current row nothing happens.
    if (r < 0 || r >= rows_.size() || rows_[r].status == RowStatus::Inserted)
        return;
    Row& row = rowAt(r);
    // An unchanged row first becomes Modified with its current values as originals, so only this
    // column differs from what was read.
    if (row.status == RowStatus::Unchanged) {
        row.original = row.values;
        row.status = RowStatus::Modified;
    }
    // The column's original becomes the server's value, which the next comparison and any
    // old-value WHERE in applyUpdate then use. A null stays null without coercion.
    row.original[i] = toCell(stored.isNull() ? QVariant() : coerceToFieldType(stored, fields_[i]), i);
}

void Query::restoreIfUnchangedSince(const QVector<Row>& rows, int loads)
{
    // Rows read again since (or a closed query) already show what the server holds.
    if (loads != loads_ || !isOpen() || isEditing() || rows.size() != rows_.size())
        return;
    // Statuses and originals return to their state before the write, so the next applyUpdates
    // writes these rows again.
    rows_ = rows;
    invalidateIndex();
    for (int r = 0; r < rows_.size(); ++r)
        emit rowChanged(r);
    emit currentChanged();
}

void Query::applyInsert(int r)
{
    Row& row = rowAt(r);
    QStringList cols;
    QVariantMap params;
    for (int i = 0; i < fields_.size(); ++i) {
        const QVariant value = cellValue(row.values[i]);
        // Unwritable fields and nulls are left out, so the server's defaults apply. Placeholders
        // are numbered by written column, not by field index.
        if (!isWritable(fields_[i]) || value.isNull())
            continue;
        params.insert(QStringLiteral("p%1").arg(cols.size()), value);
        cols << fields_[i].name;
    }
    const int keyIdx = fieldIndex(update_.key);
    // With an identity key, the new key comes back from the INSERT's one-row result.
    if (update_.identity && keyIdx >= 0) {
        db_->run(db_->dialect().insertReturningKey(update_.table, cols, update_.key), params, [&](QSqlQuery& q) {
            // The returned key is converted to the key field's type. On SQLite, a run without a
            // result row falls back to lastInsertId, while other engines leave the key as it was.
            if (q.next())
                row.values[keyIdx] = toCell(coerceToFieldType(q.value(0), fields_[keyIdx]), keyIdx);
            else if (db_->engine() == Engine::Sqlite)
                row.values[keyIdx] = toCell(q.lastInsertId(), keyIdx);
        });
    } else {
        // Without an identity key a plain INSERT uses the same :pN placeholders and reads nothing
        // back.
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral(":p%1").arg(i);
        db_->run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(update_.table, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 params, {});
    }
    // Once written, the row is Unchanged, so a second applyUpdates does not insert it again.
    markUnchanged(r);
    emit rowChanged(r);
}

void Query::applyUpdate(int r)
{
    Row& row = rowAt(r);
    const int keyIdx = fieldIndex(update_.key);
    if (keyIdx < 0)
        throw DbError(QStringLiteral("%1: key field %2 missing").arg(name_, update_.key));
    QStringList sets, where;
    QVariantMap params;
    for (int i = 0; i < fields_.size(); ++i) {
        if (!isWritable(fields_[i]))
            continue;
        const QVariant now = cellValue(row.values[i]);
        // A field past the end of the originals counts as originally null.
        const QVariant old = i < row.original.size() ? cellValue(row.original[i]) : QVariant();
        // A field is written when its value or its nullness differs from the original, or when
        // writeAlways named it.
        if (now == old && now.isNull() == old.isNull() && !alwaysWritten_.contains(i))
            continue;
        const QString p = QStringLiteral("p%1").arg(sets.size());
        sets << QStringLiteral("%1 = :%2").arg(fields_[i].name, p);
        // A null is bound through typedNull so ODBC still knows the column's type.
        params.insert(p, now.isNull() ? typedNull(fields_[i]) : now);
        if (update_.whereOldValues) {
            // A null original is matched with IS NULL, since "= NULL" matches nothing in SQL.
            if (old.isNull()) {
                where << QStringLiteral("%1 IS NULL").arg(fields_[i].name);
            } else {
                // Old values get o0, o1 and so on, numbered before the key is prepended. E.g. NAME
                // changed from "A" to "B" gives "UPDATE T SET NAME = :p0 WHERE ID = :k0 AND NAME =
                // :o0".
                const QString o = QStringLiteral("o%1").arg(where.size());
                where << QStringLiteral("%1 = :%2").arg(fields_[i].name, o);
                params.insert(o, old);
            }
        }
    }
    // A row whose writable fields are all unchanged runs no statement but is still marked
    // Unchanged.
    if (!sets.isEmpty()) {
        const QVariant stored = keyIdx < row.original.size() ? cellValue(row.original[keyIdx]) : QVariant();
        // The key as stored is used, falling back to the current value when no original is held.
        const QVariant key = stored.isNull() ? cellValue(row.values[keyIdx]) : stored;
        params.insert(QStringLiteral("k0"), key);
        where.prepend(QStringLiteral("%1 = :k0").arg(update_.key));
        // Stays -1 when the driver reports no count, and -1 is not taken as a clash.
        int affected = -1;
        db_->run(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                     .arg(update_.table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND "))),
                 params, [&affected](QSqlQuery& q) { affected = q.numRowsAffected(); });
        // Matching on old values exists to detect a concurrent change; say so rather than
        // pretend the row was written.
        if (update_.whereOldValues && affected == 0)
            throw DbError(QStringLiteral("%1: the row was changed by another user; nothing was updated").arg(name_));
    }
    // The row's current values now stand as its originals, so it is no longer a pending change.
    markUnchanged(r);
}

} // namespace qor

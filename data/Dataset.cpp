/*
 * Holds a named, in-memory list of rows that have typed fields, a cursor over them and a
 * Closed/Browse/Edit/Insert state, and emits a signal on every change bound controls must see.
 * Stored rows live in rows_ as compact cells whose texts and rare values sit in pool_. Edits go to
 * a separate buffer that post() folds back into rows_ and cancel() drops. Subclasses supply rows
 * through loadRows(); the calculation handler runs per row with calcTarget_ pointing at the row it
 * fills. Lookups by value use per-field hash indexes that are built on first use and thrown away
 * whenever rows change.
 */
#include "Dataset.h"

#include "DbError.h"

#include <QDateTime>

namespace qor {

size_t qHash(FieldNameKey key, size_t seed) noexcept
{
    // Folds each character before mixing it in, so names that operator== treats as equal
    // regardless of case hash alike; an empty name hashes to the seed.
    size_t h = seed;
    for (const QChar c : key.name)
        h = h * 31 + c.toCaseFolded().unicode();
    return h;
}

Dataset::Dataset(const QString& name, FieldList fields, QObject* parent)
    : QObject(parent), name_(name), fields_(std::move(fields))
{
    setObjectName(name);
    // The keys view the names held by fields_, which never change after this point.
    const FieldList& held = fields_;
    nameIndex_.reserve(held.size());
    // When two fields share a name, ignoring case, the first keeps the name and the later one is
    // only reachable by index.
    for (int i = 0; i < held.size(); ++i)
        if (!nameIndex_.contains(FieldNameKey{held[i].name}))
            nameIndex_.insert(FieldNameKey{held[i].name}, i);
}

Dataset::~Dataset() = default;

int Dataset::fieldIndex(QStringView field) const
{
    return nameIndex_.value(FieldNameKey{field}, -1);
}

int Dataset::checkedIndex(const QString& f) const
{
    const int i = fieldIndex(f);
    if (i < 0)
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(name_, f));
    return i;
}

const FieldDef& Dataset::field(const QString& f) const
{
    return fields_[checkedIndex(f)];
}

Dataset::Row Dataset::newRow() const
{
    Row r;
    r.values.resize(fields_.size());
    r.status = RowStatus::Inserted;
    return r;
}

void Dataset::loadRows(QVector<Row>&) {}

void Dataset::setState(State s)
{
    if (state_ == s)
        return;
    state_ = s;
    emit stateChanged();
}

void Dataset::open()
{
    if (isOpen())
        return;
    // The pool is emptied before loading because the loaded cells index into it.
    pool_.clear();
    QVector<Row> rows;
    loadRows(rows);
    for (Row& r : rows)
        runCalc(r);
    putRows(std::move(rows));
}

void Dataset::putRows(QVector<Row> rows)
{
    rows_ = std::move(rows);
    invalidateIndex();
    ++openCount_;
    // An empty result leaves no current row and reports eof at once; otherwise the cursor starts
    // on row 0.
    current_ = rows_.isEmpty() ? -1 : 0;
    eof_ = rows_.isEmpty();
    setState(State::Browse);
    emit rowsReset();
    emit opened();
    emit currentChanged();
}

Dataset::RowSet Dataset::takeRows()
{
    if (isEditing())
        post();
    RowSet taken;
    taken.rows_ = std::move(rows_);
    // The pool goes with the rows, since their cells mean nothing without it; close() then empties
    // this dataset's own pool.
    taken.pool_ = pool_;
    rows_ = {};
    close();
    return taken;
}

Dataset::RowSet Dataset::openWith(RowSet rows)
{
    RowSet previous;
    // Goes around close() so that openCount_ rises once for the whole hand-over, in putRows(), and
    // the state never passes through Closed.
    if (isOpen()) {
        beforeClose();
        buffer_.reset();
        previous.rows_ = std::move(rows_);
        previous.pool_ = std::move(pool_);
        rows_ = {};
        emit closed();
    }
    pool_ = std::move(rows.pool_);
    putRows(std::move(rows.rows_));
    return previous;
}

void Dataset::close()
{
    if (!isOpen())
        return;
    beforeClose();
    buffer_.reset();
    rows_.clear();
    pool_.clear();
    invalidateIndex();
    current_ = -1;
    eof_ = true;
    ++openCount_;
    setState(State::Closed);
    emit rowsReset();
    emit closed();
    emit currentChanged();
}

void Dataset::setRecNo(int row)
{
    // Out-of-range rows are ignored and leave the cursor and eof as they were.
    if (row < 0 || row >= rows_.size())
        return;
    if (isEditing())
        post(); // leaving a row posts it, as data-aware cursors do
    // eof is cleared even when the row does not change, but currentChanged is only emitted for a
    // real move.
    eof_ = false;
    if (row == current_)
        return;
    current_ = row;
    emit currentChanged();
}

bool Dataset::first()
{
    if (rows_.isEmpty()) {
        eof_ = true;
        return false;
    }
    setRecNo(0);
    return true;
}

bool Dataset::last()
{
    if (rows_.isEmpty()) {
        eof_ = true;
        return false;
    }
    setRecNo(rows_.size() - 1);
    return true;
}

bool Dataset::next()
{
    // Also true when the dataset is empty, where current_ is -1 and 0 >= 0.
    if (current_ + 1 >= rows_.size()) {
        if (isEditing())
            post();
        eof_ = true;
        return false;
    }
    setRecNo(current_ + 1);
    return true;
}

bool Dataset::prior()
{
    // Unlike next(), running off the start neither posts nor sets eof.
    if (current_ <= 0)
        return false;
    setRecNo(current_ - 1);
    return true;
}

namespace {

bool isNumberType(FieldType t)
{
    return t == FieldType::Integer || t == FieldType::LargeInt || t == FieldType::Float || t == FieldType::Decimal;
}

// A number that is a whole number, as the key of the number index.
bool wholeNumber(const QVariant& v, qint64* out)
{
    if (v.isNull() || !v.isValid())
        return false;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *out = v.toLongLong();
        return true;
    default: {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // The negated comparison also rejects NaN, and the bound keeps the cast to qint64 in
        // range. For example 42.0 gives 42, and 42.5 or a text that is not a number gives false.
        if (!ok || !(qAbs(d) < 9.0e18) || d != double(qint64(d)))
            return false;
        *out = qint64(d);
        return true;
    }
    }
}

bool wholeNumber(const Cell& c, const ValuePool& pool, qint64* out)
{
    switch (c.kind) {
    case Cell::Int:
    case Cell::LongLong:
        *out = c.v.i;
        return true;
    case Cell::Double:
        if (!(qAbs(c.v.d) < 9.0e18) || c.v.d != double(qint64(c.v.d)))
            return false;
        *out = qint64(c.v.d);
        return true;
    case Cell::Null:
        return false;
    default:
        // Texts, booleans, dates and other pooled kinds go through their QVariant, so a text cell
        // "7" counts as the whole number 7.
        return wholeNumber(pool.value(c), out);
    }
}

} // namespace

QString Dataset::indexKey(int fieldIdx, const QVariant& v) const
{
    // Every null maps to one fixed marker key, so findRow with a null value finds the first null
    // row.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("\x01null");
    const FieldType t = fields_[fieldIdx].type;
    switch (t) {
    case FieldType::Integer:
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Decimal: {
        qint64 whole = 0;
        // Whole numbers become plain integers, so 5, 5.0 and "5" share the key "5". Other numbers
        // use 17 significant digits, which tells apart any two distinct doubles.
        if (wholeNumber(v, &whole))
            return QString::number(whole);
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? QString::number(d, 'g', 17) : v.toString();
    }
    case FieldType::Timestamp:
        return v.toDateTime().toString(Qt::ISODateWithMs);
    default:
        return v.toString();
    }
}

int Dataset::findRow(const QString& f, const QVariant& value) const
{
    return findRow(checkedIndex(f), value);
}

int Dataset::findRow(int fi, const QVariant& value) const
{
    // Only stored rows are searched; a row in the edit buffer is not found until it is posted.
    if (fi < 0 || fi >= fields_.size())
        throw DbError(QStringLiteral("%1: Field %2 not found").arg(name_).arg(fi));
    qint64 whole = 0;
    // A number field searched by a whole number uses an integer-keyed index. A number field
    // searched by a fractional value, and every other field, falls back to the text-keyed index.
    if (isNumberType(fields_[fi].type) && wholeNumber(value, &whole)) {
        auto it = numericIndex_.find(fi);
        if (it == numericIndex_.end()) {
            QHash<qint64, int> idx;
            idx.reserve(rows_.size());
            for (int r = 0; r < rows_.size(); ++r) {
                qint64 k = 0;
                // The first row wins for a repeated key. For rows holding 3, 5, 3 the index is {3:
                // 0, 5: 1}, so findRow(fi, 3.0) returns 0. Cells that are not whole numbers are
                // simply left out.
                if (wholeNumber(rows_[r].values[fi], pool_, &k) && !idx.contains(k))
                    idx.insert(k, r);
            }
            it = numericIndex_.insert(fi, idx);
        }
        return it->value(whole, -1);
    }
    auto it = index_.find(fi);
    if (it == index_.end()) {
        QHash<QString, int> idx;
        idx.reserve(rows_.size());
        for (int r = 0; r < rows_.size(); ++r) {
            const QString k = indexKey(fi, cellValue(rows_[r].values[fi]));
            if (!idx.contains(k))
                idx.insert(k, r);
        }
        it = index_.insert(fi, idx);
    }
    return it->value(indexKey(fi, value), -1);
}

bool Dataset::locate(const QString& f, const QVariant& value)
{
    const int r = findRow(f, value);
    if (r < 0)
        return false;
    setRecNo(r);
    return true;
}

const Dataset::Row* Dataset::readRow() const
{
    // Inside the calculation handler the row being calculated comes first, then the edit buffer,
    // and only then the stored current row.
    if (calcTarget_)
        return calcTarget_;
    if (buffer_)
        return &*buffer_;
    if (current_ >= 0 && current_ < rows_.size())
        return &rows_[current_];
    return nullptr;
}

QVariant Dataset::value(const QString& f) const
{
    return value(checkedIndex(f));
}

QVariant Dataset::value(int fi) const
{
    const Row* r = readRow();
    return r && fi >= 0 && fi < r->values.size() ? cellValue(r->values[fi]) : QVariant();
}

QString Dataset::textOf(int fi) const
{
    const Row* r = readRow();
    if (!r || fi < 0 || fi >= r->values.size())
        return QString();
    const Cell& c = r->values[fi];
    // Text cells are read straight from the pool without building a QVariant.
    if (c.kind == Cell::Text)
        return pool_.text(c);
    const QVariant v = cellValue(c);
    return v.isNull() || !v.isValid() ? QString() : v.toString();
}

QDate Dataset::dateOf(int fi) const
{
    const Row* r = readRow();
    return r && fi >= 0 && fi < r->values.size() ? pool_.date(r->values[fi]) : QDate();
}

QVariant Dataset::valueAt(int row, const QString& f) const
{
    return valueAt(row, checkedIndex(f));
}

QVariant Dataset::valueAt(int row, int fi) const
{
    if (fi < 0 || fi >= fields_.size())
        return QVariant();
    // The current row reads from the edit buffer while one exists, so a grid shows the unposted
    // values.
    if (row == current_ && buffer_)
        return cellValue(buffer_->values[fi]);
    if (row < 0 || row >= rows_.size())
        return QVariant();
    return cellValue(rows_[row].values[fi]);
}

QString Dataset::text(const QString& f) const
{
    const QVariant v = value(f);
    if (v.isNull() || !v.isValid())
        return QString();
    return v.toString();
}

Dataset::Row& Dataset::activeRow()
{
    if (calcTarget_)
        return *calcTarget_;
    if (!buffer_)
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(name_));
    return *buffer_;
}

void Dataset::setValue(const QString& f, const QVariant& v)
{
    setValue(checkedIndex(f), v);
}

void Dataset::setText(int fi, const QString& text)
{
    // Inside a calculation a text field takes the text directly: fixed-length strings are
    // right-trimmed and no QVariant is wrapped or compared.
    if (calcTarget_ && fi >= 0 && fi < fields_.size() && isTextType(fields_[fi].type)) {
        calcTarget_->values[fi] = pool_.textCell(
            fields_[fi].type == FieldType::FixedString ? rightTrimmed(text) : text, fi);
        return;
    }
    setValue(fi, QVariant(text));
}

void Dataset::setValue(int fi, const QVariant& v)
{
    if (fi < 0 || fi >= fields_.size())
        throw DbError(QStringLiteral("%1: Field %2 not found").arg(name_).arg(fi));
    Row& row = activeRow();
    const QVariant coerced = coerceToFieldType(v, fields_[fi]);
    // Inside a calculation the value is stored without signals or recalculation, which would
    // otherwise call the handler again from within itself.
    if (calcTarget_) {
        row.values[fi] = toCell(coerced, fi);
        return;
    }
    const QVariant before = cellValue(row.values[fi]);
    // A value that differs only in being null still counts as a change.
    if (before == coerced && before.isNull() == coerced.isNull())
        return;
    row.values[fi] = toCell(coerced, fi);
    // Any change to an ordinary field reruns the calculated fields on the buffer, so every other
    // calculated field is announced too.
    if (!fields_[fi].calculated)
        runCalc(row);
    emit valueChanged(fields_[fi].name);
    for (const FieldDef& fd : fields_)
        if (fd.calculated && fd.name != fields_[fi].name)
            emit valueChanged(fd.name);
    // A row being inserted is not yet in rows_ and has no row number to announce.
    if (state_ == State::Edit && current_ >= 0)
        emit rowChanged(current_);
}

void Dataset::append()
{
    if (!isOpen())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
    if (isEditing())
        post();
    // The cursor stays where it was; currentChanged lets controls re-read the empty, freshly
    // calculated buffer.
    buffer_ = newRow();
    runCalc(*buffer_);
    setState(State::Insert);
    emit currentChanged();
}

void Dataset::edit()
{
    if (!isOpen())
        throw DbError(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(name_));
    if (isEditing())
        return;
    if (rows_.isEmpty() || current_ < 0) {
        append();
        return;
    }
    // The buffer is a copy, so cancel() only has to drop it.
    buffer_ = rows_[current_];
    setState(State::Edit);
}

void Dataset::post()
{
    if (!isEditing() || !buffer_)
        return;
    emit aboutToPost();
    // A handler of aboutToPost may itself post or cancel; in that case there is nothing left to
    // do.
    if (!isEditing() || !buffer_)
        return;
    Row row = std::move(*buffer_);
    buffer_.reset();
    invalidateIndex();
    if (state_ == State::Insert) {
        // An inserted row is appended at the end and becomes the current row.
        row.status = commitOnPost_ ? RowStatus::Unchanged : RowStatus::Inserted;
        if (commitOnPost_)
            row.original.clear();
        rows_.append(std::move(row));
        current_ = rows_.size() - 1;
        eof_ = false;
        setState(State::Browse);
        emit rowInserted(current_);
        emit currentChanged();
        return;
    }
    Row& stored = rows_[current_];
    bool changed = false;
    // Stops at the first cell that differs; an unchanged row is neither replaced nor announced.
    for (int i = 0; i < row.values.size() && !changed; ++i)
        changed = !pool_.same(stored.values[i], row.values[i]);
    if (changed) {
        // Only the first edit of an unchanged row records the originals. A row edited again keeps
        // the originals and Modified status carried in its buffer copy, and an inserted row stays
        // Inserted.
        if (stored.status == RowStatus::Unchanged && !commitOnPost_) {
            row.original = stored.values;
            row.status = RowStatus::Modified;
        }
        stored = std::move(row);
    }
    setState(State::Browse);
    if (changed)
        emit rowChanged(current_);
}

void Dataset::cancel()
{
    if (!isEditing())
        return;
    buffer_.reset();
    setState(State::Browse);
    emit currentChanged();
}

void Dataset::deleteCurrent()
{
    // A pending edit or insert is dropped, not posted, before the delete.
    if (isEditing())
        cancel();
    if (current_ < 0 || current_ >= rows_.size())
        return;
    const int removed = current_;
    rows_.remove(removed);
    invalidateIndex();
    // The cursor keeps its index, so the next row slides under it; deleting the last of three rows
    // leaves current_ at 1, and deleting the only row leaves -1.
    if (current_ >= rows_.size())
        current_ = rows_.size() - 1;
    eof_ = rows_.isEmpty();
    emit rowRemoved(removed);
    emit currentChanged();
}

void Dataset::runCalc(Row& row)
{
    if (!calc_)
        return;
    // Calculated fields are reset to null first, so the handler starts from nothing and a field it
    // skips reads as null.
    for (int i = 0; i < fields_.size(); ++i)
        if (fields_[i].calculated)
            row.values[i] = Cell();
    // Keeps calcTarget_ honest even when a calculation handler throws.
    struct CalcScope {
        Row** slot;
        ~CalcScope() { *slot = nullptr; }
    } scope{&calcTarget_};
    calcTarget_ = &row;
    calc_(*this);
}

void Dataset::recalculateAll()
{
    for (Row& r : rows_)
        runCalc(r);
    if (buffer_)
        runCalc(*buffer_);
    // Indexes may hold calculated values that have just changed.
    invalidateIndex();
    emit rowsReset();
    emit currentChanged();
}

bool Dataset::hasPendingChanges() const
{
    if (buffer_)
        return true;
    for (const Row& r : rows_)
        if (r.status != RowStatus::Unchanged)
            return true;
    return false;
}

void Dataset::markUnchanged(int row)
{
    // The row must be a valid stored index; its current values become the new baseline.
    Row& r = rows_[row];
    r.status = RowStatus::Unchanged;
    r.original.clear();
}

} // namespace qor

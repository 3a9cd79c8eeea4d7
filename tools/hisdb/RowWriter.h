#pragma once
#include "SqlRunner.h"

#include <QHash>
#include <QSqlQuery>

namespace qor::hisdb {

using Values = QVector<std::pair<QString, QVariant>>;

// Inserts rows by column name with every value bound. Dates and times are written as ISO
// text, the form the client reads back on every engine.
class RowWriter {
public:
    RowWriter(QSqlDatabase db, Engine engine);

    void insert(const QString& table, const Values& values);
    // After rows were written with explicit identity keys: the next key a server assigns
    // follows the highest one in each table.
    void resyncIdentities();
    const SqlRunner& sql() const { return sql_; }

private:
    SqlRunner sql_;
    Engine engine_;
    QHash<QString, QSqlQuery> prepared_;
};

QVariant isoValue(const QVariant& v);

} // namespace qor::hisdb

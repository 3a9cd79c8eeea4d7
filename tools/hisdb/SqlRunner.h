#pragma once
#include "Dialect.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <QVector>
#include <utility>

namespace qor::hisdb {

using Params = QVector<std::pair<QString, QVariant>>;

// Statements with bound values, failing with the driver's message.
class SqlRunner {
public:
    explicit SqlRunner(QSqlDatabase db) : db_(std::move(db)) {}

    QSqlQuery exec(const QString& sql, const Params& params = {}) const;
    QVariant scalar(const QString& sql, const Params& params = {}) const;
    // The whole work in one transaction, rolled back when it throws; within a transaction
    // already open on the connection, part of that one.
    template <typename Work>
    void inTransaction(Work work) const
    {
        if (!begin()) {
            work();
            return;
        }
        try {
            work();
        } catch (...) {
            rollback();
            throw;
        }
        commit();
    }
    QSqlDatabase& db() { return db_; }

private:
    bool begin() const; // false when a transaction is open already
    void commit() const;
    void rollback() const;
    QSqlDatabase db_;
};

} // namespace qor::hisdb

#include "Transaction.h"

#include "Database.h"
#include "DbError.h"

#include <QSqlError>

namespace qor {

Transaction::Transaction(Database& db) : db_(db)
{
    if (db_.transactionDepth_++ > 0)
        return;
    outermost_ = true;
    db_.transactionDoomed_ = false;
    db_.committed(); // nothing left over from an earlier one
    QSqlDatabase handle = db_.handle();
    if (!handle.isOpen()) {
        --db_.transactionDepth_;
        throw DbError(QStringLiteral("The database connection is not open"));
    }
    if (!handle.transaction()) {
        --db_.transactionDepth_;
        throw DbError(handle.lastError().text());
    }
}

Transaction::~Transaction()
{
    if (!done_) {
        if (outermost_) {
            db_.handle().rollback();
            db_.rolledBack();
        } else
            db_.transactionDoomed_ = true;
    }
    --db_.transactionDepth_;
}

void Transaction::commit()
{
    if (done_)
        return;
    done_ = true;
    if (!outermost_)
        return;
    QSqlDatabase handle = db_.handle();
    if (db_.transactionDoomed_) {
        handle.rollback();
        db_.rolledBack();
        throw DbError(QStringLiteral("The changes were not saved: part of them failed."));
    }
    if (!handle.commit()) {
        const QString why = handle.lastError().text();
        handle.rollback();
        db_.rolledBack();
        throw DbError(why);
    }
    db_.committed();
}

} // namespace qor

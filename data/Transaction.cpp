#include "Transaction.h"

#include "Database.h"
#include "DbError.h"

#include <QSqlError>

namespace qor {

Transaction::Transaction(Database& db) : db_(db)
{
    if (db_.transactionDepth_ > 0) {
        ++db_.transactionDepth_;
        return;
    }
    db_.ensureOpen();
    db_.transactionDoomed_ = false;
    db_.committed(); // nothing left over from an earlier one
    // Beginning is where a connection the server dropped is usually found; made again, the
    // transaction begins on the new one.
    if (!db_.handle().transaction() && !(db_.reopenIfLost() && db_.handle().transaction()))
        throw DbError(errorText(db_.handle().lastError()));
    db_.transactionSent(true);
    outermost_ = true;
    db_.transactionStatements_ = 0;
    ++db_.transactionDepth_;
}

Transaction::~Transaction()
{
    if (!done_) {
        if (outermost_) {
            db_.transactionSent(false);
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
    db_.transactionSent(false);
    if (db_.transactionDoomed_) {
        handle.rollback();
        db_.rolledBack();
        throw DbError(QStringLiteral("The changes were not saved: part of them failed."));
    }
    if (!handle.commit()) {
        QString why = errorText(handle.lastError());
        // Lost while committing, the server may or may not have kept the change.
        if (db_.connectionLost())
            why = QStringLiteral("The connection to the database was lost while the change was being stored; it may"
                                 " not have been saved.\n") + why;
        handle.rollback();
        db_.rolledBack();
        throw DbError(why);
    }
    db_.committed();
}

} // namespace qor

#pragma once
#include <QString>

namespace qor {

class Database;

// Writes that belong together: begun on construction, committed by commit(), rolled back by
// the destructor otherwise. A guard opened inside another on the same connection joins it;
// a joined guard left without commit dooms the outer one, which then rolls back on commit.
// Never hold one open across a question box: another workstation would wait on its locks.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit(); // throws DbError when the server refuses, or when a joined guard failed

private:
    Database& db_;
    bool outermost_ = false;
    bool done_ = false;
};

} // namespace qor

#include "DbError.h"
#include "HisDb.h"
#include "SqlRunner.h"

namespace qor::hisdb {

void createSchema(QSqlDatabase& db, Engine engine)
{
    if (engine == Engine::MsSql)
        throw DbError(QStringLiteral("hisdb creates tables on SQLite or PostgreSQL only; "
                                     "print the SQL Server script with 'hisdb ddl --mssql'"));
    SqlRunner sql(db);
    sql.inTransaction([&] {
        for (const QString& statement : ddlStatements(engine))
            sql.exec(statement);
    });
}

void createDatabase(QSqlDatabase& db, Engine engine, bool demo, const QDate& today)
{
    SqlRunner(db).inTransaction([&] {
        createSchema(db, engine);
        if (demo)
            seedDemo(db, engine, today);
    });
}

} // namespace qor::hisdb

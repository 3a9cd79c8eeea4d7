/*
 * Checks the schema catalogue in memory, with no database. Table and column names must be unique,
 * and every index must name known columns. Each listed document table must start with an identity
 * ID. Table lookups must ignore case and throw DbError for unknown names. fieldsOf must map
 * columns to the expected field types and sizes.
 */
#include "DbError.h"
#include "Schema.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace qor;

TEST(Catalogue, NamesAreUniqueAndEveryDocumentTableHasAnIdentityKey)
{
    QSet<QString> tables;
    for (const schema::Table& t : schema::tables()) {
        // Names seen so far go into a set, so the failure names the second occurrence of a
        // duplicate.
        EXPECT_FALSE(tables.contains(t.name)) << t.name.toStdString();
        tables.insert(t.name);
        QSet<QString> columns;
        for (const schema::Column& c : t.columns) {
            EXPECT_FALSE(columns.contains(c.name)) << t.name.toStdString() << "." << c.name.toStdString();
            columns.insert(c.name);
        }
        // Index columns are checked only against the columns of their own table.
        for (const QStringList& index : t.indexes)
            for (const QString& c : index)
                EXPECT_TRUE(columns.contains(c)) << "index on unknown column " << c.toStdString();
    }
    for (const char* name : {"HIS_PHICCF4", "HIS_PHICDISCHARGESUMMARY", "HIS_PHICOB", "HIS_PHICMEDABSTRACT",
                             "HIS_PHICPCR", "HIS_PHICCF3", "HIS_REFFERALLETTER", "HIS_REFFERALFORM",
                             "HIS_ICDRECORD", "HIS_DOCTORSORDER", "HIS_PHICDRUGS", "INV_FREQUENCY",
                             "INV_ROUTE", "USERADMIN"}) {
        // Only the first column is checked, so each listed table must open with an identity column
        // named ID.
        const schema::Column& id = schema::table(QLatin1String(name)).columns.first();
        EXPECT_TRUE(id.name == QLatin1String("ID") && id.identity) << name;
    }
}

TEST(Catalogue, TablesAreFoundWhateverTheCaseAndUnknownOnesFail)
{
    EXPECT_EQ(schema::table(QStringLiteral("his_phiccf4")).name, QStringLiteral("HIS_PHICCF4"));
    EXPECT_THROW(schema::table(QStringLiteral("HIS_NOSUCHTABLE")), DbError);
}

TEST(Catalogue, FieldsOfFollowTheColumnsLeavingOutTheNamedOnes)
{
    const FieldList all = schema::fieldsOf(QStringLiteral("HIS_PHICCF4"));
    // The second excluded name is in lowercase, so the exclusion must ignore case; only when both
    // names are dropped is the size all minus 2.
    const FieldList editing = schema::fieldsOf(QStringLiteral("HIS_PHICCF4"),
                                               {QStringLiteral("VITALWEIGHT"), QStringLiteral("vitalsaturation")});
    EXPECT_EQ(all.size(), schema::table(QStringLiteral("HIS_PHICCF4")).columns.size());
    ASSERT_EQ(editing.size(), all.size() - 2);
    EXPECT_EQ(editing.first().name, QStringLiteral("ID"));
    // The identity ID comes through as a read-only key of type LargeInt.
    EXPECT_TRUE(editing.first().key && editing.first().readOnly);
    EXPECT_EQ(editing.first().type, FieldType::LargeInt);
    // Excluding a column the table lacks throws DbError instead of being ignored.
    EXPECT_THROW(schema::fieldsOf(QStringLiteral("HIS_PHICCF4"), {QStringLiteral("NOSUCHCOLUMN")}), DbError);

    struct Case { const char* table; const char* column; FieldType type; int size; };
    // Each row gives table, column, expected type and size. Float, Memo, Decimal, Time, Integer
    // and Binary expect size 0. HIS_REFFERALLETTER's ID expects Integer while HIS_PHICCF4's ID is
    // LargeInt.
    const Case cases[] = {
        {"HIS_PHICCF4", "HOSPITALRECORDID", FieldType::Float, 0},
        {"HIS_PHICCF4", "VITALHR", FieldType::FixedString, 100},
        {"HIS_PHICCF4", "HEENOTH", FieldType::Memo, 0},
        {"HIS_PHICCF4", "OBGYN_NA", FieldType::String, 1},
        {"HIS_HOSPITALRECORD", "CHIEFCOMPLAINT", FieldType::FixedString, 255},
        {"HIS_PHICDRUGS", "COST", FieldType::Decimal, 0},
        {"HIS_PHICCF3", "DELIVERYTIME", FieldType::Time, 0},
        {"HIS_PHICCF3", "TEMP_12", FieldType::FixedString, 1},
        {"HIS_REFFERALLETTER", "ID", FieldType::Integer, 0},
        {"USERADMIN", "LOGINPASSWORD", FieldType::FixedString, 10},
        {"SYS_COMPANYLIST", "LOGO", FieldType::Binary, 0},
    };
    for (const Case& c : cases) {
        // found makes a misspelt column fail instead of passing with no checks.
        bool found = false;
        for (const FieldDef& f : schema::fieldsOf(QLatin1String(c.table))) {
            if (f.name != QLatin1String(c.column))
                continue;
            found = true;
            EXPECT_EQ(f.type, c.type) << c.table << "." << c.column;
            EXPECT_EQ(f.size, c.size) << c.table << "." << c.column;
            // None of these catalogue fields may be calculated.
            EXPECT_FALSE(f.calculated);
        }
        EXPECT_TRUE(found) << c.table << "." << c.column;
    }
}

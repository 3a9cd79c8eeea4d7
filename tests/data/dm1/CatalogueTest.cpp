// The catalogue: every query opens on every engine with each condition its callers use, and
// every persistent field it declares is a column of its result.
#include "DataModuleFixture.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <map>

using namespace qor;
using namespace qor::test;
namespace c = qor::conditions;

namespace {

// Maps each query name to every condition its callers apply. A multimap is used because one query
// can have several conditions, and the first test opens each query once per entry.
std::multimap<QString, Condition> conditionsInUse(const Tdm_1& dm)
{
    // The date range and ids only need to be values the statements can bind; whether any rows
    // match does not matter.
    const QDate from(2024, 3, 1), to(2024, 3, 31);
    std::multimap<QString, Condition> m;
    auto add = [&m](const char* name, const Condition& cond) { m.emplace(QLatin1String(name), cond); };
    add("qry_RFA", c::noRows());
    add("qry_RFA", c::byId(1));
    add("qry_RFA", c::byAdmission("HOSPITALRECORDID", 1));
    add("qry_RFA", c::postedSummary(1));
    add("brw_RFA", c::byAdmission("HOSP.ID", 1));
    add("brw_RFA", dm.ipdListCondition(false, from, to, 2, "12", "HOSP"));
    // Two admitted states times three filters gives six list conditions for this query.
    for (bool admitted : {true, false})
        for (int filter : {0, 1, 2})
            add("brw_RFAStatus", dm.ipdListCondition(admitted, from, to, filter, "A", "HOSP"));
    add("qry_RecordHolder", c::heldByOtherUser(1, 2));
    add("qry_RecordHolder", c::byAdmission("HOSPITALRECORDID", 1));
    for (const char* doc : {"qry_DisSum", "qry_OB", "qry_MedAbs", "qry_PCR", "qry_CF3", "brw_refLetter", "brw_refForm"})
        add(doc, c::byAdmission("HOSPRECID", 1));
    for (const char* byId : {"qry_refLetter", "qry_refForm", "qry_icdrecord", "qry_Drugs", "qry_PatRec", "brw_user1"})
        add(byId, c::byId(1));
    for (const char* empty : {"qry_refLetter", "qry_refForm", "qry_icdrecord", "qry_Drugs", "qry_Freq", "qry_Route"})
        add(empty, c::noRows());
    add("qry_icdrecord", c::byAdmission("HOSPITALRECORDID", 1));
    add("brw_icdcode", c::icdCodeLike("A0"));
    add("brw_icdcode", c::icdDescriptionLike("FEVER"));
    for (bool admitted : {true, false})
        for (int filter : {0, 1, 2})
            add("brw_IpdList", dm.ipdListCondition(admitted, from, to, filter, "A", "D"));
    add("brw_Patient", c::byAdmission("D.ID", 1));
    add("qry_HospRec", c::liveAdmission(1));
    add("qry_HospRec", c::byAdmission("H.ID", 1));
    add("qry_RoomRec", c::byAdmission("HIS_ROOMRECORD.HOSPITALRECORDID", 1));
    for (const char* company : {"brw_HCI", "brw_CompanyInfo", "brw_syscompanylist"})
        add(company, c::companyRow());
    add("qry_User", c::notCancelled());
    add("qry_User", c::userNameLike("CRUZ"));
    add("qry_User", c::userLogin("admin", "secret"));
    add("qry_UserList", c::notCancelled());
    add("qry_UserList", c::userNameLike("CRUZ"));
    // The trailing blank in the login name makes sure the in-use check's statement also accepts
    // padded input.
    add("brw_LoginName", c::loginNameInUse("admin ", 0));
    add("brw_User", c::signIn("admin", "secret"));
    add("brw_QOR", c::physicianUsers());
    add("brw_DR", c::notCancelled());
    add("brw_Physicians", c::notCancelled());
    add("brw_PFList", c::byAdmission("HOSPITALRECORDID", 1));
    add("brw_OrderCreators", c::orderCreators(1));
    add("qry_DocOrder", c::liveDocOrders(1));
    add("brw_DocOrder", c::liveDocOrders(1));
    add("brw_DocOrder", c::validatedDocOrders(1));
    add("brw_docorders", c::liveDocOrders(1));
    add("brw_Drugs", c::liveDrugs(1));
    add("brw_Items", c::codedItemsSold(1));
    add("brw_NoGeneric", c::uncodedItemsSold(1));
    add("brw_ReturnItems", c::codedItemsReturned(1));
    add("brw_RetNoGeneric", c::uncodedItemsReturned(1));
    add("brw_Charges", c::itemSales(1, 2));
    add("brw_Return", c::itemReturns(1, 2));
    add("brw_Cost", c::liveStockItems());
    add("brw_MaxCode", c::manualMedicines());
    add("brw_Frequency", c::liveNamedEntries());
    add("brw_Route", c::liveNamedEntries());
    return m;
}

// The result's column names as the loader matches them.
QSet<QString> resultColumns(Database& db, const Query& q)
{
    // The SQL goes through the engine's dialect before it runs, as it would when the query opens,
    // so the names come from the real result on this engine.
    QSqlQuery result = db.exec(db.dialect().translate(q.sql()), q.params());
    QSet<QString> names;
    const QSqlRecord rec = result.record();
    for (int i = 0; i < rec.count(); ++i) {
        // Names are upper-cased and stripped of parentheses, and only the part after the last dot
        // is kept. For example, "d.Id" becomes "ID". When there is no dot, lastIndexOf gives -1
        // and mid(0) keeps the whole name.
        QString n = rec.fieldName(i).toUpper().remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        names.insert(n.mid(n.lastIndexOf(QLatin1Char('.')) + 1).trimmed());
    }
    return names;
}

} // namespace

class CatalogueOnEngine : public DataModuleOnEngine {};

TEST_P(CatalogueOnEngine, EveryQueryOpensWithItsConditionsAndFindsItsColumns)
{
    const auto inUse = conditionsInUse(*dm);
    int opened = 0, queries = 0;
    // Only Query datasets are checked; memory tables have no statement to open.
    for (Dataset* ds : dm->datasets()) {
        auto* q = qobject_cast<Query*>(ds);
        if (!q)
            continue;
        ++queries;
        std::vector<Condition> conds;
        for (auto [it, end] = inUse.equal_range(q->name()); it != end; ++it)
            conds.push_back(it->second);
        // A query that no caller gives a condition still opens once, with c::none().
        if (conds.empty())
            conds.push_back(c::none());
        for (const Condition& cond : conds) {
            SCOPED_TRACE(q->name().toStdString() + " " + cond.text.toStdString());
            // A negative condition line means the query has no line to replace, so it is opened as
            // it stands.
            if (q->conditionLine() < 0)
                q->open();
            else
                retarget(*q, cond);
            EXPECT_TRUE(q->isOpen());
            const QSet<QString> columns = resultColumns(dm->db_1, *q);
            for (const FieldDef& f : q->fields()) {
                // Calculated fields are computed and not read from the result, so they are exempt
                // from the column check.
                if (!f.calculated) {
                    EXPECT_TRUE(columns.contains(f.name.toUpper())) << f.name.toStdString();
                }
            }
            ++opened;
        }
    }
    // This holds only if at least one query was opened with more than one condition.
    EXPECT_GT(opened, queries); // each at least once, most with several conditions
}

TEST_P(CatalogueOnEngine, RetargetReplacesOnlyTheConditionLine)
{
    // The second retarget replaces the line the first one wrote instead of adding a second WHERE
    // line, and binds the ADMISSIONID parameter to 7.
    retarget(dm->qry_RFA, c::noRows());
    retarget(dm->qry_RFA, c::byAdmission("HOSPITALRECORDID", 7));
    EXPECT_EQ(dm->qry_RFA.lines(),
              (QStringList{"SELECT *", "FROM HIS_PHICCF4", "WHERE HOSPITALRECORDID = :ADMISSIONID", "ORDER BY ID"}));
    EXPECT_EQ(dm->qry_RFA.params().value("ADMISSIONID").toLongLong(), 7);
}

TEST_P(CatalogueOnEngine, LibraryListOpenedWithoutConditionReadsTheWholeTable)
{
    insert("LIB_UNIT", {{"UNITCODE", 1}, {"UNITDESCRIPTION", "MG"}});
    insert("LIB_UNIT", {{"UNITCODE", 2}, {"UNITDESCRIPTION", "ML"}});
    dm->brw_Unit.open();
    EXPECT_EQ(dm->brw_Unit.recordCount(), 2);
}

TEST_P(CatalogueOnEngine, SignInMatchesTheNameWithoutRegardToCaseOrTrailingBlanks)
{
    insert("USERADMIN", {{"LOGINNAME", "ADMIN"}, {"LOGINPASSWORD", "admin123"}, {"NAME", "Admin"}, {"CANCELLED", "N"}});
    struct Case { const char* login; const char* password; int rows; };
    // The login name matches regardless of case or trailing blanks, but a leading blank fails. The
    // password is case-sensitive and must not be shorter, yet "admin123 " with a trailing blank
    // still matches.
    for (const Case k : {Case{"ADMIN", "admin123", 1}, Case{"admin", "admin123", 1}, Case{"ADMIN  ", "admin123 ", 1},
                         Case{"ADMIN", "ADMIN123", 0}, Case{" ADMIN", "admin123", 0}, Case{"ADMIN", "admin12", 0}}) {
        retarget(dm->brw_User, c::signIn(k.login, k.password));
        EXPECT_EQ(dm->brw_User.recordCount(), k.rows) << k.login << "/" << k.password;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

TEST(Catalogue, ConditionLinesSitWhereTheCatalogueSays)
{
    Tdm_1 module;
    // Every query not listed here has its condition line at index 2. brw_DrugCode has -1, meaning
    // it has no condition line.
    const std::map<QString, int> special = {
        {"brw_RFA", 3},       {"brw_RFAStatus", 3},   {"brw_IpdList", 3},     {"brw_IpdAdmission", 3}, {"brw_Patient", 5},
        {"qry_HospRec", 3},
        {"qry_RoomRec", 3},   {"brw_User", 3},        {"brw_Items", 13},      {"brw_NoGeneric", 8},
        {"brw_ReturnItems", 6}, {"brw_RetNoGeneric", 5}, {"brw_Charges", 5}, {"brw_Return", 5},
        {"brw_DrugCode", -1}};
    QSet<QString> names;
    for (Dataset* ds : module.datasets()) {
        names.insert(ds->name());
        // Looking up the upper-cased name finds the same object, so dataset lookup ignores case.
        EXPECT_EQ(module.dataset(ds->name().toUpper()), ds);
        auto* q = qobject_cast<Query*>(ds);
        if (!q)
            continue;
        const auto it = special.find(q->name());
        EXPECT_EQ(q->conditionLine(), it == special.end() ? 2 : it->second) << q->name().toStdString();
        if (q->conditionLine() >= 0) {
            // The condition line holds an empty placeholder until retarget fills it.
            EXPECT_TRUE(q->lines().at(q->conditionLine()).isEmpty()) << q->name().toStdString();
        }
    }
    // The set has as many names as there are datasets, so no two datasets share a name.
    EXPECT_EQ(names.size(), module.datasets().size());
    EXPECT_EQ(module.dataset("no_such_dataset"), nullptr);
    EXPECT_EQ(module.brw_IpdList.lines().size(), 6);
    EXPECT_EQ(module.brw_IpdList.lines().last(), "ORDER BY D.ID DESC");
}

TEST(Catalogue, MemoryTablesOpenFromCreationAreThePrintOnes)
{
    Tdm_1 module;
    for (Dataset* ds : module.datasets()) {
        if (qobject_cast<Query*>(ds))
            continue;
        // Of the memory tables, only these three are open from creation; every other one must
        // start closed.
        const bool openAtStart = ds == &module.tb_RFA || ds == &module.tb_Meds || ds == &module.tb_DocOrders;
        EXPECT_EQ(ds->isOpen(), openAtStart) << ds->name().toStdString();
    }
    int flags = 0;
    for (const FieldDef& f : module.tb_RFA.fields())
        flags += f.type == FieldType::String && f.size == 1;
    EXPECT_EQ(flags, 89 + 1); // the ticked flags, and OBGYN_NA declared alongside
    EXPECT_TRUE(module.tb_RFA.hasField("VITALBP"));
    EXPECT_TRUE(module.tb_RFA.hasField("SKINSWELLING"));
    EXPECT_FALSE(module.qry_RFA.hasField("VITALWEIGHT"));
    EXPECT_TRUE(module.brw_RFA.hasField("VITALSATURATION"));
    EXPECT_TRUE(module.qry_RFA.field("OBGYN_NAY").calculated);
}

TEST(Catalogue, TheListsStatusLookUpReadsTheSummariesOfBrwRfaButOnlyTheirState)
{
    Tdm_1 module;
    const QStringList status = module.brw_RFAStatus.lines();
    const QStringList full = module.brw_RFA.lines();
    ASSERT_EQ(status.size(), full.size());
    // The status lookup differs from brw_RFA only in its select list, and it declares just the two
    // fields it selects.
    EXPECT_EQ(status.first(), "SELECT CF4.HOSPITALRECORDID, CF4.CF4POSTED");
    EXPECT_EQ(status.mid(1), full.mid(1)); // same tables, condition line and order
    EXPECT_EQ(module.brw_RFAStatus.fields().size(), 2);
}

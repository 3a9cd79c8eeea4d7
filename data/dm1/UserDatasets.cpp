/*
 * Defines the user area's datasets. Each Query gets the connection, its name, its SQL as separate
 * lines, a number, its field list and, for the two that write, the table USERADMIN. In every query
 * here, the number after the lines is the index of the one empty line: 2 for the four-line lists,
 * 3 for brw_User's five lines. tb_TempID is a MemTable with no connection or SQL.
 */
#include "UserDatasets.h"

#include "FieldListHelpers.h"

namespace qor::dm1 {

namespace {

// NAME as 60 fixed characters, shared by the user and physician look-ups.
FieldDef name60() { return fFix(QStringLiteral("NAME"), 60); }
// One-character fixed field, the maker each() applies to a block of flags.
auto flag = [](const QString& n) { return fFix(n, 1); };

FieldList idAndName() { return {fId(), name60()}; }

// Four lines: SELECT ID, NAME; FROM table; an empty line; then last, which is either an ORDER BY
// or just ";".
QStringList idNameLines(const char* table, const char* last)
{
    return {QStringLiteral("SELECT ID, NAME"), QStringLiteral("FROM ") + QLatin1String(table), QString(),
            QLatin1String(last)};
}

// Matches userLines column by column, except ISDOCTOR. That is a calculated boolean the SQL does
// not select, left out by storedValues and filled by qry_UserCalcFields.
FieldList userFields()
{
    return {fId(),
            fInt(QStringLiteral("PFID")),
            name60(),
            fFix(QStringLiteral("PHARMACYACCESS"), 1),
            fFix(QStringLiteral("UNPOSTQOR"), 1),
            fCalc(fBool(QStringLiteral("ISDOCTOR"))),
            fInt(QStringLiteral("UPDATEDBY")),
            fTs(QStringLiteral("UPDATEDDATETIME")),
            fInt(QStringLiteral("CREATEDBY")),
            fTs(QStringLiteral("CREATEDDATETIME")),
            fFix(QStringLiteral("CANCELLED"), 1),
            fFix(QStringLiteral("LOGINPASSWORD"), 10),
            fFix(QStringLiteral("LOGINNAME"), 10)};
}

// brw_User selects USERADMIN.* plus JOBTITLEID from the joined HIS_PFRECORD. JOBTITLEID goes
// through fRO since it is not a column of USERADMIN.
FieldList signedInUserFields()
{
    return FieldList{fFix(QStringLiteral("LOGINNAME"), 10), fFix(QStringLiteral("LOGINPASSWORD"), 10), name60()}
        + each({"ADMINLOC", "MEDICARE", "ALLOWCHARGE", "CHANGELOC", "POSTPATIENTDEMO"}, flag)
        + FieldList{fStr(QStringLiteral("PROVID"), 1), fStr(QStringLiteral("CHRNG_MANAGER"), 1),
                    fInt(QStringLiteral("PFID")), fFix(QStringLiteral("LOGIN"), 1), fStr(QStringLiteral("LOGINIP"), 30),
                    fRO(fInt(QStringLiteral("JOBTITLEID"))), fId()}
        + each({"PHARMACYACCESS", "ADMINISTRATOR", "UNPOSTQOR"}, flag);
}

// One menu item's rights from USERADMINDETAIL: its group and item names, five function flags, the
// application and a sort order.
FieldList userDetailFields()
{
    return FieldList{fInt(QStringLiteral("HEADERID")), fFix(QStringLiteral("GROUPMENU"), 100),
                     fFix(QStringLiteral("MENUITEM"), 100)}
        + each({"ADDFUNCTION", "UPDATEFUNCTION", "DELETEFUNCTION", "POSTFUNCTION", "SHOWFUNCTION"}, flag)
        + FieldList{fFix(QStringLiteral("APPLICATION"), 20), fInt(QStringLiteral("SORTORDER")), fId()};
}

QStringList userLines()
{
    return {QStringLiteral("select ID, PFID, NAME, PHARMACYACCESS, UNPOSTQOR, UPDATEDBY, UPDATEDDATETIME, "
                           "CREATEDBY, CREATEDDATETIME, CANCELLED, LOGINPASSWORD, LOGINNAME"),
            QStringLiteral("from UserAdmin"), QString(), QStringLiteral("Order By Name, ID")};
}

} // namespace

// qry_User and qry_UserList share lines, fields and update table, so either can read and write the
// same user while their searches stay apart. brw_User joins HIS_PFRECORD on PFID =
// PHYSICIANSLISTID, so a user without a fee record still appears, with JOBTITLEID null.
UserDatasets::UserDatasets(Database* db)
    : qry_User(db, QStringLiteral("qry_User"), userLines(), 2, userFields(), UpdateSpec{QStringLiteral("USERADMIN")}),
      qry_UserList(db, QStringLiteral("qry_UserList"), userLines(), 2, userFields(),
                   UpdateSpec{QStringLiteral("USERADMIN")}),
      brw_LoginName(db, QStringLiteral("brw_LoginName"),
                    {QStringLiteral("SELECT ID"), QStringLiteral("FROM USERADMIN"), QString(), QString()}, 2,
                    {fId()}),
      brw_User(db, QStringLiteral("brw_User"),
               {QStringLiteral("select USERADMIN.*, HIS_PFRECORD.JOBTITLEID"), QStringLiteral("from USERADMIN"),
                QStringLiteral("LEFT JOIN HIS_PFRECORD ON (USERADMIN.PFID = HIS_PFRECORD.PHYSICIANSLISTID)"),
                QString(), QStringLiteral("Order by USERADMIN.NAME, USERADMIN.ID")},
               3, signedInUserFields()),
      brw_user1(db, QStringLiteral("brw_user1"),
                {QStringLiteral("SELECT ID, PFID, NAME"), QStringLiteral("FROM USERADMIN"), QString(),
                 QStringLiteral(";")},
                2, {fId(), fInt(QStringLiteral("PFID")), name60()}),
      brw_QOR(db, QStringLiteral("brw_QOR"), idNameLines("USERADMIN", "ORDER BY NAME;"), 2, idAndName()),
      brw_DR(db, QStringLiteral("brw_DR"), idNameLines("HIS_PHYSICIANSLIST", "ORDER BY NAME;"), 2, idAndName()),
      brw_Physicians(db, QStringLiteral("brw_Physicians"), idNameLines("HIS_PHYSICIANSLIST", ";"), 2, idAndName()),
      brw_PFList(db, QStringLiteral("brw_PFList"),
                 {QStringLiteral("SELECT DISTINCT(PHYSICIANSLISTID), DRNAME"), QStringLiteral("FROM HIS_PFRECORD"),
                  QString(), QStringLiteral("ORDER BY PHYSICIANSLISTID")},
                 2, {fInt(QStringLiteral("PHYSICIANSLISTID")), fFix(QStringLiteral("DRNAME"), 60)}),
      brw_OrderCreators(db, QStringLiteral("brw_OrderCreators"), idNameLines("USERADMIN", "ORDER BY ID"), 2,
                        idAndName()),
      brw_UserDetail(db, QStringLiteral("brw_UserDetail"),
                     {QStringLiteral("SELECT *"), QStringLiteral("FROM USERADMINDETAIL"), QString(),
                      QStringLiteral("ORDER BY ID")},
                     2, userDetailFields()),
      tb_TempID(QStringLiteral("tb_TempID"), {fInt(QStringLiteral("ID")), fStr(QStringLiteral("TYPE"), 15)})
{
}

// Every member must be listed here, or Tdm_1::dataset() cannot find it by name.
QList<Dataset*> UserDatasets::datasets()
{
    return {&qry_User, &qry_UserList, &brw_LoginName, &brw_User, &brw_user1, &brw_QOR, &brw_DR,
            &brw_Physicians, &brw_PFList, &brw_OrderCreators, &brw_UserDetail, &tb_TempID};
}

} // namespace qor::dm1

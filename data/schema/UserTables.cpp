/*
 * Defines the user and physician tables. USERADMIN holds login fields and access flags,
 * USERADMINDETAIL holds rows that carry a HEADERID, menu names and per-function flags,
 * HIS_PHYSICIANSLIST holds physician names, and HIS_PFRECORD links a physician to a hospital
 * record. userTables returns these four in that order.
 */
#include "AreaTables.h"
#include "ColumnBuilders.h"

namespace qor::schema::area {
using namespace build;

namespace {

Table userAdmin()
{
    Table t{QStringLiteral("USERADMIN"), {}, {}};
    t.columns << identity() << fix("LOGINNAME", 10) << fix("LOGINPASSWORD", 10) << fix("NAME", 60)
              << i32("PFID") << flags({"PHARMACYACCESS", "UNPOSTQOR", "ADMINISTRATOR", "CANCELLED"})
              << i32("CREATEDBY") << ts("CREATEDDATETIME") << i32("UPDATEDBY")
              << ts("UPDATEDDATETIME")
              << flags({"ADMINLOC", "MEDICARE", "ALLOWCHARGE", "CHANGELOC", "POSTPATIENTDEMO",
                        "LOGIN"})
              << str("PROVID", 1) << str("CHRNG_MANAGER", 1) << str("LOGINIP", 30);
    t.indexes << QStringList{"LOGINNAME"};
    return t;
}

Table userRights()
{
    Table t{QStringLiteral("USERADMINDETAIL"), {}, {}};
    // identity() is appended last here, so in this table the id column follows SORTORDER instead
    // of leading.
    t.columns << i32("HEADERID") << fix("GROUPMENU", 100) << fix("MENUITEM", 100)
              << flags({"ADDFUNCTION", "UPDATEFUNCTION", "DELETEFUNCTION", "POSTFUNCTION",
                        "SHOWFUNCTION"})
              << fix("APPLICATION", 20) << i32("SORTORDER") << identity();
    return t;
}

} // namespace

QList<Table> userTables()
{
    return {userAdmin(), userRights(),
            {QStringLiteral("HIS_PHYSICIANSLIST"),
             {identity(), fix("NAME", 60), flag("CANCELLED")},
             {}},
            {QStringLiteral("HIS_PFRECORD"),
             {identity(), i32("PHYSICIANSLISTID"), fix("DRNAME", 60), i32("JOBTITLEID"),
              i64("HOSPITALRECORDID")},
             {QStringList{"HOSPITALRECORDID"}, QStringList{"PHYSICIANSLISTID"}}}};
}

} // namespace qor::schema::area

#pragma once
#include "MemTable.h"
#include "Query.h"

namespace qor::dm1 {

// Users who may sign in, physicians and the session marker.
struct UserDatasets {
    explicit UserDatasets(Database* db);

    // Every dataset of this area, in declaration order.
    QList<Dataset*> datasets();

    Query qry_User;
    // The Users window's own list, so its searches leave qry_User (the editor's look-up of
    // creators' names) alone.
    Query qry_UserList;
    // Who else already signs in with a name (the Credentials dialog's check).
    Query brw_LoginName;
    Query brw_User;
    Query brw_user1;
    Query brw_QOR;
    Query brw_DR;
    Query brw_Physicians;
    Query brw_PFList;
    // Who created the admission's orders, by ID and NAME: the orders list's "CREATED BY".
    Query brw_OrderCreators;
    Query brw_UserDetail;
    MemTable tb_TempID;
};

} // namespace qor::dm1

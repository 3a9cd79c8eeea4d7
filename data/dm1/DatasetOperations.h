#pragma once
#include "Conditions.h"

namespace qor {

class Query;

// Closes the query, puts the condition into its condition line and opens it.
void retarget(Query& query, const Condition& condition);

// Opens the admission's document in an editing query and puts it in edit mode; an admission
// without one gets a new, unsaved row.
void openForAdmission(Query& query, const QString& keyColumn, qint64 admissionId);

// Posts the row, writes the cached changes, then reopens the admission's row in edit mode so
// the caller continues on the stored row with its server-assigned ID.
void saveAndReread(Query& query, const QString& keyColumn, qint64 admissionId);

// The who and when columns of one stamp.
struct StampColumns {
    QString who;  // empty: the stamp only carries a time
    QString when;
};

namespace stamps {
inline const StampColumns created{QStringLiteral("CREATEDBY"), QStringLiteral("CREATEDDATETIME")};
inline const StampColumns updated{QStringLiteral("UPDATEDBY"), QStringLiteral("UPDATEDDATETIME")};
inline const StampColumns createdById{QStringLiteral("CREATEDBYID"), QStringLiteral("CREATEDDATETIME")};
inline const StampColumns updatedById{QStringLiteral("UPDATEDBYID"), QStringLiteral("UPDATEDDATETIME")};
// The doctor's orders table spells its update time so.
inline const StampColumns orderUpdated{QStringLiteral("UPDATEDBY"), QStringLiteral("UPDATEDATETIME")};
inline const StampColumns posted{QStringLiteral("CF4POSTEDBY"), QStringLiteral("CF4POSTEDDATETIME")};
inline const StampColumns recordHolder{QStringLiteral("RECORDHOLDERID"), QStringLiteral("RECORDHOLDERTIME")};
inline const StampColumns validated{QStringLiteral("ORDERVALIDATEBY"), QStringLiteral("ORDERVALIDATEDDATETIME")};
inline const StampColumns cancelled{QStringLiteral("CANCELLEDBY"), QStringLiteral("CANCELLEDDATETIME")};
} // namespace stamps

} // namespace qor

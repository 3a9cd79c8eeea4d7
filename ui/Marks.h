#pragma once
#include <QIcon>

namespace qor {

// The small pictures of the program's picture buttons, drawn so they look alike everywhere.
QIcon plusMark();   // add: a white plus on a green disc
QIcon minusMark();  // remove: a white bar on a red disc
QIcon searchMark(); // search: a magnifying glass

} // namespace qor

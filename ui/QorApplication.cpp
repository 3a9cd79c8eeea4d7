/*
 * Runs every event dispatch inside a catch-all, so an exception escaping any handler becomes the
 * standard error message and the event is reported unhandled.
 */
#include "QorApplication.h"

#include "Guard.h"
#include "KeyFilters.h"
#include "MessageService.h"

namespace qor {

QorApplication::QorApplication(int& argc, char** argv) : QApplication(argc, argv) { keepChordsOutOfText(); }

bool QorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        messages().error(currentErrorMessage());
        return false;
    }
}

} // namespace qor

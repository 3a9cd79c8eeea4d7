#pragma once
#include "PrintOptions.h"

#include <QTextStream>

namespace qor::print {

// The command's exit statuses.
enum ExitStatus {
    Done = 0,
    Failure = 1,       // the database or the printing failed
    WrongUsage = 2,
    SignInRefused = 3, // wrong user name or password, or a cancelled user
    NoPostingRight = 4,
    UnknownAdmission = 5,
    CannotWrite = 6,
};

// Signs in, prepares each document exactly as the editor's Print button does for the stored
// data, and writes the PDFs. Progress goes to out, problems to err.
int runPrintCommand(const PrintOptions& options, QTextStream& out, QTextStream& err);

} // namespace qor::print

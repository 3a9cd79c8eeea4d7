#include "EditorScreen.h"

#include <QLabel>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace qor::test {

namespace {
const QRegularExpression kHeader(QStringLiteral("^\\([^)]*\\) (\\d+)-"));
}

QString EditorScreen::patientHeader() const
{
    // The header has no caption of its own beside it; its text is recognisable.
    QStringList found;
    for (QLabel* l : window_->findChildren<QLabel*>())
        if (kHeader.match(l->text()).hasMatch())
            found << l->text();
    if (found.size() > 1)
        ADD_FAILURE() << "several patient headers";
    return found.value(0);
}

qint64 EditorScreen::admissionShown() const
{
    return kHeader.match(patientHeader()).captured(1).toLongLong();
}

} // namespace qor::test

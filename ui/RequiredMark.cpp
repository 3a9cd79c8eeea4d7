#include "RequiredMark.h"

#include <QVariant>
#include <QWidget>

namespace qor {

namespace {
const char* const kMarked = "qorRequired";
const char* const kOwnStyle = "qorOwnStyleSheet";
// Only the marked control itself, not the children a style sheet would otherwise reach
// (a date box's inner line edit, a memo's scroll bars).
const char* const kRedBorder = "*[qorRequired=\"true\"] { border: 1px solid red; }";
} // namespace

void markRequired(QWidget* control, bool marked)
{
    if (!control || isMarkedRequired(control) == marked)
        return;
    if (marked) {
        control->setProperty(kOwnStyle, control->styleSheet());
        control->setProperty(kMarked, true);
        QString own = control->styleSheet();
        // Bare declarations cannot stand next to a rule: give them the selector they imply.
        if (!own.trimmed().isEmpty() && !own.contains(QLatin1Char('{')))
            own = QStringLiteral("* { %1 }").arg(own);
        control->setStyleSheet(own + QLatin1Char('\n') + QLatin1String(kRedBorder));
    } else {
        control->setProperty(kMarked, false);
        control->setStyleSheet(control->property(kOwnStyle).toString());
        control->setProperty(kOwnStyle, QVariant());
    }
}

bool isMarkedRequired(const QWidget* control)
{
    return control && control->property(kMarked).toBool();
}

} // namespace qor

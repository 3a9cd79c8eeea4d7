#include "RequiredMark.h"

#include <QEvent>
#include <QPainter>
#include <QVariant>
#include <QWidget>

namespace qor {

namespace {

const char* const kMarked = "qorRequired";

// A see-through layer over the control that draws the red border. Drawing over the control,
// rather than restyling it, keeps its size and native look: a marked field does not grow or
// shrink, and the fields around it do not move. Screen readers hear it as "Required".
class RequiredFrame : public QWidget {
public:
    explicit RequiredFrame(QWidget* control) : QWidget(control)
    {
        setObjectName(QStringLiteral("qorRequiredFrame"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QStringLiteral("Required"));
        control->installEventFilter(this);
        setGeometry(control->rect());
        raise();
        show();
    }

    static RequiredFrame* of(const QWidget* control)
    {
        return control ? control->findChild<RequiredFrame*>(QStringLiteral("qorRequiredFrame"),
                                                             Qt::FindDirectChildrenOnly)
                       : nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::Resize)
                setGeometry(parentWidget()->rect());
            else if (event->type() == QEvent::ChildAdded)
                raise(); // stays above parts the control adds later (a memo's scroll bars)
        }
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setPen(QPen(QColor(0xD0, 0x10, 0x10), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
};

} // namespace

void markRequired(QWidget* control, bool marked)
{
    if (!control || isMarkedRequired(control) == marked)
        return;
    control->setProperty(kMarked, marked);
    if (marked)
        new RequiredFrame(control);
    else
        delete RequiredFrame::of(control);
}

bool isMarkedRequired(const QWidget* control)
{
    return control && control->property(kMarked).toBool();
}

} // namespace qor

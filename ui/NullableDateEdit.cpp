#include "NullableDateEdit.h"

#include <QCalendarWidget>
#include <QKeyEvent>
#include <QLineEdit>

namespace qor {

namespace {
// The minimum stands for "empty": no clinical date lies that far back.
const QDateTime kEmpty(QDate(1900, 1, 1), QTime(0, 0));
// Time-only values live on one fixed day above the empty mark.
const QDate kTimeDay(2000, 1, 1);
} // namespace

NullableDateEdit::NullableDateEdit(Kind kind, QWidget* parent) : QDateTimeEdit(parent), kind_(kind)
{
    switch (kind) {
    case Kind::Date:
        setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        setCalendarPopup(true);
        break;
    case Kind::Time:
        setDisplayFormat(QStringLiteral("hh:mm AP"));
        break;
    case Kind::DateTime:
        setDisplayFormat(QStringLiteral("MM/dd/yyyy hh:mm AP"));
        setCalendarPopup(true);
        break;
    }
    setMinimumDateTime(kEmpty);
    setSpecialValueText(QStringLiteral(" "));
    setNull();
}

bool NullableDateEdit::isNull() const { return dateTime() == kEmpty; }

void NullableDateEdit::setNull() { setDateTime(kEmpty); }

QVariant NullableDateEdit::value() const
{
    if (isNull())
        return {};
    switch (kind_) {
    case Kind::Date: return date();
    case Kind::Time: return time();
    case Kind::DateTime: return dateTime();
    }
    return {};
}

void NullableDateEdit::setValue(const QVariant& value)
{
    if (value.isNull() || !value.isValid()) {
        setNull();
        return;
    }
    switch (kind_) {
    case Kind::Date:
        setDateTime(QDateTime(value.toDate(), QTime(0, 0)));
        break;
    case Kind::Time:
        setDateTime(QDateTime(kTimeDay, value.metaType().id() == QMetaType::QDateTime
                                            ? value.toDateTime().time()
                                            : value.toTime()));
        break;
    case Kind::DateTime:
        setDateTime(value.toDateTime());
        break;
    }
    if (dateTime() < kEmpty.addSecs(60)) // out of range values show as empty
        setNull();
}

void NullableDateEdit::startFromNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    switch (kind_) {
    case Kind::Date: setDateTime(QDateTime(now.date(), QTime(0, 0))); break;
    case Kind::Time: setDateTime(QDateTime(kTimeDay, QTime(now.time().hour(), now.time().minute()))); break;
    case Kind::DateTime: setDateTime(now); break;
    }
    setSelectedSection(sectionAt(0));
}

void NullableDateEdit::keyPressEvent(QKeyEvent* event)
{
    const bool allSelected = lineEdit()->selectedText() == lineEdit()->text();
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && (allSelected || isNull())) {
        setNull();
        return;
    }
    if (isNull() && !event->text().isEmpty() && event->text()[0].isDigit())
        startFromNow();
    // "a" or "p" typed anywhere in a time sets the half of the day, as on a 12-hour clock;
    // Qt takes it only where the AM/PM section itself is selected, so "0721p" typed straight
    // through kept the half of the day the clock happened to be in.
    if (kind_ != Kind::Date && !isNull() && event->modifiers() == Qt::NoModifier && event->text().size() == 1) {
        const QChar half = event->text().at(0).toLower();
        if (half == u'a' || half == u'p') {
            QTime t = time();
            if (half == u'p' && t.hour() < 12)
                t = t.addSecs(12 * 3600);
            else if (half == u'a' && t.hour() >= 12)
                t = t.addSecs(-12 * 3600);
            setDateTime(QDateTime(date(), t));
            event->accept();
            return;
        }
    }
    QDateTimeEdit::keyPressEvent(event);
}

void NullableDateEdit::mousePressEvent(QMouseEvent* event)
{
    QDateTimeEdit::mousePressEvent(event);
    // An empty box would open its calendar a century back.
    if (isNull() && calendarWidget() && calendarWidget()->isVisible()) {
        const QDate today = QDate::currentDate();
        calendarWidget()->setCurrentPage(today.year(), today.month());
    }
}

void NullableDateEdit::stepBy(int steps)
{
    if (isNull()) {
        startFromNow();
        return;
    }
    QDateTimeEdit::stepBy(steps);
}

QAbstractSpinBox::StepEnabled NullableDateEdit::stepEnabled() const
{
    return isNull() ? (StepUpEnabled | StepDownEnabled) : QDateTimeEdit::stepEnabled();
}

} // namespace qor

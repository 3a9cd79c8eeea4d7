#pragma once
#include <QDateTimeEdit>
#include <QVariant>

namespace qor {

// A date (or time, or date and time) box that may be empty. Empty shows no text; Delete or
// Backspace over the whole text empties it; typing or stepping in an empty box starts from
// now. The value is a QDate, QTime or QDateTime by kind, or a null QVariant when empty.
class NullableDateEdit : public QDateTimeEdit {
    Q_OBJECT
public:
    enum class Kind { Date, Time, DateTime };

    explicit NullableDateEdit(QWidget* parent = nullptr) : NullableDateEdit(Kind::Date, parent) {}
    explicit NullableDateEdit(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return kind_; }
    bool isNull() const;
    void setNull();
    QVariant value() const;
    void setValue(const QVariant& value); // QDate, QTime, QDateTime or null

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void stepBy(int steps) override;
    StepEnabled stepEnabled() const override;

private:
    void startFromNow();
    Kind kind_;
};

// The time-of-day variant, "hh:mm AM/PM".
class NullableTimeEdit : public NullableDateEdit {
    Q_OBJECT
public:
    explicit NullableTimeEdit(QWidget* parent = nullptr) : NullableDateEdit(Kind::Time, parent) {}
};

} // namespace qor

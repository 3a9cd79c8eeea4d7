// Bindings of the controls that write when the user leaves them: line edits, memos, dates.
#include "Binding.h"
#include "NullableDateEdit.h"
#include "TextInputPolicy.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace qor {

namespace {

// An explicit maxLength of zero or more wins, and 0 then means no limit; otherwise a text field's
// declared size is used, e.g. maxLength -1 on a text field of size 40 gives 40.
int lengthLimit(const FieldDef& def, const BindOptions& options)
{
    if (options.maxLength >= 0)
        return options.maxLength;
    return isTextType(def.type) && def.size > 0 ? def.size : 0;
}

// A null field shows as empty text, so an empty box and a null field compare equal in commit.
QString fieldText(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

class TextBinding : public Binding {
public:
    TextBinding(QWidget* control, Dataset& ds, const QString& field, BindOptions options)
        : Binding(control, ds, field, std::move(options))
    {
        // Upper-casing is added at Shape order to the control's one shared policy, so it runs
        // after any key filters added at Filter order.
        TextInputPolicy* policy = TextInputPolicy::of(control);
        if (this->options().upperCase)
            policy->add(TextInputPolicy::Shape,
                        [](const QString&, const QString& inserted) { return inserted.toUpper(); });
        watchLeaving(control);
    }

    void commit() override
    {
        if (!canWrite())
            return;
        const QString typed = text();
        // Unchanged text writes nothing, so leaving a box without editing it makes no write.
        if (typed == fieldText(current()))
            return;
        // Empty text is written as null to a field whose type is not text, and as an empty string
        // to a text field.
        write(typed.isEmpty() && !isTextType(fieldDef().type) ? QVariant() : QVariant(typed));
    }

protected:
    virtual QString text() const = 0;
};

class LineEditBinding : public TextBinding {
public:
    LineEditBinding(QLineEdit* edit, Dataset& ds, const QString& field, BindOptions options)
        : TextBinding(edit, ds, field, std::move(options)), edit_(edit)
    {
        // The line edit enforces the limit itself; a limit of 0 leaves its default maximum length
        // in place.
        if (const int limit = lengthLimit(fieldDef(), this->options()); limit > 0)
            edit->setMaxLength(limit);
        // Enter writes too; leaving is handled by the focus watch.
        connect(edit, &QLineEdit::returnPressed, this, [this] { commit(); });
        start();
    }

protected:
    QString text() const override { return edit_->text(); }
    void show(const QVariant& value) override
    {
        const QString t = fieldText(value);
        // Only differing text is set, because setText moves the cursor to the end and would
        // disturb typing when the same value is shown again.
        if (edit_->text() != t)
            edit_->setText(t);
    }
    void setAvailable(bool available) override { setReadOnly(edit_, !available); }

private:
    QLineEdit* edit_;
};

class MemoBinding : public TextBinding {
public:
    MemoBinding(QPlainTextEdit* memo, Dataset& ds, const QString& field, BindOptions options)
        : TextBinding(memo, ds, field, std::move(options)), memo_(memo)
    {
        // A line break is stored as CR LF: it takes two characters of the column.
        if (const int limit = lengthLimit(fieldDef(), this->options()); limit > 0)
            TextInputPolicy::of(memo)->add(TextInputPolicy::Shape + 1,
                                           [limit](const QString& rest, const QString& inserted) {
                                               // Room is the limit minus the stored length of the
                                               // remaining text, and each inserted character uses
                                               // one slot or two for a newline, e.g. limit 10 and
                                               // rest "ab\ncd" (stored 6) leave 4, so "xy\nz" keeps
                                               // "xy\n".
                                               int room = limit - storedLength(rest);
                                               int kept = 0;
                                               for (; kept < inserted.size(); ++kept) {
                                                   room -= inserted.at(kept) == u'\n' ? 2 : 1;
                                                   // The first character that overflows ends the
                                                   // insertion, so a newline needing two slots when one
                                                   // is left is dropped along with everything after it.
                                                   if (room < 0)
                                                       break;
                                               }
                                               return inserted.left(kept);
                                           });
        start();
    }

    // The memo shows lines; the column holds them with CR LF, as the hospital system's memos
    // do. Text that differs only in how its lines end is the same text, so showing a memo
    // never rewrites what is stored.
    void commit() override
    {
        if (!canWrite())
            return;
        const QString typed = memo_->toPlainText();
        // Comparing with line endings unified means stored CR LF text shown as plain lines is not
        // written back unchanged.
        if (sameLines(typed, fieldText(current())))
            return;
        // Only a real change is written, and it is written with every line ending turned into CR
        // LF.
        write(QVariant(withCrLf(typed)));
    }

    // Stored length counts each newline twice, e.g. "a\nb" shows 3 characters and stores 4.
    static int storedLength(const QString& shown) { return int(shown.size() + shown.count(u'\n')); }
    static QString withCrLf(const QString& shown)
    {
        QString out = shown;
        // CR LF becomes LF first so it is not doubled, then a lone CR becomes LF, then every LF
        // becomes CR LF; e.g. "a\r\nb\rc" becomes "a\r\nb\r\nc".
        out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        out.replace(u'\r', u'\n');
        out.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        return out;
    }
    static bool sameLines(const QString& a, const QString& b) { return withCrLf(a) == withCrLf(b); }

protected:
    QString text() const override { return memo_->toPlainText(); }
    void show(const QVariant& value) override
    {
        const QString t = fieldText(value);
        // Reshowing text that differs only in line endings leaves the memo, with its caret and
        // undo history, alone.
        if (!sameLines(memo_->toPlainText(), t))
            memo_->setPlainText(t);
    }
    void setAvailable(bool available) override { setReadOnly(memo_, !available); }

private:
    QPlainTextEdit* memo_;
};

class DateBinding : public Binding {
public:
    DateBinding(NullableDateEdit* edit, Dataset& ds, const QString& field, BindOptions options)
        : Binding(edit, ds, field, std::move(options)), edit_(edit)
    {
        // editingFinished writes when Return is pressed or the box loses focus.
        connect(edit, &QAbstractSpinBox::editingFinished, this, [this] { commit(); });
        watchLeaving(edit);
        start();
    }

    void commit() override
    {
        if (!canWrite())
            return;
        const QVariant shown = edit_->value();
        const QVariant stored = current();
        // Both empty means nothing to write.
        if (shown.isNull() && stored.isNull())
            return;
        // Values are compared at the box's precision, so a stored value whose seconds the box
        // cannot show is not rewritten just because the box was left.
        if (!shown.isNull() && !stored.isNull() && sameMoment(shown, stored))
            return;
        write(toField(shown, stored));
    }

protected:
    void show(const QVariant& value) override { edit_->setValue(value); }
    void setAvailable(bool available) override { setReadOnly(edit_, !available); }

private:
    // Compares only what the box shows.
    bool sameMoment(const QVariant& shown, const QVariant& stored) const
    {
        switch (edit_->kind()) {
        // The stored value may be a QDate or a date-time; dateOf takes the date from either.
        case NullableDateEdit::Kind::Date: return shown.toDate() == dateOf(stored);
        case NullableDateEdit::Kind::Time: {
            const QTime a = shown.toTime(), b = timeOf(stored);
            // Only hours and minutes are compared, matching the hh:mm display, so a stored
            // 07:21:45 equals a shown 07:21.
            return a.hour() == b.hour() && a.minute() == b.minute();
        }
        case NullableDateEdit::Kind::DateTime: {
            const QDateTime a = shown.toDateTime(), b = stored.toDateTime();
            return a.date() == b.date() && a.time().hour() == b.time().hour()
                   && a.time().minute() == b.time().minute();
        }
        }
        return false;
    }

    // A stored QDate is taken as is; any other type is read as a date-time and its date part is
    // used.
    static QDate dateOf(const QVariant& v)
    {
        return v.metaType().id() == QMetaType::QDate ? v.toDate() : v.toDateTime().date();
    }
    static QTime timeOf(const QVariant& v)
    {
        return v.metaType().id() == QMetaType::QTime ? v.toTime() : v.toDateTime().time();
    }

    // The shown value in the field's own type; a time keeps the stored day.
    QVariant toField(const QVariant& shown, const QVariant& stored) const
    {
        // An emptied box writes null, whatever the field type.
        if (shown.isNull())
            return {};
        const bool timeOnly = edit_->kind() == NullableDateEdit::Kind::Time;
        switch (fieldDef().type) {
        // A time-only box has no date to give, so it writes null into a Date field.
        case FieldType::Date: return timeOnly ? QVariant() : QVariant(dateOfShown(shown));
        // A Time field takes only the time of day: a time box's value as is, or the time part of
        // the shown value otherwise.
        case FieldType::Time: return timeOnly ? shown : QVariant(shown.toDateTime().time());
        default: {
            if (timeOnly) {
                // A time box writing to a date-time field keeps the stored day, or 1899-12-30 when
                // nothing is stored, e.g. shown 07:21 with nothing stored writes 1899-12-30 07:21.
                const QDate day = stored.isNull() ? QDate(1899, 12, 30) : dateOf(stored);
                return QDateTime(day, shown.toTime());
            }
            // A date box writes midnight of its date into a date-time field.
            if (edit_->kind() == NullableDateEdit::Kind::Date)
                return QDateTime(shown.toDate(), QTime(0, 0));
            return shown.toDateTime();
        }
        }
    }

    QDate dateOfShown(const QVariant& shown) const
    {
        return edit_->kind() == NullableDateEdit::Kind::Date ? shown.toDate() : shown.toDateTime().date();
    }

    NullableDateEdit* edit_;
};

} // namespace

Binding* bind(QLineEdit* edit, Dataset& dataset, const QString& field, BindOptions options)
{
    return new LineEditBinding(edit, dataset, field, std::move(options));
}

Binding* bind(QPlainTextEdit* memo, Dataset& dataset, const QString& field, BindOptions options)
{
    return new MemoBinding(memo, dataset, field, std::move(options));
}

Binding* bind(NullableDateEdit* edit, Dataset& dataset, const QString& field, BindOptions options)
{
    return new DateBinding(edit, dataset, field, std::move(options));
}

} // namespace qor

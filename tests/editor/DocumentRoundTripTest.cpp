// Every bound control of the five supplementary documents, filled as a user fills it, saved,
// and found as it was left once the admission is opened again: on screen and in the database.
// The controls are found through their bindings, so a field added to a document is covered
// without touching this test.
#include "EditorFixture.h"

#include "Binding.h"
#include "NullableDateEdit.h"
#include "Query.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <iterator>
#include <optional>

using namespace qor;
using namespace qor::test;

namespace {

enum class Kind { Line, Memo, Date, Check, Choice };

// One control as the user left it.
struct Entry {
    QPointer<QObject> control;
    QString name;
    Kind kind;
    QVariant shown;   // the text, the date or time, whether checked, or the checked button
    QVariant written; // the field's value right after the control wrote it
};

QString rightTrimmed(QString s)
{
    while (!s.isEmpty() && s.back() == u' ')
        s.chop(1);
    return s;
}

// A value as a person reads it, for comparing and for readable failures.
QString readable(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm AP"));
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    default: return v.isNull() ? QStringLiteral("(empty)") : v.toString();
    }
}

// A stored date or time, whichever way the engine hands it back.
QDateTime storedMoment(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate: return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(QDate(2000, 1, 1), v.toTime());
    case QMetaType::QDateTime: return v.toDateTime();
    default: break;
    }
    const QString s = v.toString().trimmed();
    if (QDateTime dt = QDateTime::fromString(QString(s).replace(u' ', u'T').left(19), Qt::ISODate); dt.isValid())
        return dt;
    if (QTime t = QTime::fromString(s.left(8), Qt::ISODate); t.isValid())
        return QDateTime(QDate(2000, 1, 1), t);
    return {};
}

class DocumentRoundTrip : public EditorTest {
protected:
    // The bound controls of a tab, in the order they were made; a choice counts once, as its group.
    static QList<QObject*> boundControls(QWidget* tab)
    {
        QList<QObject*> found;
        for (QObject* o : tab->findChildren<QObject*>())
            if ((o->isWidgetType() || qobject_cast<QButtonGroup*>(o)) && bindingOf(o))
                found << o;
        return found;
    }

    static QString nameOf(QObject* control)
    {
        return control->objectName().isEmpty() ? QString::fromLatin1(control->metaObject()->className())
                                                : control->objectName();
    }

    static void selectAll(QWidget* w) { QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier); }

    // Text that no other control of the run gets, within the control's length.
    QString distinctText(int maxLength)
    {
        const QString full = QStringLiteral("val%1 ab").arg(++texts_);
        if (maxLength >= full.size())
            return full;
        static const QString alphabet = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789");
        const QString narrow = QString(alphabet.at(narrow_++ % alphabet.size())) + full;
        return narrow.left(maxLength);
    }

    // Puts a value into the control as the user would and returns what it shows once left;
    // nothing for a control of a kind the test does not know, which fails.
    std::optional<Entry> fill(QObject* control)
    {
        Entry e{control, nameOf(control), Kind::Line, {}, {}};
        SCOPED_TRACE(e.name.toStdString());
        if (auto* date = qobject_cast<NullableDateEdit*>(control)) {
            e.kind = Kind::Date;
            EXPECT_FALSE(date->isReadOnly());
            date->setFocus(Qt::TabFocusReason);
            selectAll(date);
            QTest::keyClick(date, Qt::Key_Delete); // whatever the copy put there goes
            QString keys;
            QVariant intended;
            ++moments_;
            if (date->kind() == NullableDateEdit::Kind::Time) {
                const QTime t(13 + moments_ % 10, (5 + moments_) % 60); // typed on a 12-hour clock
                intended = t;
                keys = QStringLiteral("%1%2p")
                           .arg(t.hour() - 12, 2, 10, QLatin1Char('0'))
                           .arg(t.minute(), 2, 10, QLatin1Char('0'));
            } else {
                const QDate d = QDate(2021, 1, 4).addDays(moments_ * 9);
                intended = d;
                keys = d.toString(QStringLiteral("MMddyyyy"));
            }
            QTest::keyClicks(date, keys);
            leave();
            e.shown = date->value();
            EXPECT_EQ(readable(e.shown), readable(intended)) << "typed " << keys.toStdString();
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(control)) {
            e.kind = Kind::Memo;
            EXPECT_FALSE(memo->isReadOnly());
            const QString first = QStringLiteral("memo%1 first").arg(++texts_);
            const QString second = QStringLiteral("second line");
            memo->setFocus(Qt::TabFocusReason);
            selectAll(memo);
            QTest::keyClicks(memo, first);
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, second);
            leave();
            e.shown = memo->toPlainText();
            EXPECT_EQ(e.shown.toString().toUpper(), (first + u'\n' + second).toUpper());
        } else if (auto* line = qobject_cast<QLineEdit*>(control)) {
            EXPECT_FALSE(line->isReadOnly());
            // A box that checks its input takes a year; the others any text of their length.
            const QString typed =
                line->validator() ? QString::number(1990 + ++texts_ % 30) : distinctText(line->maxLength());
            line->setFocus(Qt::TabFocusReason);
            selectAll(line);
            QTest::keyClicks(line, typed);
            leave();
            e.shown = line->text();
            EXPECT_EQ(e.shown.toString().toUpper(), typed.toUpper());
        } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
            e.kind = Kind::Check;
            EXPECT_TRUE(box->isEnabled());
            // Every other box is left ticked; the rest are ticked and unticked again, so each
            // writes and a box bound to its neighbour's field shows.
            const bool target = boxes_++ % 2 == 0;
            click(box);
            if (box->isChecked() != target)
                click(box);
            e.shown = box->isChecked();
            EXPECT_EQ(e.shown.toBool(), target);
        } else if (auto* group = qobject_cast<QButtonGroup*>(control)) {
            e.kind = Kind::Choice;
            QAbstractButton* other = nullptr;
            for (QAbstractButton* b : group->buttons())
                if (!b->isChecked() && !other)
                    other = b;
            EXPECT_TRUE(other);
            if (other) {
                click(other);
                EXPECT_TRUE(other->isChecked());
            }
            e.shown = group->checkedButton() ? group->checkedButton()->objectName() : QString();
        } else {
            ADD_FAILURE() << "a bound " << control->metaObject()->className() << " this test does not fill";
            return std::nullopt;
        }
        const Binding* b = bindingOf(control);
        e.written = b->dataset()->value(b->field());
        EXPECT_FALSE(e.written.isNull()) << "nothing written";
        return e;
    }

    // What the control shows now, in the terms of Entry::shown.
    static QVariant shownNow(const Entry& e)
    {
        QObject* c = e.control;
        switch (e.kind) {
        case Kind::Date: return static_cast<NullableDateEdit*>(c)->value();
        case Kind::Memo: return static_cast<QPlainTextEdit*>(c)->toPlainText();
        case Kind::Line: return static_cast<QLineEdit*>(c)->text();
        case Kind::Check: return static_cast<QCheckBox*>(c)->isChecked();
        case Kind::Choice: {
            QAbstractButton* b = static_cast<QButtonGroup*>(c)->checkedButton();
            return b ? b->objectName() : QString();
        }
        }
        return {};
    }

    // The control's column of the row it is bound to, as the database holds it.
    void expectStored(const Entry& e) const
    {
        const Binding* b = bindingOf(e.control);
        auto* q = qobject_cast<Query*>(b->dataset());
        ASSERT_TRUE(q && q->isEditable());
        const QString key = q->updateSpec().key;
        // Names from the program's own bindings, never from data.
        const QVariant v =
            scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = :K").arg(b->field(), q->updateSpec().table, key),
                   {{QStringLiteral("K"), q->value(key)}});
        switch (e.kind) {
        case Kind::Line: EXPECT_EQ(rightTrimmed(v.toString()), e.shown.toString()); break;
        case Kind::Memo: // lines end in CR LF in the column
            EXPECT_EQ(rightTrimmed(v.toString()), e.shown.toString().replace(u'\n', QLatin1String("\r\n")));
            break;
        case Kind::Date: {
            const QDateTime m = storedMoment(v);
            const bool timeOnly = e.shown.metaType().id() == QMetaType::QTime;
            EXPECT_EQ(readable(timeOnly ? QVariant(m.time()) : QVariant(m.date())), readable(e.shown))
                << "stored " << v.toString().toStdString();
            break;
        }
        case Kind::Check: EXPECT_EQ(v.toString(), e.shown.toBool() ? "Y" : "N"); break;
        case Kind::Choice: EXPECT_EQ(rightTrimmed(v.toString()), rightTrimmed(e.written.toString())); break;
        }
    }

    int texts_ = 0;
    int narrow_ = 0;
    int moments_ = 0;
    int boxes_ = 0;
};

} // namespace

TEST_P(DocumentRoundTrip, EveryFieldOfEveryDocumentIsFoundAsLeftAfterReopening)
{
    const qint64 id = demo::kAdmittedWithoutSummary; // no document of it is stored yet
    open(id);
    QPushButton* const buttons[] = {screen().documentButton("Discharge Summary"),
                                    screen().documentButton("OB History and PE"),
                                    screen().documentButton("Medical Abstract"),
                                    screen().documentButton("Patient's Clinical Record"), screen().documentButton("CF3")};
    QTabWidget* tabs = screen().tabs();
    const auto shownTabs = [tabs] {
        QList<int> shown;
        for (int t = 0; t < tabs->count(); ++t)
            if (tabs->isTabVisible(t))
                shown << t;
        return shown;
    };

    QList<QList<Entry>> left; // per document button
    for (QPushButton* button : buttons) {
        // The document left before is written by showing this one; the last by "&Save".
        click(button);
        QList<Entry> entries;
        for (int t : shownTabs()) {
            clickTab(tabs->tabText(t));
            const QList<QObject*> controls = boundControls(tabs->widget(t));
            EXPECT_FALSE(controls.isEmpty()) << button->text().toStdString() << " tab " << t;
            for (QObject* c : controls)
                if (std::optional<Entry> e = fill(c))
                    entries << *e;
        }
        left << entries;
    }
    click(screen().button("&Save"));
    EXPECT_EQ(messages->count(MessageKind::Error), 0) << messages->texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(messages->count(MessageKind::Warning), 0) << messages->texts().join(QLatin1Char('|')).toStdString();

    reopen(id);
    for (int d = 0; d < int(std::size(buttons)); ++d) {
        click(buttons[d]);
        for (int t : shownTabs())
            clickTab(tabs->tabText(t));
        for (const Entry& e : left[d]) {
            SCOPED_TRACE(e.name.toStdString());
            ASSERT_TRUE(e.control);
            EXPECT_EQ(readable(shownNow(e)), readable(e.shown));
            expectStored(e);
        }
    }
    EXPECT_EQ(messages->count(MessageKind::Error), 0) << messages->texts().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentRoundTrip, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

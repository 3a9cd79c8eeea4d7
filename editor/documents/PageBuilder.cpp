/*
 * Factory helpers for document pages. Each instance method creates one control on page_, names it
 * prefix_ plus the column, binds it to that column of dataset_ and returns it unplaced for the
 * caller to lay out. The static helpers make bold captions, headings and the CF4 copy button, with
 * no dataset involved.
 */
#include "PageBuilder.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "KeyFilters.h"
#include "NullableDateEdit.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace qor;

QPlainTextEdit* PageBuilder::memo(const char* column, const QString& caption, bool upperCase, int lines)
{
    auto* edit = new QPlainTextEdit(page_);
    edit->setObjectName(name(column));
    // Tab moves focus on to the next control instead of typing a tab character into the memo.
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(line * lines + 10);
    // upperCase is the only bind option set; line does the same.
    BindOptions o;
    o.upperCase = upperCase;
    bind(edit, dataset_, QLatin1String(column), o);
    installKeyFilter(edit, KeyRule::DisallowKeys);
    nameControl(edit, caption);
    return edit;
}

QLineEdit* PageBuilder::line(const char* column, const QString& caption, bool upperCase)
{
    auto* edit = new QLineEdit(page_);
    edit->setObjectName(name(column));
    BindOptions o;
    o.upperCase = upperCase;
    bind(edit, dataset_, QLatin1String(column), o);
    installKeyFilter(edit, KeyRule::DisallowKeys);
    nameControl(edit, caption);
    return edit;
}

NullableDateEdit* PageBuilder::date(const char* column, const QString& caption)
{
    auto* edit = new NullableDateEdit(NullableDateEdit::Kind::Date, page_);
    edit->setObjectName(name(column));
    // Dates are shown month/day/year, for example 03/15/2024.
    edit->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    bind(edit, dataset_, QLatin1String(column));
    tabLeavesAtOnce(edit);
    nameControl(edit, caption);
    return edit;
}

NullableDateEdit* PageBuilder::time(const char* column, const QString& caption)
{
    auto* edit = new NullableTimeEdit(page_);
    edit->setObjectName(name(column));
    bind(edit, dataset_, QLatin1String(column));
    tabLeavesAtOnce(edit);
    nameControl(edit, caption);
    return edit;
}

// The caption is the checkbox's own text, so no separate label is needed, and no key filter or
// naming call is applied.
QCheckBox* PageBuilder::check(const char* column, const QString& caption)
{
    auto* box = new QCheckBox(caption, page_);
    box->setObjectName(name(column));
    bind(box, dataset_, QLatin1String(column));
    return box;
}

QLabel* PageBuilder::caption(const QString& text, QWidget* buddy, bool bold)
{
    // The label is parented to the buddy's parent so it lives on the same page; buddy must not be
    // null.
    auto* label = new QLabel(text, buddy->parentWidget());
    label->setBuddy(buddy);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    return label;
}

QLabel* PageBuilder::heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    // Headings are 15 percent larger than the default font: 10 pt becomes 11.5 pt.
    f.setPointSizeF(f.pointSizeF() * 1.15);
    label->setFont(f);
    return label;
}

QPushButton* PageBuilder::copyButton(const char* name, QWidget* parent)
{
    auto* b = new QPushButton(QStringLiteral("Copy Info from CF4"), parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(30);
    return b;
}

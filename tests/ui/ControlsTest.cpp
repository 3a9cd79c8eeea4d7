/*
 * Checks three helpers on real, shown widgets. markRequired must draw a red border without
 * touching the style sheet, size or placement. tabLeavesAtOnce must let Tab and Shift+Tab move
 * straight out of a date box. nameControls must give controls accessible names taken from their
 * labels and text, which findByAccessibleName then looks up by widget type. The required-mark
 * check inspects the grabbed pixels, so it tests what is actually drawn rather than a property.
 */
#include "AccessibleNames.h"
#include "KeyFilters.h"
#include "RequiredMark.h"

#include <QApplication>
#include <QDateEdit>
#include <QImage>
#include <QTest>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Whether the control, as drawn, shows the red of the required mark along its edges.
bool showsRedBorder(QWidget* control)
{
    // Counts strongly red pixels along the top two and bottom two rows. More red pixels than the
    // width means over a quarter of those four rows are red; for a 100-pixel-wide control, at
    // least 101 of the 400 edge pixels must be red.
    const QImage image = control->grab().toImage();
    int red = 0;
    for (int x = 0; x < image.width(); ++x)
        for (int y : {0, 1, image.height() - 2, image.height() - 1}) {
            const QColor c = image.pixelColor(x, y);
            // The bool adds 0 or 1.
            red += c.red() > 180 && c.green() < 80 && c.blue() < 80;
        }
    return red > image.width();
}

} // namespace

TEST(RequiredMark, MarkingDrawsARedBorderAndChangesNothingElse)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* memo = new QPlainTextEdit;
    auto* date = new QDateEdit;
    // The memo gets its own style sheet so the test can see that marking leaves it as it was.
    memo->setStyleSheet("color: blue;");
    for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo), static_cast<QWidget*>(date)})
        layout->addWidget(w);
    // Shown so that grab() paints each control at its laid-out size.
    window.show();
    for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo), static_cast<QWidget*>(date)}) {
        SCOPED_TRACE(control->metaObject()->className());
        const QString own = control->styleSheet();
        const QSize hint = control->sizeHint();
        const QRect placed = control->geometry();
        EXPECT_FALSE(showsRedBorder(control));
        markRequired(control, true);
        EXPECT_TRUE(isMarkedRequired(control));
        EXPECT_TRUE(showsRedBorder(control));
        // A marked field keeps its size, so the fields around it do not move.
        EXPECT_EQ(control->sizeHint(), hint);
        // Laying out again would move the control if marking had changed its size.
        layout->activate();
        EXPECT_EQ(control->geometry(), placed);
        EXPECT_EQ(control->styleSheet(), own);
        markRequired(control, true); // marking twice changes nothing
        markRequired(control, false);
        EXPECT_FALSE(isMarkedRequired(control));
        EXPECT_FALSE(showsRedBorder(control));
        EXPECT_EQ(control->styleSheet(), own);
    }
}

TEST(KeyFilters, TabLeavesADateBoxInOnePress)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* from = new QDateEdit;
    auto* to = new QDateEdit;
    // With several sections, a date box would otherwise use Tab to step to its next section; the
    // filter makes one press leave it.
    from->setDisplayFormat("MM/dd/yyyy");
    to->setDisplayFormat("MM/dd/yyyy");
    layout->addWidget(from);
    layout->addWidget(to);
    tabLeavesAtOnce(from);
    tabLeavesAtOnce(to);
    window.show();
    // The window must be active for setFocus to give keyboard focus.
    QApplication::setActiveWindow(&window);
    from->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(from->hasFocus());
    QTest::keyClick(from, Qt::Key_Tab);
    EXPECT_TRUE(to->hasFocus());
    QTest::keyClick(to, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(from->hasFocus());
}

TEST(AccessibleNames, ControlsAreNamedAfterWhatTheUserSees)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("&Search");
    auto* search = new QLineEdit;
    label->setBuddy(search);
    auto* box = new QCheckBox("Cancer/Tumors");
    // The doubled ampersand is a literal & and the expected name keeps just one; in the label, &S
    // is a mnemonic and its & is dropped from the name.
    auto* both = new QCheckBox("Wheezes && rales");
    auto* group = new QGroupBox("OB/GYN History");
    auto* named = new QLineEdit;
    // A name set beforehand is expected to be kept.
    named->setAccessibleName("Chief Complaint");
    for (QWidget* child : {static_cast<QWidget*>(label), static_cast<QWidget*>(search),
                           static_cast<QWidget*>(box), static_cast<QWidget*>(both),
                           static_cast<QWidget*>(group), static_cast<QWidget*>(named)})
        layout->addWidget(child);

    nameControls(&window);
    EXPECT_EQ(search->accessibleName(), "Search");
    EXPECT_EQ(box->accessibleName(), "Cancer/Tumors");
    EXPECT_EQ(both->accessibleName(), "Wheezes & rales");
    EXPECT_EQ(group->accessibleName(), "OB/GYN History");
    EXPECT_EQ(named->accessibleName(), "Chief Complaint");
    EXPECT_EQ(findByAccessibleName<QLineEdit>(&window, "Search"), search);
    // The lookup matches the type as well as the name, so the line edit's name finds no check box.
    EXPECT_EQ(findByAccessibleName<QCheckBox>(&window, "Search"), nullptr);
}

#include "AccessibleNames.h"
#include "RequiredMark.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qor;

TEST(RequiredMark, MarkingAddsARedBorderAndUnmarkingRestoresTheLook)
{
    QLineEdit edit;
    QPlainTextEdit memo;
    memo.setStyleSheet("color: blue;");
    for (QWidget* control : {static_cast<QWidget*>(&edit), static_cast<QWidget*>(&memo)}) {
        const QString own = control->styleSheet();
        markRequired(control, true);
        EXPECT_TRUE(isMarkedRequired(control));
        EXPECT_TRUE(control->styleSheet().contains("red"));
        markRequired(control, true); // marking twice changes nothing
        markRequired(control, false);
        EXPECT_FALSE(isMarkedRequired(control));
        EXPECT_EQ(control->styleSheet(), own);
    }
}

TEST(AccessibleNames, ControlsAreNamedAfterWhatTheUserSees)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("&Search");
    auto* search = new QLineEdit;
    label->setBuddy(search);
    auto* box = new QCheckBox("Cancer/Tumors");
    auto* both = new QCheckBox("Wheezes && rales");
    auto* group = new QGroupBox("OB/GYN History");
    auto* named = new QLineEdit;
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
    EXPECT_EQ(findByAccessibleName<QCheckBox>(&window, "Search"), nullptr);
}

#pragma once
// The clinical summary editor as its user sees it: its tabs by caption, its documents by the
// highlighted button, its controls by the name a screen reader reads. Tests reach the editor
// only through this and plain QWidget calls, so the window keeps its widgets private.
#include "Find.h"

#include <QGroupBox>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTabWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace qor {
class DatasetGrid;
class NullableDateEdit;
} // namespace qor

namespace qor::test {

class EditorScreen {
public:
    explicit EditorScreen(QWidget* window) : window_(window) {}
    QWidget* window() const { return window_; }

    // A control by name and kind; where several share the name (the copy button of each
    // document, the CF4's chief complaint and the discharge summary's), the one on screen.
    template <typename T>
    T* find(const QString& name) const { return named<T>(window_, name); }
    QPushButton* button(const QString& caption) const { return find<QPushButton>(caption); }
    QPlainTextEdit* memo(const QString& name) const;
    QLineEdit* edit(const QString& name) const;
    QCheckBox* box(const QString& name) const;
    QComboBox* combo(const QString& name) const;
    NullableDateEdit* date(const QString& name) const;
    // A list by its caption; the grid itself, with its model and footer.
    DatasetGrid* grid(const QString& name) const;
    // An entry of a list's context menu.
    QAction* gridAction(const QString& grid, const QString& caption) const;
    // An entry of a menu or context menu.
    QAction* action(const QString& caption) const { return test::action(window_, caption); }

    // A control of the tab with this caption, shown or not.
    template <typename T>
    T* onTab(const QString& tabCaption, const QString& name) const
    {
        return named<T>(tabPage(tabCaption), name);
    }
    // A control inside the titled frame (an examination system such as "HEENT").
    template <typename T>
    T* inGroup(const QString& group, const QString& name) const
    {
        return named<T>(find<QGroupBox>(group), name);
    }

    // A field of the CF4's tabs by the column it stores, found by what the user reads beside it
    // (the vocabulary gives the caption and, for an examination finding, its system's frame).
    QWidget* cf4Field(const QString& column) const;
    template <typename T>
    T* cf4(const QString& column) const
    {
        T* typed = qobject_cast<T*>(cf4Field(column));
        if (!typed)
            ADD_FAILURE() << "the field of " << column.toStdString() << " is not of that kind";
        return typed;
    }
    QCheckBox* findingBox(const QString& column) const;

    // The editor's tabs: the strip that holds "Reason for Admission".
    QTabWidget* tabs() const;
    QWidget* tabPage(const QString& caption) const;
    QStringList visibleTabs() const; // captions, in their order
    QString currentTab() const;
    // A tab's caption is matched whole or up to an added note ("Drugs and Medicine (Rx Access)").
    // Clicks the tab's caption on the tab bar; fails the test when it is not shown.
    void clickTab(const QString& caption) const;

    // The document buttons down the left side.
    QPushButton* documentButton(const QString& caption) const;
    QList<QPushButton*> documentButtons() const;
    // The document on screen: the highlighted document button's caption; for the referral
    // button, which of the two the Print button prints ("Refferal Form", "Refferal Letter").
    QString shownDocument() const;
    // The user's choice in the "Refferal" button's menu.
    void chooseReferral(const QString& caption) const;
    // The bottom button that prints the shown document ("Print CF4", "Print PCR", ...).
    QPushButton* printButton() const;

    // The header's texts, which carry no accessible name of their own yet (looked up by
    // object name): the patient line, the discharge date and its caption, the signed-in user.
    QLabel* patientLine() const;
    QLabel* dischargedLine() const;
    QLabel* dischargedCaption() const;
    QLabel* userLine() const;
    // The header naming the admission: "(ER) 7200-AQUINO, LIZA M"; empty when none shows.
    QString patientHeader() const;
    // The admission id the header names; 0 when none.
    qint64 admissionShown() const;

private:
    QLabel* labelByObjectName(const char* objectName) const;
    QWidget* inputOn(QWidget* root, const QString& name) const;
    QWidget* window_;
};

} // namespace qor::test

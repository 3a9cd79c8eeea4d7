#pragma once
#include "MessageRecorder.h"
#include "Shell.h"
#include "TestDb.h"
#include "Tf_RFA.h"

#include <QStringList>
#include <QVariantMap>
#include <ostream>
#include <gtest/gtest.h>
#include <memory>

class QWidget;

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (const QString& s : list)
        *os << " \"" << s.toStdString() << '"';
    *os << " }";
}

namespace qor::test {

// The session as sign-in leaves it: brw_User open on the user, the marker row of tb_TempID,
// the data module's flags; and the main window's services the editor calls.
class SignedInShell : public Shell {
public:
    qint64 userid() const override { return userId; }
    QString username() const override { return name; }
    qint64 pfid() const override { return physician; }
    QString GetIPAddress() const override { return QStringLiteral("10.0.0.7"); }
    void showLogin() override;
    void editorClosed() override { ++closedCount; }

    // Signs the user in as the sign-in dialog does; false when the credentials fail.
    bool signIn(const QString& login, const QString& password);

    qint64 userId = 0;
    QString name;
    qint64 physician = 0;
    int closedCount = 0;
    QString nextLogin, nextPassword; // who signs in through the override
};

// A fresh demo hospital, a signed-in administrator who may post, the editor, and the message
// boxes recorded.
class EditorTest : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override;
    void TearDown() override;

    void signIn(const QString& login, const QString& password);
    // Positions the patient list on the admission and opens it as "&View Patient" does.
    void open(qint64 admissionId);
    // Puts the editor away without closing it, to open the admission afresh.
    void reopen(qint64 admissionId);

    QVariant scalar(const QString& sql, const QVariantMap& params = {}) const;
    void exec(const QString& sql, const QVariantMap& params = {}) const;
    // A column of the admission's (first) stored summary row.
    QVariant stored(qint64 admissionId, const QString& column) const;
    QVariant storedAdmission(qint64 admissionId, const QString& column) const;
    // Sets columns of the admission's stored summary rows.
    void setSummary(qint64 admissionId, const QVariantMap& columns) const;
    // Fills every field the CF4 tabs require, with validated orders and no medicines ("Well-baby").
    void makeComplete(qint64 admissionId) const;

    // The user's ways in: the tab's caption clicked, a control clicked, keys typed, focus moved.
    void clickTab(int index);
    void click(QWidget* control);
    void type(QWidget* control, const QString& keys);
    void leave(); // the focus goes to the "&Close" button's neighbour, a neutral control
    template <typename T>
    T* control(const QString& objectName) const
    {
        return f_RFA->findChild<T*>(objectName);
    }

    std::unique_ptr<TestDb> db;
    std::unique_ptr<SignedInShell> session;
    std::unique_ptr<MessageRecorder> messages;
};

// Demo admissions by what they show.
namespace demo {
inline constexpr qint64 kAdmittedWithoutSummary = 1002;
inline constexpr qint64 kAdmittedDraft = 1001;
inline constexpr qint64 kHeldElsewhere = 1005;
inline constexpr qint64 kDischargedPosted = 1013;
inline constexpr qint64 kDischargedDraft = 1014;
inline constexpr qint64 kTwoSummaryRows = 1015;
inline constexpr qint64 kDischargedWithoutSummary = 1018;
inline constexpr qint64 kWithMedicineRecord = 1016; // posted, with stored medicines
} // namespace demo

} // namespace qor::test

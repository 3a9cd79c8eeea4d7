#pragma once
#include "EditorScreen.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "TestDb.h"
#include "Tf_RFA.h"

#include "DatasetGrid.h"
#include "NullableDateEdit.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QToolButton>
#include <QTemporaryDir>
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

// The program started on a fresh demo hospital with an administrator who may post signed in,
// the message boxes recorded and the modal dialogs played by scripts.
class EditorTest : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Signs another user in through the sign-in dialog, the editor left as it is.
    void signIn(const QString& login, const QString& password);
    // The next sign-in dialog is played: name and password typed, Enter pressed.
    void expectSignIn(const QString& login, const QString& password);
    qint64 userId() const;
    // Positions the patient list on the admission and runs "&View Patient".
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

    // The editor as its user sees it.
    EditorScreen screen() const { return EditorScreen(f_RFA); }
    // The user's ways in: the tab's caption clicked, a control clicked, keys typed, focus moved.
    void clickTab(const QString& caption);
    void click(QWidget* control);
    void type(QWidget* control, const QString& keys);
    void leave(); // the focus goes to the "&Close" button, a neutral control
    // A control by its object name, for the tests of the names themselves.
    template <typename T>
    T* byObjectName(const QString& objectName) const
    {
        return f_RFA->findChild<T*>(objectName);
    }

    std::unique_ptr<TestDb> db;
    std::unique_ptr<MessageRecorder> messages;
    std::unique_ptr<ScriptedModals> modals;

private:
    QTemporaryDir workDir_;
    QString previousDir_;
};

// The editor's tabs by caption.
namespace tab {
inline const QString kReason = QStringLiteral("Reason for Admission");
inline const QString kSigns = QStringLiteral("Pertinent Signs and Symptoms / ROS");
inline const QString kExamA = QStringLiteral("Physical Examination A");
inline const QString kExamB = QStringLiteral("Physical Examination B");
inline const QString kOrders = QStringLiteral("Doctors Order");
inline const QString kDrugs = QStringLiteral("Drugs and Medicine");
inline const QString kDischarge = QStringLiteral("Discharge Summary");
inline const QString kOb = QStringLiteral("OB History and Physical Examination");
inline const QString kAbstract = QStringLiteral("Medical Abstract");
inline const QString kRecordI = QStringLiteral("Patient's Clinical Record I");
inline const QString kRecordII = QStringLiteral("Patient's Clinical Record II");
inline const QString kPrenatal = QStringLiteral("Prenatal Consultation");
inline const QString kDelivery = QStringLiteral("Delivery Outcome & Postpartum Care");
inline const QString kReferralForm = QStringLiteral("Refferal Form");
inline const QString kReferralLetter = QStringLiteral("Refferal Letter");
inline const QStringList kCf4 = {kReason, kSigns, kExamA, kExamB, kOrders, kDrugs};
} // namespace tab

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

// The print images the documents' templates read, filled from the stored rows of an admission:
// dates split into their boxes, ticks, the hospital's own row and the referral diagnoses.
#include "Cf4Fixture.h"

#include "DocumentPreparation.h"
#include "StoredAdmission.h"

namespace qor::test {
namespace {

// Checks the print images the form functions fill in from the stored rows of an admission.
class DocumentPreparation : public Cf4Fixture {
protected:
    // Adds an admission, stores a CF3 row for it, and opens it. HOSPRECID is always set to the new
    // admission, overriding any value in the caller's map.
    qint64 withCf3(const QVariantMap& cf3)
    {
        const qint64 admission = addAdmission();
        QVariantMap row = cf3;
        row.insert(QStringLiteral("HOSPRECID"), admission);
        insert(QStringLiteral("HIS_PHICCF3"), row);
        EXPECT_TRUE(forms::openStoredAdmission(*dm, admission));
        return admission;
    }
    // Reads a field of the CF3 print image, tb_CF3, as text.
    QString image(const char* field) { return dm->tb_CF3.text(QLatin1String(field)); }
};

// The date at midnight.
QDateTime day(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }

TEST_P(DocumentPreparation, Cf3SplitsDatesIntoTheirBoxes)
{
    withCf3({{QStringLiteral("IPC"), day(2021, 7, 3)}, {QStringLiteral("EXPDATEOFDEL"), day(2022, 1, 15)},
             {QStringLiteral("DOV_2"), day(2021, 7, 3)}, {QStringLiteral("DOV_12"), day(2021, 12, 1)}});
    forms::cf3(*dm);
    QStringList ipc;
    for (const char* part : {"IPCM1", "IPCM2", "IPCD1", "IPCD2", "IPCY1", "IPCY2", "IPCY3", "IPCY4"})
        ipc << image(part);
    // 3 July 2021 splits into eight single-digit boxes: month "0","7", day "0","3", year
    // "2","0","2","1".
    EXPECT_EQ(ipc, (QStringList{"0", "7", "0", "3", "2", "0", "2", "1"}));
    EXPECT_EQ(image("EDODD2"), QStringLiteral("5"));
    // A visit date fills three two-digit boxes, month, day and two-digit year, so 3 July 2021
    // gives "07", "03" and "21".
    EXPECT_EQ(image("DOV2M") + image("DOV2D") + image("DOV2Y"), QStringLiteral("070321"));
    EXPECT_EQ(image("DOV12M"), QStringLiteral("12"));
    // No date, no boxes: the other visits and dates stay empty.
    EXPECT_EQ(image("DOV3M"), QString());
    EXPECT_EQ(image("LMPM1"), QString());
    EXPECT_EQ(image("SCHEDY4"), QString());
}

TEST_P(DocumentPreparation, Cf3PutsTheDeliveryTimeInTheAmOrPmBlank)
{
    struct Case {
        const char* time;
        const char* am;
        const char* pm;
    };
    // A time fills only the blank for its half of the day, in 12-hour form; 00:10 becomes "12:10
    // AM" and 14:05 becomes "02:05 PM".
    for (const Case& c : {Case{"14:05:00", "", "02:05 PM"}, Case{"09:30:00", "09:30 AM", ""},
                          Case{"00:10:00", "12:10 AM", ""}}) {
        SCOPED_TRACE(c.time);
        withCf3({{QStringLiteral("DELIVERYDATE"), day(2021, 12, 24)}, {QStringLiteral("DELIVERYTIME"), QLatin1String(c.time)}});
        forms::cf3(*dm);
        EXPECT_EQ(image("DATEDELTIMEAM"), QLatin1String(c.am));
        EXPECT_EQ(image("DATEDELTIMEPM"), QLatin1String(c.pm));
        // The delivery day 24 splits into "2" and "4".
        EXPECT_EQ(image("DATEDELD1") + image("DATEDELD2"), QStringLiteral("24"));
    }
}

TEST_P(DocumentPreparation, Cf3TicksOnlyFlagsHoldingY)
{
    withCf3({{QStringLiteral("MEDRISK_K"), QStringLiteral("Y")}, {QStringLiteral("OB_A"), QStringLiteral("y")},
             {QStringLiteral("OB_I"), QStringLiteral("Y")}, {QStringLiteral("CLIN_B"), QStringLiteral("Y")},
             {QStringLiteral("BREASTFEEDING_DONE"), QStringLiteral("Y")}});
    forms::cf3(*dm);
    // The tick mark is "P". Only an exact uppercase "Y" ticks, so OB_A holding "y" stays empty.
    // Some image fields differ in name from their stored columns: MEDRISK_K fills MED_K, and
    // CLIN_B fills VITAL_B.
    EXPECT_EQ(image("MED_K"), QStringLiteral("P"));
    EXPECT_EQ(image("MED_A"), QString());
    EXPECT_EQ(image("OB_A"), QString());
    EXPECT_EQ(image("OB_I"), QStringLiteral("P"));
    EXPECT_EQ(image("VITAL_A"), QString());
    EXPECT_EQ(image("VITAL_B"), QStringLiteral("P"));
    EXPECT_EQ(image("BREASTFEED"), QStringLiteral("P"));
    EXPECT_EQ(image("PERINEAL"), QString());
    // No answer to the orientation question ticks "no".
    EXPECT_EQ(image("ORIENT_NO"), QStringLiteral("P"));
    EXPECT_EQ(image("ORIENT_YES"), QString());
}

TEST_P(DocumentPreparation, ASecondCf3PrintKeepsNoTickOfTheFirst)
{
    withCf3({{QStringLiteral("OB_C"), QStringLiteral("Y")}, {QStringLiteral("DEVORIENTATION"), QStringLiteral("Y")}});
    forms::cf3(*dm);
    ASSERT_EQ(image("OB_C"), QStringLiteral("P"));
    // Edits the CF3 query without posting. The second print reads these unsaved values.
    dm->qry_CF3.edit();
    dm->qry_CF3.setValue(QStringLiteral("OB_C"), QStringLiteral("N"));
    dm->qry_CF3.setValue(QStringLiteral("DEVORIENTATION"), QStringLiteral("N"));
    forms::cf3(*dm);
    // The image still holds one record, and the earlier tick is cleared rather than carried over.
    EXPECT_EQ(dm->tb_CF3.recordCount(), 1);
    EXPECT_EQ(image("OB_C"), QString());
    EXPECT_EQ(image("ORIENT_YES"), QString());
    EXPECT_EQ(image("ORIENT_NO"), QStringLiteral("P"));
}

TEST_P(DocumentPreparation, Cf3PrintsTheHospitalsOwnRow)
{
    insert(QStringLiteral("SYS_COMPANYLIST"), {{QStringLiteral("ID"), 2}, {QStringLiteral("NAME"), QStringLiteral("OTHER CLINIC")},
                                               {QStringLiteral("PHICACCREDITATIONNO"), QStringLiteral("987654321")},
                                               {QStringLiteral("CANCELLED"), QStringLiteral("N")}});
    withCf3({});
    // Points the HCI browse at the other company, so the check after cf3 shows that cf3 moves it
    // back to the hospital's own row.
    retarget(dm->brw_HCI, conditions::byId(2));
    ASSERT_EQ(dm->brw_HCI.text(QStringLiteral("HOSPITAL")).trimmed(), QStringLiteral("OTHER CLINIC"));
    forms::cf3(*dm);
    EXPECT_EQ(dm->brw_HCI.text(QStringLiteral("HOSPITAL")).trimmed(), QStringLiteral("SAN ISIDRO DEMO GENERAL HOSPITAL"));
}

TEST_P(DocumentPreparation, TheReferralFormListsDiagnosesLineByLine)
{
    const qint64 admission = addAdmission();
    for (const auto& [code, description] : {std::pair{"A00", "Cholera"}, std::pair{"B01", "Varicella"}})
        insert(QStringLiteral("HIS_ICDRECORD"), {{QStringLiteral("HOSPITALRECORDID"), admission},
                                                 {QStringLiteral("CODE"), QLatin1String(code)},
                                                 {QStringLiteral("DESCRIPTION"), QLatin1String(description)},
                                                 {QStringLiteral("CANCELLED"), QStringLiteral("N")}});
    // 400 characters, to show the reason is copied whole.
    const QString reason = QString(400, QLatin1Char('R'));
    insert(QStringLiteral("HIS_REFFERALFORM"), {{QStringLiteral("HOSPRECID"), admission},
                                                {QStringLiteral("PIREFERRALREASON"), reason},
                                                {QStringLiteral("PIAGE"), 47},
                                                {QStringLiteral("RFDATE"), day(2024, 3, 5)}});
    ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
    forms::refForm(*dm, report->tb_refForm);
    const Dataset& form = report->tb_refForm;
    // Each diagnosis line is written as CRLF, a space, then the code or description, so the text
    // starts with a line break.
    EXPECT_EQ(form.text(QStringLiteral("ICD10CODE")), QStringLiteral("\r\n A00\r\n B01"));
    EXPECT_EQ(form.text(QStringLiteral("DIAGNOSIS")), QStringLiteral("\r\n Cholera\r\n Varicella"));
    EXPECT_EQ(form.text(QStringLiteral("REASONFORREFFERAL")), reason); // whole, not cut at 255
    EXPECT_EQ(form.text(QStringLiteral("AGE")), QStringLiteral("47"));
    EXPECT_EQ(form.text(QStringLiteral("DATEOFREFFERAL")), QStringLiteral("03/05/2024"));
    // No time was stored, so the time stays empty.
    EXPECT_EQ(form.text(QStringLiteral("TIMEOFREFFERAL")), QString());
    EXPECT_EQ(dm->qry_icdrecord.recNo(), 1); // left on its last row
}

TEST_P(DocumentPreparation, AnUnsavedReferralFormPrintsWhatTheEditorHolds)
{
    const qint64 admission = addAdmission();
    insert(QStringLiteral("HIS_REFFERALFORM"), {{QStringLiteral("HOSPRECID"), admission},
                                                {QStringLiteral("RHCIHCI"), QStringLiteral("STORED CENTER")}});
    ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
    dm->qry_refForm.edit();
    dm->qry_refForm.setValue(QStringLiteral("RHCIHCI"), QStringLiteral("EDITED CENTER"));
    // refForm reads the editor's unposted value, not the stored row.
    forms::refForm(*dm, report->tb_refForm);
    EXPECT_EQ(report->tb_refForm.text(QStringLiteral("RHCIHCI")), QStringLiteral("EDITED CENTER"));
    EXPECT_EQ(report->tb_refForm.text(QStringLiteral("DIAGNOSIS")), QString()); // no diagnoses, empty boxes
}

TEST_P(DocumentPreparation, TheReferralLetterIsTheGivenAdmissionsStoredRow)
{
    const qint64 first = addAdmission();
    const qint64 second = addAdmission();
    for (const auto& [admission, to] : {std::pair{first, "FIRST"}, std::pair{second, "SECOND"}})
        insert(QStringLiteral("HIS_REFFERALLETTER"),
               {{QStringLiteral("HOSPRECID"), admission}, {QStringLiteral("REFFEREDTO"), QLatin1String(to)}});
    // Both admissions have a stored letter; the one picked is the row for the id given.
    forms::refLetter(report->brw_refLetter, second);
    EXPECT_EQ(report->brw_refLetter.text(QStringLiteral("REFFEREDTO")), QStringLiteral("SECOND"));
}

TEST_P(DocumentPreparation, TheMedicalAbstractHasSevenNumberedSectionsEvenWhenEmpty)
{
    const qint64 admission = addAdmission();
    ASSERT_TRUE(forms::openStoredAdmission(*dm, admission)); // no abstract stored
    // No abstract is stored, yet seven titled rows are still produced; rows 0, 4 and 6 are
    // checked.
    forms::MedAbs(*dm);
    ASSERT_EQ(dm->tb_MedAbs.recordCount(), 7);
    EXPECT_EQ(dm->tb_MedAbs.valueAt(0, QStringLiteral("TITLE")).toString(), QStringLiteral("1. BRIEF HISTORY"));
    EXPECT_EQ(dm->tb_MedAbs.valueAt(4, QStringLiteral("TITLE")).toString(), QStringLiteral("5. PROCEDURES"));
    EXPECT_EQ(dm->tb_MedAbs.valueAt(6, QStringLiteral("TITLE")).toString(), QStringLiteral("7. RECOMMENDATION"));
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentPreparation, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test

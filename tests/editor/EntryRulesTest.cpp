#include "EditorFixture.h"

#include "KeyFilters.h"
#include "NullableDateEdit.h"
#include "RequiredMark.h"
#include "Vocabulary.h"
#include "dm1/Tdm_1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>

using namespace qor;
using namespace qor::test;

namespace {

QVariant current(const char* column) { return dm_1->qry_RFA.value(QLatin1String(column)); }

} // namespace

struct ExclusionCase {
    const char* name;
    QVariantMap stored; // the summary as stored before the admission is opened
    int tab;
    std::function<void()> steps;
};

TEST_P(EditorTest, EssentiallyNormalExcludesTheOtherFindingsOfItsSystem)
{
    const qint64 id = demo::kAdmittedDraft;
    const auto box = [this](const char* column) { return control<QCheckBox>(QLatin1String(column)); };
    const auto memo = [this](const char* column) { return control<QPlainTextEdit>(QLatin1String(column)); };
    const ExclusionCase cases[] = {
        {"normal HEENT unticks a finding and empties the memo",
         {{"HEENTEN", "N"}, {"HEENTICTERIC", "Y"}, {"HEENOTH", "CONJUNCTIVAL SUFFUSION"}}, 2,
         [&] {
             // Arriving here disables it while a finding is ticked; the rule itself still holds.
             EXPECT_FALSE(box("HEENTEN")->isEnabled());
             box("HEENTEN")->setEnabled(true);
             click(box("HEENTEN"));
             EXPECT_EQ(current("HEENTEN").toString(), "Y");
             EXPECT_FALSE(box("HEENTICTERIC")->isChecked());
             EXPECT_EQ(current("HEENTICTERIC").toString(), "N");
             for (const char* finding : {"HEENTICTERIC", "HEENTPALE", "HEENABNORMALPR", "HEENSUNKENFON"})
                 EXPECT_FALSE(box(finding)->isEnabled()) << finding;
             EXPECT_FALSE(memo("HEENOTH")->isEnabled());
             EXPECT_TRUE(current("HEENOTH").isNull());
         }},
        {"the last finding unticked gives normal back, unticked",
         {{"CHESTEN", "N"}, {"CHESTWHEEZING", "Y"}, {"CHESTRALES", "Y"}, {"CHESTDECREASEDBS", "N"}}, 2,
         [&] {
             EXPECT_FALSE(box("CHESTEN")->isEnabled());
             click(box("CHESTWHEEZING"));
             EXPECT_FALSE(box("CHESTEN")->isEnabled());
             click(box("CHESTRALES"));
             EXPECT_TRUE(box("CHESTEN")->isEnabled());
             EXPECT_FALSE(box("CHESTEN")->isChecked());
         }},
        {"unticking normal gives the findings and the memo back",
         {{"ABDEN", "Y"}}, 3,
         [&] {
             EXPECT_FALSE(box("ABDMASS")->isEnabled());
             click(box("ABDEN"));
             for (const char* finding : {"ABDMASS", "ABDTENDER", "ABDUTERINE", "ABDHYPERACTIVE"}) {
                 EXPECT_TRUE(box(finding)->isEnabled()) << finding;
                 EXPECT_FALSE(box(finding)->isChecked()) << finding;
             }
             EXPECT_TRUE(memo("ABDOTHERS")->isEnabled());
         }},
        {"a stored normal empties the memo on arrival",
         {{"ABDEN", "Y"}, {"ABDOTHERS", "SOFT, NON-TENDER"}}, 3,
         [&] {
             EXPECT_TRUE(current("ABDOTHERS").isNull());
             EXPECT_FALSE(memo("ABDOTHERS")->isEnabled());
         }},
        {"a finding without a box keeps normal disabled",
         {{"CVSEN", "N"}, {"CVSTACHY", "Y"}, {"CVSIRREG", "N"}}, 2,
         [&] { EXPECT_FALSE(box("CVSEN")->isEnabled()); }},
        {"a finding unticks normal",
         {{"NEUROEN", "N"}, {"NEUROGAIT", "N"}, {"NEUROSENSATION", "N"}, {"NEUROPOORMUSCLE", "N"}}, 3,
         [&] {
             click(box("NEUROGAIT"));
             EXPECT_FALSE(box("NEUROEN")->isEnabled());
             EXPECT_EQ(current("NEUROEN").toString(), "N");
         }},
        {"awake and alert and altered sensorium exclude each other",
         {{"GENAWAKE", "N"}, {"GENALTEREDSENSORIUM", "N"}, {"GENALTEREDSENSORIUMTXT", "DROWSY"}}, 2,
         [&] {
             auto* text = control<QLineEdit>("GENALTEREDSENSORIUMTXT");
             EXPECT_TRUE(text->isEnabled());
             click(box("GENAWAKE"));
             EXPECT_FALSE(box("GENALTEREDSENSORIUM")->isEnabled());
             EXPECT_FALSE(text->isEnabled());
             EXPECT_TRUE(current("GENALTEREDSENSORIUMTXT").isNull());
             click(box("GENAWAKE"));
             click(box("GENALTEREDSENSORIUM"));
             EXPECT_FALSE(box("GENAWAKE")->isEnabled());
             EXPECT_EQ(current("GENALTEREDSENSORIUM").toString(), "Y");
         }},
    };
    for (const ExclusionCase& c : cases) {
        SCOPED_TRACE(c.name);
        setSummary(id, c.stored);
        reopen(id);
        clickTab(c.tab);
        c.steps();
    }
}

TEST_P(EditorTest, NotApplicableEmptiesAndLocksTheObGynHistory)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    QWidget* editors[] = {f_RFA->GRAVIDITY, f_RFA->PARITY,  f_RFA->FULLTERM, f_RFA->PREMATURE,
                          f_RFA->ABORTION,  f_RFA->LIVING, f_RFA->LMP};
    for (QWidget* w : editors)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    click(f_RFA->OBAPPLICABLE);
    for (QWidget* w : editors) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(isMarkedRequired(w)) << w->objectName().toStdString();
    }
    type(f_RFA->GRAVIDITY, "2");
    f_RFA->LMP->setFocus();
    f_RFA->LMP->setValue(QDate(2026, 1, 5));
    leave();
    EXPECT_FALSE(isMarkedRequired(f_RFA->GRAVIDITY));
    EXPECT_FALSE(isMarkedRequired(f_RFA->LMP));
    EXPECT_EQ(current("GRAVIDITY").toString(), "2");

    click(f_RFA->OBAPPLICABLE);
    for (QWidget* w : editors) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(isMarkedRequired(w)) << w->objectName().toStdString();
    }
    EXPECT_TRUE(current("GRAVIDITY").isNull());
    EXPECT_TRUE(current("LMP").isNull());
    EXPECT_TRUE(f_RFA->GRAVIDITY->text().isEmpty());
}

struct KeyCase {
    const char* control;
    int tab;
    const char* keys;
    const char* shown;
    int warnings;
};

TEST_P(EditorTest, KeyFiltersOfClinicalTextAndVitalSigns)
{
    const KeyCase cases[] = {
        {"SYSTOLIC", 2, ".", "", 0},
        {"SYSTOLIC", 2, "120.5.1", "120.51", 0},
        {"VITALHR", 2, "-ab", "", 0},
        {"VITALTEMP", 2, "37<", "37", 1},
        {"HISTORYOFPRESENTILLNESS", 0, "fever<3", "fever3", 1},
        {"CHIEFCOMPLAINT", 0, "\"A&B'", "AB", 3},
        {"PAIN_SITE", 1, "RLQ&", "RLQ", 1},
        {"CHESOTHERS", 2, "RALES'", "RALES", 1},
    };
    const qint64 id = demo::kAdmittedDraft;
    setSummary(id, {{"PAIN", "Y"}, {"PAIN_SITE", QVariant()}, {"CHESTEN", "N"}, {"CHESOTHERS", QVariant()}});
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " <- " + c.keys);
        reopen(id);
        clickTab(c.tab);
        messages->clear();
        auto* edit = control<QWidget>(QLatin1String(c.control));
        if (auto* line = qobject_cast<QLineEdit*>(edit))
            line->clear();
        else
            static_cast<QPlainTextEdit*>(edit)->clear();
        type(edit, QLatin1String(c.keys));
        leave();
        const QString shown = qobject_cast<QLineEdit*>(edit) ? static_cast<QLineEdit*>(edit)->text()
                                                             : static_cast<QPlainTextEdit*>(edit)->toPlainText();
        EXPECT_EQ(shown, QLatin1String(c.shown));
        EXPECT_EQ(messages->count(MessageKind::Warning), c.warnings);
        for (const QString& warning : messages->texts(MessageKind::Warning))
            EXPECT_EQ(warning, specialCharactersWarning());
        const QVariant written = QLatin1String(c.control) == QLatin1String("CHIEFCOMPLAINT")
                                     ? dm_1->qry_HospRec.value("CHIEFCOMPLAINT")
                                     : current(c.control);
        EXPECT_EQ(written.toString(), QLatin1String(c.shown));
    }
}

struct HistoryCase {
    QList<const char*> ticked;
    const char* othersText;
    const char* composed;
};

TEST_P(EditorTest, PastMedicalHistoryIsComposedFromTheTickedBoxes)
{
    const HistoryCase cases[] = {
        {{"PMH_ASTHMA", "PMH_DIABETES", "PMH_OTHERS"}, "G6PD", "ASTHMA; DIABETES; G6PD"},
        {{"PMH_ASTHMA"}, "", "ASTHMA; "},
        {{"PMH_TYPHOIDFEVER", "PMH_CANCERTUMOR", "PMH_NOSETHROAT"}, "", "CANCER/TUMORS; NOSE/THROAT PROB.; TYPHOID FEVER; "},
        {{}, "", ""},
        {{"PMH_OTHERS"}, "  G6PD DEFICIENCY  ", "G6PD DEFICIENCY"},
    };
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    QVariantMap cleared{{"PMH_OTHERS", "N"}, {"PMH_OTHERSTEXT", QVariant()}, {"PERTINENTMEDHISTORY", QVariant()}};
    for (const auto& item : vocab::kPastHistory)
        cleared.insert(QLatin1String(item.column), "N");
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.composed);
        setSummary(id, cleared);
        reopen(id);
        for (const char* column : c.ticked)
            click(control<QCheckBox>(QLatin1String(column)));
        if (*c.othersText) {
            EXPECT_TRUE(f_RFA->PMH_OTHERSTEXT->isEnabled());
            type(f_RFA->PMH_OTHERSTEXT, QLatin1String(c.othersText));
            leave();
        }
        EXPECT_EQ(current("PERTINENTMEDHISTORY").toString(), QLatin1String(c.composed));
        click(f_RFA->btnSave);
        EXPECT_EQ(stored(id, "PERTINENTMEDHISTORY").toString(), QLatin1String(c.composed));
    }
}

TEST_P(EditorTest, APostedSummaryLocksEveryClinicalControl)
{
    const qint64 id = demo::kDischargedPosted;
    setSummary(id, {{"PAIN", "Y"}, {"PAIN_SITE", "EPIGASTRIC"}, {"PMH_OTHERS", "Y"}});
    open(id);
    QList<QWidget*> locked;
    locked << f_RFA->CHIEFCOMPLAINT << f_RFA->HISTORYOFPRESENTILLNESS << f_RFA->OBAPPLICABLE << f_RFA->PMH_OTHERS
           << f_RFA->PMH_OTHERSTEXT << f_RFA->GRAVIDITY << f_RFA->LMP << f_RFA->CF4POSTED
           << f_RFA->cxDBLookupComboBox1;
    for (QCheckBox* b : f_RFA->pastHistoryBoxes)
        locked << b;
    for (QWidget* w : locked)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_TRUE(f_RFA->CF4POSTED->isChecked());

    clickTab(1);
    EXPECT_FALSE(f_RFA->PAIN_SITE->isEnabled());
    for (QCheckBox* b : f_RFA->signBoxes)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();

    for (int tab : {2, 3}) {
        clickTab(tab);
        for (QLineEdit* w : {f_RFA->SYSTOLIC, f_RFA->DIALOTIC, f_RFA->VITALHR, f_RFA->VITALRR, f_RFA->VITALTEMP})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        for (int system = 0; system < 8; ++system) {
            EXPECT_FALSE(f_RFA->peFreeText[system]->isEnabled()) << system;
            if (vocab::kExamSystems[system].tab != tab)
                continue;
            for (QCheckBox* b : f_RFA->peBoxes[system]) {
                if (b) {
                    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
                }
            }
        }
    }
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();
}

TEST_P(EditorTest, RequiredInputsAreMarkedByTheirRules)
{
    const qint64 id = demo::kAdmittedDraft;
    setSummary(id, {{"HISTORYOFPRESENTILLNESS", "  "}, {"SYSTOLIC", ""}, {"VITALHR", QVariant()}, {"DIALOTIC", "80"},
                    {"PAIN", "Y"}, {"PAIN_SITE", QVariant()}, {"PERTINENT_OTHERS", "N"}});
    open(id);
    EXPECT_TRUE(isMarkedRequired(f_RFA->HISTORYOFPRESENTILLNESS));
    EXPECT_FALSE(isMarkedRequired(f_RFA->CHIEFCOMPLAINT));
    clickTab(1);
    EXPECT_TRUE(isMarkedRequired(f_RFA->PAIN_SITE));
    EXPECT_TRUE(f_RFA->PAIN_SITE->isEnabled());
    EXPECT_FALSE(f_RFA->PERTINENT_OTHERS_STATE->isEnabled());
    type(f_RFA->PAIN_SITE, "EPIGASTRIC");
    leave();
    EXPECT_FALSE(isMarkedRequired(f_RFA->PAIN_SITE));
    clickTab(2);
    EXPECT_TRUE(isMarkedRequired(f_RFA->SYSTOLIC));
    EXPECT_TRUE(isMarkedRequired(f_RFA->VITALHR));
    EXPECT_FALSE(isMarkedRequired(f_RFA->DIALOTIC));
    type(f_RFA->SYSTOLIC, "110");
    leave();
    EXPECT_FALSE(isMarkedRequired(f_RFA->SYSTOLIC));
}

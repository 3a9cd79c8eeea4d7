/*
 * Tests of the CF4 editor's entry rules, run once per database engine through the EditorTest
 * fixture: normal-versus-findings exclusions on the exam tabs, the OB/GYN history lock, key
 * filters, the past medical history built from ticked boxes, the locking of a posted summary, and
 * required-field marks. Most tests seed stored columns with setSummary, open or reopen the
 * admission, move to a tab, and act with click, type and leave. They then check both the widgets
 * and the editor's current qry_RFA row. Table-driven tests loop over case structs under
 * SCOPED_TRACE, so a failure names its case.
 */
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

// Reads the editor's in-memory qry_RFA row, so a check sees what the editor wrote before any save;
// stored() is used where the value must have reached the database.
QVariant current(const char* column) { return dm_1->qry_RFA.value(QLatin1String(column)); }

} // namespace

// One row of the exclusion table: name labels the trace, tab is clicked after reopening, and steps
// runs with the editor already on that tab.
struct ExclusionCase {
    const char* name;
    QVariantMap stored; // the summary as stored before the admission is opened
    QString tab;
    std::function<void()> steps;
};

// Each case seeds its columns and reopens the draft admission, so the editor's arrival logic runs
// on them; reopening per case keeps one case's clicks out of the next.
TEST_P(EditorTest, EssentiallyNormalExcludesTheOtherFindingsOfItsSystem)
{
    const qint64 id = demo::kAdmittedDraft;
    // The lambdas look the widget up at each call, so they find the controls of the editor as
    // currently reopened.
    const auto box = [this](const char* column) { return screen().findingBox(QLatin1String(column)); };
    const auto memo = [this](const char* column) { return screen().cf4<QPlainTextEdit>(QLatin1String(column)); };
    const ExclusionCase cases[] = {
        {"normal HEENT unticks a finding and empties the memo",
         {{"HEENTEN", "N"}, {"HEENTICTERIC", "Y"}, {"HEENOTH", "CONJUNCTIVAL SUFFUSION"}}, tab::kExamA,
         [&] {
             // Arriving here disables it while a finding is ticked; the rule itself still holds.
             EXPECT_FALSE(box("HEENTEN")->isEnabled());
             // A disabled checkbox ignores the click, so the box is enabled by hand to exercise
             // the exclusion rule itself.
             box("HEENTEN")->setEnabled(true);
             click(box("HEENTEN"));
             // Ticking normal writes Y for it and N for the ticked finding, so the row never holds
             // normal and a finding together.
             EXPECT_EQ(current("HEENTEN").toString(), "Y");
             EXPECT_FALSE(box("HEENTICTERIC")->isChecked());
             EXPECT_EQ(current("HEENTICTERIC").toString(), "N");
             for (const char* finding : {"HEENTICTERIC", "HEENTPALE", "HEENABNORMALPR", "HEENSUNKENFON"})
                 EXPECT_FALSE(box(finding)->isEnabled()) << finding;
             // The memo is disabled and its stored text nulled, not merely hidden.
             EXPECT_FALSE(memo("HEENOTH")->isEnabled());
             EXPECT_TRUE(current("HEENOTH").isNull());
         }},
        {"the last finding unticked gives normal back, unticked",
         {{"CHESTEN", "N"}, {"CHESTWHEEZING", "Y"}, {"CHESTRALES", "Y"}, {"CHESTDECREASEDBS", "N"}}, tab::kExamA,
         [&] {
             // Two findings are stored. After unticking wheezing, rales is still ticked and normal
             // stays disabled; after unticking rales none remain, so normal comes back enabled but
             // unticked.
             EXPECT_FALSE(box("CHESTEN")->isEnabled());
             click(box("CHESTWHEEZING"));
             EXPECT_FALSE(box("CHESTEN")->isEnabled());
             click(box("CHESTRALES"));
             EXPECT_TRUE(box("CHESTEN")->isEnabled());
             EXPECT_FALSE(box("CHESTEN")->isChecked());
         }},
        {"unticking normal gives the findings and the memo back",
         {{"ABDEN", "Y"}}, tab::kExamB,
         [&] {
             // ABDEN stored as Y disables the findings on arrival; unticking it re-enables each
             // finding, unticked, and the memo.
             EXPECT_FALSE(box("ABDMASS")->isEnabled());
             click(box("ABDEN"));
             for (const char* finding : {"ABDMASS", "ABDTENDER", "ABDUTERINE", "ABDHYPERACTIVE"}) {
                 EXPECT_TRUE(box(finding)->isEnabled()) << finding;
                 EXPECT_FALSE(box(finding)->isChecked()) << finding;
             }
             EXPECT_TRUE(memo("ABDOTHERS")->isEnabled());
         }},
        {"a stored normal empties the memo on arrival",
         {{"ABDEN", "Y"}, {"ABDOTHERS", "SOFT, NON-TENDER"}}, tab::kExamB,
         [&] {
             // The stored memo text is dropped just by arriving on the tab, with no click, because
             // normal was stored as Y.
             EXPECT_TRUE(current("ABDOTHERS").isNull());
             EXPECT_FALSE(memo("ABDOTHERS")->isEnabled());
         }},
        {"a finding without a box keeps normal disabled",
         {{"CVSEN", "N"}, {"CVSTACHY", "Y"}, {"CVSIRREG", "N"}}, tab::kExamA,
         [&] { EXPECT_FALSE(box("CVSEN")->isEnabled()); }},
        {"a finding unticks normal",
         {{"NEUROEN", "N"}, {"NEUROGAIT", "N"}, {"NEUROSENSATION", "N"}, {"NEUROPOORMUSCLE", "N"}}, tab::kExamB,
         [&] {
             // Ticking one finding disables normal and leaves its column at N.
             click(box("NEUROGAIT"));
             EXPECT_FALSE(box("NEUROEN")->isEnabled());
             EXPECT_EQ(current("NEUROEN").toString(), "N");
         }},
        {"awake and alert and altered sensorium exclude each other",
         {{"GENAWAKE", "N"}, {"GENALTEREDSENSORIUM", "N"}, {"GENALTEREDSENSORIUMTXT", "DROWSY"}}, tab::kExamA,
         [&] {
             // The text starts enabled because neither box is ticked. Ticking awake disables the
             // other box and the text and nulls the text's column. The second click on awake
             // unticks it, which lets altered sensorium be ticked; that in turn disables awake.
             auto* text = screen().cf4<QLineEdit>("GENALTEREDSENSORIUMTXT");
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
        // Seeding comes before reopen, so the case's arrival state comes from the stored values.
        setSummary(id, c.stored);
        reopen(id);
        clickTab(c.tab);
        c.steps();
    }
}

// Starts from an admission without a summary, where all seven OB/GYN editors are disabled until
// the applicability box is clicked.
TEST_P(EditorTest, NotApplicableEmptiesAndLocksTheObGynHistory)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    // The array holds the seven columns listed. The ASSERT inside the loop stops the test on a
    // missing editor, so the later loops never dereference a null pointer.
    QWidget* editors[7] = {};
    int n = 0;
    for (const char* column : {"GRAVIDITY", "PARITY", "FULLTERM", "PREMATURE", "ABORTION", "LIVING", "LMP"})
        ASSERT_TRUE(editors[n++] = screen().cf4Field(QLatin1String(column))) << column;
    for (QWidget* w : editors)
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    click(screen().cf4Field("OBAPPLICABLE"));
    for (QWidget* w : editors) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_TRUE(isMarkedRequired(w)) << w->objectName().toStdString();
    }
    type(screen().cf4Field("GRAVIDITY"), "2");
    auto* lmp = screen().cf4<NullableDateEdit>("LMP");
    ASSERT_TRUE(lmp);
    // The date is set while the edit has focus, then leave() is called, as after typing into the
    // other fields.
    lmp->setFocus();
    lmp->setValue(QDate(2026, 1, 5));
    leave();
    // Filling a field removes its required mark; the other five stay marked.
    EXPECT_FALSE(isMarkedRequired(screen().cf4Field("GRAVIDITY")));
    EXPECT_FALSE(isMarkedRequired(lmp));
    EXPECT_EQ(current("GRAVIDITY").toString(), "2");

    // The second click returns the box to its starting state. The editors are disabled and
    // unmarked, and their columns are nulled, so the values typed above do not survive.
    click(screen().cf4Field("OBAPPLICABLE"));
    for (QWidget* w : editors) {
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(isMarkedRequired(w)) << w->objectName().toStdString();
    }
    EXPECT_TRUE(current("GRAVIDITY").isNull());
    EXPECT_TRUE(current("LMP").isNull());
    EXPECT_TRUE(screen().cf4<QLineEdit>("GRAVIDITY")->text().isEmpty());
}

// control names the column whose editor gets the keys; shown is the text expected on screen and in
// the stored column; warnings counts the special-character warnings raised.
struct KeyCase {
    const char* control;
    QString tab;
    const char* keys;
    const char* shown;
    int warnings;
};

TEST_P(EditorTest, KeyFiltersOfClinicalTextAndVitalSigns)
{
    // In SYSTOLIC, "120.5.1" keeps "120.51": the second dot is dropped without a warning, and
    // "-ab" in VITALHR leaves nothing, also silently. In CHIEFCOMPLAINT, "\"A&B'" loses the quote,
    // ampersand and apostrophe, giving "AB" and three warnings.
    const KeyCase cases[] = {
        {"SYSTOLIC", tab::kExamA, ".", "", 0},
        {"SYSTOLIC", tab::kExamA, "120.5.1", "120.51", 0},
        {"VITALHR", tab::kExamA, "-ab", "", 0},
        {"VITALTEMP", tab::kExamA, "37<", "37", 1},
        {"HISTORYOFPRESENTILLNESS", tab::kReason, "fever<3", "fever3", 1},
        {"CHIEFCOMPLAINT", tab::kReason, "\"A&B'", "AB", 3},
        {"PAIN_SITE", tab::kSigns, "RLQ&", "RLQ", 1},
        {"CHESOTHERS", tab::kExamA, "RALES'", "RALES", 1},
    };
    const qint64 id = demo::kAdmittedDraft;
    // PAIN at Y keeps PAIN_SITE editable, and CHESTEN at N keeps the chest memo enabled, so every
    // control in the table can take keys.
    setSummary(id, {{"PAIN", "Y"}, {"PAIN_SITE", QVariant()}, {"CHESTEN", "N"}, {"CHESOTHERS", QVariant()}});
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " <- " + c.keys);
        reopen(id);
        clickTab(c.tab);
        // Cleared after reopening and changing tab, so only warnings from this typing are counted.
        messages->clear();
        auto* edit = screen().cf4Field(QLatin1String(c.control));
        ASSERT_TRUE(edit);
        // Each control is either a QLineEdit or a QPlainTextEdit. Clearing it first makes the
        // typed keys its whole content.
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
        // The chief complaint is checked in the admission row, qry_HospRec; every other column is
        // checked in qry_RFA.
        const QVariant written = QLatin1String(c.control) == QLatin1String("CHIEFCOMPLAINT")
                                     ? dm_1->qry_HospRec.value("CHIEFCOMPLAINT")
                                     : current(c.control);
        EXPECT_EQ(written.toString(), QLatin1String(c.shown));
    }
}

// ticked lists the boxes clicked in order; othersText, when non-empty, is typed into
// PMH_OTHERSTEXT; composed is the expected PERTINENTMEDHISTORY.
struct HistoryCase {
    QList<const char*> ticked;
    const char* othersText;
    const char* composed;
};

TEST_P(EditorTest, PastMedicalHistoryIsComposedFromTheTickedBoxes)
{
    // Entries are joined with "; " in an order of their own, not the click order. Typhoid, cancer,
    // nose clicked give "CANCER/TUMORS; NOSE/THROAT PROB.; TYPHOID FEVER; ", ending with a
    // separator when the others text is empty. With others text the list ends on it, trimmed, as
    // in "G6PD DEFICIENCY".
    const HistoryCase cases[] = {
        {{"PMH_ASTHMA", "PMH_DIABETES", "PMH_OTHERS"}, "G6PD", "ASTHMA; DIABETES; G6PD"},
        {{"PMH_ASTHMA"}, "", "ASTHMA; "},
        {{"PMH_TYPHOIDFEVER", "PMH_CANCERTUMOR", "PMH_NOSETHROAT"}, "", "CANCER/TUMORS; NOSE/THROAT PROB.; TYPHOID FEVER; "},
        {{}, "", ""},
        {{"PMH_OTHERS"}, "  G6PD DEFICIENCY  ", "G6PD DEFICIENCY"},
    };
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    // Resets every past-history box, the others box and both texts, so each case starts with
    // nothing ticked whatever the previous case saved.
    QVariantMap cleared{{"PMH_OTHERS", "N"}, {"PMH_OTHERSTEXT", QVariant()}, {"PERTINENTMEDHISTORY", QVariant()}};
    for (const auto& item : vocab::kPastHistory)
        cleared.insert(QLatin1String(item.column), "N");
    for (const HistoryCase& c : cases) {
        SCOPED_TRACE(c.composed);
        setSummary(id, cleared);
        reopen(id);
        for (const char* column : c.ticked)
            click(screen().findingBox(QLatin1String(column)));
        // Tests for a non-empty C string; cases without others text skip the mark checks.
        if (*c.othersText) {
            // Ticked and empty it is marked; filled, the mark goes.
            EXPECT_TRUE(screen().cf4Field("PMH_OTHERSTEXT")->isEnabled());
            EXPECT_TRUE(isMarkedRequired(screen().cf4Field("PMH_OTHERSTEXT")));
            type(screen().cf4Field("PMH_OTHERSTEXT"), QLatin1String(c.othersText));
            leave();
            EXPECT_FALSE(isMarkedRequired(screen().cf4Field("PMH_OTHERSTEXT")));
        }
        EXPECT_EQ(current("PERTINENTMEDHISTORY").toString(), QLatin1String(c.composed));
        // The save must store the composed string unchanged.
        click(screen().button("&Save"));
        EXPECT_EQ(stored(id, "PERTINENTMEDHISTORY").toString(), QLatin1String(c.composed));
    }
}

TEST_P(EditorTest, APostedSummaryLocksEveryClinicalControl)
{
    const qint64 id = demo::kDischargedPosted;
    // PAIN and PMH_OTHERS at Y would enable PAIN_SITE and the others text, so their being disabled
    // here comes from the posting.
    setSummary(id, {{"PAIN", "Y"}, {"PAIN_SITE", "EPIGASTRIC"}, {"PMH_OTHERS", "Y"}});
    open(id);
    QList<QWidget*> locked;
    for (const char* column : {"CHIEFCOMPLAINT", "HISTORYOFPRESENTILLNESS", "OBAPPLICABLE", "PMH_OTHERS",
                               "PMH_OTHERSTEXT", "GRAVIDITY", "LMP"})
        locked << screen().cf4Field(QLatin1String(column));
    locked << screen().box("POST CLINICAL SUMMARY") << screen().combo("QOR");
    for (const auto& item : vocab::kPastHistory)
        locked << screen().findingBox(QLatin1String(item.column));
    for (QWidget* w : locked) {
        ASSERT_TRUE(w);
        EXPECT_FALSE(w->isEnabled()) << w->accessibleName().toStdString();
    }
    EXPECT_TRUE(screen().box("POST CLINICAL SUMMARY")->isChecked());

    clickTab(tab::kSigns);
    EXPECT_FALSE(screen().cf4Field("PAIN_SITE")->isEnabled());
    for (const auto& sign : vocab::kSignsAndSymptoms)
        EXPECT_FALSE(screen().findingBox(QLatin1String(sign.column))->isEnabled()) << sign.column;

    // Tabs 2 and 3 match kExamSystems[].tab. The free-text field of all eight systems is checked
    // on both tabs, but a system's finding boxes only on its own tab.
    for (int tab : {2, 3}) {
        clickTab(tab == 2 ? tab::kExamA : tab::kExamB);
        for (const auto& vital : vocab::kVitalSigns)
            EXPECT_FALSE(screen().cf4Field(QLatin1String(vital.column))->isEnabled()) << vital.column;
        for (int system = 0; system < 8; ++system) {
            EXPECT_FALSE(screen().cf4Field(QLatin1String(vocab::kExamSystems[system].freeText))->isEnabled()) << system;
            if (vocab::kExamSystems[system].tab != tab)
                continue;
            // Only slots with hasBox() have a finding box; the others are skipped.
            for (const vocab::Slot& slot : vocab::kExamSystems[system].slot) {
                if (slot.hasBox()) {
                    EXPECT_FALSE(screen().findingBox(QLatin1String(slot.column))->isEnabled()) << slot.column;
                }
            }
        }
    }
    // Browsing a posted summary must raise no message of any kind; the joined texts show in the
    // failure.
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();
}

TEST_P(EditorTest, RequiredInputsAreMarkedByTheirRules)
{
    const qint64 id = demo::kAdmittedDraft;
    // Whitespace-only history, an empty systolic and a null heart rate must each count as missing,
    // while DIALOTIC at 80 does not; PERTINENT_OTHERS at N keeps its state field disabled.
    setSummary(id, {{"HISTORYOFPRESENTILLNESS", "  "}, {"SYSTOLIC", ""}, {"VITALHR", QVariant()}, {"DIALOTIC", "80"},
                    {"PAIN", "Y"}, {"PAIN_SITE", QVariant()}, {"PERTINENT_OTHERS", "N"}});
    open(id);
    const auto field = [this](const char* column) { return screen().cf4Field(QLatin1String(column)); };
    EXPECT_TRUE(isMarkedRequired(field("HISTORYOFPRESENTILLNESS")));
    EXPECT_FALSE(isMarkedRequired(field("CHIEFCOMPLAINT")));
    clickTab(tab::kSigns);
    EXPECT_TRUE(isMarkedRequired(field("PAIN_SITE")));
    EXPECT_TRUE(field("PAIN_SITE")->isEnabled());
    EXPECT_FALSE(field("PERTINENT_OTHERS_STATE")->isEnabled());
    type(field("PAIN_SITE"), "EPIGASTRIC");
    leave();
    EXPECT_FALSE(isMarkedRequired(field("PAIN_SITE")));
    clickTab(tab::kExamA);
    EXPECT_TRUE(isMarkedRequired(field("SYSTOLIC")));
    EXPECT_TRUE(isMarkedRequired(field("VITALHR")));
    EXPECT_FALSE(isMarkedRequired(field("DIALOTIC")));
    type(field("SYSTOLIC"), "110");
    leave();
    EXPECT_FALSE(isMarkedRequired(field("SYSTOLIC")));
}

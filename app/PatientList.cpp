// The patient list of the main window: searching, the legend, auto-refresh and opening a
// patient in the editor.
#include "Tf_Main.h"

#include "DatasetGrid.h"
#include "DisplayFormat.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#ifdef QOR_WITH_EDITOR
#include "Tf_RFA.h"
#endif

namespace {

// The list is queried only for a signed-in user, whose session marker row says "D".
bool userSignedIn()
{
    const qor::MemTable& marker = dm_1->tb_TempID;
    return marker.isOpen() && !marker.isEmpty() && marker.text(QStringLiteral("TYPE")) == QLatin1String("D");
}

QString counted(const char* caption, int count)
{
    return QStringLiteral("%1 (%2)").arg(QLatin1String(caption), qor::formatNumber(count, QStringLiteral("#,##0")));
}

} // namespace

int Tf_Main::statusIndex() const
{
    return cxRadioGroup1->checkedId() == 1 ? 1 : 0;
}

void Tf_Main::search(const QString& searchText)
{
    const bool admitted = statusIndex() == 0;
    cxGrid1->setColumnVisible(QStringLiteral("DISPOSITION"), !admitted);
    const QDate from = cxDateEdit1->date();
    const QDate to = cxDateEdit2->date();
    const int filter = cxComboBox1->currentIndex();

    qor::retarget(dm_1->brw_RFA,
                  dm_1->ipdListCondition(admitted, from, to, filter, searchText, QStringLiteral("HOSP")));
    dm_1->resetCounters();
    if (userSignedIn())
        qor::retarget(dm_1->brw_IpdList,
                      dm_1->ipdListCondition(admitted, from, to, filter, searchText, QStringLiteral("D")));
    showLegend();
    if (hospid > 0)
        dm_1->brw_IpdList.locate(QStringLiteral("ID"), hospid);
}

void Tf_Main::showLegend()
{
    cxLabel6->setText(counted("Empty", dm_1->empty));
    cxLabel5->setText(counted("Draft", dm_1->draft));
    cxLabel7->setText(counted("Posted", dm_1->posted));
}

void Tf_Main::cxButtonEdit2PropertiesButtonClick()
{
    search(cxButtonEdit2->text());
}

void Tf_Main::tmr_RefreshTimer()
{
    // Paused while the search runs, so a failing server gives one error box, not a pile of them.
    tmr_Refresh->stop();
    struct Rearm {
        Tf_Main* w;
        ~Rearm()
        {
            if (w->cxCheckBox1->isChecked() && w->ViewPat->isEnabled() && !w->terminationRequested())
                w->tmr_Refresh->start();
        }
    } rearm{this};
    search(cxButtonEdit2->text().trimmed());
}

void Tf_Main::cxCheckBox1Click()
{
    if (cxCheckBox1->isChecked())
        tmr_Refresh->start();
    else
        tmr_Refresh->stop();
}

void Tf_Main::ViewPatExecute()
{
#ifdef QOR_WITH_EDITOR
    if (f_RFA->isVisible()) {
        f_RFA->raise();
        f_RFA->activateWindow();
        return;
    }
    qor::Dataset& list = dm_1->brw_IpdList;
    if (!list.isOpen() || list.isEmpty())
        return;
    const qint64 admissionId = list.value(QStringLiteral("ID")).toLongLong();
    tmr_Refresh->stop();
    hospid = admissionId;
    ViewPat->setEnabled(false);
    setEditorOpen(true);
    try {
        f_RFA->openAdmission(admissionId);
    } catch (...) {
        // The editor never opened, so nothing will report it closed: undo what waits for that.
        editorClosedWithoutSearch();
        throw;
    }
#endif
}

void Tf_Main::editorClosedWithoutSearch()
{
    ViewPat->setEnabled(true);
    setEditorOpen(false);
    if (cxCheckBox1->isChecked())
        tmr_Refresh->start();
}

void Tf_Main::setEditorOpen(bool open)
{
    editorOpen_ = open;
    // Unposting re-targets the summary the editor is bound to; it waits until the editor closes.
    Unpost1->setEnabled(mayUnpost_ && !editorOpen_);
}

void Tf_Main::editorClosed()
{
    editorClosedWithoutSearch();
    if (!cxCheckBox1->isChecked())
        search(cxButtonEdit2->text().trimmed());
}

// The patient list of the main window: searching, the legend, auto-refresh and opening a
// patient in the editor.
#include "Tf_Main.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "DbError.h"
#include "DisplayFormat.h"
#include "Guard.h"
#include "MessageService.h"
#include "QueryWorker.h"
#include "Tf_RFA.h"
#include "dm1/HospitalListSearch.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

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

void Tf_Main::filtersChanged()
{
    if (filtersLive_ && !terminating_)
        search(cxButtonEdit2->text());
}

void Tf_Main::showDateCaption()
{
    // The range filters on the discharge date in Discharged mode: the caption says so.
    const QString caption = statusIndex() == 1 ? QStringLiteral("Date Discharged") : QStringLiteral("Date Admitted");
    dateCaption_->setText(caption);
    qor::nameControl(cxDateEdit1, caption);
}

void Tf_Main::search(const QString& searchText)
{
    if (!dm_1->db_1.isOpen())
        throw qor::DbError(QStringLiteral("The database connection is not open"));
    qor::dm1::ListSearch request;
    request.admitted = statusIndex() == 0;
    request.from = cxDateEdit1->date();
    request.to = cxDateEdit2->date();
    request.filter = cxComboBox1->currentIndex();
    request.text = searchText;
    request.signedIn = userSignedIn();
    if (!listSearch_)
        listSearch_ = new qor::QueryWorker(QStringLiteral("f_Main.listSearch"), this);
    // The statements run on the worker's own connection; the list on screen stays until the
    // new one is ready, and a newer search makes this one's result void.
    const quint64 listOpens = dm_1->brw_IpdList.openCount();
    listSearch_->submit(
        dm_1->db_1.settings(),
        [this, request, listOpens](qor::Database& db) -> qor::QueryWorker::Delivery {
            const qor::StatementTally tally(db, QStringLiteral("list search"));
            auto found = std::make_shared<qor::dm1::ListFound>(qor::dm1::findList(db, request));
            return [this, request, found, listOpens] {
                qor::guarded([&] { showFound(request, std::move(*found), listOpens); });
                rearmRefresh();
            };
        },
        [this](const QString& message) {
            // One box per failed search; the list keeps what it showed.
            qor::messages().error(message);
            rearmRefresh();
        });
}

void Tf_Main::showFound(const qor::dm1::ListSearch& request, qor::dm1::ListFound found, quint64 listOpens)
{
    // Someone else re-targeted the list meanwhile: theirs is the newer content.
    if (dm_1->brw_IpdList.openCount() != listOpens)
        return;
    cxGrid1->setColumnVisible(QStringLiteral("DISPOSITION"), !request.admitted);
    listSearch_->dispose(qor::dm1::showFound(*dm_1, std::move(found)));
    showLegend();
    if (hospid > 0)
        dm_1->brw_IpdList.locate(QStringLiteral("ID"), hospid);
}

bool Tf_Main::searchRunning() const
{
    return listSearch_ && listSearch_->isBusy();
}

bool Tf_Main::waitForSearch(int timeoutMs)
{
    return !listSearch_ || listSearch_->waitForIdle(timeoutMs);
}

void Tf_Main::rearmRefresh()
{
    if (cxCheckBox1->isChecked() && ViewPat->isEnabled() && !terminationRequested() && !tmr_Refresh->isActive())
        tmr_Refresh->start();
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
    // Paused until the search has delivered, so searches never pile up behind a slow server
    // and a failing one gives one error box, not a stack of them.
    tmr_Refresh->stop();
    if (searchRunning())
        return; // the running search rearms the timer when it ends
    try {
        search(cxButtonEdit2->text().trimmed());
    } catch (...) {
        rearmRefresh();
        throw;
    }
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
    Unpost1->setEnabled(session_.mayPost && !editorOpen_);
}

void Tf_Main::editorClosed()
{
    editorClosedWithoutSearch();
    if (!cxCheckBox1->isChecked())
        search(cxButtonEdit2->text().trimmed());
}

/*
 * Creates and deletes the data module and the single instances of every window, and applies the
 * visual style at start-up. createWindows builds the data module first and the windows after it,
 * and registers the print handler only once the report window exists. destroyWindows deletes from
 * the last created back to the data module, and clears the print handler before the report window
 * goes. Each global is set back to null as it is deleted.
 */
#include "AppWindows.h"

#include "AppStyle.h"
#include "MessageService.h"
#include "PrintHook.h"
#include "Tf_ChangeLogs.h"
#include "Tf_ChangePassword.h"
#include "Tf_Charges.h"
#include "Tf_DoctorOrder.h"
#include "Tf_Freq.h"
#include "Tf_Login.h"
#include "Tf_Main.h"
#include "Tf_Meds.h"
#include "Tf_Progress.h"
#include "Tf_RFA.h"
#include "Tf_Report.h"
#include "Tf_Route.h"
#include "Tf_UnpostRemarks.h"
#include "Tf_UserTemp.h"
#include "Tf_Users.h"
#include "Tf_brwICD.h"
#include "dm1/Tdm_1.h"

#include <QApplication>

namespace qor::app {

namespace {
// Takes a reference to the pointer so that the global itself is nulled; later checks such as
// "f_Users && f_Users->isVisible()" then see null rather than a deleted window.
template <typename T>
void destroy(T*& instance)
{
    delete instance;
    instance = nullptr;
}
} // namespace

void applyStyleOrReport(QApplication& app)
{
    QString error;
    // The error is only shown; the caller goes on, and the program keeps its default look.
    if (!applyQorStyle(app, &error))
        messages().error(error);
}

void createWindows()
{
    dm_1 = new Tdm_1;
    f_Main = new Tf_Main;
    f_ChangePassword = new Tf_ChangePassword;
    f_Login = new Tf_Login;
    f_RFA = new Tf_RFA;
    f_Charges = new Tf_Charges;
    f_DoctorOrder = new Tf_DoctorOrder;
    f_Meds = new Tf_Meds;
    f_Freq = new Tf_Freq;
    f_Route = new Tf_Route;
    f_brwICD = new Tf_brwICD;
    f_Progress = new Tf_Progress;
    f_Report = new Tf_Report;
    // The handler reads f_Report when it is called, not when it is registered, so it must not be
    // called once f_Report has been deleted.
    setPrintHandler([](int report, qint64 admissionId) { f_Report->print(report, admissionId); });
    f_Users = new Tf_Users;
    f_UserTemp = new Tf_UserTemp;
    f_ChangeLogs = new Tf_ChangeLogs;
    f_UnpostRemarks = new Tf_UnpostRemarks;
}

void destroyWindows()
{
    destroy(f_UnpostRemarks);
    destroy(f_ChangeLogs);
    destroy(f_UserTemp);
    destroy(f_Users);
    // Cleared before f_Report is deleted, so no print request can reach a deleted report window.
    setPrintHandler({});
    destroy(f_Report);
    destroy(f_Progress);
    destroy(f_brwICD);
    destroy(f_Route);
    destroy(f_Freq);
    destroy(f_Meds);
    destroy(f_Charges);
    destroy(f_DoctorOrder);
    destroy(f_RFA);
    destroy(f_Login);
    destroy(f_ChangePassword);
    destroy(f_Main);
    destroy(dm_1);
}

} // namespace qor::app

#include "AppWindows.h"

#include "AppStyle.h"
#include "MessageService.h"
#include "Tf_ChangeLogs.h"
#include "Tf_ChangePassword.h"
#include "Tf_Login.h"
#include "Tf_Main.h"
#include "Tf_Progress.h"
#include "Tf_UnpostRemarks.h"
#include "Tf_UserTemp.h"
#include "Tf_Users.h"
#include "dm1/Tdm_1.h"

#include <QApplication>

#ifdef QOR_WITH_EDITOR
#include "Tf_Charges.h"
#include "Tf_DoctorOrder.h"
#include "Tf_Freq.h"
#include "Tf_Meds.h"
#include "Tf_RFA.h"
#include "Tf_Route.h"
#include "Tf_brwICD.h"
#endif
#ifdef QOR_WITH_REPORT
#include "Tf_Report.h"
#endif
#if defined(QOR_WITH_EDITOR) && defined(QOR_WITH_REPORT)
#include "PrintHook.h"
#endif

namespace qor::app {

namespace {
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
    if (!applyQorStyle(app, &error))
        messages().error(error);
}

void createWindows()
{
    dm_1 = new Tdm_1;
    f_Main = new Tf_Main;
    f_ChangePassword = new Tf_ChangePassword;
    f_Login = new Tf_Login;
#ifdef QOR_WITH_EDITOR
    f_RFA = new Tf_RFA;
    f_Charges = new Tf_Charges;
    f_DoctorOrder = new Tf_DoctorOrder;
    f_Meds = new Tf_Meds;
    f_Freq = new Tf_Freq;
    f_Route = new Tf_Route;
    f_brwICD = new Tf_brwICD;
#endif
    f_Progress = new Tf_Progress;
#ifdef QOR_WITH_REPORT
    f_Report = new Tf_Report;
#endif
#if defined(QOR_WITH_EDITOR) && defined(QOR_WITH_REPORT)
    setPrintHandler([](int report, qint64 admissionId) { f_Report->print(report, admissionId); });
#endif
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
#if defined(QOR_WITH_EDITOR) && defined(QOR_WITH_REPORT)
    setPrintHandler({});
#endif
#ifdef QOR_WITH_REPORT
    destroy(f_Report);
#endif
    destroy(f_Progress);
#ifdef QOR_WITH_EDITOR
    destroy(f_brwICD);
    destroy(f_Route);
    destroy(f_Freq);
    destroy(f_Meds);
    destroy(f_Charges);
    destroy(f_DoctorOrder);
    destroy(f_RFA);
#endif
    destroy(f_Login);
    destroy(f_ChangePassword);
    destroy(f_Main);
    destroy(dm_1);
}

} // namespace qor::app

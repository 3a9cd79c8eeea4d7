// The start-up sequence of the main window and its database connections.
#include "Tf_Main.h"

#include "Config.h"
#include "FormFiles.h"
#include "MessageService.h"
#include "ModalService.h"
#include "ProtectedFiles.h"
#include "ReportPreview.h"
#include "StartupRules.h"
#include "Tf_Login.h"
#include "Tf_Report.h"
#include "dm1/Tdm_1.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHostInfo>
#include <QRadioButton>
#include <QTimer>

void Tf_Main::connectDatabases(const qor::Config& config)
{
    qor::ConnectionSettings settings = qor::connectionSettings(config);
    settings.applicationName = QStringLiteral("QOR");
    settings.workstation = QHostInfo::localHostName();
    qor::openConfigured(dm_1->db_1, settings, config);
    qor::openConfigured(f_Report->db_1, settings, config);
    qor::report::ReportPreview::setOutputRules(
        qor::report::ProtectedFiles::ofSettings(QFileInfo(QStringLiteral("config.txt")).absoluteFilePath(), settings,
                                                qor::forms::formFolders()),
        qor::outputAccess(config));
}

void Tf_Main::FormShow()
{
    if (started_)
        return;
    started_ = true;
    const qor::Config config = qor::readConfigFile(QStringLiteral("config.txt"));
    if (config.found)
        connectDatabases(config);
    else
        qor::messages().warning(QStringLiteral("Config.txt not found. Please create a config textfile."));

    qor::retarget(dm_1->brw_CompanyInfo, qor::conditions::companyRow());
    dateUpdated = qor::app::buildReleased();

    f_Login->setWindowTitle(qor::app::loginCaption());
    showLogin();
    // Abandoning the sign-in has asked the program to end; the rest still runs first, and the
    // list stays empty because nobody is signed in.

    setWindowTitle(qor::app::mainCaption(dm_1->brw_CompanyInfo.text(QStringLiteral("NAME"))));
    const qor::app::DateRange range = qor::app::defaultDateRange(QDate::currentDate());
    cxDateEdit1->setDate(range.from);
    cxDateEdit2->setDate(range.to);
    cxComboBox1->setCurrentIndex(0);
    rbAdmitted->setChecked(true);
    showDateCaption();
    if (terminating_)
        return; // nobody signed in: nothing to list, and no error box after the goodbye
    search(QString());
    filtersLive_ = true;
    tmr_Update->start();
}

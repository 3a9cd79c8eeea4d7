#pragma once
#include "GridColumn.h"
#include "Shell.h"

#include <QDateTime>
#include <QMainWindow>

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QNetworkAccessManager;
class QRadioButton;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;

namespace qor {
class DatasetGrid;
class QueryWorker;
struct Config;
namespace dm1 {
struct ListSearch;
struct ListFound;
}
}

// The main window: menus, the patient list with its filters and legend, the status bar and
// the two timers. Its first showing runs the start-up sequence.
class Tf_Main : public QMainWindow, public qor::Shell {
    Q_OBJECT
public:
    explicit Tf_Main(QWidget* parent = nullptr);
    ~Tf_Main() override;

    // Session and services for the other windows.
    const qor::Session& session() const override { return session_; }
    QString GetIPAddress() const override;
    using qor::Shell::showLogin;
    bool showLogin(const QString& purpose) override;
    void editorClosed() override;
    void progressStart(const QString& caption, int count) override;
    void progressStep(int record, int count) override;
    void progressClose() override;

    // Sets what a successful sign-in decides; repeatable with the same outcome.
    void setSession(const qor::Session& session);

    // Asks the program to end once the running handler returns to the event loop. Callers
    // close the editor first (closeEditor), so its own close runs before anything quits.
    void Terminate();
    // Runs the editor's own close when it is open (its question about unsaved edits, the
    // medicine record stored, the holder stamp released); false when the user chose Cancel
    // there or the close failed, and the editor stays open.
    bool closeEditor();
    bool terminationRequested() const { return terminating_; }

    // Handlers.
    void FormCreate();
    void FormShow(); // the start-up sequence; runs once
    void ExitApplication1Click();
    void Logoff1Click();
    // Starts a list search off the user-interface thread; the list is replaced when it is ready.
    void search(const QString& searchText);
    bool searchRunning() const;
    // Lets events run until the running search has shown its result (tests, tools).
    bool waitForSearch(int timeoutMs = 60000);
    void cxButtonEdit2PropertiesButtonClick();
    void tmr_RefreshTimer();
    void tmr_UpdateTimer();
    void cxCheckBox1Click();
    void ViewPatExecute();
    void UnpostExecute();
    void Users1Click();
    void SystemUpdate1Click();
    void TrayIcon1BalloonClick();
    // Asks, closes the editor through its own question, starts the updater and ends this
    // copy of the program; true when the program is ending.
    bool SysUpdate();

    qint64 hospid = 0;      // admission opened last; each search re-selects it
    QDateTime dateUpdated;  // this build's release moment
    QString bugsfixed;
    QString updatelogs;
    QDateTime exactDate;
    qor::CellStyle AGreenStyle;
    qor::CellStyle AYellowStyle;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Menus and actions.
    QAction* Logoff1;
    QAction* ExitApplication1;
    QAction* Users1;
    QAction* SystemUpdate1;
    QAction* ViewPat;
    QAction* Unpost;
    QMenu* PopupMenu1;
    QAction* Unpost1;

    // List filters.
    QFrame* Panel1;
    QDateEdit* cxDateEdit1;
    QDateEdit* cxDateEdit2;
    QComboBox* cxComboBox1;
    QLineEdit* cxButtonEdit2;
    QAction* cxButtonEdit2Button; // the search button inside the search box
    QRadioButton* rbAdmitted;
    QRadioButton* rbDischarged;
    QButtonGroup* cxRadioGroup1;
    QLabel* noteLabel;

    qor::DatasetGrid* cxGrid1;

    // Legend and auto-refresh.
    QFrame* Panel2;
    QLabel* cxLabel6; // Empty
    QLabel* cxLabel5; // Draft
    QLabel* cxLabel7; // Posted
    QCheckBox* cxCheckBox1;

    QStatusBar* dxRibbonStatusBar1;
    QLabel* statusPanel0;
    QLabel* statusPanel1; // the signed-in user

    QTimer* tmr_Refresh;
    QTimer* tmr_Update;
    QSystemTrayIcon* TrayIcon1;
    QNetworkAccessManager* IdHTTP1; // the version server's client; keeps its cookies

    void buildMenus();
    void buildFilterPanel();
    void buildList();
    void buildLegendPanel();
    void buildStatusBar();
    void buildTimersAndActions();
    void connectDatabases(const qor::Config& config);
    int statusIndex() const; // 0 Admitted, 1 Discharged
    void filtersChanged();   // the status or a date changed: caption, and a search at once
    void showDateCaption();
    void showLegend();
    void showFound(const qor::dm1::ListSearch& request, qor::dm1::ListFound found, quint64 listOpens);
    void rearmRefresh();
    void setEditorOpen(bool open);
    void editorClosedWithoutSearch(); // what the editor's closing re-enables
    void buildUpdateNotice();
    void closeUserAdministration(); // a user who is no administrator signed in
    void signOffScreen();           // log off: nothing of the last user stays on screen
    bool startUpdater();
    enum class UpdateCheckOutcome { Answered, NoServer, NoAnswer, Busy };
    // One check against the version server, announcing a newer release in the tray.
    UpdateCheckOutcome checkForUpdateNow();

    qor::Session session_;
    bool checkingForUpdate_ = false;
    bool editorOpen_ = false;
    bool terminating_ = false;
    bool started_ = false;
    bool filtersLive_ = false; // from the end of start-up on, a filter change searches
    QLabel* dateCaption_ = nullptr;
    qor::QueryWorker* listSearch_ = nullptr; // its own connection and thread, made at the first search
};

extern Tf_Main* f_Main;

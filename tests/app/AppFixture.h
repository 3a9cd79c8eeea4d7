#pragma once
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "TestDb.h"
#include "Typing.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <set>

class QDialog;

namespace qor::test {

// The program's windows over a fresh demo hospital on one engine, started from a working
// folder that holds config.txt, with the message boxes recorded and the modal dialogs played
// by scripts.
class AppHarness {
public:
    void open(const EngineCase& engine);
    void close();

    // Writes config.txt into the working folder; an empty text removes the file.
    void writeConfig(const QString& text);
    // Creates the windows and shows the main window, as the program does, which runs its
    // start-up; the sign-in dialog is played by the script queued before (see expectSignIn).
    void startUp();
    // Queues the sign-in dialog: types the name and password and presses Enter in the
    // password box; submit = false leaves them typed and closes the dialog.
    void expectSignIn(const QString& user, const QString& password, bool submit = true);
    void startAs(const QString& user, const QString& password);

    // Direct access to the database behind the program, for arranging and checking rows.
    Database& db();
    qlonglong insertAdmission(qlonglong id, const QString& last, const QString& first, const QDateTime& admitted,
                              const QDateTime& discharged = {}, int disposition = 1);
    qlonglong insertSummary(qlonglong admissionId, const QVariant& posted);
    QVariant valueOf(const QString& sql, const QVariantMap& params = {});

    // The admission ids the list shows, in order, once the running search has ended.
    std::set<qlonglong> listedIds() const;

    std::unique_ptr<TestDb> testDb;
    MessageRecorder messages;
    ScriptedModals modals;

private:
    QTemporaryDir workDir_;
    QString previousDir_;
    std::unique_ptr<Database> db_;
    bool windows_ = false;
};

class AppOnEngine : public ::testing::TestWithParam<EngineCase>, public AppHarness {
protected:
    void SetUp() override { open(GetParam()); }
    void TearDown() override { close(); }
};

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0);

// Engines on which the windows are run: SQLite, and the server paths when available.
inline auto engines() { return ::testing::ValuesIn(availableEngines()); }
inline std::string paramLabel(const ::testing::TestParamInfo<EngineCase>& info) { return engineLabel(info.param); }

} // namespace qor::test

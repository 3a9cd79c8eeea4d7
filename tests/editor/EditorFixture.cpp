#include "EditorFixture.h"

#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace qor::test {

bool SignedInShell::signIn(const QString& login, const QString& password)
{
    Query& user = dm_1->brw_User;
    retarget(user, conditions::signIn(login, password));
    dm_1->pharmacyLoc = false;
    if (user.isEmpty())
        return false;
    dm_1->tb_TempID.emptyTable();
    dm_1->tb_TempID.appendRow({{QStringLiteral("ID"), user.value(QStringLiteral("ID"))}, {QStringLiteral("TYPE"), QStringLiteral("D")}});
    name = user.text(QStringLiteral("NAME"));
    userId = user.value(QStringLiteral("ID")).toLongLong();
    physician = user.value(QStringLiteral("PFID")).toLongLong();
    dm_1->pharmacyLoc = user.text(QStringLiteral("PHARMACYACCESS")) == QLatin1String("Y");
    dm_1->postCF4 = user.text(QStringLiteral("UNPOSTQOR")) == QLatin1String("Y");
    return true;
}

void SignedInShell::showLogin()
{
    signIn(nextLogin, nextPassword);
}

void EditorTest::SetUp()
{
    db = std::make_unique<TestDb>(GetParam(), true);
    dm_1 = new Tdm_1;
    dm_1->db_1.open(db->settings());
    session = std::make_unique<SignedInShell>();
    setShell(session.get());
    messages = std::make_unique<MessageRecorder>();
    f_RFA = new Tf_RFA;
    signIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
}

void EditorTest::TearDown()
{
    delete f_RFA;
    f_RFA = nullptr;
    messages.reset();
    setShell(nullptr);
    session.reset();
    delete dm_1;
    dm_1 = nullptr;
    db.reset();
}

void EditorTest::signIn(const QString& login, const QString& password)
{
    ASSERT_TRUE(session->signIn(login, password)) << login.toStdString();
}

void EditorTest::open(qint64 admissionId)
{
    retarget(dm_1->brw_IpdList, conditions::byId(admissionId));
    ASSERT_FALSE(dm_1->brw_IpdList.isEmpty()) << admissionId;
    f_RFA->openAdmission(admissionId);
    QApplication::setActiveWindow(f_RFA);
    ASSERT_TRUE(f_RFA->isVisible());
}

void EditorTest::reopen(qint64 admissionId)
{
    f_RFA->hide();
    open(admissionId);
}

QVariant EditorTest::scalar(const QString& sql, const QVariantMap& params) const
{
    QSqlQuery q = dm_1->db_1.exec(sql, params);
    return q.next() ? q.value(0) : QVariant();
}

void EditorTest::exec(const QString& sql, const QVariantMap& params) const { dm_1->db_1.exec(sql, params); }

QVariant EditorTest::stored(qint64 admissionId, const QString& column) const
{
    // The column name comes from the test itself, never from data.
    return scalar(QStringLiteral("SELECT %1 FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID ORDER BY ID").arg(column),
                  {{QStringLiteral("ID"), admissionId}});
}

QVariant EditorTest::storedAdmission(qint64 admissionId, const QString& column) const
{
    return scalar(QStringLiteral("SELECT %1 FROM HIS_HOSPITALRECORD WHERE ID = :ID").arg(column),
                  {{QStringLiteral("ID"), admissionId}});
}

void EditorTest::setSummary(qint64 admissionId, const QVariantMap& columns) const
{
    if (columns.isEmpty())
        return;
    QStringList assignments;
    QVariantMap params{{QStringLiteral("ADMISSIONID"), admissionId}};
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        assignments << QStringLiteral("%1 = :%1").arg(it.key());
        params.insert(it.key(), it.value());
    }
    exec(QStringLiteral("UPDATE HIS_PHICCF4 SET %1 WHERE HOSPITALRECORDID = :ADMISSIONID")
             .arg(assignments.join(QStringLiteral(", "))),
         params);
}

void EditorTest::makeComplete(qint64 admissionId) const
{
    const QVariantMap id{{QStringLiteral("ID"), admissionId}};
    exec(QStringLiteral(
             "UPDATE HIS_PHICCF4 SET HISTORYOFPRESENTILLNESS = 'FEVER FOR 3 DAYS', PMH_ASTHMA = 'Y', "
             "OBAPPLICABLE = 'Y', FEVER = 'Y', PAIN = 'N', PERTINENT_OTHERS = 'N', SYSTOLIC = '120', "
             "DIALOTIC = '80', VITALHR = '80', VITALRR = '18', VITALTEMP = '36.5', GENAWAKE = 'Y', "
             "HEENTEN = 'Y', CHESTEN = 'Y', CVSEN = 'Y', ABDEN = 'Y', GUEN = 'Y', SKINEN = 'Y', NEUROEN = 'Y', "
             "WB = 'Y' WHERE HOSPITALRECORDID = :ID"),
         id);
    exec(QStringLiteral("UPDATE HIS_DOCTORSORDER SET VALIDATE = 'Y' WHERE HOSPITALRECNO = :ID"), id);
    exec(QStringLiteral("UPDATE HIS_PHICDRUGS SET CANCELLED = 'Y' WHERE HOSPID = :ID"), id);
}

void EditorTest::clickTab(int index)
{
    QTabBar* bar = f_RFA->cxPageControl1->tabBar();
    ASSERT_TRUE(f_RFA->cxPageControl1->isTabVisible(index)) << index;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ASSERT_EQ(f_RFA->cxPageControl1->currentIndex(), index);
}

void EditorTest::click(QWidget* control)
{
    ASSERT_TRUE(control);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(8, control->height() / 2));
}

void EditorTest::type(QWidget* control, const QString& keys)
{
    ASSERT_TRUE(control);
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(control, keys);
}

void EditorTest::leave() { f_RFA->cxButton2->setFocus(Qt::TabFocusReason); }

} // namespace qor::test

/*
 * Shows the updater's progress window and its questions; unattended runs get a timed wait for
 * other copies instead of a question.
 */
#include "UpdaterWindow.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

namespace qor::update {

namespace {
const QString kTitle = QStringLiteral("QOR Update");
}

UpdaterWindow::UpdaterWindow(QWidget* parent)
    : QWidget(parent), statusLabel(new QLabel(QStringLiteral("Preparing the update..."), this)),
      progressBar(new QProgressBar(this))
{
    setObjectName(QStringLiteral("UpdaterWindow"));
    setWindowTitle(kTitle);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    progressBar->setObjectName(QStringLiteral("progressBar"));
    // A range of 0 to 0 shows a busy bar until a download reports its size.
    progressBar->setRange(0, 0);
    progressBar->setAccessibleName(QStringLiteral("Progress"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(statusLabel);
    layout->addWidget(progressBar);
    setFixedSize(420, 96);
}

void UpdaterWindow::status(const QString& text)
{
    statusLabel->setText(text);
    progressBar->setRange(0, 0);
    // The update runs on this thread, so events are handled here to repaint the window, while user
    // input stays held back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UpdaterWindow::progress(qint64 received, qint64 total)
{
    // An unknown total, reported as -1, leaves the busy bar in place.
    if (total <= 0)
        return;
    progressBar->setRange(0, 1000);
    // Scaled to tenths of a percent: 128 MiB of 512 MiB gives 250.
    progressBar->setValue(int(received * 1000 / total));
}

bool UpdaterWindow::retryOtherCopies(int count)
{
    const QString text = count == 1
        ? QStringLiteral("Another QOR window is still open on this computer. Close it, then press Retry.")
        : QStringLiteral("%1 other QOR windows are still open on this computer. Close them, then press Retry.").arg(count);
    // Retry is the default button; closing the box any other way counts as Cancel.
    return QMessageBox::question(this, kTitle, text, QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry)
        == QMessageBox::Retry;
}

void UpdaterWindow::showFailure(const QString& reason, const QString& logFile)
{
    QMessageBox::warning(this, kTitle,
                         QStringLiteral("%1\n\nQOR keeps the version it has and starts again.\nDetails: %2")
                             .arg(reason, QDir::toNativeSeparators(logFile)));
}

bool UnattendedFeedback::retryOtherCopies(int)
{
    // A minute for them to close.
    if (++tries_ > 60)
        return false;
    QThread::sleep(1);
    return true;
}

} // namespace qor::update

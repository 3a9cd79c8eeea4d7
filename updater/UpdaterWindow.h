#pragma once
#include "Updater.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace qor::update {

// The small window the updater shows while it works, and its questions and failures.
class UpdaterWindow : public QWidget, public Feedback {
    Q_OBJECT
public:
    explicit UpdaterWindow(QWidget* parent = nullptr);

    void status(const QString& text) override;
    void progress(qint64 received, qint64 total) override;
    bool retryOtherCopies(int count) override;
    void showFailure(const QString& reason, const QString& logFile);

    QLabel* statusLabel;
    QProgressBar* progressBar;
};

// An unattended run: nobody to ask, so other copies are waited for a while and then given up.
class UnattendedFeedback : public Feedback {
public:
    bool retryOtherCopies(int count) override;

private:
    int tries_ = 0;
};

} // namespace qor::update

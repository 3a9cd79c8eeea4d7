/*
 * Implements the shared progress window and the main window's three progress calls that drive it.
 * progressStart titles the window, clears the label, resets the bar and shows the window if it is
 * hidden; progressStep advances it; progressClose hides it. Each change calls repaint(), which
 * draws at once instead of waiting for the event loop as update() would.
 */
#include "Tf_Progress.h"

#include "AccessibleNames.h"
#include "Tf_Main.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

Tf_Progress* f_Progress = nullptr;

Tf_Progress::Tf_Progress(QWidget* parent)
    : QDialog(parent), cxProgressBar1(new QProgressBar(this)), cxLabel1(new QLabel(this))
{
    setObjectName(QStringLiteral("f_Progress"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    cxProgressBar1->setObjectName(QStringLiteral("cxProgressBar1"));
    cxProgressBar1->setTextVisible(false);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel1->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addWidget(cxProgressBar1);
    layout->addWidget(cxLabel1);
    setFixedSize(541, 91);
    // The bar has no caption of its own; the window's caption names the task.
    qor::nameControl(cxProgressBar1, QStringLiteral("Progress"));
}

void Tf_Progress::start(int recordCount)
{
    cxProgressBar1->setMinimum(0);
    cxProgressBar1->setValue(0);
    cxProgressBar1->setMaximum(recordCount);
    cxProgressBar1->repaint();
}

void Tf_Progress::step(int recordNo, int recordCount)
{
    // The bar moves by one per call whatever recordNo is; recordNo only feeds the label. Example:
    // start(3) then three steps with 1, 2, 3 move the bar 0, 1, 2, 3, and the label ends at
    // "Loading Record of 3 of 3".
    cxProgressBar1->setValue(cxProgressBar1->value() + 1);
    cxProgressBar1->repaint();
    cxLabel1->setText(QStringLiteral("Loading Record of %1 of %2").arg(recordNo).arg(recordCount));
    cxLabel1->repaint();
}

void Tf_Main::progressStart(const QString& caption, int count)
{
    f_Progress->setWindowTitle(caption);
    f_Progress->cxLabel1->clear();
    f_Progress->start(count);
    // A second start while the window is already showing only resets the bar and title; it does
    // not show or raise it again.
    if (!f_Progress->isVisible()) {
        f_Progress->show();
        f_Progress->raise();
    }
}

void Tf_Main::progressStep(int record, int count) { f_Progress->step(record, count); }

void Tf_Main::progressClose() { f_Progress->hide(); }

void Tf_Progress::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed here because QDialog's default handling would reject and close the
    // dialog.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;

// The shared progress window of long loops. Callers set the caption, show it, call start(),
// then step() for each record and close() at the end. It takes no input and has no cancel:
// no close button in its title bar, and Escape does nothing.
class Tf_Progress : public QDialog {
    Q_OBJECT
public:
    explicit Tf_Progress(QWidget* parent = nullptr);

    void start(int recordCount); // minimum 0, position 0, maximum recordCount
    void step(int recordNo, int recordCount);

    QProgressBar* cxProgressBar1;
    QLabel* cxLabel1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern Tf_Progress* f_Progress;

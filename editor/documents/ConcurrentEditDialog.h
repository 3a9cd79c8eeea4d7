#pragma once
#include <QDialog>
#include <QVariant>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor {

namespace actions {
struct ConcurrentEdit;
}

// One field that this user and another workstation both changed: both texts side by side,
// who saved the other one and when, and the user's choice of keeping theirs, taking the
// other, or writing a merge of the two.
class ConcurrentEditDialog : public QDialog {
    Q_OBJECT
public:
    ConcurrentEditDialog(QWidget* parent, const QString& field, const QString& mine, const QString& theirs,
                         const QString& savedBy, const QString& savedAt, bool mergeable);

    enum class Choice { None, Mine, Theirs, Merge };
    Choice choice() const { return choice_; }
    QString merged() const;

private:
    void choose(Choice choice);

    QPlainTextEdit* mine_;
    QPlainTextEdit* theirs_;
    QPlainTextEdit* merge_;
    Choice choice_ = Choice::None;
};

// Runs save. Where it stops because another workstation changed a field this user changed
// too, asks about each such field (the page's controls under `pages` give its caption),
// applies the answers and runs save again. A dialog left without a choice stops with an
// error: nothing is saved and what the user typed stays.
void saveDecidingConflicts(QWidget* parent, const QList<QWidget*>& pages, const std::function<void()>& save);

} // namespace qor

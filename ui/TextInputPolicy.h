#pragma once
#include <QObject>
#include <QString>
#include <QVector>
#include <functional>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace qor {

// Rewrites whatever the user puts into a line edit or memo - typed keys, pastes, drops, input
// methods - before anything else sees it. Text the program sets is left alone. Key filters,
// upper-casing and memo length limits are transforms of one policy per control, so they
// agree with each other about what was inserted.
class TextInputPolicy : public QObject {
    Q_OBJECT
public:
    // rest: the control's text without the inserted part; returns what to keep of inserted.
    using Transform = std::function<QString(const QString& rest, const QString& inserted)>;
    enum Order { Filter = 0, Shape = 10 }; // filters drop characters before shaping

    // The control's policy, made on first use; nullptr for other kinds of widget.
    static TextInputPolicy* of(QWidget* control);

    void add(int order, Transform transform);

private:
    explicit TextInputPolicy(QWidget* control);
    void watch(QLineEdit* edit);
    void watch(QPlainTextEdit* edit);
    QString apply(const QString& rest, const QString& inserted) const;

    struct Step {
        int order;
        Transform transform;
    };
    QVector<Step> steps_;
    QString lineBefore_;      // a line edit's text before the user's edit
    int memoFrom_ = -1;       // range the user inserted into a memo, until it is processed
    int memoTo_ = -1;
    bool rewriting_ = false;
};

} // namespace qor

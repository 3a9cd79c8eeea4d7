#pragma once
#include "Dataset.h"

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QWidget;

namespace qor {

class NullableDateEdit;

struct BindOptions {
    bool upperCase = false; // line edits and memos: what the user types is upper-cased
    int maxLength = -1;     // line edits and memos: -1 the field's size, 0 no limit
    // Runs after the control wrote its value into the dataset (the window's entry rules).
    std::function<void()> onChange;
    // Runs when the user leaves a text, date or look-up control, after any write, changed or not.
    std::function<void()> onExit;
};

// A browse dataset that feeds a look-up combo: the stored value is keyField, the shown text
// displayField.
struct Lookup {
    Dataset* list = nullptr;
    QString keyField;
    QString displayField;
};

// A window opening sets hundreds of controls read-only or not, several times over; Qt's
// setReadOnly costs even when nothing changes.
template <typename Control>
void setReadOnly(Control* control, bool readOnly)
{
    if (control->isReadOnly() != readOnly)
        control->setReadOnly(readOnly);
}

// Keeps one control and one field of a dataset's current row in step. The control shows the
// field whenever the cursor, the value or the state changes, is read-only (or disabled) while
// the dataset is closed, and writes what the user enters - text and date controls when the
// user leaves them and only if the text changed, the others at once - putting a browsing
// dataset into edit state first. Owned by the control.
class Binding : public QObject {
    Q_OBJECT
public:
    Dataset* dataset() const { return dataset_; }
    const QString& field() const { return field_; }

    void refresh(); // shows the field's current value
    // Writes input the user has not yet left (text and date controls); nothing otherwise.
    virtual void commit() {}
    // Stops following the dataset and the control: from then on it neither shows nor writes.
    // Windows detach their bindings before their controls are destroyed.
    void detach();
    bool isAttached() const;

protected:
    Binding(QObject* owner, Dataset& dataset, const QString& field, BindOptions options);

    // Subclasses call it at the end of their constructor: availability and first value.
    void start() { stateChanged(); }
    virtual void show(const QVariant& value) = 0;
    virtual void setAvailable(bool available) = 0; // false: closed dataset or read-only field
    // Puts the value into the current row (edit state first), then runs onChange; guarded.
    void write(const QVariant& value);
    void runExit();
    void watchLeaving(QWidget* control); // commit + onExit when focus leaves
    bool eventFilter(QObject* watched, QEvent* event) override;

    QVariant current() const; // the field's value; null without a row
    bool canWrite() const;
    bool refreshing() const { return refreshing_; }
    const FieldDef& fieldDef() const { return def_; }
    const BindOptions& options() const { return options_; }
    static bool sameValue(const QVariant& a, const QVariant& b);
    // Disables the widgets while unavailable, re-enabling only what it disabled itself.
    void enableWidgets(const QList<QWidget*>& widgets, bool available);

private:
    void stateChanged();

    QPointer<Dataset> dataset_;
    const QMetaObject* controlType_; // the control as bound; another type means it is being destroyed
    bool detached_ = false;
    QString field_;
    FieldDef def_;
    BindOptions options_;
    bool refreshing_ = false;
    QList<QPointer<QWidget>> disabledByUs_;
};

Binding* bind(QLineEdit* edit, Dataset& dataset, const QString& field, BindOptions options = {});
Binding* bind(QPlainTextEdit* memo, Dataset& dataset, const QString& field, BindOptions options = {});
// "Y" checked, anything else (null too) unchecked; writes "Y" or "N" at once.
Binding* bind(QCheckBox* box, Dataset& dataset, const QString& field, BindOptions options = {});
// Date, time or timestamp fields; an empty box is a null value.
Binding* bind(NullableDateEdit* edit, Dataset& dataset, const QString& field, BindOptions options = {});
// Writes each finished change (arrows at once, typing when done); null shows the minimum.
Binding* bind(QSpinBox* spin, Dataset& dataset, const QString& field, BindOptions options = {});
// The same for numbers with decimals; null shows the minimum (its special text, if any), and
// the minimum typed writes null when the box has a special text for it.
Binding* bind(QDoubleSpinBox* spin, Dataset& dataset, const QString& field, BindOptions options = {});
// Items are the list's rows; choosing one writes its key at once.
Binding* bind(QComboBox* combo, Dataset& dataset, const QString& field, const Lookup& lookup,
              BindOptions options = {});
// values[i] is stored for the group's i-th button (in the order they were added); a value
// matching no button leaves them all unchecked. Writes at once.
Binding* bind(QButtonGroup* group, Dataset& dataset, const QString& field, const QVariantList& values,
              BindOptions options = {});

// The binding of a control (or button group), if any.
Binding* bindingOf(QObject* control);
// Writes the input of every bound control under root that the user has not yet left, as
// a save must do before it posts (a toolbar button does not take the focus).
void commitPendingEdits(QWidget* root);
// Detaches every binding under root (see Binding::detach).
void detachBindings(QWidget* root);

} // namespace qor

/*
 * Base of every control-to-field binding. The constructor connects the dataset's cursor, value,
 * post and state signals so the control is refreshed, made available or has its pending input
 * committed; subclasses supply show, setAvailable and, for controls that write late, commit. User
 * input reaches the row through write, which puts a browsing dataset into edit state and runs
 * onChange, all inside guarded. Every path first asks isAttached, so a detached binding, or one
 * whose control is being destroyed, neither shows nor writes. The free functions find bindings
 * under a widget to commit or detach them all at once.
 */
#include "Binding.h"

#include "Guard.h"

#include <QEvent>
#include <QFocusEvent>
#include <QWidget>

namespace qor {

Binding::Binding(QObject* owner, Dataset& dataset, const QString& field, BindOptions options)
    : QObject(owner), dataset_(&dataset), controlType_(owner->metaObject()), field_(field),
      def_(dataset.field(field)), options_(std::move(options))
{
    // A control keeps at most one binding, so an older one is deleted and its connections go with
    // it. The comparison with this is needed because this object is already a child of owner when
    // bindingOf searches.
    if (Binding* previous = bindingOf(owner); previous && previous != this)
        delete previous;
    connect(&dataset, &Dataset::currentChanged, this, &Binding::refresh);
    connect(&dataset, &Dataset::rowsReset, this, &Binding::refresh);
    connect(&dataset, &Dataset::valueChanged, this, [this](const QString& changed) {
        // Field names match case-insensitively: a change reported for "NAME" refreshes a binding
        // to "Name".
        if (changed.compare(field_, Qt::CaseInsensitive) == 0)
            refresh();
    });
    // A save must not lose the text still being typed in a control.
    connect(&dataset, &Dataset::aboutToPost, this, [this] {
        if (isAttached())
            commit();
    });
    connect(&dataset, &Dataset::opened, this, &Binding::stateChanged);
    connect(&dataset, &Dataset::closed, this, &Binding::stateChanged);
    connect(&dataset, &Dataset::stateChanged, this, &Binding::stateChanged);
}

// controlType_ is taken from the owner in the constructor, so any other type reported later means
// the owner is part-way through its destructor.
bool Binding::isAttached() const
{
    // While a control is destroyed its own part goes first; what is left must not be called
    // as that control (a focus change during destruction would otherwise write and refresh).
    return !detached_ && parent() && parent()->metaObject() == controlType_;
}

void Binding::detach()
{
    // Detaching twice does nothing.
    if (detached_)
        return;
    detached_ = true;
    // dataset_ is a QPointer and is null once the dataset has been destroyed; every dataset signal
    // aimed at this binding is cut.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    if (parent())
        parent()->removeEventFilter(this);
}

void Binding::stateChanged()
{
    if (!isAttached())
        return;
    // The same test as canWrite: the control is usable only while the dataset is open and the
    // field is neither read-only nor calculated.
    setAvailable(dataset_ && dataset_->isOpen() && !def_.readOnly && !def_.calculated);
    refresh();
}

QVariant Binding::current() const
{
    // Without an open dataset, or with no current row outside edit state (recNo below zero), the
    // control shows null; in edit state the row being edited is read even when recNo is negative.
    if (!dataset_ || !dataset_->isOpen() || (!dataset_->isEditing() && dataset_->recNo() < 0))
        return {};
    return dataset_->value(field_);
}

bool Binding::canWrite() const
{
    return dataset_ && dataset_->isOpen() && !def_.readOnly && !def_.calculated;
}

void Binding::refresh()
{
    // show changes the control, and the control's own signals can lead back here; the flag stops
    // that re-entry, and subclasses read it through refreshing() to skip writing back what was
    // only shown.
    if (refreshing_ || !isAttached())
        return;
    refreshing_ = true;
    show(current());
    refreshing_ = false;
}

void Binding::write(const QVariant& value)
{
    if (!isAttached())
        return;
    // The whole write, onChange included, runs inside guarded.
    guarded([&] {
        // A field that cannot be written puts the stored value back into the control, so the
        // rejected input does not stay on screen.
        if (!canWrite()) {
            refresh();
            return;
        }
        if (!dataset_->isEditing())
            dataset_->edit();
        dataset_->setValue(field_, value);
        // onChange runs only after setValue has been reached, never for a refused write.
        if (options_.onChange)
            options_.onChange();
    });
}

void Binding::runExit()
{
    if (options_.onExit)
        guarded(options_.onExit);
}

void Binding::watchLeaving(QWidget* control) { control->installEventFilter(this); }

bool Binding::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && isAttached()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // commit runs before onExit, so the exit rule sees the value just written.
        commit();
        // Switching windows or opening a menu is not leaving the control.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            runExit();
    }
    // The event is only watched, never consumed: the control still handles its own focus-out.
    return QObject::eventFilter(watched, event);
}

// Both null is equal, one null is not. Two numeric types compare as doubles (Int 5 equals Double
// 5.0); anything else compares as text, so QString "5" equals Int 5 but "5.0" does not.
bool Binding::sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    bool numA = false, numB = false;
    const double da = a.toDouble(&numA);
    const double db = b.toDouble(&numB);
    const auto isNumber = [](const QVariant& v) {
        switch (v.metaType().id()) {
        case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
        case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
            return true;
        default:
            return false;
        }
    };
    if (isNumber(a) && isNumber(b) && numA && numB)
        return da == db;
    return a.toString() == b.toString();
}

void Binding::enableWidgets(const QList<QWidget*>& widgets, bool available)
{
    // Only widgets enabled at this point are disabled and remembered; one already disabled by
    // other code is not recorded, so it stays disabled when availability returns.
    if (!available) {
        for (QWidget* w : widgets)
            if (w && w->isEnabled()) {
                w->setEnabled(false);
                disabledByUs_ << w;
            }
        return;
    }
    // The list holds QPointers, so widgets destroyed since being disabled are skipped.
    for (const auto& w : disabledByUs_)
        if (w)
            w->setEnabled(true);
    disabledByUs_.clear();
}

Binding* bindingOf(QObject* control)
{
    // Direct children only: a binding of a control nested inside this one is not returned.
    return control ? control->findChild<Binding*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void commitPendingEdits(QWidget* root)
{
    if (!root)
        return;
    // findChildren searches the whole tree under root, so bindings of nested controls are
    // committed too.
    for (Binding* b : root->findChildren<Binding*>())
        if (b->isAttached())
            b->commit();
}

void detachBindings(QWidget* root)
{
    if (!root)
        return;
    for (Binding* b : root->findChildren<Binding*>())
        b->detach();
}

} // namespace qor

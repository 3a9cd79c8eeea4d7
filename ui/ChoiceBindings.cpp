// Bindings of the controls that write at once: check boxes, spin boxes, look-ups, radio groups.
#include "Binding.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>

namespace qor {

namespace {

// Stores "Y" for checked and "N" for unchecked; availability disables and re-enables the box.
class CheckBoxBinding : public Binding {
public:
    CheckBoxBinding(QCheckBox* box, Dataset& ds, const QString& field, BindOptions options)
        : Binding(box, ds, field, std::move(options)), box_(box)
    {
        // clicked, not toggled: only the user's changes are written back.
        connect(box, &QCheckBox::clicked, this, [this](bool checked) {
            write(checked ? QStringLiteral("Y") : QStringLiteral("N"));
        });
        // start comes last in each subclass constructor: virtual calls made from the base
        // constructor would not reach show or setAvailable, and the subclass members must already
        // be set.
        start();
    }

protected:
    void show(const QVariant& value) override
    {
        // Only an exact "Y" checks the box; "y", "N", null or any other text leave it unchecked.
        box_->setChecked(!value.isNull() && value.toString() == QLatin1String("Y"));
    }
    void setAvailable(bool available) override { enableWidgets({box_}, available); }

private:
    QCheckBox* box_;
};

class SpinBinding : public Binding {
public:
    SpinBinding(QSpinBox* spin, Dataset& ds, const QString& field, BindOptions options)
        : Binding(spin, ds, field, std::move(options)), spin_(spin)
    {
        // Without tracking, valueChanged means a finished change: an arrow step or typing done.
        spin->setKeyboardTracking(false);
        // The refreshing() test keeps the setValue made by show from writing itself back;
        // sameValue skips a write when the number equals what is stored.
        connect(spin, &QSpinBox::valueChanged, this, [this](int value) {
            if (!refreshing() && !sameValue(value, current()))
                write(value);
        });
        start();
    }

protected:
    void show(const QVariant& value) override
    {
        // Null shows the minimum. With a range 0 to 100 a null field shows 0, and the user setting
        // 0 then changes nothing, so no signal fires and the field stays null.
        spin_->setValue(value.isNull() ? spin_->minimum() : value.toInt());
    }
    // Made read-only rather than disabled while unavailable.
    void setAvailable(bool available) override { setReadOnly(spin_, !available); }

private:
    QSpinBox* spin_;
};

class DoubleSpinBinding : public Binding {
public:
    DoubleSpinBinding(QDoubleSpinBox* spin, Dataset& ds, const QString& field, BindOptions options)
        : Binding(spin, ds, field, std::move(options)), spin_(spin)
    {
        spin->setKeyboardTracking(false);
        connect(spin, &QDoubleSpinBox::valueChanged, this, [this](double value) {
            if (refreshing())
                return;
            // With a special text and a minimum of 0, a value of 0 becomes a null write; without a
            // special text 0 is written as a number.
            const QVariant v = isEmptyValue(value) ? QVariant() : QVariant(value);
            if (!sameValue(v, current()))
                write(v);
        });
        start();
    }

    // What is typed but not yet finished (the box still has the focus) is written too.
    void commit() override
    {
        // interpretText parses the typed text, and a changed value comes back through the
        // valueChanged connection above and is written there; nothing is parsed while the field
        // cannot be written.
        if (canWrite())
            spin_->interpretText();
    }

protected:
    void show(const QVariant& value) override
    {
        spin_->setValue(value.isNull() ? spin_->minimum() : value.toDouble());
    }
    void setAvailable(bool available) override { setReadOnly(spin_, !available); }

private:
    bool isEmptyValue(double value) const
    {
        // An empty special text means the minimum is an ordinary number.
        return !spin_->specialValueText().isEmpty() && value == spin_->minimum();
    }
    QDoubleSpinBox* spin_;
};

class LookupBinding : public Binding {
public:
    LookupBinding(QComboBox* combo, Dataset& ds, const QString& field, const Lookup& lookup,
                  BindOptions options)
        : Binding(combo, ds, field, std::move(options)), combo_(combo), lookup_(lookup),
          list_(lookup.list)
    {
        Q_ASSERT(lookup.list);
        // field() is called only for its lookup of the name; the result is not kept.
        lookup.list->field(lookup.keyField); // unknown fields fail here, not on first use
        lookup.list->field(lookup.displayField);
        // Opening, closing or resetting the list rebuilds the items.
        for (auto signal : {&Dataset::rowsReset, &Dataset::opened, &Dataset::closed})
            connect(lookup.list, signal, this, &LookupBinding::fill);
        connect(lookup.list, &Dataset::rowChanged, this, &LookupBinding::fill);
        connect(lookup.list, &Dataset::rowInserted, this, &LookupBinding::fill);
        connect(lookup.list, &Dataset::rowRemoved, this, &LookupBinding::fill);
        // activated fires only for the user's choices, not for setCurrentIndex made by show, so
        // showing a value never writes it.
        connect(combo, &QComboBox::activated, this, [this](int index) {
            // Index -1 (no item) is never written.
            if (index >= 0)
                write(combo_->itemData(index));
        });
        // Focus leaving the combo runs onExit; commit is the base's no-op, since choices are
        // already written.
        watchLeaving(combo);
        fill();
        start();
    }

protected:
    void show(const QVariant& value) override
    {
        // First item whose data matches wins; no match or a null value leaves index -1, an empty
        // combo.
        int found = -1;
        if (!value.isNull())
            for (int i = 0; i < combo_->count() && found < 0; ++i)
                if (sameValue(combo_->itemData(i), value))
                    found = i;
        combo_->setCurrentIndex(found);
    }
    void setAvailable(bool available) override { enableWidgets({combo_}, available); }

private:
    void fill()
    {
        // The combo's signals are blocked while its items are rebuilt.
        const QSignalBlocker quiet(combo_);
        combo_->clear();
        if (list_ && list_->isOpen())
            for (int r = 0; r < list_->recordCount(); ++r)
                combo_->addItem(list_->valueAt(r, lookup_.displayField).toString(),
                                list_->valueAt(r, lookup_.keyField));
        // After rebuilding, the stored key is looked up again among the new items.
        refresh();
    }

    QComboBox* combo_;
    Lookup lookup_;
    // A QPointer, so a list destroyed before the combo reads as null and fill leaves the combo
    // empty.
    QPointer<Dataset> list_;
};

class RadioBinding : public Binding {
public:
    RadioBinding(QButtonGroup* group, Dataset& ds, const QString& field, const QVariantList& values,
                 BindOptions options)
        : Binding(group, ds, field, std::move(options)), group_(group), values_(values)
    {
        connect(group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton* button) {
            // The index follows group_->buttons(), the order the buttons were added.
            const int i = int(group_->buttons().indexOf(button));
            // A button beyond the end of values_ writes nothing.
            if (i >= 0 && i < values_.size())
                write(values_[i]);
        });
        start();
    }

protected:
    void show(const QVariant& value) override
    {
        const QList<QAbstractButton*> buttons = group_->buttons();
        int found = -1;
        if (!value.isNull())
            for (int i = 0; i < values_.size() && i < buttons.size() && found < 0; ++i)
                if (sameValue(values_[i], value))
                    found = i;
        if (found >= 0) {
            buttons[found]->setChecked(true);
            return;
        }
        // An exclusive group will not let its last checked button go otherwise.
        const bool exclusive = group_->exclusive();
        // Exclusiveness is switched off only while the buttons are cleared, then restored as it
        // was.
        group_->setExclusive(false);
        for (QAbstractButton* b : buttons)
            b->setChecked(false);
        group_->setExclusive(exclusive);
    }
    void setAvailable(bool available) override
    {
        QList<QWidget*> widgets;
        for (QAbstractButton* b : group_->buttons())
            widgets << b;
        enableWidgets(widgets, available);
    }

private:
    QButtonGroup* group_;
    QVariantList values_;
};

} // namespace

Binding* bind(QCheckBox* box, Dataset& dataset, const QString& field, BindOptions options)
{
    // The binding is created as a child of the control, so it lives and dies with it; the returned
    // pointer is not owned by the caller.
    return new CheckBoxBinding(box, dataset, field, std::move(options));
}

Binding* bind(QSpinBox* spin, Dataset& dataset, const QString& field, BindOptions options)
{
    return new SpinBinding(spin, dataset, field, std::move(options));
}

Binding* bind(QDoubleSpinBox* spin, Dataset& dataset, const QString& field, BindOptions options)
{
    return new DoubleSpinBinding(spin, dataset, field, std::move(options));
}

Binding* bind(QComboBox* combo, Dataset& dataset, const QString& field, const Lookup& lookup,
              BindOptions options)
{
    return new LookupBinding(combo, dataset, field, lookup, std::move(options));
}

Binding* bind(QButtonGroup* group, Dataset& dataset, const QString& field, const QVariantList& values,
              BindOptions options)
{
    return new RadioBinding(group, dataset, field, values, std::move(options));
}

} // namespace qor

/*
 * Joins a text field and an optional stepper to one binding of an optional unit value, with a
 * rules object turning the value into text and typed text back into a value. Committed text goes
 * through setText, while arrow keys and stepper clicks ask the rules for a neighbouring value and
 * write that to the same binding. The widget keeps no copy of the value: it reads the binding anew
 * each time, and changes of the value or of the scale lead to refresh. The values field is the
 * same widget over a mapped binding, with a second observer that switches the placeholder.
 */
#include "UnitTextField.h"

#include "PaletteControlStyle.h"
#include "PaletteStepper.h"
#include "PaletteTextField.h"

#include <TavloShapes/Scale/VTScale.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>

#include <cmath>

NewUnitTextField::NewUnitTextField(UnitFieldOptions options, ControlBinding<std::optional<UnitValue>> unitValue,
                                   std::optional<double> minimumTextFieldWidth,
                                   const QString &multipleValuesPlaceholder, QWidget *parent)
    : QWidget(parent), m_rules(std::move(options)), m_unitValue(std::move(unitValue)),
      m_minimumWidth(minimumTextFieldWidth), m_placeholder(multipleValuesPlaceholder)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(PaletteControlStyle::smallSpacing));
    m_field = new PaletteTextField(this);
    m_field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_field->setCommandHandler([this](PaletteNSViewAction action, PaletteTextField *editor) {
        return handleCommand(action, editor);
    });
    // Reading formats the current value; writing goes through the parser, so committed text can
    // also be refused or ignored instead of stored.
    m_field->setTextBinding(ControlBinding<QString>([this] { return text(); }, [this](const QString &t) { setText(t); }));
    if (m_minimumWidth)
        m_field->setMinimumWidth(int(*m_minimumWidth));
    row->addWidget(m_field, 1);
    // Read from the rules, because `options` was moved from in the initialiser list.
    if (m_rules.options().includeSteppers) {
        m_stepper = new PaletteStepper(this);
        m_stepper->setIncrementAction([this] { increment(false); });
        m_stepper->setDecrementAction([this] { decrement(false); });
        row->addWidget(m_stepper);
    }
    m_valueToken = m_unitValue.observe([this](const std::optional<UnitValue> &) { refresh(); });
    watchScale();
    // Gives the placeholder, the text and the stepper their first state without waiting for a
    // change.
    refresh();
}

NewUnitTextField::~NewUnitTextField()
{
    // The field is a child widget, deleted by ~QWidget after this class's members are gone. Its
    // binding calls text() and setText() on this object, so it has to be cut here.
    m_field->unbind();
    // The scale is shared and can outlive the field, while its observer captures `this`.
    unwatchScale();
}

NewUnitTextField *NewUnitTextField::forValue(UnitFieldOptions options, ControlBinding<std::optional<double>> value,
                                             std::optional<double> minimumTextFieldWidth,
                                             const QString &multipleValuesPlaceholder, QWidget *parent)
{
    // A length of 72 becomes UnitValue::length(72) and comes back as the bare 72. On the way back
    // the outer optional is engaged even when the inner one is empty, so "no value" is itself a
    // result, unlike the outer nullopt that singleUnitValue returns.
    auto unitValue = value.map<std::optional<UnitValue>>(
        [](const std::optional<double> &v) { return v ? std::optional(UnitValue::length(*v)) : std::nullopt; },
        [](const std::optional<UnitValue> &u) {
            return std::optional<std::optional<double>>(u ? std::optional(u->value) : std::nullopt);
        });
    return new NewUnitTextField(std::move(options), std::move(unitValue), minimumTextFieldWidth,
                                multipleValuesPlaceholder, parent);
}

void NewUnitTextField::watchScale()
{
    // Without a scale nothing is registered and m_scaleObserver stays -1.
    if (const auto &scale = m_rules.options().currentScale) {
        m_scaleObserver = scale->addChangeObserver([this](const VTScale &) { refresh(); });
    }
}

void NewUnitTextField::unwatchScale()
{
    if (m_scaleObserver >= 0 && m_rules.options().currentScale)
        m_rules.options().currentScale->removeChangeObserver(m_scaleObserver);
    // Back to the "not registered" mark, so that a further call does not remove the same id twice.
    m_scaleObserver = -1;
}

void NewUnitTextField::setCurrentScale(std::shared_ptr<VTScale> scale)
{
    // Compares the pointers: the same scale object keeps its observer, and its own changes already
    // arrive through that.
    if (scale == m_rules.options().currentScale)
        return;
    // Must come before the rules are replaced, since the removal finds the old scale through
    // m_rules; afterwards the old id would be handed to the new scale.
    unwatchScale();
    UnitFieldOptions options = m_rules.options();
    options.currentScale = std::move(scale);
    m_rules = UnitFieldRules(std::move(options));
    watchScale();
    // The value is unchanged, but its text can read differently in the new scale.
    refresh();
}

void NewUnitTextField::setMaximumTextFieldWidth(double width)
{
    m_maximumWidth = width;
    // Infinity, NaN and widths from QWIDGETSIZE_MAX up mean no limit and are kept away from the
    // int conversion, which is undefined for values an int cannot hold. A width of 240.7 becomes
    // 240.
    m_field->setMaximumWidth(std::isfinite(width) && width < QWIDGETSIZE_MAX ? int(width) : QWIDGETSIZE_MAX);
}

void NewUnitTextField::setMultipleValuesPlaceholder(const QString &placeholder)
{
    m_placeholder = placeholder;
    refresh();
}

// The test is for null, not for empty: an empty but non-null placeholder still counts as one for
// the rules.
QString NewUnitTextField::text() const { return m_rules.text(m_unitValue.value(), !m_placeholder.isNull()); }

void NewUnitTextField::setText(const QString &text)
{
    // The parser also receives the current value, so the outcome may depend on more than the text.
    const UnitFieldParse parse = m_rules.parse(text, m_unitValue.value());
    switch (parse.outcome) {
    case UnitFieldParse::Outcome::Write:
        m_unitValue.setValue(parse.value);
        break;
    case UnitFieldParse::Outcome::Refuse:
        // The binding keeps its old value; the beep is the only feedback given here.
        QApplication::beep();
        break;
    case UnitFieldParse::Outcome::Ignore:
        break;
    }
}

void NewUnitTextField::increment(bool tenfold)
{
    // When the rules offer no next value, nothing is written and observers are not disturbed.
    if (auto next = m_rules.incremented(m_unitValue.value(), tenfold))
        m_unitValue.setValue(*next);
}

void NewUnitTextField::decrement(bool tenfold)
{
    if (auto next = m_rules.decremented(m_unitValue.value(), tenfold))
        m_unitValue.setValue(*next);
}

// Returns true when the command was used up here. With a value of 10 and "20" typed, the up arrow
// first commits 20 and then steps from 20. If the text is refused, the step starts from the old
// value and the typed text is replaced by the result.
bool NewUnitTextField::handleCommand(PaletteNSViewAction action, PaletteTextField *editor)
{
    if (action == PaletteNSViewAction::MoveUp || action == PaletteNSViewAction::MoveDown) {
        // Commit what is typed first, then step from the committed value.
        setText(editor->text());
        if (action == PaletteNSViewAction::MoveDown)
            decrement(false);
        else
            increment(false);
        // Needed because refresh() leaves a field alone while it is being edited, so the stepped
        // value would otherwise not show.
        editor->replaceEditedText(text());
        return true;
    }
    // Calling an empty std::function throws, so it is tested first; false reports the command as
    // not handled.
    return m_supplemental ? m_supplemental(action, editor) : false;
}

void NewUnitTextField::refresh()
{
    m_field->setPlaceholderText(m_placeholder);
    // A change arriving from elsewhere must not wipe out text the user is still typing.
    if (!m_field->isEdited())
        m_field->refresh();
    // Null when the options ask for no steppers. Without a value there is nothing to step from, so
    // the stepper is disabled.
    if (m_stepper)
        m_stepper->setEnabled(m_unitValue.value().has_value());
}

// Values field

namespace {

using UnitValues = MultipleValues<UnitValue>;

// Overrides whatever the caller set, so every values field accepts percentages.
UnitFieldOptions withPercentages(UnitFieldOptions options)
{
    options.allowPercentages = true;
    return options;
}

ControlBinding<std::optional<UnitValue>> singleUnitValue(const ControlBinding<UnitValues> &values)
{
    return values.map<std::optional<UnitValue>>([](const UnitValues &v) { return v.singleValue(); },
                                                [](const std::optional<UnitValue> &u) -> std::optional<UnitValues> {
                                                    // An empty value has no counterpart to hand to the
                                                    // gathered values, so none is produced.
                                                    if (!u)
                                                        return std::nullopt;
                                                    return UnitValues::one(*u);
                                                });
}

} // namespace

// The base is initialised before the members, so both uses of `value` in its arguments happen
// before it is moved into m_values.
NewUnitValuesTextField::NewUnitValuesTextField(UnitFieldOptions options, ControlBinding<UnitValues> value,
                                               std::optional<double> minimumTextFieldWidth,
                                               const QString &multipleValuesPlaceholder, QWidget *parent)
    : NewUnitTextField(withPercentages(std::move(options)), singleUnitValue(value), minimumTextFieldWidth,
                       value.value().isMultiple() ? multipleValuesPlaceholder : QString(), parent),
      m_values(std::move(value)), m_mixedPlaceholder(multipleValuesPlaceholder)
{
    // The placeholder stands while the selection is mixed.
    m_valuesToken = m_values.observe([this](const UnitValues &v) {
        // A null string takes the placeholder away again once the selection agrees; the setter
        // refreshes the field as well.
        setMultipleValuesPlaceholder(v.isMultiple() ? m_mixedPlaceholder : QString());
    });
}

NewUnitValuesTextField *NewUnitValuesTextField::forLengths(UnitFieldOptions options,
                                                          ControlBinding<MultipleValues<double>> lengths,
                                                          std::optional<double> minimumTextFieldWidth,
                                                          const QString &multipleValuesPlaceholder, QWidget *parent)
{
    auto values = lengths.map<UnitValues>(
        [](const MultipleValues<double> &v) {
            if (v.isOne())
                return UnitValues::one(UnitValue::length(*v.singleValue()));
            return v.isMultiple() ? UnitValues::multiple() : UnitValues::none();
        },
        [](const UnitValues &u) -> std::optional<MultipleValues<double>> {
            // Only a single value can be written back to the lengths; the mixed and empty states
            // yield no result.
            if (!u.isOne())
                return std::nullopt;
            return MultipleValues<double>::one(u.singleValue()->value);
        });
    return new NewUnitValuesTextField(std::move(options), std::move(values), minimumTextFieldWidth,
                                      multipleValuesPlaceholder, parent);
}

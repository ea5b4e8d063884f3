/*
 * Edits one optional number as text, with optional stepper and reset buttons. The value lives in
 * the binding, not in the widget: typed text is parsed, limited by the step rules and the
 * formatter, and written there, and the observer brings text, placeholder and stepper state up to
 * date through refresh(). The stepper buttons start from the bound value, the up and down keys
 * from the typed text. ValuesTextFieldWithSteppers adapts a value gathered from a selection to
 * that optional number and keeps the original binding as well, to tell a mixed selection from an
 * empty one.
 */
#include "TextFieldWithSteppers.h"

#include "PaletteControlStyle.h"
#include "PaletteStepper.h"
#include "PaletteTextField.h"

#include <Vanta/VFLocalization.h>

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace {

/// The circled cross of the reset button, drawn in the label colour.
QIcon resetIcon(const QPalette &palette)
{
    // The pixmap has twice the 9 by 9 icon size the constructor sets, which leaves enough pixels
    // for a display scaled by two.
    QPixmap pixmap(18, 18);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette.color(QPalette::WindowText));
    painter.setOpacity(0.45);
    painter.drawEllipse(QRectF(1, 1, 16, 16));
    // Only the disc is translucent; the cross goes over it at full opacity in the window colour,
    // so it looks cut out.
    painter.setOpacity(1);
    painter.setPen(QPen(palette.color(QPalette::Window), 2));
    painter.drawLine(QPointF(6, 6), QPointF(12, 12));
    painter.drawLine(QPointF(12, 6), QPointF(6, 12));
    return QIcon(pixmap);
}

} // namespace

TextFieldWithSteppers::TextFieldWithSteppers(ControlBinding<std::optional<double>> value, NumberFieldSettings settings,
                                             QWidget *parent)
    : QWidget(parent), m_value(std::move(value)), m_settings(std::move(settings))
{
    // A caller may pass a null formatter, for instance through forPlainValue(). The methods below
    // use the pointer without a check, so it has to be filled in before the text binding can ask
    // for text.
    if (!m_settings.formatter)
        m_settings.formatter = NumberFormatter::defaultNumberFormatter();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(PaletteControlStyle::smallSpacing));

    m_field = new PaletteTextField(this);
    m_field->setAlignment(m_settings.textAlignment | Qt::AlignVCenter);
    m_field->setResetButton(bool(m_settings.reset));
    m_field->setCommandHandler([this](PaletteNSViewAction action, PaletteTextField *editor) {
        return handleCommand(action, editor);
    });
    // The field holds no number of its own: it asks text() for what to show and hands typed text
    // to setText(). Both lambdas capture `this`, which is why the destructor unbinds the field.
    m_field->setTextBinding(ControlBinding<QString>([this] { return text(); }, [this](const QString &t) { setText(t); }));
    row->addWidget(m_field, 1);

    if (m_settings.reset) {
        m_resetButton = new QToolButton(m_field);
        m_resetButton->setAutoRaise(true);
        m_resetButton->setCursor(Qt::ArrowCursor);
        m_resetButton->setFocusPolicy(Qt::NoFocus);
        m_resetButton->setIcon(resetIcon(palette()));
        m_resetButton->setIconSize(QSize(9, 9));
        m_resetButton->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 0; }"));
        connect(m_resetButton, &QToolButton::clicked, this, [this] {
            if (m_settings.reset)
                m_settings.reset();
        });
    }
    if (m_settings.showSteppers) {
        m_stepper = new PaletteStepper(this);
        m_stepper->setIncrementAction([this] { increment(); });
        m_stepper->setDecrementAction([this] { decrement(); });
        row->addWidget(m_stepper);
    }
    applyWidths();
    // Observing comes after the child widgets are built, because refresh() uses the field and, if
    // there is one, the stepper.
    m_valueToken = m_value.observe([this](const std::optional<double> &) { refresh(); });
    refresh();
}

TextFieldWithSteppers::~TextFieldWithSteppers()
{
    // The field outlives this part of the widget; it must not read through it any more.
    m_field->unbind();
}

TextFieldWithSteppers *TextFieldWithSteppers::forPlainValue(ControlBinding<double> value,
                                                            std::shared_ptr<NumberFormatter> formatter,
                                                            bool showSteppers, Qt::Alignment alignment, double delta,
                                                            QWidget *parent)
{
    NumberFieldSettings settings;
    settings.formatter = std::move(formatter);
    settings.showSteppers = showSteppers;
    settings.textAlignment = alignment;
    settings.delta = delta;
    auto optional = value.map<std::optional<double>>([](double v) { return std::optional<double>(v); },
                                                     [](const std::optional<double> &v) { return v; });
    return new TextFieldWithSteppers(std::move(optional), std::move(settings), parent);
}

void TextFieldWithSteppers::setMaximumTextFieldWidth(double width)
{
    m_settings.maximumTextFieldWidth = width;
    applyWidths();
}

void TextFieldWithSteppers::applyWidths()
{
    m_field->setMinimumWidth(m_settings.minimumTextFieldWidth ? int(*m_settings.minimumTextFieldWidth) : 0);
    const double maximum = m_settings.maximumTextFieldWidth;
    // Infinity, the default, must not reach the conversion to int, which is undefined for it;
    // QWIDGETSIZE_MAX is Qt's value for no maximum.
    m_field->setMaximumWidth(std::isfinite(maximum) && maximum < QWIDGETSIZE_MAX ? int(maximum) : QWIDGETSIZE_MAX);
}

void TextFieldWithSteppers::setShowsMultipleValuesPlaceholder(bool shows)
{
    m_showsMultiplePlaceholder = shows;
    refresh();
}

void TextFieldWithSteppers::setForcesPlaceholder(bool forces)
{
    if (m_settings.forcePlaceholderUse == forces)
        return;
    m_settings.forcePlaceholderUse = forces;
    refresh();
}

QString TextFieldWithSteppers::text() const
{
    const std::optional<double> value = m_value.value();
    // An empty string is what lets the placeholder show through, so no value and a forced
    // placeholder take the same way.
    if (m_settings.forcePlaceholderUse || !value)
        return QString();
    return m_settings.formatter->stringFromNumber(*value);
}

void TextFieldWithSteppers::setText(const QString &text)
{
    // Text the formatter can't read, which may include an emptied field, writes nothing and leaves
    // the bound value as it was.
    const std::optional<double> number = m_settings.formatter->numberFromString(text);
    if (!number)
        return;
    m_value.setValue(m_settings.stepRules().limited(*number, m_settings.formatter.get()));
}

void TextFieldWithSteppers::increment() { step(true); }
void TextFieldWithSteppers::decrement() { step(false); }

void TextFieldWithSteppers::step(bool up)
{
    const std::optional<double> value = m_value.value();
    // Without a value the step is dropped, unless the settings allow it; then it counts from 0.
    // The test matters for direct calls of increment() and decrement(), which a disabled stepper
    // doesn't stop.
    if (!value && !m_settings.stepsWithoutValue)
        return;
    const NumberStepRules rules = m_settings.stepRules();
    const double from = value.value_or(0);
    m_value.setValue(rules.limited(up ? rules.up(from) : rules.down(from), m_settings.formatter.get()));
}

bool TextFieldWithSteppers::handleCommand(PaletteNSViewAction action, PaletteTextField *editor)
{
    if (action != PaletteNSViewAction::MoveUp && action != PaletteNSViewAction::MoveDown)
        return false;
    // The arrows step from what is typed, not from the committed value.
    const std::optional<double> typed = m_settings.formatter->numberFromString(editor->text());
    if (!typed)
        return false;
    const NumberStepRules rules = m_settings.stepRules();
    const double stepped = action == PaletteNSViewAction::MoveUp ? rules.up(*typed) : rules.down(*typed);
    const double x = rules.limited(stepped, m_settings.formatter.get());
    // A refresh set off by this write skips a field that is being edited, so the new text has to
    // be put into the editor explicitly below. It is formatted from the limited number, so the
    // next key press steps on from what was written.
    m_value.setValue(x);
    const QString shown = m_settings.formatter->stringFromNumber(x);
    if (!shown.isEmpty())
        editor->replaceEditedText(shown);
    return true;
}

void TextFieldWithSteppers::refresh()
{
    const QString placeholder = m_showsMultiplePlaceholder && !m_settings.multipleValuesPlaceholder.isEmpty()
                                    ? m_settings.multipleValuesPlaceholder
                                    : m_settings.placeholder;
    m_field->setPlaceholderText(placeholder);
    // Reloading the text during an edit would throw away what the user has typed so far; the
    // placeholder and the stepper can change at any time.
    if (!m_field->isEdited())
        m_field->refresh();
    // This looks at the bound value rather than at the shown text, so a forced placeholder leaves
    // the stepper enabled.
    if (m_stepper)
        m_stepper->setEnabled(m_value.value().has_value() || m_settings.stepsWithoutValue);
}

void TextFieldWithSteppers::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_resetButton) {
        // The button is a child of the field, so its geometry is in the field's coordinates. A
        // strip 16 wide starting at 100 becomes 18 wide starting at 97: the left edge moves out by
        // 3 and the right edge in by 1.
        const QRect strip = PaletteTextField::drawingRects(m_field->rect()).second;
        m_resetButton->setGeometry(strip.adjusted(-3, 0, -1, 0));
    }
}

// Values field

std::optional<double> ValuesTextFieldWithSteppers::shownNumber(const Values &value)
{
    // There are two optionals here: the outer one says whether the selection has a single value,
    // the inner one whether that value is a number. A mixed selection, an empty one and a single
    // absent number all come out as no number.
    if (const auto &single = value.singleValue())
        return *single;
    return std::nullopt;
}

ValuesTextFieldWithSteppers::ValuesTextFieldWithSteppers(ControlBinding<Values> value, NumberFieldSettings settings,
                                                         QWidget *parent)
    : TextFieldWithSteppers(
          value.map<std::optional<double>>(
              [](const Values &v) { return shownNumber(v); },
              [rules = settings.stepRules(), formatter = settings.formatter](const std::optional<double> &x) {
                  // An absent number is passed on as `one` of nothing; whether that may be stored
                  // is left to the binding underneath. The one from optionalNumberValues() drops
                  // it.
                  if (!x)
                      return std::optional<Values>(Values::one(std::nullopt));
                  return std::optional<Values>(Values::one(rules.limited(*x, formatter.get())));
              }),
          [&settings] {
              // The settings are copied, not moved: the order in which constructor arguments are
              // evaluated isn't fixed, and the mapping above reads its rules and formatter from
              // the same object.
              NumberFieldSettings s = settings;
              // This replaces whatever alignment the caller has set.
              s.textAlignment = Qt::AlignLeft;
              return s;
          }(),
          parent),
      m_values(std::move(value))
{
    m_valuesToken = m_values.observe([this](const Values &v) { setShowsMultipleValuesPlaceholder(v.isMultiple()); });
    // The base constructor has already refreshed with the mixed placeholder switched on, its
    // default. Without this call an empty selection would read as mixed until the next change.
    setShowsMultipleValuesPlaceholder(m_values.value().isMultiple());
}

ControlBinding<MultipleValues<std::optional<double>>>
optionalNumberValues(const ControlBinding<MultipleValues<double>> &values)
{
    using Values = MultipleValues<std::optional<double>>;
    // Reading keeps the three states apart, so the field can still tell multiple from none.
    // Writing is narrower: `one` of 5 goes through as 5, and returning no value cancels the write.
    return values.map<Values>(
        [](const MultipleValues<double> &v) {
            if (v.isOne())
                return Values::one(*v.singleValue());
            return v.isMultiple() ? Values::multiple() : Values::none();
        },
        [](const Values &v) -> std::optional<MultipleValues<double>> {
            // The order of the tests matters: isOne() vouches for the outer optional, has_value()
            // for the inner one, and only then can both be dereferenced.
            if (v.isOne() && v.singleValue()->has_value())
                return MultipleValues<double>::one(**v.singleValue());
            return std::nullopt;
        });
}

ValuesTextFieldWithSteppers *ValuesTextFieldWithSteppers::forValues(ControlBinding<MultipleValues<double>> values,
                                                                    NumberFieldSettings settings, QWidget *parent)
{
    return new ValuesTextFieldWithSteppers(optionalNumberValues(values), std::move(settings), parent);
}

ValuesTextFieldWithSteppers *ValuesTextFieldWithSteppers::forIntegerValues(ControlBinding<MultipleValues<qint64>> values,
                                                                           NumberFieldSettings settings, QWidget *parent)
{
    auto mapped = values.map<Values>(
        [](const MultipleValues<qint64> &v) {
            if (v.isOne())
                return Values::one(double(*v.singleValue()));
            return v.isMultiple() ? Values::multiple() : Values::none();
        },
        [](const Values &v) -> std::optional<MultipleValues<qint64>> {
            if (!v.isOne() || !v.singleValue()->has_value())
                return std::nullopt;
            // Typing 2.7 gives 2 and -2.7 gives -2. The range test has to come before the cast,
            // since converting a double that doesn't fit is undefined; NaN passes both comparisons
            // and is caught by isfinite() alone.
            const double x = std::trunc(**v.singleValue());
            // 2^63 itself does not fit.
            if (!std::isfinite(x) || x < -9223372036854775808.0 || x >= 9223372036854775808.0)
                return std::nullopt;
            return MultipleValues<qint64>::one(qint64(x));
        });
    return new ValuesTextFieldWithSteppers(std::move(mapped), std::move(settings), parent);
}

ValuesTextFieldWithSteppers *ValuesTextFieldWithSteppers::forAngle(ControlBinding<MultipleValues<double>> angle,
                                                                   bool showSteppers, QWidget *parent)
{
    NumberFieldSettings settings;
    settings.formatter = std::make_shared<AngleFormatter>();
    settings.delta = 1;
    settings.showSteppers = showSteppers;
    // The plain placeholder stays unset, so an empty selection shows a blank field and only a
    // mixed one shows this word.
    settings.multipleValuesPlaceholder = VFLocalizedString("Localizable", "mixed");
    return forValues(std::move(angle), std::move(settings), parent);
}

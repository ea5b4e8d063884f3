/*
 * Connects the sliders, grey swatches and hex text of three small editors to one optional colour
 * binding each. A user's change goes to setComponent(), setAlpha() or setText(), which builds a
 * whole new colour from the binding's current one and writes it to the binding. The binding's
 * observer then brings the colour back through readColor() or updateText(), the same road that
 * changes from elsewhere take. The constructors build their controls before the first read,
 * because that read already writes into them.
 */
#include "ComponentPickers.h"

#include "ColorComponentFormatter.h"
#include "ColorSlider.h"
#include "ColorSwatch.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

namespace {

// Joins a value handler to the two ends of a gesture in the order the slider track takes them.
// Both ends may be empty functions, as they are with the default gesture.
ColorSliderTrack::Callbacks callbacks(std::function<void(double)> changed, const ColorEditGesture &gesture)
{
    return {std::move(changed), gesture.begin, gesture.end};
}

/// One of the grey picker's swatches: a click writes its level.
class GraySwatch : public QWidget
{
public:
    GraySwatch(double white, std::function<void(double)> chosen, QWidget *parent)
        : QWidget(parent), m_white(white), m_chosen(std::move(chosen))
    {
        setObjectName(QStringLiteral("graySwatch"));
        setFixedSize(13, 13);
        // The level becomes whole percent, so 0.25 gives "25%"; arg() replaces only %1 and the
        // last % sign stays as text.
        setToolTip(QObject::tr("%1%").arg(int(white * 100)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The half-pixel inset puts the one-pixel outline on pixel centres, from 0.5 to 12.5 in
        // the 13-point square, so its straight sides stay sharp and are not cut off.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        QColor grey = VTColor::gray(m_white).toQColor();
        if (!isEnabled())
            grey = PaletteColors::withSystemEffect(grey, PaletteColors::SystemEffect::Disabled, palette());
        painter.fillPath(shape, grey);
        painter.setPen(QPen(PaletteColors::tertiaryLabel(palette()), 1));
        painter.drawPath(shape);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the swatch and released outside chooses nothing.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_chosen)
            m_chosen(m_white);
    }

private:
    double m_white;
    std::function<void(double)> m_chosen;
};

} // namespace

// Component pickers ------------------------------------------------------------------------------

ColorComponentPicker::ColorComponentPicker(ColorComponentSpace space, OptionalColorBinding color, ColorEditGesture gesture,
                                           QWidget *parent)
    : QWidget(parent), m_space(space), m_color(std::move(color))
{
    setObjectName(QStringLiteral("colorComponentPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    const int n = ColorComponents::count(space);
    for (int i = 0; i < n; ++i) {
        // The slider's binding refers to this Property, so each one is allocated by itself:
        // growing the vector moves the pointers but not the properties.
        m_values.push_back(std::make_unique<Property<double>>(1.0));
        ColorSlider::Options options;
        options.label = ColorComponents::label(space, i);
        options.formatter = ColorComponents::formatter(space, i);
        options.delta = ColorComponents::delta(space, i);
        options.drawBackgroundCheckerboard = space == ColorComponentSpace::Grayscale;
        auto *slider = new ColorSlider(ControlBinding<double>::to(*m_values.back()), options,
                                       callbacks([this, i](double v) { setComponent(i, v); }, gesture), this);
        m_sliders.push_back(slider);
        column->addWidget(slider);
    }
    if (space == ColorComponentSpace::Grayscale) {
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        // Swatches write component 0, the only one they deal with, through setComponent() as the
        // slider does, but outside any gesture.
        for (double white : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            if (!m_graySwatches.empty())
                row->addStretch(1);
            auto *swatch = new GraySwatch(white, [this](double w) { setComponent(0, w); }, this);
            m_graySwatches.push_back(swatch);
            row->addWidget(swatch);
        }
        column->addLayout(row);
    }
    m_colorToken = m_color.observe([this](const std::optional<VTColor> &) { readColor(); });
    readColor();
    // readColor() refreshes the tracks only when it gets components, so without a colour this call
    // is what gives the sliders their first track colours.
    refreshTracks();
}

ColorComponentPicker::~ColorComponentPicker() = default;

std::vector<double> ColorComponentPicker::values() const
{
    std::vector<double> values;
    for (const auto &value : m_values)
        values.push_back(value->value());
    return values;
}

// Replaces one entry in a copy of the component values and makes a colour of them all. Without a
// current colour the other components come from the values last held, and the new colour is
// opaque; so this can turn no colour into a colour, which AlphaPicker::setAlpha() does not.
void ColorComponentPicker::setComponent(int index, double value)
{
    std::vector<double> components = values();
    components[size_t(index)] = value;
    const std::optional<VTColor> current = m_color.value();
    m_color.setValue(ColorComponents::make(m_space, components, current ? current->alphaComponent() : 1.0));
    refreshTracks();
}

void ColorComponentPicker::readColor()
{
    // When the colour yields no components, the sliders and tracks keep what they last showed.
    if (const auto components = ColorComponents::read(m_space, m_color.value())) {
        for (size_t i = 0; i < m_values.size(); ++i)
            m_values[i]->setValue((*components)[i]);
        refreshTracks();
    }
}

void ColorComponentPicker::refreshTracks()
{
    const std::vector<double> components = values();
    // Each track is computed from all the components, so a change of one slider means new colours
    // for the others too.
    for (size_t i = 0; i < m_sliders.size(); ++i)
        m_sliders[i]->setColors(ColorComponents::trackColors(m_space, components, int(i)));
}

// Opacity --------------------------------------------------------------------------------------

AlphaPicker::AlphaPicker(OptionalColorBinding color, const QString &label, bool textField, ColorEditGesture gesture,
                         QWidget *parent)
    : QWidget(parent), m_color(std::move(color))
{
    setObjectName(QStringLiteral("alphaPicker"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ColorSlider::Options options;
    options.label = label;
    // The textField flag has no other effect than this choice between a percentage formatter and
    // none.
    options.formatter = textField ? ColorComponentFormatter::percentage() : nullptr;
    options.drawBackgroundCheckerboard = true;
    m_slider = new ColorSlider(ControlBinding<double>::to(m_alpha), options,
                               callbacks([this](double v) { setAlpha(v); }, gesture), this);
    layout->addWidget(m_slider);
    m_colorToken = m_color.observe([this](const std::optional<VTColor> &) { readColor(); });
    readColor();
}

AlphaPicker::~AlphaPicker() = default;

void AlphaPicker::setAlpha(double alpha)
{
    const std::optional<VTColor> current = m_color.value();
    // No colour stays no colour, since there is nothing to give the alpha to.
    m_color.setValue(current ? std::optional<VTColor>(current->colorWithAlphaComponent(alpha)) : std::nullopt);
}

void AlphaPicker::readColor()
{
    const std::optional<VTColor> current = m_color.value();
    if (current)
        m_alpha.setValue(current->alphaComponent());
    // Without a colour the slider keeps its last alpha, and its track runs from clear to opaque
    // white.
    const VTColor shown = current.value_or(VTColor::whiteColor());
    m_slider->setColors({shown.colorWithAlphaComponent(0), shown.colorWithAlphaComponent(1)});
}

// Hex field ------------------------------------------------------------------------------------

HexField::HexField(OptionalColorBinding color, QWidget *parent) : QWidget(parent), m_color(std::move(color))
{
    setObjectName(QStringLiteral("hexField"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new PaletteLabel(tr("Hex Color #"), std::nullopt, this));
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("hexText"));
    m_field->setMaximumWidth(70);
    m_field->setToolTip(tr("Hex color number"));
    row->addWidget(m_field);
    // textEdited comes only from the user's editing, not from QLineEdit::setText(), so the text
    // written by updateText() does not come back here as typed.
    connect(m_field, &QLineEdit::textEdited, this, [this](const QString &typed) { setText(typed); });
    m_colorToken = m_color.observe([this](const std::optional<VTColor> &) { updateText(); });
    updateText();
}

HexField::~HexField() = default;

void HexField::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Stored before the colour is written, because the observer's updateText() may replace it with
    // the colour's own hex form during that write.
    m_text = text;
    // While the user types, the field already holds this text; setting it again would send the
    // cursor to the end.
    if (m_field->text() != text)
        m_field->setText(text);
    const std::optional<VTColor> current = m_color.value();
    if (const auto color = ColorComponents::colorFromHexText(text, current ? current->alphaComponent() : 1.0))
        m_color.setValue(*color);
}

void HexField::updateText()
{
    const std::optional<VTColor> color = m_color.value();
    m_text = color ? ColorComponents::hexString(*color) : QString();
    // An equal text is left alone for the same reason, to keep the cursor where it is.
    if (m_field->text() != m_text)
        m_field->setText(m_text);
}

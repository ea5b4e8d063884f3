/*
 * Lays out two or three small tool buttons in a row, with icons painted in code. White and black
 * write a fixed opaque sRGB colour through the binding, while clear runs an action obtained from
 * ColorEnvironment. The clear button is made only on request, so clearButton() is null otherwise.
 */
#include "ColorQuickShotButtons.h"

#include "ColorEnvironment.h"

#include <TavloUI/Palettes/PaletteConstants.h>

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QToolButton>

namespace {

constexpr int quickButtonSize = 13;

/// A 13-point square of one colour; the clear button is white, struck through in red.
QIcon quickIcon(const QColor &fill, bool struck)
{
    // Twice the pixels at a pixel ratio of 2: the pixmap is 26 by 26, while the painting below
    // stays in 13-point coordinates.
    QPixmap pixmap(QSize(quickButtonSize, quickButtonSize) * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-point inset keeps the outline whole: the square runs from 0.5 to 12.5, and the
    // 1-point pen covers 0 to 13.
    const QRectF square(0.5, 0.5, quickButtonSize - 1, quickButtonSize - 1);
    painter.setPen(QPen(QColor(128, 128, 128, 160), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(square, 1, 1);
    if (struck) {
        painter.setPen(QPen(Qt::red, 1));
        painter.drawLine(square.bottomLeft(), square.topRight());
    }
    return QIcon(pixmap);
}

QToolButton *quickButton(const QString &name, const QIcon &icon, const QString &help)
{
    // Made without a parent; setLayout() at the end of the constructor gives the button to the
    // widget.
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setIconSize(QSize(quickButtonSize, quickButtonSize));
    button->setAutoRaise(true);
    button->setToolTip(help);
    return button;
}

} // namespace

ColorQuickShotButtons::ColorQuickShotButtons(OptionalColor color, bool offersClear, QWidget *parent)
    : QWidget(parent), m_color(std::move(color))
{
    setObjectName(QStringLiteral("colorQuickShotButtons"));
    auto *line = new QHBoxLayout;
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(int(SpacingConstants::small));
    line->setAlignment(Qt::AlignVCenter);
    if (offersClear) {
        m_clear = quickButton(QStringLiteral("colorClearButton"), quickIcon(Qt::white, true), tr("No color"));
        // The action is looked up at the click, since the buttons may not yet sit in their palette
        // when they are constructed, and is run at once by the second pair of parentheses.
        connect(m_clear, &QToolButton::clicked, this, [this] { ColorEnvironment::clearColorAction(this)(); });
        line->addWidget(m_clear);
    }
    m_white = quickButton(QStringLiteral("colorWhiteButton"), quickIcon(Qt::white, false), tr("White"));
    connect(m_white, &QToolButton::clicked, this, [this] { m_color.setValue(VTColor::srgb(1, 1, 1, 1)); });
    line->addWidget(m_white);
    m_black = quickButton(QStringLiteral("colorBlackButton"), quickIcon(Qt::black, false), tr("Black"));
    connect(m_black, &QToolButton::clicked, this, [this] { m_color.setValue(VTColor::srgb(0, 0, 0, 1)); });
    line->addWidget(m_black);
    setLayout(line);
}

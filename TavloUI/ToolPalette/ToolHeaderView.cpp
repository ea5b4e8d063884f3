#include "ToolHeaderView.h"

#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Graphics/Graphic.h>
#include <TavloShapes/Graphics/ToolGraphics.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtCore/QEvent>

#include <algorithm>
#include <initializer_list>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

bool among(int type, std::initializer_list<int> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

} // namespace

QString ToolHeaderView::helpText(int toolType)
{
    switch (toolType) {
    case 0:
        return QStringLiteral("Click to select. Ctrl- or Shift-click to adjust the selection. Ctrl, Alt, and "
                              "Shift will modify move, resize, and rotation operations.");
    case 1: return QStringLiteral("Hold Ctrl to disable guides, or Shift to restrict to square aspect ratio.");
    case 2:
        return QStringLiteral(
            "Click on canvas to add a midpoint. Double-click to end the line without connecting to a shape.");
    case 3:
        return QStringLiteral(
            "Drag to draw a simple line, or click for each desired point and double-click to end the line.");
    case 4:
        return QStringLiteral(
            "Click to edit text or create a new text shape. Drag to create a text shape with a fixed width.");
    case 5:
        return QStringLiteral("Click at each vertex to create a custom shape, then double-click to close. "
                              "Ctrl-drag to extend B\u00e9zier handles.");
    case 6:
        return QStringLiteral("Click or drag a vector point to select or move it. Double-click to add points. "
                              "Ctrl-drag to extend B\u00e9zier handles. Press delete to remove a point, or nudge "
                              "it with the arrow keys.");
    case 7: return QStringLiteral("Click and drag to create artboards.");
    case 8:
        return QStringLiteral("Click to add a child of the selected shape(s). Alt-click to add a sibling; "
                              "Shift-click to add a parent; and Ctrl-click to add an unconnected shape using "
                              "the base shape style.");
    case 9:
        return QStringLiteral("Alt-click to adopt a graphic\u2019s style, then click to \u201cbrush\u201d the "
                              "selected style attributes onto other graphics.");
    case 10:
        return QStringLiteral(
            "Alt-click a graphic to load it onto the stamp, then click to stamp copies onto the canvas.");
    case 11:
        return QStringLiteral("Magnets can guide where connection lines attach to shapes.\n\n Click on a shape to add "
                              "a magnet. Drag a magnet to move it. Alt-click a magnet to delete it.");
    case 12:
        return QStringLiteral(
            "Click on the canvas to zoom in. Alt-click to zoom out. Drag to zoom to a specific area.");
    case 13: return QStringLiteral("Drag on the canvas to pan around.");
    case 14: return QStringLiteral("Click an object to perform its action, if it has one.");
    default: return {};
    }
}

QString ToolHeaderView::helpAnchor(const QString &label)
{
    return QStringLiteral("anchor:tool-") + label.toLower().replace(u' ', u'-');
}

ToolHeaderView::ToolHeaderView(int toolType, TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_toolType(toolType), m_viewModel(viewModel),
      m_viewModelLifetime(viewModel ? viewModel->lifetime() : std::weak_ptr<const bool>()), m_name(new QLabel),
      m_help(new QLabel(helpText(toolType)))
{
    setObjectName(QStringLiteral("contextToolHeader"));
    WindowControllerInterface *windows = viewModel ? viewModel->tavloWindowController() : nullptr;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setSpacing(13);
    if (windows) {
        const QIcon image = windows->imageForTool(toolType);
        if (!image.isNull()) {
            auto *picture = new QLabel;
            picture->setObjectName(QStringLiteral("toolHeaderImage"));
            picture->setPixmap(image.pixmap(24, 24));
            row->addWidget(picture);
        }
    }
    const QString longName = windows ? windows->longLabelForTool(toolType) : QString();
    m_name->setText(longName.isEmpty() ? tr("Tool") : longName);
    m_name->setObjectName(QStringLiteral("toolHeaderName"));
    row->addWidget(m_name);
    row->addStretch(1);
    auto *commands = new QHBoxLayout;
    commands->setSpacing(3);
    const auto addCommand = [&](QAbstractButton *button, const QString &name) {
        button->setObjectName(name);
        commands->addWidget(button);
    };
    const QString resetTip = tr("Reset the tool to use the unadjusted canvas style");
    // The style brush and the rubber stamp let go of what they hold. The zoom tool holds
    // nothing, so it offers no such button.
    if (among(toolType, {9, 10})) {
        auto *clear = new QToolButton;
        clear->setText(tr("Clear"));
        clear->setToolTip(resetTip);
        connect(clear, &QToolButton::clicked, this, [this, toolType] {
            if (m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime))
                if (WindowControllerInterface *controller = m_viewModel->tavloWindowController())
                    controller->clearToolContents(toolType);
        });
        addCommand(clear, QStringLiteral("clear"));
    }
    if (among(toolType, {1, 2, 3, 4, 5, 7})) {
        auto *reset = new QToolButton;
        reset->setText(QStringLiteral("\u21ba"));
        reset->setToolTip(resetTip);
        connect(reset, &QToolButton::clicked, this, &ToolHeaderView::resetToCanvasStyle);
        addCommand(reset, QStringLiteral("reset"));
    }
    if (among(toolType, {1, 2, 3, 4, 5, 7, 9, 10})) {
        auto *sample = new QToolButton;
        sample->setText(QStringLiteral("\u2710"));
        sample->setCheckable(true);
        sample->setToolTip(tr("Use the style from an existing graphic"));
        sample->setChecked(windows && windows->sampleModeForTool(toolType));
        connect(sample, &QToolButton::toggled, this, [this, toolType](bool on) {
            if (m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime))
                if (WindowControllerInterface *controller = m_viewModel->tavloWindowController())
                    controller->setSampleModeForTool(toolType, on);
        });
        addCommand(sample, QStringLiteral("sample"));
    }
    auto *help = new HelpButton([this, toolType] {
        if (!m_viewModel || !TavloViewModel::isAlive(m_viewModelLifetime))
            return;
        WindowControllerInterface *controller = m_viewModel->tavloWindowController();
        const QString label = controller ? controller->unlocalizedLabelForTool(toolType) : QString();
        if (!label.isEmpty())
            ApplicationHelp::show(helpAnchor(label), this);
    });
    addCommand(help, QStringLiteral("help"));
    row->addLayout(commands);
    column->addLayout(row);
    m_help->setObjectName(QStringLiteral("toolHeaderHelp"));
    m_help->setWordWrap(true);
    // The secondary text colour of whichever appearance is in force.
    showHelpColor();
    QFont small = m_help->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    m_help->setFont(small);
    column->addWidget(m_help);
}

void ToolHeaderView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        showHelpColor();
}

void ToolHeaderView::showHelpColor()
{
    if (!m_help)
        return;
    QPalette colors = m_help->palette();
    colors.setColor(QPalette::WindowText, PaletteColors::secondaryLabel(palette()));
    m_help->setPalette(colors);
}

QAbstractButton *ToolHeaderView::command(const QString &name) const
{
    return findChild<QAbstractButton *>(name);
}

void ToolHeaderView::resetToCanvasStyle()
{
    if (!m_viewModel || !TavloViewModel::isAlive(m_viewModelLifetime))
        return;
    VTModel *canvas = m_viewModel->currentModel();
    WindowControllerInterface *controller = m_viewModel->tavloWindowController();
    if (!canvas || !controller)
        return;
    const GraphicPtr prototype = controller->prototypeForTool(m_toolType, canvas);
    const VTModelPtr theme = canvas->theme();
    if (!prototype || !theme)
        return;
    prototype->resetInheritance();
    theme->applyToGraphic(*prototype);
    ToolGraphics::resetToolNonThemeableAttributes(*prototype);
}

#include "PaletteToolbar.h"

#include "EllipsisMenuButton.h"
#include "StyleTray.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

#include <cmath>

namespace {

bool shown(const char *key)
{
    return VFPreference::preferenceForKey(QString::fromLatin1(key), true)->boolValue();
}

void send(const std::function<void()> &command)
{
    if (command)
        command();
}

} // namespace

ZoomTextField::ZoomTextField(TavloViewModel *viewModel, const PaletteToolbarCommands &commands, QWidget *parent)
    : QLineEdit(parent), m_viewModel(viewModel), m_commands(commands)
{
    setObjectName(QStringLiteral("zoomTextField"));
    setAlignment(Qt::AlignCenter);
    setFrame(false);
    // Room for the widest zoom ("6400%"), and never less than 40 points.
    setFixedWidth(std::max(40, fontMetrics().horizontalAdvance(QStringLiteral("6400%")) + 8));
    connect(this, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Only text the formatter reads changes the value.
        if (const auto value = parse(text))
            m_zoomValue = value;
    });
    connect(this, &QLineEdit::returnPressed, this, &ZoomTextField::commitZoomValue);
    if (m_viewModel) {
        NotificationCenter &center = m_viewModel->notificationCenter();
        for (const QString &name : {TavloViewModel::ZoomLevelDidChange, TavloViewModel::CurrentModelDidChangeNotification})
            m_tokens.push_back(center.addObserver(name, nullptr, [this](const Notification &n) {
                // Another window's zoom is none of this field's business.
                if (n.sender == m_viewModel)
                    refreshZoomValue(false);
            }));
    }
    refreshZoomValue(false);
}

QString ZoomTextField::format(double zoom)
{
    return QString::number(std::lround(zoom * 100)) + QLatin1Char('%');
}

std::optional<double> ZoomTextField::parse(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.endsWith(QLatin1Char('%')))
        digits.chop(1);
    bool ok = false;
    const double percent = digits.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(percent))
        return std::nullopt;
    return percent / 100;
}

void ZoomTextField::show(const std::optional<double> &value)
{
    m_zoomValue = value;
    setText(value ? format(*value) : QString());
    setPlaceholderText(m_viewModel ? format(m_viewModel->zoomLevel()) : QString());
}

void ZoomTextField::refreshZoomValue(bool returnFocus)
{
    if (!m_viewModel) {
        show(std::nullopt);
        setPlaceholderText(QString());
        return;
    }
    if (m_viewModel->fitInWindow()) {
        // Fitting the window: the fitted zoom shows as the placeholder; the focus stays.
        show(std::nullopt);
        return;
    }
    show(m_viewModel->zoomLevel());
    if (returnFocus)
        send(m_commands.makeCanvasFirstResponderOrClear);
}

void ZoomTextField::commitZoomValue()
{
    if (!m_viewModel || !m_zoomValue)
        return;
    // The view model refuses zooms that are not positive and keeps them within its levels.
    m_viewModel->setZoomLevelForSelectedCanvases(*m_zoomValue);
    send(m_commands.makeCanvasFirstResponderOrClear);
}

void ZoomTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
        commitZoomValue();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        refreshZoomValue(true);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

bool ZoomTextField::focusNextPrevChild(bool)
{
    // Tab commits; it does not move on to the next control.
    return false;
}

void ZoomTextField::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // The digits are selected, not the percent sign.
    QTimer::singleShot(100, this, [this] {
        if (!hasFocus() || text().isEmpty())
            return;
        setSelection(0, int(text().size()) - 1);
    });
}

void ZoomTextField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    refreshZoomValue(false);
}

ZoomControls::ZoomControls(TavloViewModel *viewModel, const PaletteToolbarCommands &commands, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_commands(commands)
{
    setObjectName(QStringLiteral("zoomControls"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(8);
    auto makeButton = [this](const QString &name, const QString &symbol, const QString &text) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setText(text);
        button->setProperty("symbolName", symbol);
        return button;
    };
    m_zoomOut = makeButton(QStringLiteral("zoomOutButton"), QStringLiteral("minus"), QStringLiteral("\u2212"));
    m_field = new ZoomTextField(viewModel, commands, this);
    m_zoomIn = makeButton(QStringLiteral("zoomInButton"), QStringLiteral("plus"), QStringLiteral("+"));
    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::VLine);
    divider->setContentsMargins(0, 6, 0, 6);
    QToolButton *menuButton =
        makeEllipsisMenuButton(QStringLiteral("zoomMenuButton"), [this](QMenu &menu) { fillMenu(menu); }, this);
    for (QWidget *widget : std::initializer_list<QWidget *> {m_zoomOut, m_field, m_zoomIn, divider, menuButton})
        row->addWidget(widget);
    setFixedHeight(int(HUDConstants::HUDControlHeight));
    connect(m_zoomOut, &QToolButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->zoomOut();
    });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] {
        if (m_viewModel)
            m_viewModel->zoomIn();
    });
}

void ZoomControls::fillMenu(QMenu &menu)
{
    menu.addAction(tr("Zoom to Actual Size"), this, [this] { send(m_commands.zoomToActualSize); });
    menu.addAction(tr("Zoom to Selection"), this, [this] { send(m_commands.zoomToSelection); });
    menu.addAction(tr("Previous Zoom"), this, [this] { send(m_commands.previousZoom); });
    menu.addSeparator();
    QAction *autoZoom = menu.addAction(tr("Auto-Zoom"));
    autoZoom->setObjectName(QStringLiteral("autoZoomToggle"));
    autoZoom->setCheckable(true);
    VTModel *canvas = m_viewModel ? m_viewModel->currentModel() : nullptr;
    // Without a canvas the toggle shows off and changes nothing.
    autoZoom->setChecked(canvas && m_viewModel->settings(canvas)->zoomFitInWindow.get());
    autoZoom->setEnabled(canvas != nullptr);
    connect(autoZoom, &QAction::triggered, this, [this] {
        if (m_viewModel && m_viewModel->currentModel())
            m_viewModel->toggleFitInWindow();
    });
}

PaletteToolbar::PaletteToolbar(TavloViewModel *viewModel, const PaletteToolbarCommands &commands, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("paletteToolbar"));
    setFixedHeight(stripHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(leadingInset, 0, int(SpacingConstants::normal), 0);
    row->setSpacing(0);
    m_zoom = new ZoomControls(viewModel, commands, this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("paletteSelectionStatus"));
    m_status->setFixedHeight(int(HUDConstants::HUDControlHeight));
    m_styleTray = new PaletteStyleWidget(viewModel, false, this);
    row->addWidget(m_zoom, 0, Qt::AlignVCenter);
    row->addSpacing(int(SpacingConstants::normal));
    row->addStretch(1);
    row->addWidget(m_status, 0, Qt::AlignVCenter);
    row->addSpacing(int(SpacingConstants::normal));
    row->addStretch(1);
    row->addWidget(m_styleTray, 0, Qt::AlignVCenter);
    for (QWidget *element : elements())
        element->installEventFilter(this);

    for (const char *key : {zoomControlsShownKey, statusTextShownKey, styleTrayShownKey})
        m_tokens.push_back(VFPreference::addObserverForPreference(VFPreference::preferenceForKey(QString::fromLatin1(key), true),
                                                                  [this](VFPreference *) { applyPreferences(); }));
    applyPreferences();
    if (m_viewModel) {
        // The count follows the canvas shown and its graphics as well as its selection.
        NotificationCenter &center = m_viewModel->notificationCenter();
        TavloViewModel *model = m_viewModel;
        for (const QString &name : {TavloViewModel::CurrentModelDidChangeNotification, TavloViewModel::SelectionDidChange})
            m_tokens.push_back(center.addObserver(name, nullptr, [this, model](const Notification &n) {
                if (n.sender == model)
                    refreshStatus();
            }));
        m_tokens.push_back(center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
                                              [this, model](const Notification &n) {
                                                  if (n.sender == model->currentSelection())
                                                      refreshStatus();
                                              }));
        for (const char *name : {ModelNotifications::ModelAddedGraphicsNotification, ModelNotifications::ModelRemovedGraphicsNotification})
            m_tokens.push_back(center.addObserver(QString::fromLatin1(name), nullptr, [this, model](const Notification &n) {
                if (n.sender == model->currentModel())
                    refreshStatus();
            }));
        m_tokens.push_back(m_viewModel->observeCurrentModel([this](VTModel *) { refreshStatus(); }));
        m_tokens.push_back(m_viewModel->observeCurrentSelection([this](const VTSelectionPtr &) { refreshStatus(); }));
    }
    refreshStatus();
}

PaletteToolbar::~PaletteToolbar() = default;

bool PaletteToolbar::anyElementShown()
{
    return shown(zoomControlsShownKey) || shown(statusTextShownKey) || shown(styleTrayShownKey);
}

void PaletteToolbar::applyPreferences()
{
    m_zoom->setVisible(shown(zoomControlsShownKey));
    m_status->setVisible(shown(statusTextShownKey));
    m_styleTray->setVisible(shown(styleTrayShownKey));
    // Shown or hidden in its window only (never as a window of its own).
    if (parentWidget() || !anyElementShown())
        setVisible(anyElementShown());
}

void PaletteToolbar::refreshStatus()
{
    // The label repaints itself when its text changes, and the layout moves it when its width
    // does: the shape under it follows (an empty text has none).
    m_status->setText(m_viewModel ? m_viewModel->selectionStatusText() : QString());
    updateShapes();
}

std::array<QWidget *, 3> PaletteToolbar::elements() const
{
    return {m_zoom, m_status, m_styleTray};
}

QRectF PaletteToolbar::shapeOf(const QWidget *element) const
{
    if (element->isHidden() || (element == m_status && m_status->text().isEmpty()))
        return {};
    return QRectF(element->geometry()).adjusted(-6, -3, 6, 3).intersected(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

void PaletteToolbar::updateShapes()
{
    const std::array<QWidget *, 3> all = elements();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const QRectF shape = shapeOf(all[i]);
        if (shape == m_shapes[i])
            continue;
        // With the pen's half pixel on either side.
        for (const QRectF &area : {m_shapes[i], shape})
            if (!area.isEmpty())
                update(area.adjusted(-1, -1, 1, 1).toAlignedRect());
        m_shapes[i] = shape;
    }
}

bool PaletteToolbar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        updateShapes();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void PaletteToolbar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateShapes();
}

void PaletteToolbar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = palette().color(QPalette::Window);
    fill.setAlphaF(0.92);
    QColor outline = palette().color(QPalette::Mid);
    outline.setAlphaF(0.6);
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(fill);
    const std::array<QWidget *, 3> all = elements();
    for (std::size_t i = 0; i < all.size(); ++i) {
        m_shapes[i] = shapeOf(all[i]);
        if (!m_shapes[i].isEmpty())
            painter.drawRoundedRect(m_shapes[i], m_shapes[i].height() / 2, m_shapes[i].height() / 2);
    }
}

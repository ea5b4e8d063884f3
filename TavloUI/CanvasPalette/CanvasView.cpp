#include "CanvasView.h"

#include "CanvasDocumentObserver.h"
#include "CanvasIcon.h"
#include "CanvasListView.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContainer.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QStyleOptionComboBox>
#include <QtWidgets/QStylePainter>
#include <QtWidgets/QVBoxLayout>

// CanvasPicker ------------------------------------------------------------------------------------

CanvasPicker::CanvasPicker(TavloViewModel &viewModel, QWidget *parent)
    : QComboBox(parent), m_viewModel(viewModel), m_viewModelLifetime(viewModel.lifetime())
{
    setObjectName(QStringLiteral("canvasPicker"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QComboBox::activated, this, [this](int index) { chooseCanvas(itemData(index).toInt()); });
    NotificationCenter &center = m_viewModel.notificationCenter();
    m_tokens.push_back(center.addObserver(TavloViewModel::CurrentModelDidChangeNotification, &m_viewModel,
                                          [this](const Notification &) { reload(); }));
    m_tokens.push_back(VFPreference::addObserverForPreference(
        VFPreference::preferenceForKey(CanvasViewDisplayThumbnailsPreference, true), [this](VFPreference *) {
            // Made again at once, also while the first thumbnail is still on its way.
            clear();
            reload();
        }));
    m_tokens.push_back(PaletteConstants::shared().controlSize.observe([this](const PaletteControlSize &) {
        // Thumbnails of the new size come with the next menu.
        clear();
        reload();
    }));
    m_document = std::make_unique<CanvasDocumentObserver>(
        m_viewModel, [this] { reload(); },
        [this](const VTModel *model) {
            // A renamed canvas keeps its item (and its thumbnail) under the new title.
            const int index = findData(model->uniqueID());
            if (index >= 0 && itemText(index) != titleFor(*model))
                setItemText(index, titleFor(*model));
            update();
        });
    reload();
}

CanvasPicker::~CanvasPicker() = default;

bool CanvasPicker::showThumbnails() const
{
    return VFPreference::preferenceForKey(CanvasViewDisplayThumbnailsPreference, true)->boolValue();
}

QString CanvasPicker::titleFor(const VTModel &model)
{
    return model.isReferenceModel() ? tr("Symbols") : model.sheetTitle();
}

QString CanvasPicker::faceTitle() const
{
    if (!TavloViewModel::isAlive(m_viewModelLifetime))
        return {};
    const VTModel *current = m_viewModel.currentModel();
    return current ? titleFor(*current) : QString();
}

CanvasIcon *CanvasPicker::iconAt(int index) const
{
    return index >= 0 && index < int(m_icons.size()) ? m_icons[std::size_t(index)].get() : nullptr;
}

void CanvasPicker::reload()
{
    if (m_reloading || !TavloViewModel::isAlive(m_viewModelLifetime))
        return;
    const VTModel *current = m_viewModel.currentModel();
    if (!current)
        return;
    m_reloading = true;
    const VTPortfolio *portfolio = current->portfolio();
    bool rebuild;
    if (!portfolio) {
        rebuild = count() > 0;
    } else {
        // Canvases added, removed or moved.
        const std::vector<VTModelPtr> &models = portfolio->models();
        rebuild = count() != int(models.size());
        for (int i = 0; !rebuild && i < count(); ++i)
            rebuild = itemData(i).toInt() != models[std::size_t(i)]->uniqueID();
    }
    if (!rebuild && count() > 0)
        rebuild = itemIcon(0).isNull() == showThumbnails();
    if (rebuild)
        rebuildMenu();
    setCurrentIndex(findData(current->uniqueID()));
    const double fontSize = PaletteConstants::shared().controlFontSize();
    if (font().pointSizeF() != fontSize) {
        QFont sized = font();
        sized.setPointSizeF(fontSize);
        setFont(sized);
    }
    update();
    m_reloading = false;
}

void CanvasPicker::rebuildMenu()
{
    ++m_rebuilds;
    clear();
    m_icons.clear();
    const VTModel *current = m_viewModel.currentModel();
    const VTPortfolio *portfolio = current ? current->portfolio() : nullptr;
    if (!portfolio)
        return;
    const PaletteControlSize controlSize = PaletteConstants::shared().controlSize.get();
    const double side = canvasThumbnailSize(controlSize);
    setIconSize(QSize(int(side), int(side)));
    for (const VTModelPtr &model : portfolio->models()) {
        const int index = count();
        addItem(titleFor(*model), model->uniqueID());
        auto icon = std::make_unique<CanvasIcon>(model, QSizeF(side, side));
        if (showThumbnails()) {
            connect(icon.get(), &CanvasIcon::iconChanged, this,
                    [this, index](const QImage &image) { setItemIcon(index, QIcon(QPixmap::fromImage(image))); });
            icon->requestIcon(controlSize);
        }
        m_icons.push_back(std::move(icon));
    }
}

void CanvasPicker::chooseCanvas(int tag)
{
    if (!TavloViewModel::isAlive(m_viewModelLifetime))
        return;
    const VTModel *current = m_viewModel.currentModel();
    const VTPortfolio *portfolio = current ? current->portfolio() : nullptr;
    if (!portfolio)
        return;
    for (const VTModelPtr &model : portfolio->models()) {
        if (model->uniqueID() == tag) {
            m_viewModel.setCurrentModel(model.get());
            update();
            return;
        }
    }
}

void CanvasPicker::paintEvent(QPaintEvent *)
{
    // The face is the current canvas's title alone: no thumbnail, and a renamed canvas shows
    // its new name before the menu is made again.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText = faceTitle();
    option.currentIcon = QIcon();
    option.iconSize = QSize();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

QSize CanvasPicker::sizeHint() const
{
    // No width of its own: it takes the width its row gives it.
    return QSize(0, QComboBox::sizeHint().height());
}

QSize CanvasPicker::minimumSizeHint() const
{
    return QSize(0, QComboBox::minimumSizeHint().height());
}

// CanvasPaletteMenu -------------------------------------------------------------------------------

CanvasPaletteMenu::CanvasPaletteMenu(const PaletteEnvironment &environment, QWidget *parent)
    : QToolButton(parent), m_environment(environment)
{
    setObjectName(QStringLiteral("canvasPaletteMenu"));
    showInfoCircle();
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(tr("Inspector Popover"), this);
    for (PaletteType type : paletteTypes()) {
        QAction *action = menu->addAction(PaletteTypes::title(type));
        if (const auto image = PaletteTypes::platformImage(type))
            action->setIcon(*image);
        action->setData(PaletteTypes::rawValue(type));
        connect(action, &QAction::triggered, this, [this, action] { displayPopover(action->data().toString()); });
    }
    setMenu(menu);
}

void CanvasPaletteMenu::showInfoCircle()
{
    setIcon(InspectorRows::picture(QStringLiteral("info.circle"), palette().color(QPalette::ButtonText)));
}

void CanvasPaletteMenu::changeEvent(QEvent *event)
{
    // Inked again for the new colours (light and dark).
    if (event->type() == QEvent::PaletteChange)
        showInfoCircle();
    QToolButton::changeEvent(event);
}

const QList<PaletteType> &CanvasPaletteMenu::paletteTypes()
{
    using T = PaletteType;
    static const QList<PaletteType> types = {T::canvasAppearance, T::canvasMetadata, T::canvasImage,
                                             T::canvasSize,       T::layout,         T::documentData,
                                             T::grid,             T::margins,        T::unit};
    return types;
}

void CanvasPaletteMenu::displayPopover(const QString &rawType)
{
    const std::optional<PaletteType> type = PaletteTypes::fromRawValue(rawType);
    if (!type)
        return;
    auto palette = std::make_shared<Palette>(*type);
    auto container = PaletteContainer::make({PaletteGroup::make({palette})});
    PalettePopovers::popover(palette, container, m_environment, this, Qt::BottomEdge, {});
}

// CanvasView --------------------------------------------------------------------------------------

CanvasView::CanvasView(DisplayMode displaySize, const PaletteEnvironment &environment, QWidget *parent,
                       std::function<void(DisplayMode)> displaySizeAction)
    : QWidget(parent), m_viewModel(dynamic_cast<TavloViewModel *>(environment.viewModel))
{
    setObjectName(QStringLiteral("canvasView"));
    if (!m_viewModel)
        return;
    m_viewModelLifetime = m_viewModel->lifetime();
    if (displaySize == DisplayMode::medium) {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(SpacingConstants::normal));
        m_picker = new CanvasPicker(*m_viewModel, this);
        row->addWidget(m_picker, 1, Qt::AlignVCenter);
        row->addWidget(new CanvasPaletteMenu(environment, this), 0, Qt::AlignVCenter);
        return;
    }
    setMinimumHeight(150);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (displaySize == DisplayMode::full) {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        column->addWidget(divider);
    }
    m_list = new CanvasListView(*m_viewModel, displaySize, std::move(displaySizeAction), this);
    column->addWidget(m_list, 1);

    auto *toolbar = new BottomToolbar(this);
    m_add = new QToolButton(toolbar);
    m_add->setObjectName(QStringLiteral("addCanvasButton"));
    m_add->setAutoRaise(true);
    m_add->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
    if (m_add->icon().isNull())
        m_add->setText(QStringLiteral("+"));
    m_add->setToolTip(tr("New Canvas"));
    connect(m_add, &QToolButton::clicked, this, [this] { addCanvas(); });
    toolbar->addRightItem(m_add);
    auto *inspectors = new CanvasPaletteMenu(environment, toolbar);
    toolbar->addRightItem(inspectors);
    auto *spacer = new QWidget(toolbar);
    spacer->setFixedWidth(int(SpacingConstants::small));
    toolbar->addRightItem(spacer);
    column->addWidget(toolbar);
    m_readOnlyToken = m_viewModel->observeReadOnly([toolbar](bool readOnly) { toolbar->setDisabled(readOnly); });
    toolbar->setDisabled(m_viewModel->readOnly());
}

void CanvasView::addCanvas()
{
    if (!TavloViewModel::isAlive(m_viewModelLifetime))
        return;
    VTModel *current = m_viewModel ? m_viewModel->currentModel() : nullptr;
    VTPortfolio *portfolio = current ? current->portfolio() : nullptr;
    if (!portfolio) {
        if (m_viewModel)
            m_viewModel->setCurrentModel(nullptr);
        return;
    }
    UndoManager *undo = portfolio->undoManager();
    if (undo)
        undo->beginUndoGrouping();
    VTModel *added = portfolio->addModel();
    if (undo) {
        undo->setActionName(tr("New Canvas"));
        undo->endUndoGrouping();
    }
    m_viewModel->setCurrentModel(added);
    // The list selects the new canvas and begins editing its name.
    if (added)
        NotificationCenter::defaultCenter().post(CanvasListView::SelectAndEditCanvasNotification, m_viewModel,
                                                 {{CanvasListView::SelectAndEditCanvasKey,
                                                   QVariant::fromValue(static_cast<void *>(added))}});
}

#include "PaletteOutlineRows.h"

#include "GraphicObserver.h"
#include "GraphicRowControls.h"
#include "PaletteNSOutlineView.h"
#include "SidebarGlyphs.h"

#include <TavloUI/CanvasPalette/CanvasIcon.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Styles/GraphicChit.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/Subgraph.h>
#include <TavloShapes/Graphics/TableGroup.h>
#include <TavloShapes/Layout/VTOutlineNode.h>
#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTLayerClone.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

namespace {

constexpr int Spacing = 6;
const int Small = int(SpacingConstants::small);
const QString ShowGraphicIDsKey = QStringLiteral("ShowGraphicIDs");

bool showGraphicIDs() { return VFPreference::preferenceForKey(ShowGraphicIDsKey, false)->boolValue(); }

VFPreference *layerThumbnailsPreference()
{
    return VFPreference::preferenceForKey(LayerViewDisplayThumbnailsPreference, true);
}

// Whether `item` is the one selected row of the outline.
bool isOutlineSelection(PaletteNSOutlineView *outline, const void *item)
{
    if (!outline || !outline->coordinator() || !outline->selectionModel())
        return false;
    const QModelIndexList rows = outline->selectionModel()->selectedRows();
    return rows.size() == 1 && rows.front() == outline->coordinator()->indexOfItem(item);
}

QLabel *iconLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedWidth(16);
    label->setAlignment(Qt::AlignCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

/// The graphic's ID number beside its name; shown or hidden at once when the preference changes.
class IdentifierLabel : public QLabel
{
public:
    explicit IdentifierLabel(QWidget *parent) : QLabel(parent)
    {
        setObjectName(QStringLiteral("graphicID"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        m_preferenceToken = VFPreference::addObserverForPreference(
            VFPreference::preferenceForKey(ShowGraphicIDsKey, false),
            [this](VFPreference *preference) { setVisible(preference->boolValue()); });
    }

private:
    NotificationToken m_preferenceToken;
};

QLabel *makeIdentifierLabel(QWidget *parent)
{
    return new IdentifierLabel(parent);
}

} // namespace

int PaletteOutlineRowMetrics::layerThumbnailSide() { return layerThumbnailsPreference()->boolValue() ? 28 : 16; }

PaletteOutlineRow::PaletteOutlineRow(TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel)
{
    setAttribute(Qt::WA_Hover);
    m_line = new QHBoxLayout(this);
    m_line->setSpacing(Spacing);
    m_line->setContentsMargins(Small, Small, Small, Small);
    if (m_viewModel)
        m_readOnlyToken = m_viewModel->observeReadOnly([this](bool) { readOnlyChanged(); });
}

void PaletteOutlineRow::readOnlyChanged()
{
    if (m_name)
        m_name->setEnabled(!m_viewModel->readOnly());
    if (auto *controls = findChild<GraphicRowControls *>(QString(), Qt::FindDirectChildrenOnly))
        controls->setInertReason(inertReason());
}

void PaletteOutlineRow::setNameField(PaletteOutlineRowTextView *field)
{
    m_name = field;
    m_name->setObjectName(QStringLiteral("rowName"));
    // A read-only document keeps its names: the field shows them and edits nothing.
    m_name->setEnabled(!m_viewModel || !m_viewModel->readOnly());
    m_line->addWidget(field, 1);
}

void PaletteOutlineRow::refresh()
{
    if (m_name && !m_name->hasFocus())
        m_name->refresh();
}

bool PaletteOutlineRow::hoverAllowed() const
{
    return inertReason().isEmpty();
}

QString PaletteOutlineRow::inertReason() const
{
    if (!m_viewModel)
        return {};
    if (m_viewModel->readOnly())
        return ReadOnlyRule::refusalMessage();
    if (m_viewModel->isEditingReferenceGraphics())
        return QCoreApplication::translate("PaletteOutlineRows", "Not available while symbols are edited.");
    return {};
}

void PaletteOutlineRow::setDisplayControls(bool display)
{
    if (m_displayControls == display)
        return;
    m_displayControls = display;
    displayControlsChanged();
}

void PaletteOutlineRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (hoverAllowed())
        setDisplayControls(true);
}

void PaletteOutlineRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refresh();
}

void PaletteOutlineRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (hoverAllowed())
        setDisplayControls(false);
}

// Graphic rows ------------------------------------------------------------------------------

PaletteGraphicOutlineRow::PaletteGraphicOutlineRow(TavloViewModel *viewModel, GraphicPtr graphic,
                                                   PaletteNSOutlineView *outlineView, QWidget *parent)
    : PaletteOutlineRow(viewModel, parent), m_graphic(graphic)
{
    setObjectName(QStringLiteral("graphicRow"));
    m_icon = iconLabel(this);
    line()->addWidget(m_icon);
    std::weak_ptr<Graphic> weak = graphic;
    ControlBinding<QString> name(
        [weak] {
            const GraphicPtr g = weak.lock();
            return g ? nameOf(*g) : QString();
        },
        [weak](const QString &text) {
            // Written as typed, the empty name included.
            if (const GraphicPtr g = weak.lock())
                g->setGraphicName(text);
        });
    setNameField(new PaletteOutlineRowTextView(name, QString(), isOutlineSelection(outlineView, graphic.get()), {}, this));
    m_identifier = makeIdentifierLabel(this);
    line()->addWidget(m_identifier);
    m_controls = new GraphicRowControls(graphic, this);
    m_controls->setInertReason(inertReason());
    line()->addWidget(m_controls);
    line()->setContentsMargins(leadingPadding(), Small, Small, Small);
    // Names, icons and identifiers follow edits made elsewhere.
    connect(new GraphicObserver(graphic.get(), this), &GraphicObserver::changed, this, [this] { refresh(); });
    refresh();
}

int PaletteGraphicOutlineRow::leadingPadding() const
{
    const GraphicPtr graphic = m_graphic.lock();
    VTModel *canvas = graphic ? graphic->model() : nullptr;
    return !canvas || canvas->isReferenceModel() ? 0 : Small;
}

QString PaletteGraphicOutlineRow::nameOf(const Graphic &graphic)
{
    if (!graphic.graphicName().isNull())
        return graphic.graphicName();
    const bool isGroup = dynamic_cast<const Group *>(&graphic);
    const QString mine = QCoreApplication::translate("PaletteOutlineRows", "My Graphic");
    if (graphic.isReferenceInstance() && isGroup) {
        const GraphicPtr master = graphic.referenceGraphic();
        return master && !master->graphicName().isNull() ? master->graphicName() : mine;
    }
    if (graphic.isReference() && isGroup)
        return mine;
    return GraphicDescription::shortHumanReadableDescription(graphic);
}

QIcon PaletteGraphicOutlineRow::iconOf(const Graphic &graphic, const QPalette &palette)
{
    const bool isGroup = dynamic_cast<const Group *>(&graphic);
    const bool standsAlone = !graphic.group() || isGroup;
    const QSize size(16, 16);
    if (graphic.isReferenceInstance() && standsAlone)
        return SidebarGlyphs::icon(QStringLiteral("squareshape.controlhandles.on.squareshape.controlhandles"), palette, size);
    if (graphic.isReference() && standsAlone)
        return SidebarGlyphs::icon(QStringLiteral("reference.object.parent"), palette, size);
    if (isGroup)
        return SidebarGlyphs::icon(QStringLiteral("rectangle.3.group"), palette, size);
    // Any other graphic shows its own chit, drawn for the screen.
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QImage chit = GraphicChit::outlineImageChit(graphic, screen->devicePixelRatio());
    return chit.isNull() ? QIcon() : QIcon(QPixmap::fromImage(chit));
}

void PaletteGraphicOutlineRow::refresh()
{
    PaletteOutlineRow::refresh();
    const GraphicPtr graphic = m_graphic.lock();
    if (!graphic || !m_controls) // not made yet
        return;
    const QIcon icon = iconOf(*graphic, palette());
    m_icon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(QSize(16, 16)));
    m_identifier->setText(QString::number(graphic->uniqueID()));
    m_identifier->setVisible(showGraphicIDs());
    m_controls->refresh();
}

void PaletteGraphicOutlineRow::displayControlsChanged() { m_controls->setDisplay(displayControls()); }

// Layer rows --------------------------------------------------------------------------------

PaletteLayerOutlineRow::PaletteLayerOutlineRow(TavloViewModel *viewModel, VTLayerPtr layer, CanvasIcon *canvasIconGenerator,
                                               PaletteNSOutlineView *outlineView, QWidget *rightControls, QWidget *parent)
    : PaletteOutlineRow(viewModel, parent), m_layer(layer), m_generator(canvasIconGenerator)
{
    setObjectName(QStringLiteral("layerRow"));
    m_square = new QLabel(this);
    m_square->setObjectName(QStringLiteral("layerSquare"));
    m_square->setAlignment(Qt::AlignCenter);
    // A click on the square is the row's.
    m_square->setAttribute(Qt::WA_TransparentForMouseEvents);
    line()->addWidget(m_square);
    std::weak_ptr<VTLayer> weak = layer;
    ControlBinding<QString> name(
        [weak] {
            const VTLayerPtr l = weak.lock();
            return l ? l->displayName() : QString();
        },
        [weak](const QString &text) {
            // An edit that ends without a change (also when its layer went away) writes nothing.
            if (const VTLayerPtr l = weak.lock(); l && l->model() && l->model()->layerIndexInCombinedLayers(l.get()) >= 0
                                                  && text != l->displayName())
                l->setName(text);
        });
    setNameField(new PaletteOutlineRowTextView(name, QString(), isOutlineSelection(outlineView, layer.get()), {}, this));
    if (rightControls && inertReason().isEmpty()) {
        m_rightControls = rightControls;
        rightControls->setParent(this);
        line()->addWidget(rightControls);
    } else {
        delete rightControls;
    }
    if (m_generator)
        connect(m_generator, &CanvasIcon::iconChanged, this, [this] { refresh(); });
    m_thumbnailsToken = VFPreference::addObserverForPreference(layerThumbnailsPreference(), [this](VFPreference *) {
        updateThumbnailGenerator();
        refresh();
    });
    refresh();
}

QString PaletteLayerOutlineRow::glyphOf(const VTLayer &layer)
{
    const bool shared = dynamic_cast<const VTLayerClone *>(&layer);
    if (layer.isArtboardLayer())
        return shared ? QStringLiteral("layer.artboard.shared") : QStringLiteral("layer.artboard");
    return shared ? QStringLiteral("layer.shared") : QStringLiteral("layer.single");
}

void PaletteLayerOutlineRow::updateThumbnailGenerator()
{
    if (!m_generator)
        return;
    const bool thumbnails = layerThumbnailsPreference()->boolValue();
    m_generator->setEnabled(thumbnails);
    if (thumbnails)
        m_generator->requestIcon(PaletteConstants::shared().controlSize.get());
}

void PaletteLayerOutlineRow::refresh()
{
    PaletteOutlineRow::refresh();
    if (!m_square) // not made yet
        return;
    const VTLayerPtr layer = m_layer.lock();
    const int side = PaletteOutlineRowMetrics::layerThumbnailSide();
    m_square->setFixedSize(side, side);
    if (!layer)
        return;
    if (!layerThumbnailsPreference()->boolValue()) {
        m_square->setPixmap(SidebarGlyphs::icon(glyphOf(*layer), palette(), QSize(16, 16)).pixmap(QSize(16, 16)));
    } else if (m_generator && !m_generator->icon().isNull()) {
        QPixmap picture = QPixmap::fromImage(m_generator->icon());
        const qreal ratio = picture.devicePixelRatio();
        m_square->setPixmap(picture.scaled(QSize(side, side) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        m_square->setPixmap(QPixmap());
    }
}

// Node rows ---------------------------------------------------------------------------------

PaletteNodeOutlineRow::PaletteNodeOutlineRow(TavloViewModel *viewModel, bool rowSelected,
                                             std::shared_ptr<VTOutlineNode> node, NewLineAction newLineAction,
                                             QWidget *parent)
    : PaletteOutlineRow(viewModel, parent), m_node(node)
{
    setObjectName(QStringLiteral("nodeRow"));
    m_icon = iconLabel(this);
    line()->addWidget(m_icon);
    std::weak_ptr<VTOutlineNode> weak = node;
    ControlBinding<QString> text(
        [weak] {
            const auto n = weak.lock();
            if (!n)
                return QString();
            return outlineNodeText(*n).value_or(outlineNodeLabel(*n));
        },
        [weak](const QString &edited) {
            const auto n = weak.lock();
            // Only a solid graphic's text is written; other edits are dropped.
            if (auto *solid = n ? dynamic_cast<SolidGraphic *>(n->graphic().get()) : nullptr)
                solid->setTextContents(AttributedString(edited));
        });
    auto onCommand = [weak, newLineAction](PaletteNSViewAction action, PaletteTextField *field) {
        if (action != PaletteNSViewAction::Newline)
            return false;
        field->commitEditing();
        if (const auto n = weak.lock(); n && newLineAction)
            newLineAction(n.get());
        return true;
    };
    setNameField(new PaletteOutlineRowTextView(text, QCoreApplication::translate("PaletteOutlineRows", "<empty>"),
                                               rowSelected, onCommand, this));
    m_identifier = makeIdentifierLabel(this);
    line()->addWidget(m_identifier);
    if (GraphicPtr graphic = node->graphic()) {
        m_controls = new GraphicRowControls(graphic, this);
        m_controls->setInertReason(inertReason());
        line()->addWidget(m_controls);
    }
    connect(new GraphicObserver(node.get(), this), &GraphicObserver::changed, this, [this] { refresh(); });
    refresh();
}

std::optional<QString> PaletteNodeOutlineRow::outlineNodeText(const VTOutlineNode &node)
{
    if (auto *solid = dynamic_cast<SolidGraphic *>(node.graphic().get()))
        return solid->textContents().plainText();
    return std::nullopt;
}

QString PaletteNodeOutlineRow::outlineNodeLabel(const VTOutlineNode &node)
{
    const QString blank = QCoreApplication::translate("PaletteOutlineRows", "<Blank>");
    Graphic *graphic = node.graphic().get();
    if (!graphic)
        return blank;
    if (dynamic_cast<Subgraph *>(graphic))
        return QCoreApplication::translate("PaletteOutlineRows", "Subgraph");
    if (dynamic_cast<TableGroup *>(graphic))
        return QCoreApplication::translate("PaletteOutlineRows", "Table");
    if (dynamic_cast<Group *>(graphic))
        return QCoreApplication::translate("PaletteOutlineRows", "Group");
    if (auto *solid = dynamic_cast<SolidGraphic *>(graphic)) {
        const QString text = solid->textContents().plainText();
        return text.isEmpty() ? blank : text;
    }
    return blank;
}

void PaletteNodeOutlineRow::refresh()
{
    PaletteOutlineRow::refresh();
    if (!m_identifier) // not made yet
        return;
    const auto node = m_node.lock();
    const GraphicPtr graphic = node ? node->graphic() : nullptr;
    const QIcon icon = graphic ? PaletteGraphicOutlineRow::iconOf(*graphic, palette()) : QIcon();
    m_icon->setPixmap(icon.isNull() ? QPixmap() : icon.pixmap(QSize(16, 16)));
    m_icon->setVisible(!icon.isNull());
    m_identifier->setText(graphic ? QString::number(graphic->uniqueID()) : QString());
    m_identifier->setVisible(showGraphicIDs());
    if (m_controls)
        m_controls->refresh();
}

void PaletteNodeOutlineRow::displayControlsChanged()
{
    if (m_controls)
        m_controls->setDisplay(displayControls());
}

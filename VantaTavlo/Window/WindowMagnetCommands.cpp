#include "WindowMagnetCommands.h"

#include "TavloWindowController.h"
#include "VTWindow.h"
#include "WindowCommandIds.h"
#include "WindowMenus.h"

#include "Documents/VTAbstractDocument.h"
#include "Shell/CommandRouter.h"
#include "Tools/EditingTools.h"

#include <TavloUI/Inspectors/Shape/ShapeViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Graphics/VTMagnetSet.h>
#include <TavloShapes/Graphics/VTMagneticGraphic.h>
#include <TavloShapes/Layout/LayoutInfo.h>
#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <algorithm>

namespace {

constexpr int ImageSize = 16;
/// The square the pictures are drawn in, inside the image.
const QRectF PictureSquare(3.5, 3.5, 9, 9);

QPixmap emptyImage()
{
    QPixmap pixmap(ImageSize, ImageSize);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QColor inkColor()
{
    return QApplication::palette().color(QPalette::WindowText);
}

void drawDot(QPainter &painter, const QPointF &centre)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(inkColor());
    painter.drawEllipse(centre, 1.6, 1.6);
}

/// A unit location (-0.5 … 0.5 on both axes) in the picture's square.
QPointF inSquare(const QPointF &unit)
{
    return PictureSquare.center() + QPointF(unit.x() * PictureSquare.width(), unit.y() * PictureSquare.height());
}

/// The magnet sets a picture exists for: the offered ones; 6 and 7 are not offered.
bool hasMagnetImage(int tag)
{
    const std::vector<int> &codes = VTMagnetSet::offeredCodes();
    return std::find(codes.begin(), codes.end(), tag) != codes.end();
}

QString rankTitle(int tag)
{
    switch (tag) {
    case WindowMagnetCommands::AnyRank: return QObject::tr("Any Rank");
    case WindowMagnetCommands::MinRank: return QObject::tr("First Rank");
    case WindowMagnetCommands::MaxRank: return QObject::tr("Last Rank");
    default: return QObject::tr("Same Rank");
    }
}

} // namespace

WindowMagnetCommands::WindowMagnetCommands(TavloWindowController &controller)
    : QObject(&controller), m_controller(controller)
{
    installCommands();
}

QIcon WindowMagnetCommands::magnetImage(int tag)
{
    if (!hasMagnetImage(tag))
        return {};
    QPixmap pixmap = emptyImage();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor outline = inkColor();
    outline.setAlphaF(0.55);
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(PictureSquare);
    for (const ConnectionMagnet &magnet : VTMagnetSet::magnetsWithTag(tag))
        drawDot(painter, inSquare(magnet.magnetLocation()));
    painter.end();
    return QIcon(pixmap);
}

QIcon WindowMagnetCommands::rankImage(int tag)
{
    if (tag < AnyRank || tag > SameRank)
        return {};
    QPixmap pixmap = emptyImage();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(inkColor(), 1.0));
    const double left = PictureSquare.left() - 1, right = PictureSquare.right() + 1;
    switch (tag) {
    case AnyRank: // dots on no common line
        drawDot(painter, QPointF(4.5, 5));
        drawDot(painter, QPointF(8, 11));
        drawDot(painter, QPointF(11.5, 7));
        break;
    case MinRank: // on the first line
        painter.drawLine(QPointF(left, 3.5), QPointF(right, 3.5));
        drawDot(painter, QPointF(8, 6.5));
        break;
    case MaxRank: // on the last line
        painter.drawLine(QPointF(left, 12.5), QPointF(right, 12.5));
        drawDot(painter, QPointF(8, 9.5));
        break;
    default: // side by side on one line
        painter.drawLine(QPointF(left, 8), QPointF(right, 8));
        drawDot(painter, QPointF(5, 8));
        drawDot(painter, QPointF(11, 8));
    }
    painter.end();
    return QIcon(pixmap);
}

bool WindowMagnetCommands::editable() const
{
    const VTAbstractDocument *document = m_controller.tavloDocument();
    return document && !document->readOnly();
}

std::vector<std::pair<GraphicPtr, VTMagneticGraphic *>> WindowMagnetCommands::selectedMagneticGraphics() const
{
    std::vector<std::pair<GraphicPtr, VTMagneticGraphic *>> found;
    for (const GraphicPtr &graphic : m_controller.selectedGraphics())
        if (auto *magnetic = dynamic_cast<VTMagneticGraphic *>(graphic.get()))
            found.emplace_back(graphic, magnetic);
    return found;
}

void WindowMagnetCommands::setMagnetPosition(int tag)
{
    const auto graphics = selectedMagneticGraphics();
    if (graphics.empty() || !editable())
        return;
    performUndoableChange(m_controller.undoManager(), tr("Set Magnets"), [&] {
        for (const auto &[graphic, magnetic] : graphics) {
            if (!graphic->isEditable())
                continue;
            // The cardinal sets are the same for every outline; the others follow the graphic's.
            magnetic->setMagnets(tag < 8 ? VTMagnetSet::cardinalMagnetsForTag(tag) : magnetic->magnetsWithTag(tag));
        }
    });
}

void WindowMagnetCommands::runCustomMagnetsAlert()
{
    // One question for the menu and the shape palette: it shows and remembers the last number.
    VTWindow *window = m_controller.window();
    const std::shared_ptr<TavloViewModel> viewModel = m_controller.viewModel();
    const std::shared_ptr<ShapeViewModel> shapes = viewModel ? viewModel->shapeViewModel.get() : nullptr;
    if (!window || !shapes || !editable())
        return;
    const std::shared_ptr<MagnetViewModel> &magnets = shapes->magnetModel();
    magnets->updatePalette();
    magnets->runCustomMagnetsAlert(window);
}

void WindowMagnetCommands::setObjectRank(int tag)
{
    VTModel *model = m_controller.currentModel();
    const std::shared_ptr<LayoutInfo> layout = model ? model->layoutInfo() : nullptr;
    if (!layout || !editable())
        return;
    std::vector<Graphic *> graphics;
    for (const auto &[graphic, magnetic] : selectedMagneticGraphics())
        if (graphic->isEditable())
            graphics.push_back(graphic.get());
    if (graphics.empty())
        return;
    performUndoableChange(*model, rankTitle(tag), [&] {
        switch (tag) {
        case AnyRank: layout->makeGraphicsAnyRank(graphics); break;
        case MinRank: layout->makeGraphicsMinRank(graphics); break;
        case MaxRank: layout->makeGraphicsMaxRank(graphics); break;
        default: layout->makeGraphicsSameRank(graphics);
        }
    });
}

void WindowMagnetCommands::installCommands()
{
    using namespace WindowCommandIds;
    CommandContext &commands = m_controller.commands();
    commands.addCommand(
        MagnetPosition, [this](const QVariant &argument) { setMagnetPosition(argument.toInt()); },
        [this](CommandState &state, const QVariant &argument) {
            const int tag = argument.toInt();
            const auto graphics = selectedMagneticGraphics();
            state.enabled = tag != VTMagnetSet::Custom && !m_controller.selectedGraphics().empty() && editable();
            const bool on = std::any_of(graphics.begin(), graphics.end(),
                                        [tag](const auto &entry) { return entry.second->magnetTag() == tag; });
            state.state = on ? CommandState::Check::On : CommandState::Check::Off;
        });
    commands.addCommand(
        CustomMagnetPosition, [this](const QVariant &) { runCustomMagnetsAlert(); },
        [this](CommandState &state, const QVariant &) {
            const auto graphics = selectedMagneticGraphics();
            state.enabled = !m_controller.selectedGraphics().empty() && editable();
            const bool on = std::any_of(graphics.begin(), graphics.end(), [](const auto &entry) {
                return entry.second->magnetTag() == VTMagnetSet::Custom;
            });
            state.state = on ? CommandState::Check::On : CommandState::Check::Off;
        });
    commands.addCommand(
        ObjectRank, [this](const QVariant &argument) { setObjectRank(argument.toInt()); },
        [this](CommandState &state, const QVariant &argument) {
            VTModel *model = m_controller.currentModel();
            const std::shared_ptr<LayoutInfo> layout = model ? model->layoutInfo() : nullptr;
            const auto graphics = selectedMagneticGraphics();
            state.state = CommandState::Check::Off;
            state.enabled = layout && layout->layoutEngine() == QLatin1String("dot") && !graphics.empty() && editable();
            if (!state.enabled)
                return;
            const LayoutRankSetting first = layout->rankForGraphic(*graphics.front().first);
            const bool shared = std::all_of(graphics.begin(), graphics.end(), [&](const auto &entry) {
                return layout->rankForGraphic(*entry.first) == first;
            });
            if (shared && int(first) == argument.toInt())
                state.state = CommandState::Check::On;
        });
}

void WindowMagnetCommands::installMenus(QMainWindow &window, CommandRouter &router)
{
    using namespace WindowCommandIds;
    QMenu *arrange = WindowMenus::menuTitled(window, tr("Arrange"));
    if (!arrange)
        arrange = window.menuBar()->addMenu(tr("&Arrange"));
    arrange->addSeparator();
    const auto addItem = [&router](QMenu &menu, const QString &title, const QString &command, const QVariant &tag,
                                   const QIcon &icon) {
        QAction *item = menu.addAction(icon, title);
        item->setObjectName(command + (tag.isValid() ? QLatin1Char('.') + tag.toString() : QString()));
        item->setData(tag);
        router.bindAction(item, command);
    };

    QMenu *magnets = arrange->addMenu(tr("Magnets"));
    magnets->setObjectName(QStringLiteral("magnetsMenu"));
    for (int code : VTMagnetSet::offeredCodes())
        addItem(*magnets, VTMagnetSet(code).name(), MagnetPosition, code, magnetImage(code));
    magnets->addSeparator();
    addItem(*magnets, tr("Custom Magnets\u2026"), CustomMagnetPosition, {}, {});
    router.attachMenu(magnets);

    QMenu *ranks = arrange->addMenu(tr("Rank"));
    ranks->setObjectName(QStringLiteral("rankMenu"));
    for (int tag : {AnyRank, MinRank, MaxRank, SameRank})
        addItem(*ranks, rankTitle(tag), ObjectRank, tag, rankImage(tag));
    router.attachMenu(ranks);
}

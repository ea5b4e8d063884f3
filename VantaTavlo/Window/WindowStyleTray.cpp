/*
 * Connects one style widget controller to a document window, both as the source of its refreshes
 * and as the delegate that answers its questions. setViewModel() registers for changes of the view
 * model's selection and portfolio objects, and subscribe() registers for changes inside whichever
 * of these are current. Both routes lead to graphicsDidChange(), which decides whether the widget
 * refreshes now, later or not at all. The view model is held weakly, so the methods that lock it
 * allow for its being gone.
 */
#include "WindowStyleTray.h"

#include "PaletteWindowOpening.h"
#include "TavloWindowController.h"
#include "VTWindow.h"
#include "WindowToolServices.h"

#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Styles/VTStyleMatrix.h>
#include <TavloUI/Styles/VTStyleWidgetController.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/GraphicsChangeQueries.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/Plist.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QWidget>

WindowStyleTray::WindowStyleTray(TavloWindowController &controller, Placement placement)
    : m_controller(controller), m_placement(placement), m_widget(VTStyleWidgetController::styleWidgetController())
{
    if (QWidget *widget = m_widget->view())
        widget->setObjectName(placement == Placement::toolbar ? QStringLiteral("toolbarStyleWidget")
                                                              : QStringLiteral("canvasStyleWidget"));
    // The presenter is set on the matrix class, not on this widget. Each tray sets the same static
    // function, which therefore looks up its window when it is called instead of holding on to a
    // tray.
    VTStyleMatrix::setInspectorPresenter(&WindowStyleTray::presentInspectors);
}

WindowStyleTray::~WindowStyleTray()
{
    // The destructor's body runs before the members are destroyed, so m_widget still exists here.
    // The null pair takes back the delegate pointer to this tray that setViewModel() handed out.
    m_widget->invalidate();
    m_widget->setViewModel(nullptr, nullptr);
}

QWidget *WindowStyleTray::view() const
{
    return m_widget->view();
}

void WindowStyleTray::setViewModel(const std::shared_ptr<TavloViewModel> &viewModel)
{
    // Both lists go: the object tokens belong to the previous view model's selection and
    // portfolio.
    m_tokens.clear();
    m_objectTokens.clear();
    m_viewModel = viewModel;
    m_widget->setViewModel(viewModel, viewModel ? this : nullptr);
    if (!viewModel)
        return;
    // A new selection or portfolio object: follow it and show what it holds.
    m_tokens.push_back(viewModel->observeCurrentSelection([this](const VTSelectionPtr &) {
        subscribe();
        graphicsDidChange();
    }));
    m_tokens.push_back(viewModel->portfolio.observe([this](VTPortfolio *) {
        subscribe();
        graphicsDidChange();
    }));
    // The inspectors beside the canvas show what the matrices would.
    m_tokens.push_back(viewModel->notificationCenter().addObserver(TavloViewModel::InspectorIsShowingDidChange, viewModel.get(),
                                                                   [this](const Notification &) { updateMatrixVisibility(); }));
    // Registers for the selection and portfolio already in place. subscribe() empties its own list
    // first, so calling it again does not double the registrations.
    subscribe();
    updateMatrixVisibility();
}

void WindowStyleTray::updateMatrixVisibility()
{
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    // In the toolbar this is false whatever the sidebar does. In the canvas area it is true only
    // while a live view model reports the sidebar as showing; once the view model is gone, the
    // matrices show.
    const bool hidden = m_placement == Placement::canvasArea && viewModel && viewModel->isShowingInspectorSidebar.get();
    for (QWidget *matrix : {m_widget->stylesMatrixView(), m_widget->allStylesMatrixView()})
        if (matrix)
            matrix->setHidden(hidden);
    // Comes after the visibility change because graphicsDidChange() returns early while the styles
    // matrix is hidden. Matrices just shown thus catch up on the changes they missed.
    graphicsDidChange();
}

void WindowStyleTray::subscribe()
{
    // Only the object tokens are renewed. This method runs inside handlers whose own tokens sit in
    // m_tokens, and those must stay registered to follow the next selection or portfolio.
    m_objectTokens.clear();
    const std::shared_ptr<TavloViewModel> viewModel = m_viewModel.lock();
    if (!viewModel)
        return;
    NotificationCenter &center = viewModel->notificationCenter();
    const auto changed = [this](const Notification &) { graphicsDidChange(); };
    if (VTSelection *selection = viewModel->currentSelection())
        m_objectTokens.push_back(center.addObserver(
            QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), selection, changed));
    // Graphics that only moved or changed size keep their styles.
    if (VTPortfolio *portfolio = viewModel->portfolio.get())
        m_objectTokens.push_back(center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsDidChangeNotification),
                                                    portfolio, [this](const Notification &n) {
                                                        if (!GraphicsDidChangeOnlyGeometry(n))
                                                            graphicsDidChange();
                                                    }));
}

// Looks at the styles matrix alone to tell whether the matrices are hidden, which relies on
// updateMatrixVisibility() hiding and showing both together.
void WindowStyleTray::graphicsDidChange()
{
    QWidget *widget = m_widget->view();
    if (!widget || !widget->window())
        return;
    // Hidden matrices wait: they are brought up to date when they show again.
    if (QWidget *matrix = m_widget->stylesMatrixView(); matrix && matrix->isHidden())
        return;
    // The widget refreshes for its own window only; one in no window yet waits for its first.
    if (m_widget->styleMatrixWindow())
        m_widget->updateGraphics(widget->window());
    else
        m_widget->performQueuedUpdate();
}

std::optional<QByteArray> WindowStyleTray::dataForStyle(const PlistDictionary &style)
{
    const QByteArray data = PlistIO::write(Plist(style), PlistIO::Format::Binary);
    // Empty output is reported as no value, so a caller that receives data can count on its having
    // bytes.
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

int WindowStyleTray::currentToolType() const
{
    return m_controller.currentToolType();
}

bool WindowStyleTray::isInspectingTool(int toolType) const
{
    return WindowToolServices::isInspectingTool(toolType);
}

GraphicPtr WindowStyleTray::prototypeFor(int toolType, VTModel *canvas) const
{
    return WindowToolServices::prototypeFor(toolType, canvas);
}

void WindowStyleTray::presentInspectors(const QSet<QString> &identifiers)
{
    // The active window may be another one than that of the tray clicked last, or none, or not a
    // document window; in the latter two cases nothing opens.
    auto *window = qobject_cast<VTWindow *>(QApplication::activeWindow());
    TavloWindowController *controller = window ? window->delegate() : nullptr;
    if (!controller)
        return;
    static const std::pair<const char *, PaletteType> palettes[] = {
        {"com.vantaworks.VantaTavlo.LineInspector", PaletteType::line},
        {"com.vantaworks.VantaTavlo.ShapeInspector", PaletteType::shape},
        {"com.vantaworks.VantaTavlo.FillInspector", PaletteType::fill},
        {"com.vantaworks.VantaTavlo.ShadowInspector", PaletteType::shadow},
        {"com.vantaworks.VantaTavlo.ImageInspector", PaletteType::image},
        {"com.vantaworks.VantaTavlo.TextPositionInspector", PaletteType::position},
        {"com.vantaworks.VantaTavlo.TypeFontInspector", PaletteType::font},
    };
    // Goes through the table, not the set, so palettes open in table order and identifiers not
    // listed are ignored. A set with the fill and line identifiers opens line first, then fill.
    for (const auto &[identifier, type] : palettes)
        if (identifiers.contains(QString::fromLatin1(identifier)))
            PaletteWindowOpening::open(*controller, Palette(type), false);
}

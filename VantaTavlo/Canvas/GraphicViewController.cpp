/*
 * Builds the widget column around the canvas (scroll area above a status row) and keeps the pieces
 * beside the canvas in step with it. Signals of the graphic view drive most of the work: changes
 * of selection, canvas or open groups refresh the selection button, and a canvas change also
 * decides whether the reference-objects toolbar is present. Presentation mode adds its own
 * reaction to the same signals through a shared flag, and its tips share one floating label with
 * the zoom tips. The toolbar and the canvas styles editor are put into and taken out of the same
 * column layout, whose contents serve as the record of whether the editor is open.
 */
#include "GraphicViewController.h"

#include "GraphicView.h"
#include "ReferenceObjectsToolbar.h"
#include "Tools/VTModeController.h"
#include "Tools/VTTool.h"
#include "ScrollView/ZoomScrollView.h"
#include "Overlay/GroupEditingBadge.h"
#include "Overlay/OverlayView.h"
#include "Overlay/SelectionHudPresenter.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Model/VTSelection.h>

#include <TavloUI/Inspectors/Themes/ThemeEditorView.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/ViewModel/SelectionStatusText.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QTimer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

GraphicViewController::GraphicViewController(QObject *parent) : QObject(parent)
{
    // Made without a parent, so the destructor deletes it unless it has already gone; later code
    // therefore checks m_view before using it.
    m_view = new QWidget;
    m_view->setObjectName(QStringLiteral("canvasArea"));
    auto *column = new QVBoxLayout(m_view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *zoomScroll = new ZoomScrollView;
    m_scrollArea = zoomScroll;
    m_scrollArea->setObjectName(QStringLiteral("canvasScrollArea"));
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    // The graphic view keeps its own size instead of being stretched to the viewport, so it can
    // grow past it and scroll; when it is smaller, the alignment above centres it.
    m_scrollArea->setWidgetResizable(false);
    m_graphicView = new GraphicView;
    m_graphicView->setObjectName(QStringLiteral("canvasView"));
    m_graphicView->setViewController(this);
    m_scrollArea->setWidget(m_graphicView);
    // Zooms of the wheel are remembered for the canvas as the zoom commands' are.
    zoomScroll->setZoomObserver([view = m_graphicView](double zoom) { view->applyZoom(zoom); });
    // The stretch of 1 gives the canvas the spare height, leaving the rows around it at their own
    // height.
    column->addWidget(m_scrollArea, 1);
    m_overlay = new OverlayView(m_graphicView, m_scrollArea);
    m_selectionHud = new SelectionHudPresenter(m_graphicView, m_scrollArea, this);
    m_groupBadge = new GroupEditingBadge(m_graphicView, m_scrollArea);

    auto *status = new QHBoxLayout;
    status->setContentsMargins(6, 2, 6, 2);
    m_selectionButton = new QToolButton;
    m_selectionButton->setObjectName(QStringLiteral("selectionButton"));
    m_selectionButton->setAutoRaise(true);
    // Clicking the button must not take keyboard focus away from the canvas.
    m_selectionButton->setFocusPolicy(Qt::NoFocus);
    m_selectionButton->hide();
    status->addWidget(m_selectionButton);
    // Keeps the selection button at the left and pushes the widget that setStyleWidget appends to
    // the right end.
    status->addStretch(1);
    column->addLayout(status);
    m_statusRow = status;

    // The canvas styles editor starts out of the column; toggleThemeEditor puts it on top.
    m_themeEditor = new ThemeEditorView(m_view);
    // The editor is a child of m_view but not yet in its layout, and isThemeEditorVisible tests
    // exactly that difference.
    m_themeEditor->hide();
    auto *separator = new QFrame(m_view);
    separator->setFrameShape(QFrame::HLine);
    separator->hide();
    m_themeEditorSeparator = separator;

    connect(m_graphicView, &GraphicView::selectionChanged, this, &GraphicViewController::updateSelectionButtonText);
    connect(m_graphicView, &GraphicView::canvasChanged, this, &GraphicViewController::updateSelectionButtonText);
    // Inside an open group the count is the group's.
    connect(m_graphicView, &GraphicView::openGroupsChanged, this, &GraphicViewController::updateSelectionButtonText);
    // Qt runs the slots of a signal in the order they were connected, so on canvasChanged the
    // button and the toolbar are brought up to date before the presentation handler below fits the
    // canvas.
    connect(m_graphicView, &GraphicView::canvasChanged, this, &GraphicViewController::updateReferenceObjectToolbarVisibility);
    // While presenting, the view follows the selection (an artboard stepped to fills it) and
    // a canvas shown fits its content.
    connect(m_graphicView, &GraphicView::selectionChanged, this, [this] {
        if (m_presentationMode)
            focusOnSelectedGraphics();
    });
    connect(m_graphicView, &GraphicView::canvasChanged, this, [this] {
        if (!m_presentationMode)
            return;
        // A tip still showing belongs to the previous canvas. The flag is then held during the
        // fit, so a showZoomToolTip call made meanwhile returns without showing a percentage.
        hidePresentationModeToolTip();
        m_disableZoomToolTip = true;
        zoomCanvasToFitOnCanvasGraphics();
        m_disableZoomToolTip = false;
    });
}

GraphicViewController::~GraphicViewController()
{
    // Deleting null does nothing, so this also holds when the widget was destroyed earlier.
    delete m_view.data();
}

// Takes over the widget: the previous one is deleted, which also removes it from the status row,
// and null just leaves the place empty. The early return matters, since passing the current widget
// again would otherwise delete it and then add a dangling pointer.
void GraphicViewController::setStyleWidget(QWidget *widget)
{
    if (widget == m_styleWidget)
        return;
    delete m_styleWidget.data();
    m_styleWidget = widget;
    if (widget)
        m_statusRow->addWidget(widget);
}

// Reference-objects toolbar ----------------------------------------------------------------------

void GraphicViewController::updateReferenceObjectToolbarVisibility()
{
    const auto viewModel = std::dynamic_pointer_cast<TavloViewModel>(m_graphicView->viewModel());
    VTModel *canvas = viewModel ? viewModel->currentModel() : nullptr;
    VTPortfolio *portfolio = canvas ? canvas->portfolio() : nullptr;
    // Without a portfolio there is nothing to compare with, so the toolbar stays as it is.
    if (!portfolio)
        return;
    if (portfolio->referenceGraphicsModel().get() == canvas)
        showReferenceObjectsToolbar();
    else
        hideReferenceObjectsToolbar();
}

// No field records the toolbar; its presence among the direct children of m_view is the state that
// the show and hide methods test.
QWidget *GraphicViewController::referenceObjectsToolbar() const
{
    return m_view ? m_view->findChild<ReferenceObjectsToolbar *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void GraphicViewController::showReferenceObjectsToolbar()
{
    if (!m_view || referenceObjectsToolbar())
        return;
    auto *column = static_cast<QVBoxLayout *>(m_view->layout());
    // The index is looked up each time because the styles editor may be above. With the editor at
    // 0 and its separator at 1 the canvas is at 2, so the toolbar goes in at 2 and the canvas
    // moves to 3; without them it goes in at 0.
    const int index = column->indexOf(m_scrollArea);
    const auto viewModel = std::dynamic_pointer_cast<TavloViewModel>(m_graphicView->viewModel());
    if (index < 0 || !viewModel)
        return;
    column->insertWidget(index, new ReferenceObjectsToolbar(viewModel, m_view));
}

void GraphicViewController::hideReferenceObjectsToolbar()
{
    // Deleted at once rather than with deleteLater, so referenceObjectsToolbar finds nothing
    // straight afterwards and a following show can create a new one.
    if (QWidget *bar = referenceObjectsToolbar())
        delete bar;
}

// Zoom -------------------------------------------------------------------------------------------

const std::vector<double> &GraphicViewController::defaultZoomValues()
{
    static const std::vector<double> values {0.05, 0.1, 0.25, 0.3333, 0.5, 0.75, 1.0, 1.5, 2.0,
                                             4.0, 8.0, 12.0, 16.0, 24.0, 32.0, 48.0, 64.0};
    return values;
}

// Returns the default steps with customZoom added at its sorted place: 0.6 lands between 0.5 and
// 0.75. A value equal to a step, zero or a negative one leaves the list unchanged.
std::vector<double> GraphicViewController::zoomValues(double customZoom)
{
    std::vector<double> values = defaultZoomValues();
    if (std::find(values.begin(), values.end(), customZoom) == values.end() && customZoom > 0)
        values.insert(std::upper_bound(values.begin(), values.end(), customZoom), customZoom);
    return values;
}

double GraphicViewController::nextZoom(const std::vector<double> &values, double zoom, bool in)
{
    // A hair's difference from a step counts as that step.
    constexpr double Tolerance = 1e-6;
    if (in) {
        for (double value : values) {
            if (value > zoom + Tolerance)
                return value;
        }
    } else {
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            if (*it < zoom - Tolerance)
                return *it;
        }
    }
    return zoom;
}

// Selection button -------------------------------------------------------------------------------

QString GraphicViewController::selectionButtonTextForGraphics() const
{
    // The status bar's text, counted the same way.
    const auto viewModel = std::dynamic_pointer_cast<TavloViewModel>(m_graphicView->viewModel());
    return SelectionStatusText::text(m_graphicView->graphModel(), m_graphicView->selection(),
                                     m_graphicView->innermostOpenGroup(),
                                     viewModel ? viewModel->focusedGraphics() : GraphicList());
}

// A non-empty selection takes precedence; only without one is the prototype of an inspecting tool
// returned, as a list of one. With no canvas, or neither source, the list is empty.
GraphicList GraphicViewController::inspectableGraphics() const
{
    VTModel *canvas = m_graphicView ? m_graphicView->graphModel() : nullptr;
    if (!canvas)
        return {};
    if (const VTSelection *selection = m_graphicView->selection(); selection && !selection->selectedGraphics().empty())
        return selection->orderedSelectedGraphics();
    const VTModeController *modes = VTModeController::forView(m_graphicView);
    const VTTool *tool = modes ? modes->currentTool() : nullptr;
    if (tool && tool->isInspecting())
        if (GraphicPtr prototype = tool->prototypeInModel(canvas))
            return {prototype};
    return {};
}

void GraphicViewController::updateSelectionButtonText()
{
    // A tool that inspects styles names itself instead of the selection.
    VTModeController *modes = VTModeController::forView(m_graphicView);
    // The mode controller is picked up here when first found rather than in the constructor.
    // Remembering it in m_modes keeps repeated calls from stacking up duplicate connections to the
    // same controller.
    if (modes && modes != m_modes) {
        m_modes = modes;
        connect(modes, &VTModeController::currentToolChanged, this, &GraphicViewController::updateSelectionButtonText);
    }
    const VTTool *tool = modes ? modes->currentTool() : nullptr;
    const QString text = tool && tool->isInspecting() ? tr("%1 tool").arg(tool->localizedLabel())
                                                      : selectionButtonTextForGraphics();
    if (m_selectionButton->text() != text)
        m_selectionButton->setText(text);
    // Empty text means there is nothing to report, so the button disappears instead of standing
    // blank.
    m_selectionButton->setVisible(!text.isEmpty());
}

// Presentation ----------------------------------------------------------------------------------

void GraphicViewController::setPresentationMode(bool on)
{
    // Set before the selection is cleared, so that a selectionChanged raised by the clearing
    // already finds the new mode.
    m_presentationMode = on;
    if (!on) {
        hidePresentationModeToolTip();
        // Focusing on graphics held the canvas still.
        if (auto *zoomScroll = qobject_cast<ZoomScrollView *>(m_scrollArea))
            zoomScroll->setDisableScrolling(false);
        return;
    }
    if (VTSelection *selection = m_graphicView->selection()) {
        selection->clearSelection();
        selection->clearSelectedGuides();
    }
    m_graphicView->resetOpenGroups(nullptr);
    showPresentationModeToolTip();
    // Both kinds of tip use one label, so a zoom tip requested now would replace the arrow-key
    // hint. The zero timer lifts the block once control is back in the event loop.
    m_disableZoomToolTip = true;
    QTimer::singleShot(0, this, [this] { m_disableZoomToolTip = false; });
}

// Shows text in a single label laid over the whole window. The label is created on first use and
// afterwards only hidden, so a new tip replaces the text of the previous one.
void GraphicViewController::showTip(const QString &text, bool atMiddle)
{
    QWidget *window = m_view ? m_view->window() : nullptr;
    if (!window)
        return;
    if (!m_tip) {
        m_tip = new QLabel(window);
        m_tip->setObjectName(QStringLiteral("presentationToolTip"));
        m_tip->setAlignment(Qt::AlignCenter);
        // Clicks pass through the tip to whatever lies under it.
        m_tip->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_tip->setStyleSheet(QStringLiteral("color: white; background: rgba(0, 0, 0, 160); border-radius: 8px;"));
        QFont font = m_tip->font();
        font.setPointSize(24);
        m_tip->setFont(font);
    }
    m_tip->setText(text);
    // The size must be settled first, because the position below is computed from the label's
    // width and height.
    m_tip->adjustSize();
    // A strip across the window: at its middle, or 20 points above its bottom edge.
    const QRect frame = window->rect();
    // In a window 800 high with a tip 40 high, the top edge is at 400 for the middle and at 740
    // for the bottom, which leaves 20 free below.
    const int y = atMiddle ? frame.height() / 2 : frame.height() - 20 - m_tip->height();
    m_tip->move((frame.width() - m_tip->width()) / 2, y);
    m_tip->raise();
    m_tip->show();
    QPointer<QLabel> shown = m_tip;
    // The label is the timer's context object, so the callback is dropped if the label is
    // destroyed first.
    QTimer::singleShot(ToolTipMilliseconds, m_tip, [this, shown] {
        if (shown == m_tip)
            hidePresentationModeToolTip();
    });
}

void GraphicViewController::showPresentationModeToolTip()
{
    showTip(tr("\u2191 \u2193 Canvases, \u2190 \u2192 Artboards"), true);
}

void GraphicViewController::showZoomToolTip()
{
    if (m_disableZoomToolTip)
        return;
    // Rounds down to whole percent, so 0.3333 reads 33%. The small addend makes up for
    // floating-point error: 0.29 * 100 comes out just below 29 and would otherwise read 28%.
    showTip(tr("%1%").arg(qint64(std::floor(m_graphicView->zoomLevel() * 100.0 + 1e-9))), false);
}

void GraphicViewController::hidePresentationModeToolTip()
{
    if (m_tip)
        m_tip->hide();
}

QLabel *GraphicViewController::presentationToolTip() const
{
    return m_tip && m_tip->isVisible() ? m_tip.data() : nullptr;
}

// Canvas styles editor ----------------------------------------------------------------------------

bool GraphicViewController::isThemeEditorVisible() const
{
    // Tests membership of the layout rather than QWidget::isVisible, which would also be false
    // whenever the window itself is hidden.
    auto *column = static_cast<QVBoxLayout *>(m_view->layout());
    return column->indexOf(m_themeEditor) >= 0;
}

// The layout decides the direction: an editor in the column is closed, otherwise it is opened. The
// column changes even without a view model; only the notifications to it are left out.
void GraphicViewController::toggleThemeEditor()
{
    auto *column = static_cast<QVBoxLayout *>(m_view->layout());
    const auto shared = std::dynamic_pointer_cast<TavloViewModel>(m_graphicView->viewModel());
    TavloViewModel *model = shared.get();
    const std::shared_ptr<ThemeViewModel> themes = model ? model->themeViewModel.get() : nullptr;
    if (isThemeEditorVisible()) {
        // Removing from the layout neither hides nor deletes a widget, so both are hidden
        // explicitly and remain children of m_view for the next opening.
        column->removeWidget(m_themeEditor);
        column->removeWidget(m_themeEditorSeparator);
        m_themeEditor->hide();
        m_themeEditorSeparator->hide();
        if (themes)
            themes->setIsThemeEditorVisible(false);
        if (model)
            model->setInspectorSource(GraphicInspectorSource::CanvasSelection);
    } else {
        // Setup is done once, at the first opening; later openings only refresh the selection from
        // the canvas.
        if (!m_themeEditor->isSetUp())
            m_themeEditor->setupEditorWithModel(themes);
        // Stays set while the editor takes its selection from the canvas and is put in place, and
        // is cleared before the inspector source switches to the editor.
        if (model)
            model->updateGraphicPaletteDisabled.set(true);
        m_themeEditor->updateSelectionFromCanvas();
        // From the top: the editor, the separator, then the canvas.
        column->insertWidget(0, m_themeEditorSeparator);
        column->insertWidget(0, m_themeEditor);
        m_themeEditor->show();
        m_themeEditorSeparator->show();
        if (themes)
            themes->setIsThemeEditorVisible(true);
        if (model) {
            model->updateGraphicPaletteDisabled.set(false);
            model->setInspectorSource(GraphicInspectorSource::ThemeEditor);
        }
    }
    // Read back from the layout, so listeners get the state after the change.
    emit themeEditorVisibilityChanged(isThemeEditorVisible());
}

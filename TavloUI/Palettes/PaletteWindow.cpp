#include "PaletteWindow.h"

#include "PaletteConstants.h"

#include "PalettePopoverButton.h"
#include "PaletteSidebar.h"
#include "PaletteTabGroupView.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QLayout>
#include <QtWidgets/QVBoxLayout>

namespace {
QList<QPointer<PaletteWindow>> &openWindows()
{
    static QList<QPointer<PaletteWindow>> list;
    return list;
}
} // namespace

PaletteWindow::PaletteWindow(const PaletteWindowData &record, PaletteModel &model, const PaletteEnvironment &environment)
    : QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_autosaveID(record.autosaveID)
    , m_group(record.group)
    , m_model(&model)
{
    setObjectName(QStringLiteral("paletteWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PaletteWindowContainerView(environment.withGroup(record.group)));
    if (record.frame.isValid() && !record.frame.isEmpty()) {
        setGeometry(record.frame.toRect());
    } else {
        // Never placed: centred on the screen, at least as wide as a palette, and with room
        // for a palette that takes what height it gets.
        QSize size = sizeHint().expandedTo(QSize(int(PaletteConstants::minWidth), 0));
        if (record.group && std::any_of(record.group->containers().begin(), record.group->containers().end(),
                                        [](const PaletteContainerPtr &c) { return c->hasInfinitePalette(); }))
            size.setHeight(400);
        resize(size);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    m_placed = true;
    openWindows().append(this);
}

void PaletteWindow::rehome(PaletteModel &model, const PaletteEnvironment &environment)
{
    m_model = &model;
    QLayout *box = layout();
    while (QLayoutItem *item = box->takeAt(0)) {
        PaletteRecordView::discard(item->widget());
        delete item;
    }
    PaletteEnvironment env = environment.withGroup(m_group);
    env.paletteModel = &model;
    box->addWidget(new PaletteWindowContainerView(env));
}

QList<PaletteWindow *> PaletteWindow::paletteWindows()
{
    QList<PaletteWindow *> list;
    for (const QPointer<PaletteWindow> &window : openWindows())
        if (window)
            list.append(window);
    return list;
}

void PaletteWindow::recordFrame()
{
    // Moved or resized by the person: the window is open where it is now.
    if (m_placed && isVisible())
        updateRecord(PaletteWindowState::open);
}

void PaletteWindow::updateRecord(PaletteWindowState state)
{
    const QRectF frame = geometry();
    PaletteWindowDataManager::shared().update(m_autosaveID, [frame, state](PaletteWindowData &r) {
        r.frame = frame;
        r.state = state;
    });
    if (m_model)
        m_model->writeWindowPaletteStorage();
}

PaletteWindow *PaletteWindow::toolWindow()
{
    for (PaletteWindow *window : paletteWindows())
        if (window->group() && window->group()->containsToolPalette())
            return window;
    return nullptr;
}

void PaletteWindow::hideWindow()
{
    // Hidden, not closed: the window stays in the list and showing the palettes brings it back.
    updateRecord(PaletteWindowState::hidden);
    hide();
}

void PaletteWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    recordFrame();
}

void PaletteWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    recordFrame();
}

void PaletteWindow::closeEvent(QCloseEvent *event)
{
    updateRecord(PaletteWindowState::closed);
    openWindows().removeAll(this);
    QWidget::closeEvent(event);
}

void PaletteWindowOpener::openWindow(const PaletteWindowData &record, PaletteModel &model,
                                     TavloViewModelInterface *viewModel, std::optional<QPointF> startPoint)
{
    for (PaletteWindow *window : PaletteWindow::paletteWindows()) {
        if (window->autosaveID() == record.autosaveID) {
            if (record.state == PaletteWindowState::open) {
                PaletteWindowDataManager::shared().update(record.autosaveID,
                                                          [](PaletteWindowData &r) { r.state = PaletteWindowState::open; });
                window->show();
            }
            window->raise();
            return;
        }
    }
    PaletteEnvironment environment;
    for (const Home &home : m_homes)
        if (home.model == &model)
            environment = home.environment;
    environment.viewModel = viewModel ? viewModel : environment.viewModel;
    environment.paletteModel = &model;
    if (!environment.windowController)
        environment.windowController = m_windowController;
    PaletteWindowDataManager::shared().update(record.autosaveID,
                                              [](PaletteWindowData &r) { r.state = PaletteWindowState::open; });
    auto *window = new PaletteWindow(record, model, environment);
    if (startPoint)
        window->move(startPoint->toPoint());
    window->show();
}

void PaletteWindowOpener::modelDidAppear(PaletteModel &model, const PaletteEnvironment &environment)
{
    m_homes.append({&model, environment});
}

void PaletteWindowOpener::modelWillGoAway(PaletteModel &model)
{
    m_homes.erase(std::remove_if(m_homes.begin(), m_homes.end(), [&](const Home &home) { return home.model == &model; }),
                  m_homes.end());
    for (PaletteWindow *window : PaletteWindow::paletteWindows()) {
        if (window->model() != &model)
            continue;
        if (!m_homes.isEmpty()) {
            window->rehome(*m_homes.first().model, m_homes.first().environment);
            continue;
        }
        // The last document window is going: its floating windows go too, keeping their records
        // as they are, so they open again with the next window.
        openWindows().removeAll(window);
        PaletteRecordView::discard(window);
    }
}

void PaletteWindowOpener::closeWindowShowing(const QUuid &groupId)
{
    for (PaletteWindow *window : PaletteWindow::paletteWindows()) {
        if (window->group() && window->group()->id() == groupId) {
            window->close();
            return;
        }
    }
}

void detachPalettesToWindow(const PaletteList &palettes, PaletteModel &model, const QUuid &fromGroup,
                            const QUuid &fromContainer, const QPointF &screenPoint, const PaletteEnvironment &environment)
{
    PaletteWindowPresenter *presenter = PaletteModel::windowPresenter();
    if (!presenter)
        return;
    // The palettes travel as they are: a copy taken before the removal would leave nothing behind.
    PaletteList moved;
    for (const PalettePtr &palette : palettes)
        moved.append(palette);
    const PaletteWindowData record = model.windowData(PaletteGroup::make(moved));
    presenter->openWindow(record, model, environment.viewModel, screenPoint);
    model.remove(palettes, fromGroup, fromContainer);
    if (environment.windowController)
        environment.windowController->closeAllPopovers();
}

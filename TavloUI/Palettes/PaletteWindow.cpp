#include "PaletteWindow.h"

#include "PaletteConstants.h"
#include "PaletteStrings.h"

#include "PalettePopoverButton.h"
#include "PaletteSidebar.h"

#include <QtCore/QCoreApplication>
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
    setContent(model, environment);
    if (record.frame.isValid() && !record.frame.isEmpty()) {
        setGeometry(record.frame.toRect());
    } else {
        // Never placed: centred on the screen, at least as wide as a palette, as tall as its
        // content (within the screen), and with room for a palette that takes what height it gets.
        QSize size = fittedToScreen(sizeHint().expandedTo(QSize(int(PaletteConstants::minWidth), 0)));
        if (followsWindowHeight())
            size.setHeight(400);
        resize(size);
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
    }
    m_placed = true;
    openWindows().append(this);
}

QSize PaletteWindow::fittedToScreen(const QSize &size) const
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return size;
    // The frame's title bar and edges take part of the screen too.
    const QSize frame = frameGeometry().size() - geometry().size();
    return size.boundedTo(screen->availableGeometry().size() - frame.expandedTo(QSize(0, 0)));
}

void PaletteWindow::followContent()
{
    // A window of fixed-height palettes is exactly as tall as its columns, from the time it
    // opens (whatever height it had before) and as they grow or shrink: the person sizes its
    // width only. A window with a palette that stretches, or the tools' window, takes the
    // height it is given.
    if (!followsWindowHeight()) {
        const int natural = fittedToScreen(QSize(width(), sizeHint().height())).height();
        if (minimumHeight() != natural || maximumHeight() != natural) {
            m_sizeAsked = QSize(width(), natural);
            setFixedHeight(natural);
        }
    } else if (minimumHeight() == maximumHeight()) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    }
    // A palette whose content grows (another selection, another tool) would collapse to its
    // header in a window too short for it: the window grows with it, until the person sizes it.
    if (!m_followsContent)
        return;
    QSize wanted = sizeHint();
    if (followsWindowHeight())
        wanted.setHeight(0);
    wanted = fittedToScreen(wanted.expandedTo(size()));
    if (wanted == size())
        return;
    m_sizeAsked = wanted;
    resize(wanted);
    // Grown past the screen's bottom: moved up as far as it grew.
    const QScreen *screen = this->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (room.isValid() && isVisible() && frameGeometry().bottom() > room.bottom())
        move(x(), std::max(room.top(), y() - (frameGeometry().bottom() - room.bottom())));
}

bool PaletteWindow::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        followContent();
    return handled;
}

void PaletteWindow::updateViewModel(PaletteModel &model, const PaletteEnvironment &environment)
{
    if (m_model == &model && m_viewModel == environment.viewModel && m_windowController == environment.windowController)
        return;
    setContent(model, environment);
}

void PaletteWindow::setContent(PaletteModel &model, const PaletteEnvironment &environment)
{
    m_model = &model;
    m_viewModel = environment.viewModel;
    m_windowController = environment.windowController;
    QLayout *box = layout();
    while (QLayoutItem *item = box->takeAt(0)) {
        PaletteRecordView::discard(item->widget());
        delete item;
    }
    PaletteEnvironment env = environment.withGroup(m_group);
    env.paletteModel = &model;
    if (m_group) {
        model.adoptPlace(m_group);
        // The kind of the window's first palette: a popover of that kind counts as detached here.
        const PaletteContainerList &columns = m_group->containers();
        const PaletteGroupList groups = columns.isEmpty() ? PaletteGroupList() : columns.first()->paletteGroups();
        if (!groups.isEmpty() && !groups.first()->palettes().isEmpty())
            setProperty("firstPaletteType", PaletteTypes::rawValue(groups.first()->palettes().first()->type()));
    }
    m_content = new PaletteWindowContainerView(env);
    box->addWidget(m_content);
}

bool PaletteWindow::followsWindowHeight() const
{
    // Asked each time: the window's columns and their palettes change while it is open.
    return m_content && !m_content->fitsVertically();
}

namespace {
// Sees the application's quit before the windows are asked to close.
class QuitWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            for (PaletteWindow *window : PaletteWindow::paletteWindows()) {
                openWindows().removeAll(window);
                PaletteRecordView::discard(window);
            }
            PaletteModel::PaletteWindowsCreated = false;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void PaletteWindow::keepRecordsAtQuit()
{
    static QuitWatcher *watcher = [] {
        auto *filter = new QuitWatcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(watcher);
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

void PaletteWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Where the window shows is where it opens again (a window placed on the screen's centre or
    // at the point of a drag never moves by itself).
    recordFrame();
}

void PaletteWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    recordFrame();
}

void PaletteWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Sized by the person (not to what the window asked for): the window keeps that size.
    if (m_placed && event->spontaneous() && isVisible() && event->size() != m_sizeAsked &&
        event->oldSize().isValid())
        m_followsContent = false;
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
    for (Home &home : m_homes) {
        if (home.model == &model) {
            home.environment = environment;
            return;
        }
    }
    m_homes.append({&model, environment});
}

void PaletteWindowOpener::updateFloatingPalettes(PaletteModel &model)
{
    const auto found = std::find_if(m_homes.begin(), m_homes.end(), [&](const Home &home) { return home.model == &model; });
    if (found == m_homes.end())
        return;
    // The key window comes first: its floating windows move to it when another window goes.
    std::rotate(m_homes.begin(), found, found + 1);
    const Home home = m_homes.first();
    if (!home.environment.viewModel) {
        qCWarning(lcPalettes) << "warning: view model nil during update floating palette";
        return;
    }
    model.makeWindows(home.environment.viewModel);
    for (PaletteWindow *window : PaletteWindow::paletteWindows()) {
        window->updateViewModel(model, home.environment);
        // The floating windows stay in front of the document windows.
        if (window->isVisible())
            window->raise();
    }
}

void PaletteWindowOpener::modelWillGoAway(PaletteModel &model)
{
    m_homes.erase(std::remove_if(m_homes.begin(), m_homes.end(), [&](const Home &home) { return home.model == &model; }),
                  m_homes.end());
    for (PaletteWindow *window : PaletteWindow::paletteWindows()) {
        if (window->model() != &model)
            continue;
        if (!m_homes.isEmpty()) {
            window->updateViewModel(*m_homes.first().model, m_homes.first().environment);
            continue;
        }
        // The last document window is going: its floating windows go too, keeping their records
        // as they are, so they open again with the next window.
        openWindows().removeAll(window);
        PaletteRecordView::discard(window);
    }
    if (m_homes.isEmpty())
        PaletteModel::PaletteWindowsCreated = false;
}

std::optional<PaletteEnvironment> PaletteWindowOpener::keyEnvironment() const
{
    if (m_homes.isEmpty())
        return std::nullopt;
    PaletteEnvironment environment = m_homes.first().environment;
    environment.paletteModel = m_homes.first().model;
    return environment;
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

namespace {

/// Opens the window of `record`, then takes `palettes` out of the place they came from.
void moveToWindow(const PaletteWindowData &record, const PaletteList &palettes, PaletteModel &model,
                  const QUuid &fromGroup, const QUuid &fromContainer, const QPointF &screenPoint,
                  const PaletteEnvironment &environment)
{
    PaletteModel::windowPresenter()->openWindow(record, model, environment.viewModel, screenPoint);
    model.remove(palettes, fromGroup, fromContainer);
    if (environment.windowController)
        environment.windowController->closeAllPopovers();
}

} // namespace

void detachPalettesToWindow(const PaletteList &palettes, PaletteModel &model, const QUuid &fromGroup,
                            const QUuid &fromContainer, const QPointF &screenPoint, const PaletteEnvironment &environment)
{
    if (!PaletteModel::windowPresenter())
        return;
    // The palettes travel as they are: a copy taken before the removal would leave nothing behind.
    PaletteList moved;
    for (const PalettePtr &palette : palettes)
        moved.append(palette);
    moveToWindow(model.windowData(PaletteGroup::make(moved)), palettes, model, fromGroup, fromContainer, screenPoint,
                 environment);
}

void detachGroupToWindow(const PaletteGroupPtr &group, PaletteModel &model, const QUuid &fromContainer,
                         const QPointF &screenPoint, const PaletteEnvironment &environment)
{
    if (!group || !PaletteModel::windowPresenter())
        return;
    // The group itself moves, with its identity, selected palette and height: all of its palettes
    // leaving the column take the group out of it whole.
    const PaletteList palettes = group->palettes();
    moveToWindow(model.windowData(group), palettes, model, group->id(), fromContainer, screenPoint, environment);
}

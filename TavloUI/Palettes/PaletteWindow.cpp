#include "PaletteWindow.h"

#include "PalettePopoverButton.h"
#include "PaletteSidebar.h"
#include "PaletteTabGroupView.h"

#include <QtGui/QCloseEvent>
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
    if (record.frame.isValid() && !record.frame.isEmpty())
        setGeometry(record.frame.toRect());
    openWindows().append(this);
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
    const QRectF frame = geometry();
    PaletteWindowDataManager::shared().update(m_autosaveID, [frame](PaletteWindowData &r) { r.frame = frame; });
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
    PaletteWindowDataManager::shared().update(m_autosaveID,
                                              [](PaletteWindowData &r) { r.state = PaletteWindowState::closed; });
    if (m_model)
        m_model->writeWindowPaletteStorage();
    openWindows().removeAll(this);
    QWidget::closeEvent(event);
}

void PaletteWindowOpener::openWindow(const PaletteWindowData &record, PaletteModel &model,
                                     TavloViewModelInterface *viewModel, std::optional<QPointF> startPoint)
{
    for (PaletteWindow *window : PaletteWindow::paletteWindows()) {
        if (window->autosaveID() == record.autosaveID) {
            window->raise();
            return;
        }
    }
    PaletteEnvironment environment;
    environment.viewModel = viewModel;
    environment.paletteModel = &model;
    environment.windowController = m_windowController;
    PaletteWindowDataManager::shared().update(record.autosaveID,
                                              [](PaletteWindowData &r) { r.state = PaletteWindowState::open; });
    auto *window = new PaletteWindow(record, model, environment);
    if (startPoint)
        window->move(startPoint->toPoint());
    window->show();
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

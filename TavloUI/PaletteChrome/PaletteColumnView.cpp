#include "PaletteColumnView.h"

#include "PaletteTabActions.h"
#include "PaletteTabButton.h"
#include "PaletteTabDrops.h"

#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteDragData.h>
#include <TavloUI/Palettes/PaletteGroup.h>
#include <TavloUI/Palettes/PaletteModel.h>
#include <TavloUI/Palettes/PalettePopoverButton.h>
#include <TavloUI/Palettes/PaletteWindow.h>

#include <QtCore/QMimeData>
#include <QtCore/QTimer>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QVBoxLayout>

namespace {

// Holds a palette button and takes palette drops on it as tabs at the button's place.
class ButtonDropArea : public QWidget
{
public:
    ButtonDropArea(const PaletteContainerPtr &container, qsizetype cell, qsizetype tab, PaletteModel *model)
        : m_container(container), m_cell(cell), m_tab(tab), m_model(model)
    {
        setObjectName(QStringLiteral("paletteColumnButtonDrop"));
        setAcceptDrops(!PaletteTabDrops::refusesTabDrops(*container));
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (!event->mimeData()->hasFormat(QString::fromLatin1(PaletteDragData::mimeType)))
            return event->ignore();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        m_targeted = true;
        update();
    }
    void dragLeaveEvent(QDragLeaveEvent *) override
    {
        m_targeted = false;
        update();
    }
    void dropEvent(QDropEvent *event) override
    {
        m_targeted = false;
        update();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        const std::optional<PaletteDragData> drag = PaletteDragData::fromMimeData(event->mimeData());
        if (!drag || !m_model)
            return;
        QTimer::singleShot(0, this, [model = m_model, container = m_container, cell = m_cell, tab = m_tab,
                                     payload = *drag] { PaletteTabDrops::insertTabs(*model, *container, cell, tab, payload); });
    }
    void paintEvent(QPaintEvent *) override
    {
        if (!m_targeted)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 2), palette().color(QPalette::Highlight));
    }

private:
    PaletteContainerPtr m_container;
    qsizetype m_cell;
    qsizetype m_tab;
    PaletteModel *m_model;
    bool m_targeted = false;
};

} // namespace

PaletteColumnHeader::PaletteColumnHeader(const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                         qsizetype, const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paletteColumnHeader"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const PaletteEnvironment env = environment;
    // The drag and the peel-off take the group's palettes as they are when they run.
    m_button = new PaletteTabButton(
        title(*group), {}, {},
        [group, container] { return encodedPaletteDragData(container->id(), group->id(), group->palettes()); }, {},
        [group, container, env](const QPointF &point) {
            if (env.paletteModel)
                detachPalettesToWindow(group->palettes(), *env.paletteModel, group->id(), container->id(), point, env);
        },
        this);
}

QString PaletteColumnHeader::title(const PaletteGroup &group)
{
    QStringList titles;
    for (const PalettePtr &palette : group.palettes())
        titles.append(palette->title());
    return titles.join(QStringLiteral(", "));
}

QSize PaletteColumnHeader::sizeHint() const
{
    return {PaletteColumnView::columnWidth, 10};
}

void PaletteColumnHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), PaletteColors::compactHandleColor());
    // "DragHandleHorizontal": two rows of dots.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(PaletteColors::actionButtonColor());
    const QPointF centre = QRectF(rect()).center();
    for (int row = 0; row < 2; ++row)
        for (int column = -2; column <= 2; ++column)
            painter.drawEllipse(QPointF(centre.x() + column * 3.2, centre.y() + (row - 0.5) * 3.2), 1, 1);
}

Qt::Edge PaletteColumnView::popoverEdge(const PaletteContainer &container)
{
    return container.type() == PaletteContainerGroupType::rightSidebar ? Qt::LeftEdge : Qt::RightEdge;
}

PaletteColumnView::PaletteColumnView(const PaletteGroupPtr &group, const PaletteContainerPtr &container,
                                     qsizetype cellIndex, const PaletteEnvironment &environment, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("paletteColumnView"));
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, PaletteColors::backgroundColor());
    setPalette(colors);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(new PaletteColumnHeader(group, container, cellIndex, environment));
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(0);
    const PaletteEnvironment env = environment;
    for (const PalettePtr &palette : group->visiblePalettes()) {
        const qsizetype tab = std::max<qsizetype>(group->indexOf(*palette), 0);
        auto *area = new ButtonDropArea(container, cellIndex, tab, environment.paletteModel);
        // Where hidden palettes of the group would come back: above and below the button.
        PaletteTabDrops::pulseAtTabEdges(area, *group, tab, environment.paletteModel, true);
        auto *areaLayout = new QVBoxLayout(area);
        areaLayout->setContentsMargins(0, 0, 0, 0);
        auto *button = new PalettePopoverButton(
            palette, container, env, popoverEdge(*container),
            [container, group, palette] { return encodedPaletteDragData(container->id(), group->id(), {palette}); },
            [container, group, palette, env](const QPointF &point) {
                if (env.paletteModel)
                    detachPalettesToWindow({palette}, *env.paletteModel, group->id(), container->id(), point, env);
            });
        button->setFixedSize(columnWidth, columnWidth);
        button->setToolTip(PaletteTypes::title(palette->type()));
        button->setTint(PaletteButtonTint::columnSelection);
        PaletteTabActions::install(button, group, container, palette, env);
        areaLayout->addWidget(button, 0, Qt::AlignCenter);
        buttons->addWidget(area, 0, Qt::AlignHCenter);
    }
    column->addLayout(buttons);
}

QList<PalettePopoverButton *> PaletteColumnView::buttons() const
{
    return findChildren<PalettePopoverButton *>();
}

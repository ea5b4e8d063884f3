#include "StampToolPalette.h"

#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTModel.h>

#include <Vanta/NotificationCenter.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>

StampToolPalette::StampToolPalette(TavloViewModel *viewModel, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel),
      m_viewModelLifetime(viewModel ? viewModel->lifetime() : std::weak_ptr<const bool>())
{
    setObjectName(QStringLiteral("stampToolPalette"));
    setToolTip(tr("The graphic being used by this tool"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_token = NotificationCenter::defaultCenter().addObserver(TavloViewModel::ToolPreferencesDidChange, nullptr,
                                                              [this](const Notification &) { refresh(); });
    refresh();
}

TavloViewModel *StampToolPalette::liveViewModel() const
{
    return m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime) ? m_viewModel : nullptr;
}

void StampToolPalette::refresh()
{
    TavloViewModel *model = liveViewModel();
    WindowControllerInterface *controller = model ? model->tavloWindowController() : nullptr;
    m_preview = controller ? controller->stampToolDraggedImage() : QImage();
    update();
}

QSize StampToolPalette::sizeHint() const
{
    return {200, previewHeight + 2 * margin};
}

void StampToolPalette::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(frame, cornerRadius, cornerRadius);
    TavloViewModel *model = liveViewModel();
    VTModel *canvas = model ? model->currentModel() : nullptr;
    painter.fillPath(outline, canvas ? canvas->canvasColor() : QColor(Qt::transparent));
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.drawPath(outline);
    if (m_preview.isNull()) {
        painter.setPen(QColor(Qt::lightGray));
        painter.drawText(rect(), Qt::AlignCenter, tr("The stamp is empty"));
        return;
    }
    // Stretched to the width offered and the preview's height, inside the margin.
    const QRectF place(margin, (height() - previewHeight) / 2.0, width() - 2.0 * margin, previewHeight);
    painter.drawImage(place, m_preview);
}

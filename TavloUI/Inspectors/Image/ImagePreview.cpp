/*
 * Shows a model's image state and lets a click choose an image. The constructor builds a tile
 * button over a line with a label and an information button, and the model's refresh notice then
 * runs refresh(), which rewrites the texts and asks for a repaint. The tile widget draws nothing
 * itself: it passes its painter back to paintTile(), which asks placeholder() first and draws the
 * image with its veil when there is no text to show. No image state is kept here, so painting
 * reads the model's current values.
 */
#include "ImagePreview.h"

#include "ImageViewModel.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

// With the 75-point tile these make the widget 75 + 2 * 3 = 81 wide and 81 + 16 + 2 * 3 = 103
// high.
constexpr double padding = 3;
constexpr double infoLineHeight = 16;
constexpr double cornerRadius = 4;

QFont smallFont(const QFont &base)
{
    // The tile is laid out in points: its small text is 11 of them high.
    QFont font = base;
    font.setPixelSize(11);
    return font;
}

} // namespace

/// The picture inside the preview's tile button.
class ImagePreviewTile : public QWidget
{
public:
    explicit ImagePreviewTile(const ImagePreview &preview) : m_preview(preview)
    {
        setFixedSize(int(ImagePreview::previewSide), int(ImagePreview::previewSide));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        m_preview.paintTile(painter, QRectF(rect()));
    }

private:
    // A reference, not a copy: the preview has to outlive its tile.
    const ImagePreview &m_preview;
};

ImagePreview::ImagePreview(std::shared_ptr<ImageViewModel> model, QWidget *parent) : QWidget(parent), m_model(std::move(model))
{
    setObjectName(QStringLiteral("imagePreview"));
    const int side = int(previewSide + 2 * padding);
    setFixedWidth(side);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The button's action holds the model weakly, so it does not prolong the model's life, and it
    // has to cope with a model that is gone.
    const std::weak_ptr<ImageViewModel> weak = m_model;
    m_tile = new MaxSizeButton(
        [this, weak] {
            const std::shared_ptr<ImageViewModel> model = weak.lock();
            const auto *image = model ? &model->imageReference().wrappedValue() : nullptr;
            // Opens the dialog for no value, for mixed values and for a single value that is a
            // null image. One real image makes the click do nothing.
            if (image && (!image->isOne() || !*image->singleValue()))
                model->chooseImage(this);
        },
        nullptr, new ImagePreviewTile(*this));
    m_tile->setObjectName(QStringLiteral("imagePreviewTile"));
    m_tile->setFixedSize(side, side);
    column->addWidget(m_tile);
    auto *line = new QHBoxLayout;
    line->setContentsMargins(int(padding), int(padding), int(padding), int(padding));
    m_fileSize = new QLabel;
    m_fileSize->setObjectName(QStringLiteral("imageFileSize"));
    m_fileSize->setFont(smallFont(font()));
    m_info = new QToolButton;
    m_info->setObjectName(QStringLiteral("imageInfo"));
    m_info->setAutoRaise(true);
    m_info->setIcon(InspectorRows::picture(QStringLiteral("info.circle")));
    m_info->setIconSize(QSize(12, 12));
    m_info->setFixedSize(int(infoLineHeight), int(infoLineHeight));
    line->addWidget(m_fileSize, 1);
    line->addWidget(m_info);
    column->addLayout(line);
    setFixedHeight(side + int(infoLineHeight + 2 * padding));
    if (m_model)
        m_refreshToken = m_model->observeRefresh([this](int) { refresh(); });
    // Has to stay last: refresh() uses the tile, the label and the information button, which are
    // created above.
    refresh();
}

QSizeF ImagePreview::fittedSize(const QSizeF &imageSize)
{
    // Written as "not greater than zero" so that NaN is refused too; a zero height would divide by
    // zero below.
    if (!(imageSize.width() > 0) || !(imageSize.height() > 0))
        return {};
    const double ratio = imageSize.width() / imageSize.height();
    // The height is limited twice, by the tile's width and by its height. 300 x 150 has ratio 2,
    // so the height is min(37.5, 75) = 37.5 and the width 75; 100 x 200 gives 37.5 x 75. Small
    // images are enlarged: 10 x 10 becomes 75 x 75.
    const double height = std::min(previewSide / ratio, previewSide);
    return {ratio * height, height};
}

QSizeF ImagePreview::previewImageSize() const
{
    if (!m_model)
        return {};
    const auto &image = m_model->imageReference().wrappedValue();
    if (!image.isOne() || !*image.singleValue())
        return {};
    return (*image.singleValue())->naturalSize();
}

QRectF ImagePreview::visibleImageRect() const
{
    const QSizeF image = previewImageSize();
    if (!m_model || image.isEmpty())
        return {};
    // Without one common scale this is an invalid size of -1 x -1, which the test below turns away
    // together with a missing offset.
    const QSizeF scale = m_model->scale().value_or(QSizeF());
    const std::optional<QPointF> offset = m_model->offset();
    if (!offset || !(scale.width() > 0) || !(scale.height() > 0))
        return {};
    const QSizeF fitted = fittedSize(image);
    const QRectF bounds = m_model->cachedImageGraphicBounds();
    // Turns the graphic's width into tile points. A 300-wide image fitted to 75 at scale 1 inside
    // a 150-wide graphic gives 150 * (75 / 300) / 1 = 37.5; at scale 2 the graphic covers half as
    // much of the image, 18.75.
    const double width = bounds.width() * (fitted.width() / image.width()) / scale.width();
    const double height = bounds.height() * (fitted.height() / image.height()) / scale.height();
    return {-width * offset->x(), height * offset->y(), width, height};
}

QString ImagePreview::placeholder() const
{
    if (!m_model)
        return {};
    const auto &image = m_model->imageReference().wrappedValue();
    if (image.isNone() || (image.isOne() && !*image.singleValue()))
        return tr("Click to add an image");
    // Once this is passed the text is empty, which tells paintTile() that there is exactly one
    // image and that it is not null.
    if (image.isMultiple() || !m_model->scale() || !m_model->offset())
        return tr("mixed");
    return {};
}

void ImagePreview::refresh()
{
    if (!m_model)
        return;
    setEnabled(!m_model->disabled());
    QPalette colours = m_fileSize->palette();
    // Built anew from the widget's font on each refresh, so the italics of a linked image do not
    // stay when an embedded one follows.
    QFont font = smallFont(this->font());
    if (m_model->hasLinkedImage()) {
        font.setItalic(true);
        colours.setColor(QPalette::WindowText, PaletteColors::placeholderText(palette()));
        m_fileSize->setText(tr("linked"));
    } else {
        colours.setColor(QPalette::WindowText, PaletteColors::label(palette()));
        const auto &size = m_model->fileSize().wrappedValue();
        m_fileSize->setText(size.isOne() ? *size.singleValue() : QString());
    }
    m_fileSize->setFont(font);
    m_fileSize->setPalette(colours);
    const auto &image = m_model->imageReference().wrappedValue();
    m_info->setVisible(image.isOne() && *image.singleValue());
    m_info->setToolTip(m_model->imageInfo().value_or(QString()));
    update();
    m_tile->update();
}

void ImagePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPalette &colours = palette();
    // Half a pixel inwards, so that the one-pixel pen falls on whole pixels and is not cut off at
    // the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(PaletteColors::separator(colours), 1));
    painter.setBrush(PaletteColors::systemBackground(colours));
    painter.drawRoundedRect(frame, cornerRadius, cornerRadius);
    const double dividerY = m_tile->geometry().bottom() + 0.5;
    painter.drawLine(QPointF(frame.left(), dividerY), QPointF(frame.right(), dividerY));
}

void ImagePreview::paintTile(QPainter &painter, const QRectF &tile) const
{
    if (!m_model)
        return;
    const QString text = placeholder();
    if (!text.isEmpty()) {
        painter.setPen(PaletteColors::placeholderText(palette()));
        painter.setFont(smallFont(font()));
        painter.drawText(tile, Qt::AlignCenter | Qt::TextWordWrap, text);
        return;
    }
    // Read without a test because the empty placeholder has already ruled out none, mixed and
    // null.
    const ImageReferencePtr image = *m_model->imageReference().wrappedValue().singleValue();
    const QSizeF fitted = fittedSize(image->naturalSize());
    if (fitted.isEmpty())
        return;
    const QRectF area(tile.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    painter.save();
    painter.setClipRect(tile);
    // Asks for the picture in device pixels: 75 points at a ratio of 2 need 150 pixels to look
    // sharp.
    painter.drawImage(area, image->reducedImage(fitted * devicePixelRatioF()));
    // The veil lies over the part of the image that the graphic does not show.
    const QRectF visible = visibleImageRect();
    QPainterPath veil;
    veil.addRect(area);
    // The rectangle's origin is an offset between centres, so half its size is taken off to get a
    // corner. A width of 37.5 with an x of -18.75 in a 75-point tile starts at 37.5 - 18.75 -
    // 18.75 = 0. With a zero size nothing is cut out and the veil covers the whole image.
    QPainterPath clear;
    clear.addRect(QRectF(area.center() + visible.topLeft() - QPointF(visible.width() / 2, visible.height() / 2),
                         visible.size()));
    painter.fillPath(veil.subtracted(clear), QColor(255, 255, 255, 128));
    painter.restore();
}

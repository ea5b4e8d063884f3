#pragma once
// The head of the image palettes: a 75-point tile showing the inspected image with the part
// that shows inside the graphic clear and the rest under a light veil, a line below with the
// image's file size (or "linked" for a linked file), and an information button whose tip lists
// the image's kind, sizes, resolution, file size and colour space. A click on the tile while
// no single image is inspected opens the "Set Image" dialog.

#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QRectF>
#include <QtWidgets/QWidget>

#include <memory>

class ImageViewModel;
class MaxSizeButton;
class QLabel;
class QPainter;
class QToolButton;

class TAVLOUI_EXPORT ImagePreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr double previewSide = 75;

    explicit ImagePreview(std::shared_ptr<ImageViewModel> model, QWidget *parent = nullptr);

    /// The image's size fitted into the tile, keeping its proportions; zero for a zero size.
    static QSizeF fittedSize(const QSizeF &imageSize);
    /// The part of the fitted image that shows inside the graphic, in tile points: its size,
    /// and as origin the offset of its centre from the fitted image's centre. Zero without one
    /// image of one scale and offset, or without the bounds of one graphic.
    QRectF visibleImageRect() const;
    /// What the tile shows instead of an image: "Click to add an image", "mixed", or nothing.
    QString placeholder() const;
    /// The tile: a click on it runs chooseImage() while no single image is inspected.
    MaxSizeButton *tile() const { return m_tile; }
    QLabel *fileSizeLabel() const { return m_fileSize; }
    QToolButton *infoButton() const { return m_info; }
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class ImagePreviewTile;
    void paintTile(QPainter &painter, const QRectF &tile) const;
    QSizeF previewImageSize() const;

    std::shared_ptr<ImageViewModel> m_model;
    MaxSizeButton *m_tile;
    QLabel *m_fileSize;
    QToolButton *m_info;
    NotificationToken m_refreshToken;
};

#pragma once
// The preview pane of the export sheet: one file of the latest preview export at a time,
// pictured by its export type, with its name, pixel and byte size, its position in the list,
// paging buttons, and a busy indicator while a preview export is awaited.

#include "ExportPanes.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QSizeF>
#include <QtCore/QStringList>
#include <QtGui/QImage>
#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QProgressBar;
class QToolButton;

/// The pane's image view: it can fill the area the image covers with a faint checkerboard,
/// so that transparent parts of an exported image show.
class VANTATAVLOAPP_EXPORT ExportPreviewImageView : public QWidget
{
    Q_OBJECT

public:
    /// How the image fits the view: only ever scaled down, or scaled up and down.
    enum class Scaling { ProportionallyDown = 0, ProportionallyUpOrDown = 3 };

    explicit ExportPreviewImageView(QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    void setImage(const QImage &image);
    Scaling imageScaling() const { return m_scaling; }
    void setImageScaling(Scaling scaling);
    bool drawBackground() const { return m_drawBackground; }
    /// Every assignment redraws.
    void setDrawBackground(bool draw);
    /// Where the image lies when fitted to the view, whatever the view's own scaling.
    QRectF rectCoveredByImage() const;
    /// The faint tile the background is filled with, made at every draw.
    static QBrush checkerboardPatternColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    Scaling m_scaling = Scaling::ProportionallyDown;
    bool m_drawBackground = false;
};

class VANTATAVLOAPP_EXPORT ExportPreviewView : public QWidget, public ExportTypeDifferentiable
{
    Q_OBJECT

public:
    struct ImageInfo
    {
        std::optional<QSizeF> pixelSize;
        quint64 byteCount = 0;
    };

    explicit ExportPreviewView(QWidget *parent = nullptr);

    ExportPreviewImageView *imageView() const { return m_imageView; }
    QLabel *imageSizeLabel() const { return m_imageSizeLabel; }
    QLabel *documentNameLabel() const { return m_documentNameLabel; }
    QProgressBar *progressIndicator() const { return m_progressIndicator; }
    QLabel *imageCountLabel() const { return m_imageCountLabel; }
    QToolButton *imagePreviousButton() const { return m_previousButton; }
    QToolButton *imageNextButton() const { return m_nextButton; }

    const std::optional<QStringList> &imageURLs() const { return m_imageURLs; }
    void setImageURLs(const std::optional<QStringList> &urls);
    qint64 pageCount() const { return m_pageCount; }
    void setPageCount(qint64 count) { m_pageCount = count; }
    ExportType currentExportType() const { return m_currentExportType; }
    qint64 displayedImageIndex() const { return m_displayedImageIndex; }
    /// Whether the busy indicator runs.
    bool isAnimating() const { return m_animating; }
    /// Whether the labels are dimmed (nothing shown).
    bool isDimmed() const { return m_dimmed; }

    void disableUX();
    void setupStartingState();
    void differentiateForExportType(ExportType type) override;
    void didStartNewPreview();
    void didFinishPreview(const std::optional<QStringList> &previews);
    /// The pixel size from the file's header only, and the bytes of the file or folder.
    static ImageInfo imageInfo(const QString &path);
    /// The picture of a produced file; sets the image view's scaling.
    QImage loadImage(const QString &path, ExportType type);
    void nextImage();
    void previousImage();

protected:
    bool event(QEvent *event) override;

private:
    void updateDisplayedImage();
    void startAnimation();
    void stopAnimation();
    void setLabelTone(int labels, int size);

    std::optional<QString> m_lastViewedURL;
    ExportPreviewImageView *m_imageView;
    QLabel *m_imageSizeLabel;
    QLabel *m_documentNameLabel;
    QProgressBar *m_progressIndicator;
    QLabel *m_imageCountLabel;
    QToolButton *m_previousButton;
    QToolButton *m_nextButton;
    std::optional<QStringList> m_imageURLs;
    qint64 m_pageCount = 0;
    ExportType m_currentExportType = ExportType::PNG;
    qint64 m_displayedImageIndex = 0;
    bool m_animating = false;
    bool m_dimmed = true;
};

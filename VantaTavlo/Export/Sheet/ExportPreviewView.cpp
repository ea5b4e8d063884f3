/*
 * Pictures the files of a preview export one at a time and describes each in labels. A list
 * arriving through didFinishPreview or setImageURLs goes to updateDisplayedImage, which loads the
 * picture for the current export type, then fills the labels and sets the paging buttons; paging
 * only moves the index and runs it again. That index is kept inside the list, and no list at all
 * means a preview is still awaited. The export type and page count must be set before the list,
 * since setting them redraws nothing.
 */
#include "ExportPreviewView.h"

#include "ExportArtwork.h"
#include "PSDCompositeReader.h"

#include <TavloUI/Rendering/PDFPages.h>

#include <QtCore/QDirIterator>
#include <QtCore/QEvent>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeDatabase>
#include <QtGui/QImageReader>
#include <QtGui/QPainter>
#include <QtWidgets/QFileIconProvider>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QStyle>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <cmath>
#include <cstdio>

namespace {

/// Pictures are decoded no larger than this: the pane is far smaller.
constexpr int LargestPreviewSide = 1600;

// Flushes at once so the line appears even when standard output is a buffered pipe.
void reportUnreadable(const QString &path)
{
    std::printf("Error reading image at %s\n", qPrintable(QUrl::fromLocalFile(path).toString()));
    std::fflush(stdout);
}

// Gives a null image when decoding fails, which updateDisplayedImage takes as nothing to show.
QImage bitmapPicture(const QString &path, ExportType type)
{
    if (type == ExportType::PSD)
        return PSDCompositeReader::compositeImageOfFile(path);
    if (type == ExportType::PDF) {
        // The first page fitted to the largest side, no more than four times its size in points
        // (the renderer makes even the smallest page one pixel at least).
        return PDFPages::firstPage({path, {}}, [](const QSizeF &points) {
            return PDFPages::scaleToFit(points, LargestPreviewSide, 4);
        });
    }
    // The size is asked for before decoding, so a large picture can be reduced while it is read
    // instead of being held in full. A 3200 x 2400 file comes out as 1600 x 1200; a smaller one,
    // or one whose size the reader can't tell, is read as it is.
    QImageReader reader(path);
    const QSize size = reader.size();
    if (size.isValid() && (size.width() > LargestPreviewSide || size.height() > LargestPreviewSide))
        reader.setScaledSize(size.scaled(LargestPreviewSide, LargestPreviewSide, Qt::KeepAspectRatio));
    return reader.read();
}

// An icon narrower than 32 pixels counts as missing, as it would blur when enlarged to fill the
// view. The fallback label is the last suffix in capitals, cut to five letters: "plan.outline"
// gives "OUTLI".
QImage fileIcon(const QString &path)
{
    const QIcon icon = QFileIconProvider().icon(QFileInfo(path));
    const QImage image = icon.isNull() ? QImage() : icon.pixmap(128, 128).toImage();
    if (!image.isNull() && image.width() >= 32)
        return image;
    // Desktops without an icon theme: a page labelled with the extension.
    return ExportArtwork::documentPicture(QFileInfo(path).suffix().toUpper().left(5));
}

// Replaces the alpha of the text colour instead of multiplying it, so repeated toning never fades
// a label further.
QColor tone(const QPalette &palette, double alpha)
{
    QColor color = palette.color(QPalette::WindowText);
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

// Image view ---------------------------------------------------------------------------------

ExportPreviewImageView::ExportPreviewImageView(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewImageView"));
    setMinimumSize(160, 160);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ExportPreviewImageView::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void ExportPreviewImageView::setImageScaling(Scaling scaling)
{
    m_scaling = scaling;
    update();
}

void ExportPreviewImageView::setDrawBackground(bool draw)
{
    m_drawBackground = draw;
    update();
}

// Takes the smaller of the two ratios so the whole image fits, then centres it. A 200 x 100 image
// in a 400 x 400 view has ratios 2 and 4, so it covers 400 x 200 starting at (0, 100). Without an
// image the rectangle is empty and nothing gets filled.
QRectF ExportPreviewImageView::rectCoveredByImage() const
{
    if (m_image.isNull())
        return {};
    const double iw = m_image.width();
    const double ih = m_image.height();
    const double bw = width();
    const double bh = height();
    double s = bw / iw;
    if (std::isnan(s) || bh / ih < s)
        s = bh / ih;
    const double w = iw * s;
    const double h = ih * s;
    return {(bw - w) * 0.5, (bh - h) * 0.5, w, h};
}

// Draws the tile at 20% opacity onto a transparent image of the same size, so the window's own
// background shows through the pattern.
QBrush ExportPreviewImageView::checkerboardPatternColor()
{
    const QImage tile = ExportArtwork::namedImage(ExportArtwork::CheckerboardTile);
    QImage faint(tile.size(), QImage::Format_ARGB32_Premultiplied);
    faint.fill(Qt::transparent);
    QPainter painter(&faint);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(0.2);
    painter.drawImage(0, 0, tile);
    painter.end();
    return QBrush(faint);
}

void ExportPreviewImageView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The background goes first, so that it shows only through the transparent parts of the
    // picture drawn over it.
    if (m_drawBackground)
        painter.fillRect(rectCoveredByImage(), checkerboardPatternColor());
    if (m_image.isNull())
        return;
    // Starts from the image's own size and fits it to the view only if scaling up is allowed or a
    // side is too long. With ProportionallyDown, a 200 x 100 image in a 160 x 300 view is drawn at
    // 160 x 80, while in a 400 x 400 view it stays 200 x 100.
    QSizeF size = m_image.size();
    if (m_scaling == Scaling::ProportionallyUpOrDown || size.width() > width() || size.height() > height())
        size = size.scaled(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) * 0.5, (height() - size.height()) * 0.5, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_image);
}

// Pane ---------------------------------------------------------------------------------------

ExportPreviewView::ExportPreviewView(QWidget *parent)
    : QWidget(parent)
    , m_imageView(new ExportPreviewImageView(this))
    , m_imageSizeLabel(new QLabel(this))
    , m_documentNameLabel(new QLabel(this))
    , m_progressIndicator(new QProgressBar(this))
    , m_imageCountLabel(new QLabel(this))
    , m_previousButton(new QToolButton(this))
    , m_nextButton(new QToolButton(this))
{
    setObjectName(QStringLiteral("exportPreviewView"));
    m_imageSizeLabel->setObjectName(QStringLiteral("imageSizeLabel"));
    m_documentNameLabel->setObjectName(QStringLiteral("documentNameLabel"));
    m_imageCountLabel->setObjectName(QStringLiteral("imageCountLabel"));
    m_previousButton->setObjectName(QStringLiteral("imagePreviousButton"));
    m_nextButton->setObjectName(QStringLiteral("imageNextButton"));
    m_progressIndicator->setObjectName(QStringLiteral("progressIndicator"));
    // An empty range makes Qt draw a moving busy bar instead of a percentage.
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setMaximumHeight(6);
    m_progressIndicator->hide();
    m_documentNameLabel->setAlignment(Qt::AlignCenter);
    m_imageSizeLabel->setAlignment(Qt::AlignCenter);
    m_imageCountLabel->setAlignment(Qt::AlignCenter);
    m_documentNameLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *paging = new QHBoxLayout;
    paging->addWidget(m_previousButton);
    paging->addWidget(m_imageCountLabel, 1);
    paging->addWidget(m_nextButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(m_imageView, 1);
    layout->addWidget(m_progressIndicator);
    layout->addWidget(m_documentNameLabel);
    layout->addWidget(m_imageSizeLabel);
    layout->addLayout(paging);

    connect(m_previousButton, &QToolButton::clicked, this, &ExportPreviewView::previousImage);
    connect(m_nextButton, &QToolButton::clicked, this, &ExportPreviewView::nextImage);
    // A parent passed to the constructor is set while the base class is being built, when the
    // event override can't run yet, so the starting state is set here. It has to come last because
    // it uses the labels, buttons and image view.
    setupStartingState();
}

// Moving the pane to another parent clears its list and picture, and the busy bar starts if there
// is a new parent. The base class handles the event first, and its result is returned unchanged.
bool ExportPreviewView::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::ParentChange)
        setupStartingState();
    return handled;
}

void ExportPreviewView::startAnimation()
{
    m_animating = true;
    m_progressIndicator->show();
}

void ExportPreviewView::stopAnimation()
{
    m_animating = false;
    m_progressIndicator->hide();
}

// Both arguments index the opacity table and must be 0 to 2: full, secondary or dimmed. The first
// applies to the count and name labels, the second to the size label. Colours come from the pane's
// own palette, not from the labels, which already carry an earlier tone.
void ExportPreviewView::setLabelTone(int labels, int size)
{
    const double alphas[] = {1.0, 0.55, 0.26};
    const auto paint = [this](QLabel *label, double alpha) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, tone(this->palette(), alpha));
        label->setPalette(palette);
    };
    paint(m_imageCountLabel, alphas[labels]);
    paint(m_documentNameLabel, alphas[labels]);
    paint(m_imageSizeLabel, alphas[size]);
}

void ExportPreviewView::setupStartingState()
{
    setImageURLs(std::nullopt);
    if (parentWidget())
        startAnimation();
    m_imageView->setDrawBackground(false);
    // An arrow type would be drawn in place of an icon, so a button that has been given its own
    // icon keeps it.
    if (m_previousButton->icon().isNull())
        m_previousButton->setArrowType(Qt::LeftArrow);
    if (m_nextButton->icon().isNull())
        m_nextButton->setArrowType(Qt::RightArrow);
}

// A missing list means a preview is awaited and keeps the pane busy; an empty list means the
// export ended without files, so the pane is dimmed but the bar stops. Either way the index
// returns to 0 before anything is loaded, as the old one may lie beyond the new list.
void ExportPreviewView::setImageURLs(const std::optional<QStringList> &urls)
{
    m_imageURLs = urls;
    m_displayedImageIndex = 0;
    updateDisplayedImage();
    if (!m_imageURLs) {
        if (parentWidget())
            startAnimation();
    } else {
        stopAnimation();
    }
}

// Clears the picture but leaves the label texts standing, only dimmed, so the last file's name and
// size stay readable while a new preview is made.
void ExportPreviewView::disableUX()
{
    m_imageView->setImage({});
    m_dimmed = true;
    setLabelTone(2, 2);
    m_previousButton->setEnabled(false);
    m_nextButton->setEnabled(false);
}

void ExportPreviewView::differentiateForExportType(ExportType type)
{
    m_currentExportType = type;
}

// The picture is loaded before any label changes, so an unreadable file leaves the earlier texts
// in place, dimmed, instead of describing a file that can't be shown.
void ExportPreviewView::updateDisplayedImage()
{
    if (!m_imageURLs || m_imageURLs->isEmpty()) {
        disableUX();
        return;
    }
    const QString path = m_imageURLs->at(int(m_displayedImageIndex));
    const QImage image = loadImage(path, m_currentExportType);
    if (image.isNull()) {
        disableUX();
        return;
    }
    m_dimmed = false;
    setLabelTone(0, 1);
    QString name = QFileInfo(path).fileName();
    const ImageInfo info = imageInfo(path);
    m_imageView->setImage(image);
    // The page count belongs to the whole export and comes from the owner; while it is 0 the name
    // stands alone.
    if (m_currentExportType == ExportType::PDF && m_pageCount > 0)
        //: number of pages string
        name += m_pageCount == 1 ? tr(" (1 page)") : tr(" (%1 pages)").arg(m_pageCount);
    // A colon in a file name is shown as a slash, as the macOS Finder does.
    m_documentNameLabel->setText(name.replace(QLatin1Char(':'), QLatin1Char('/')));
    const QString bytes = QLocale().formattedDataSize(qint64(info.byteCount));
    if (info.pixelSize)
        m_imageSizeLabel->setText(QStringLiteral("%1 x %2 px (%3)")
                                      .arg(QString::number(info.pixelSize->width(), 'f', 0),
                                           QString::number(info.pixelSize->height(), 'f', 0), bytes));
    else
        m_imageSizeLabel->setText(bytes);
    //: file of total files string
    m_imageCountLabel->setText(tr("File %1 of %2").arg(m_displayedImageIndex + 1).arg(m_imageURLs->size()));
    // With three files, index 0 allows only next, index 1 both ways, and index 2 only previous.
    m_previousButton->setEnabled(m_displayedImageIndex > 0);
    m_nextButton->setEnabled(m_displayedImageIndex < m_imageURLs->size() - 1);
}

ExportPreviewView::ImageInfo ExportPreviewView::imageInfo(const QString &path)
{
    ImageInfo info;
    const QFileInfo file(path);
    // A dangling link counts as not existing, so links are tested separately and only a path with
    // nothing at all is reported. That case returns zero bytes and no pixel size.
    if (!file.exists() && !file.isSymLink()) {
        reportUnreadable(path);
        return info;
    }
    // An export may be a folder, whose size is the sum of the files at every depth, hidden ones
    // included. It has no pixel size, so the label shows the bytes alone.
    if (file.isDir()) {
        QDirIterator items(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (items.hasNext()) {
            const QFileInfo item = items.nextFileInfo();
            if (item.isFile())
                info.byteCount += quint64(item.size());
        }
        return info;
    }
    info.byteCount = quint64(std::max<qint64>(0, file.size()));
    // Only the header is read for the size: the whole file may be large.
    if (const std::optional<QSize> psd = PSDCompositeReader::pixelSizeOfFile(path)) {
        info.pixelSize = QSizeF(*psd);
        return info;
    }
    QImageReader reader(path);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (size.isValid() && (size.width() > 0 || size.height() > 0))
        info.pixelSize = QSizeF(size);
    return info;
}

QImage ExportPreviewView::loadImage(const QString &path, ExportType type)
{
    using Scaling = ExportPreviewImageView::Scaling;
    const auto picture = [this](QImage image, Scaling scaling) {
        m_imageView->setImageScaling(scaling);
        return image;
    };
    switch (type) {
    case ExportType::OutlinerXML:
    case ExportType::Native:
    case ExportType::VisioXML:
        return picture(fileIcon(path), Scaling::ProportionallyUpOrDown);
    case ExportType::EPS:
        return picture(ExportArtwork::namedImage(ExportArtwork::EPSPicture), Scaling::ProportionallyUpOrDown);
    case ExportType::SVG:
        return picture(ExportArtwork::namedImage(ExportArtwork::SVGPicture), Scaling::ProportionallyUpOrDown);
    case ExportType::HTMLImageMap: {
        if (!QFileInfo::exists(path)) {
            reportUnreadable(path);
            return picture(fileIcon(path), Scaling::ProportionallyUpOrDown);
        }
        // An image map export can list pages as well as pictures, so the content type decides. PNG
        // is passed for JPEG and TIFF too: it merely selects the general reader, which finds the
        // real format itself. Other files get their icon.
        const QMimeType mime = QMimeDatabase().mimeTypeForFile(path);
        for (const char *image : {"image/jpeg", "image/png", "image/tiff"})
            if (mime.inherits(QString::fromLatin1(image)))
                return picture(bitmapPicture(path, ExportType::PNG), Scaling::ProportionallyDown);
        return picture(fileIcon(path), Scaling::ProportionallyUpOrDown);
    }
    default:
        return picture(bitmapPicture(path, type), Scaling::ProportionallyDown);
    }
}

// The path on view must be saved before the starting state is set, since that drops the list and
// resets the index.
void ExportPreviewView::didStartNewPreview()
{
    m_lastViewedURL.reset();
    if (m_imageURLs && m_displayedImageIndex < m_imageURLs->size())
        m_lastViewedURL = m_imageURLs->at(int(m_displayedImageIndex));
    setupStartingState();
}

void ExportPreviewView::didFinishPreview(const std::optional<QStringList> &previews)
{
    setImageURLs(previews);
    // Setting the list has already shown its first file; this returns to the one viewed before, if
    // its path is listed again. Someone who was on b.png gets "File 2 of 3" for a new list of
    // a.png, b.png and c.png.
    if (m_lastViewedURL && m_imageURLs && !m_imageURLs->isEmpty()) {
        const qint64 index = m_imageURLs->indexOf(*m_lastViewedURL);
        if (index >= 0) {
            m_displayedImageIndex = index;
            updateDisplayedImage();
        }
    }
    // Needed when the preview ended without a list, because setting a missing list starts the busy
    // bar.
    stopAnimation();
}

void ExportPreviewView::nextImage()
{
    // The size is signed, so an empty list gives a limit of -1 and the index stays at 0.
    if (m_imageURLs && m_displayedImageIndex < m_imageURLs->size() - 1) {
        ++m_displayedImageIndex;
        updateDisplayedImage();
    }
}

void ExportPreviewView::previousImage()
{
    // No list check is needed: the index is 0 whenever the list is missing or empty.
    if (m_displayedImageIndex > 0) {
        --m_displayedImageIndex;
        updateDisplayedImage();
    }
}

#pragma once
// The image palette (the image inside the selected shapes) and the canvas image palette (the
// image of the canvas background): the same controls over the window's image view model or
// its canvas image view model.
//
//   full     the preview, "Resize with shape", "Tile", the mask toggle and the gear menu; the
//            opacity slider; the offset and scale fields; "Original Size" and "Fit to Shape"
//   medium, smart, hud  the same without the offset and scale fields
//   ruler    the palette's button, the mask button, "Opacity" and its percent field
//
// The mask toggle starts and ends cropping the image on the canvas, and follows the canvas.

#include <TavloUI/Palettes/DisplayMode.h>
#include <TavloUI/Palettes/PaletteEnvironment.h>
#include <TavloUI/TavloUIExport.h>

#include <Vanta/NotificationToken.h>

#include <QtWidgets/QWidget>

#include <memory>
#include <vector>

class ImagePreview;
class ImageViewModel;
class QAbstractButton;
class QMenu;
class QToolButton;
class TavloViewModel;

class TAVLOUI_EXPORT ImagePalette : public QWidget
{
    Q_OBJECT

public:
    ImagePalette(const PaletteEnvironment &environment, DisplayMode mode, bool canvasImage, QWidget *parent = nullptr);

    /// Whether the canvas crops the image now.
    bool isMasked() const;
    void setIsMasked(bool masked);
    /// Fills `menu` with the gear menu's items for what is inspected now.
    void fillGearMenu(QMenu &menu);
    void refresh();
    static void registerContent();

private:
    QWidget *rulerLayout(const PaletteEnvironment &environment, bool canvasImage);
    QWidget *upperSection();
    QWidget *lowerSection(bool grid);
    QToolButton *maskButton(const QString &name, const QString &toolTip, bool titled);

    TavloViewModel *m_window = nullptr;
    std::shared_ptr<ImageViewModel> m_model;
    QWidget *m_upper = nullptr;
    ImagePreview *m_preview = nullptr;
    QAbstractButton *m_resize = nullptr;
    QAbstractButton *m_tile = nullptr;
    std::vector<QToolButton *> m_maskButtons;
    QToolButton *m_gear = nullptr;
    QWidget *m_opacityRow = nullptr;
    QWidget *m_grid = nullptr;
    QAbstractButton *m_originalSize = nullptr;
    QAbstractButton *m_fitToShape = nullptr;
    NotificationToken m_refreshToken;
    NotificationToken m_croppingToken;
};

/*
 * Builds the image palette in its ruler, normal or full form and keeps its controls in step with
 * an image view model. User actions go to the model or, for masking, to the window controller;
 * refresh then sets check marks and enabled states from what those two report. The opacity, offset
 * and scale fields are bound to the model directly, so refresh only enables or disables them. The
 * same class serves shape images and canvas images, which differ in the view model chosen at
 * construction.
 */
#include "ImagePalette.h"

#include "ImagePreview.h"
#include "ImageViewModel.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/InspectorRulerRow.h>
#include <TavloUI/Inspectors/PercentFormatter.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteSlider.h>
#include <TavloUI/PaletteControls/TextFieldWithSteppers.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using InspectorRows::column;
using InspectorRows::holder;
using InspectorRows::picture;
using InspectorRows::row;

namespace {

constexpr int fieldWidth = 80;
constexpr int gearWidth = 48;

QLabel *tintedPicture(const QString &name, const QColor &colour)
{
    auto *label = new QLabel;
    label->setPixmap(picture(name, colour).pixmap(16, 16));
    return label;
}

} // namespace

// Without a Tavlo view model the palette stays an empty widget: no controls are built and nothing
// is observed.
ImagePalette::ImagePalette(const PaletteEnvironment &environment, DisplayMode mode, bool canvasImage, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(canvasImage ? QStringLiteral("canvasImagePalette") : QStringLiteral("imagePalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (m_window)
        m_model = canvasImage ? m_window->canvasImageViewModel.get() : m_window->imageViewModel.get();
    auto *stack = column(SpacingConstants::normal);
    setLayout(stack);
    if (!m_model)
        return;
    // The ruler form creates none of the preview, check boxes, gear or lower section, which is why
    // refresh tests each of those pointers before use.
    if (mode == DisplayMode::ruler) {
        stack->addWidget(rulerLayout(environment, canvasImage));
    } else {
        stack->addWidget(m_upper = upperSection());
        stack->addWidget(lowerSection(mode == DisplayMode::full), 0, Qt::AlignHCenter);
    }
    // Both observers are set up after the controls exist, because refresh touches them. Masking is
    // read from the window controller rather than the model, so a change in cropping needs an
    // observer of its own.
    m_refreshToken = m_model->observeRefresh([this](int) { refresh(); });
    m_croppingToken = NotificationCenter::defaultCenter().addObserver(
        WindowControllerInterface::CroppingDidChange, nullptr, [this](const Notification &) { refresh(); });
    refresh();
}

// Every mask button is kept in m_maskButtons so that refresh can update it in whichever form the
// palette has.
QToolButton *ImagePalette::maskButton(const QString &name, const QString &toolTip, bool titled)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setCheckable(true);
    button->setIcon(picture(QStringLiteral("crop")));
    if (titled) {
        button->setText(tr("Mask"));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    button->setToolTip(toolTip);
    // A checkable button has already flipped its own check mark when clicked arrives. The handler
    // ignores that mark and asks isMasked for the real state, and the refresh that follows puts
    // the mark right.
    connect(button, &QToolButton::clicked, this, [this] { setIsMasked(!isMasked()); });
    m_maskButtons.push_back(button);
    return button;
}

// The ruler has room for a mask button without text and an opacity field without steppers. Both
// are set to the ruler's control height.
QWidget *ImagePalette::rulerLayout(const PaletteEnvironment &environment, bool canvasImage)
{
    auto *controls = new QWidget;
    auto *line = row(SpacingConstants::normal);
    controls->setLayout(line);
    QToolButton *mask = maskButton(QStringLiteral("imageRulerMask"),
                                   tr("adjust the image's size and placement within the shape"), false);
    mask->setFixedHeight(int(PaletteConstants::rulerControlHeight));
    line->addWidget(mask);
    auto *title = new QLabel(tr("Opacity", "image inspector title"));
    line->addWidget(title);
    NumberFieldSettings settings;
    settings.formatter = PercentFormatter::shared();
    settings.showSteppers = false;
    // Values are fractions shown as percentages, so a step of 0.01 is one percentage point.
    settings.delta = 0.01;
    settings.maximumTextFieldWidth = fieldWidth;
    settings.multipleValuesPlaceholder = tr("mixed");
    settings.allowNegative = false;
    auto *field = ValuesTextFieldWithSteppers::forValues(inspectorBinding(m_model, m_model->opacity()), settings);
    field->setObjectName(QStringLiteral("imageRulerOpacity"));
    field->setToolTip(tr("Image opacity"));
    field->setFixedHeight(int(PaletteConstants::rulerControlHeight));
    line->addWidget(field);
    return new InspectorRulerRow(canvasImage ? PaletteType::canvasImage : PaletteType::image, environment, controls);
}

QWidget *ImagePalette::upperSection()
{
    auto *upper = row(SpacingConstants::normal);
    upper->setAlignment(Qt::AlignTop);
    m_preview = new ImagePreview(m_model);
    upper->addWidget(m_preview, 0, Qt::AlignTop);
    auto *toggles = column(SpacingConstants::normal);
    auto *resize = new QCheckBox(tr("Resize with shape"));
    resize->setObjectName(QStringLiteral("imageResizeWithShape"));
    resize->setToolTip(tr("Causes the image to resize whenever the shape is resized"));
    // The boxes listen to clicked and not toggled: refresh calls setChecked, which emits toggled
    // but never clicked, so showing the model's state does not write it back.
    connect(resize, &QCheckBox::clicked, this, [this](bool on) { m_model->setResizesWithShape(on); });
    m_resize = resize;
    auto *tile = new QCheckBox(tr("Tile"));
    tile->setObjectName(QStringLiteral("imageTile"));
    tile->setToolTip(tr("Tiles the image as necessary to fill the shape"));
    connect(tile, &QCheckBox::clicked, this, [this](bool on) { m_model->setTilesImage(on); });
    m_tile = tile;
    toggles->addWidget(resize);
    toggles->addWidget(tile);
    auto *maskRow = row(SpacingConstants::normal);
    maskRow->addWidget(maskButton(QStringLiteral("imageMask"), tr("Adjust the image's size and placement within the shape"), true));
    // The menu is filled through the callback, so its entries can reflect the image and masking
    // state at that time.
    m_gear = InspectorRows::gearButton(QStringLiteral("imageGear"), [this](QMenu &menu) { fillGearMenu(menu); });
    m_gear->setFixedWidth(gearWidth);
    maskRow->addWidget(m_gear);
    maskRow->addStretch(1);
    toggles->addLayout(maskRow);
    toggles->addStretch(1);
    upper->addLayout(toggles, 1);
    return holder(upper, QStringLiteral("imageUpper"));
}

// Builds the opacity slider and the two size buttons, with the offset and scale fields in between
// when grid is true, which is only in the full display mode.
QWidget *ImagePalette::lowerSection(bool grid)
{
    auto *lower = column(SpacingConstants::normal);
    auto *opacity = row(SpacingConstants::small);
    const QPalette colours = palette();
    SliderRowLabels labels;
    // The same picture is drawn faint at the low end and in the normal label colour at the high
    // end, to suggest transparent and opaque.
    labels.minimumValueLabel = tintedPicture(QStringLiteral("person.crop.square"), PaletteColors::tertiaryLabel(colours));
    labels.maximumValueLabel = tintedPicture(QStringLiteral("person.crop.square"), PaletteColors::label(colours));
    auto *slider = new SliderWithValuesTextField(labels, inspectorBinding(m_model, m_model->opacity()), 0, {0, 1},
                                                 PercentFormatter::shared(), 0.01, std::nullopt, tr("mixed"));
    slider->setObjectName(QStringLiteral("imageOpacity"));
    slider->setToolTip(tr("Image opacity"));
    opacity->addWidget(slider);
    lower->addWidget(m_opacityRow = holder(opacity, QStringLiteral("imageOpacityRow")));

    if (grid) {
        auto *cells = new QGridLayout;
        cells->setContentsMargins(0, 0, 0, 0);
        cells->setHorizontalSpacing(int(SpacingConstants::small));
        cells->setVerticalSpacing(int(SpacingConstants::normal));
        // Each entry describes one field by its cell, picture, step and texts. The member function
        // pointer names the model value to bind, so a single loop can build all four fields.
        struct Field
        {
            int row;
            int column;
            const char *image;
            ImageViewModel::Number &(ImageViewModel::*value)();
            double delta;
            const char *toolTip;
            const char *name;
        };
        // Column 0 holds the row titles, so the fields use columns 1 and 2. The vertical offset
        // has a negative step: stepping up from 0.25 gives 0.24, the reverse of the other three
        // fields.
        const Field fields[] = {
            {0, 1, "positionX", &ImageViewModel::offsetX, 0.01, QT_TR_NOOP("Horizontal offset"), "imageOffsetX"},
            {0, 2, "positionY", &ImageViewModel::offsetY, -0.01, QT_TR_NOOP("Vertical offset"), "imageOffsetY"},
            {1, 1, "widthSF", &ImageViewModel::scaleWidth, 0.01, QT_TR_NOOP("Horizontal scale"), "imageScaleWidth"},
            {1, 2, "heightSF", &ImageViewModel::scaleHeight, 0.01, QT_TR_NOOP("Vertical scale"), "imageScaleHeight"},
        };
        cells->addWidget(new QLabel(tr("Offset:")), 0, 0, Qt::AlignRight);
        cells->addWidget(new QLabel(tr("Scale:")), 1, 0, Qt::AlignRight);
        for (const Field &field : fields) {
            NumberFieldSettings settings;
            settings.formatter = PercentFormatter::shared();
            settings.delta = field.delta;
            settings.multipleValuesPlaceholder = tr("mixed");
            // The raw pointer is needed because std::shared_ptr has no ->* operator.
            auto *number = ValuesTextFieldWithSteppers::forValues(inspectorBinding(m_model, (m_model.get()->*field.value)()),
                                                                  settings);
            number->setObjectName(QString::fromLatin1(field.name));
            // QT_TR_NOOP in the table only marks the text for translation; the lookup happens
            // here.
            number->setToolTip(tr(field.toolTip));
            number->setFixedWidth(fieldWidth);
            auto *cell = row(SpacingConstants::small);
            cell->addWidget(InspectorRows::pictureLabel(QString::fromLatin1(field.image), QStringLiteral("image")));
            cell->addWidget(number);
            cells->addLayout(cell, field.row, field.column);
        }
        lower->addWidget(m_grid = holder(cells, QStringLiteral("imageOffsetScaleGrid")), 0, Qt::AlignHCenter);
    }

    auto *buttons = row(SpacingConstants::normal);
    auto *original = new QPushButton(tr("Original Size"));
    original->setObjectName(QStringLiteral("imageOriginalSize"));
    connect(original, &QPushButton::clicked, this, [this] { m_model->resetOffsetAndScale(); });
    auto *fit = new QPushButton(tr("Fit to Shape"));
    fit->setObjectName(QStringLiteral("imageFitToShape"));
    connect(fit, &QPushButton::clicked, this, [this] { m_model->fitImageToShape(); });
    m_originalSize = original;
    m_fitToShape = fit;
    buttons->addWidget(original);
    buttons->addWidget(fit);
    lower->addLayout(buttons);
    auto *section = holder(lower, QStringLiteral("imageLower"));
    return section;
}

bool ImagePalette::isMasked() const
{
    // On while the canvas crops the image this palette shows, not another one.
    WindowControllerInterface *controller = m_window ? m_window->tavloWindowController() : nullptr;
    // The test for a null graphic matters: without it, a palette with no image could match a
    // controller that has no graphic being cropped.
    const GraphicPtr masked = m_model ? m_model->maskedGraphic() : nullptr;
    return controller && masked && controller->isCropping() && controller->cropEditingGraphic() == masked;
}

// Masking goes through the controller: switching off ends the cropping, and switching on starts it
// for this palette's graphic, or does nothing if there is none.
void ImagePalette::setIsMasked(bool masked)
{
    if (WindowControllerInterface *controller = m_window ? m_window->tavloWindowController() : nullptr) {
        if (!masked)
            controller->setIsCropping(false);
        else if (const GraphicPtr graphic = m_model ? m_model->maskedGraphic() : nullptr)
            controller->cropImageOf(graphic);
    }
    // This runs even when nothing was started, because the clicked button has already changed its
    // check mark and must return to the true state.
    refresh();
}

// The menu is rebuilt from scratch on each call, so titles and enabled states are as of that
// moment. The actions hold the model by shared pointer, which keeps it alive for them, and use the
// palette as context object, so they are disconnected when it is destroyed.
void ImagePalette::fillGearMenu(QMenu &menu)
{
    menu.clear();
    if (!m_model)
        return;
    const std::shared_ptr<ImageViewModel> model = m_model;
    const bool image = model->hasImage();
    QPointer<ImagePalette> self(this);
    QAction *choose = menu.addAction(tr("Choose Image\u2026"), this, [self, model] { model->chooseImage(self); });
    choose->setObjectName(QStringLiteral("imageChoose"));
    // Choosing depends on there being something to edit and not on an existing image, so that a
    // first image can be set. The entries that act on an image need one.
    choose->setEnabled(!model->editableGraphics().empty());
    QAction *remove = menu.addAction(tr("Remove Image"), this, [model] { model->removeImage(); });
    remove->setObjectName(QStringLiteral("imageRemove"));
    remove->setEnabled(image);
    if (!model->maskingDisabled()) {
        // The title is fixed when the menu is filled, while the action asks isMasked again when it
        // is triggered.
        QAction *mask = menu.addAction(isMasked() ? tr("Exit Masking Mode") : tr("Mask Image"), this,
                                       [this] { setIsMasked(!isMasked()); });
        mask->setObjectName(QStringLiteral("imageMaskItem"));
        mask->setEnabled(image);
    }
    menu.addSeparator();
    if (model->hasLinkedImage()) {
        QAction *reveal = menu.addAction(tr("Show in File Manager"), this, [model] { model->revealImage(); });
        reveal->setObjectName(QStringLiteral("imageReveal"));
        QAction *embed = menu.addAction(tr("Embed File in Document"), this, [self, model] {
            QString error;
            // A message appears only when embedding fails and gives a reason; a failure with an
            // empty reason stays silent. The guarded pointer is tested because the message needs
            // the palette's window.
            if (!model->embedImage(&error) && !error.isEmpty() && self) {
                auto *box = new QMessageBox(QMessageBox::Warning, tr("Embed File in Document"), error, QMessageBox::Ok, self->window());
                box->setObjectName(QStringLiteral("imageEmbedRefusal"));
                box->setAttribute(Qt::WA_DeleteOnClose);
                box->setWindowModality(Qt::WindowModal);
                box->open();
            }
        });
        embed->setObjectName(QStringLiteral("imageEmbed"));
        reveal->setEnabled(image);
        embed->setEnabled(image);
    }
    // Without a linked image this separator directly follows the previous one. QMenu collapses
    // neighbouring separators by default, so only one line shows.
    menu.addSeparator();
    const std::pair<const char *, void (ImageViewModel::*)()> placements[] = {
        {QT_TR_NOOP("Position at Center"), &ImageViewModel::positionImageAtCenter},
        {QT_TR_NOOP("Position at Top Left"), &ImageViewModel::positionImageAtTopLeft},
        {QT_TR_NOOP("Reset Offset and Scale"), &ImageViewModel::resetOffsetAndScale},
    };
    for (const auto &[title, action] : placements) {
        // The init-capture copies the member pointer into the lambda, since C++17 does not allow a
        // structured binding to be captured by name.
        QAction *item = menu.addAction(tr(title), this, [model, action = action] { (model.get()->*action)(); });
        item->setEnabled(image);
    }
}

// Brings the controls in line with the model and the cropping state. It can run at any time after
// construction and, without a model, does nothing.
void ImagePalette::refresh()
{
    if (!m_model)
        return;
    const bool image = m_model->hasImage();
    const bool masked = isMasked();
    for (QToolButton *mask : m_maskButtons) {
        mask->setChecked(masked);
        mask->setEnabled(!m_model->maskingDisabled());
    }
    // Disabling the upper section also disables everything inside it, whatever the enabled state
    // set on the single controls below.
    if (m_upper)
        m_upper->setEnabled(!m_model->disabled());
    if (m_gear)
        m_gear->setEnabled(!m_model->disabled());
    const auto &sizing = m_model->imageSizing().wrappedValue();
    // True only when all the inspected images share this one sizing; mixed or absent sizing
    // matches no type.
    auto is = [&sizing](VTImageSizingType type) { return sizing.isOne() && *sizing.singleValue() == type; };
    if (m_resize) {
        m_resize->setChecked(m_model->resizesWithShape());
        // Resizing with the shape and tiling exclude each other here. While the sizing is Tile,
        // the resize box is disabled until tiling is switched off, and the other way round. With
        // mixed sizing neither test holds, so both boxes are available if there is an image.
        m_resize->setEnabled(image && !is(VTImageSizingType::Tile));
    }
    if (m_tile) {
        m_tile->setChecked(m_model->tilesImage());
        m_tile->setEnabled(image && !is(VTImageSizingType::ResizeWithShape));
    }
    if (m_opacityRow)
        m_opacityRow->setEnabled(image);
    if (m_grid)
        m_grid->setEnabled(image);
    // The two buttons follow their own rules in the model rather than just the presence of an
    // image.
    if (m_originalSize)
        m_originalSize->setEnabled(!m_model->originalSizeDisabled());
    if (m_fitToShape)
        m_fitToShape->setEnabled(!m_model->fitToShapeDisabled());
}

// Registers one maker for each of the two palette types. The loop variable is captured by value,
// so each maker keeps its own choice after the loop ends. The display mode is read when the
// palette is made and decides its layout for good.
void ImagePalette::registerContent()
{
    for (const bool canvasImage : {false, true})
        PaletteContentRegistry::registerMaker(canvasImage ? PaletteType::canvasImage : PaletteType::image,
                                              [canvasImage](const Palette &palette, const PaletteEnvironment &environment) {
                                                  return static_cast<QWidget *>(
                                                      new ImagePalette(environment, palette.userDisplayMode(), canvasImage));
                                              });
}

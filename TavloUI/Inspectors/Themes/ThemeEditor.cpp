/*
 * Builds the canvas styles editor and the dialogs it opens. The constructor lays out a header row
 * above a scrolling strip and ties their controls to the theme view model or to the window
 * controller reached through it. The gear menu leads to the Save Theme As sheet and, by way of a
 * boolean binding, to the Remove Overrides alert. The sheet checks its input itself and calls the
 * controller last, while the alert's check boxes write their options into the view model before
 * its first button starts the reset.
 */
#include "ThemeEditor.h"

#include "RevertThemeCommand.h"
#include "ThemeFileNames.h"
#include "ThemePicker.h"
#include "ThemeStyleButton.h"

#include <TavloUI/ColorPicker/ColorEnvironment.h>
#include <TavloUI/ColorPicker/ColorWell.h>
#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/MultipleValuesPicker.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QVBoxLayout>

namespace {

/// A caption in the secondary label colour of the palette it is shown in (light or dark).
class SecondaryCaption : public QLabel
{
public:
    using QLabel::QLabel;

protected:
    // The colour is taken from the palette at each paint, so a switch between light and dark
    // leaves no stored colour to refresh. QLabel's own painting is not run: a pixmap would not
    // appear, and rich text would show its tags.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(PaletteColors::secondaryLabel(palette()));
        painter.drawText(contentsRect(), int(alignment()), text());
    }
};

QLabel *caption(const QString &text, bool secondary, QWidget *parent)
{
    return secondary ? new SecondaryCaption(text, parent) : new QLabel(text, parent);
}

/// The strip's frame: a rounded plate in the control background, outlined as a separator.
class StripFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        // Half a pixel in on each side puts the one-pixel pen on pixel centres, so the outline
        // stays sharp and inside the widget. A frame of 100 by 60 gets a plate from 0.5 to 99.5
        // across and from 0.5 to 59.5 down.
        plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.fillPath(plate, PaletteColors::controlBackground(palette()));
        painter.setPen(QPen(PaletteColors::separator(palette()), 1));
        painter.drawPath(plate);
    }
};

} // namespace

// Choose Theme… ----------------------------------------------------------------------------------

ChooseThemeButtom::ChooseThemeButtom(TavloViewModel *viewModel, QWidget *parent) : QWidget(parent), m_viewModel(viewModel)
{
    setObjectName(QStringLiteral("chooseThemeButton"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The early return leaves m_button null, and that is what isShown() reports.
    if (!viewModel || !viewModel->themeViewModel.get()) {
        hide();
        return;
    }
    auto *button = new QPushButton(tr("Choose Theme\u2026"), this);
    connect(button, &QPushButton::clicked, this, &ChooseThemeButtom::click);
    layout->addWidget(button);
    m_button = button;
}

void ChooseThemeButtom::click()
{
    // click() is public and can be called on the hidden widget too, so both view models are tested
    // again here. The theme view model is fetched at each click rather than kept from the
    // constructor.
    if (!m_viewModel)
        return;
    if (const std::shared_ptr<ThemeViewModel> themes = m_viewModel->themeViewModel.get())
        presentThemePickerSheet(*themes);
}

// Save Theme As… ----------------------------------------------------------------------------------

SaveThemeAsSheet::SaveThemeAsSheet(std::shared_ptr<ThemeViewModel> model, const QString &prompt,
                                   std::optional<std::vector<ThemeSaveFolder>> folders, int selectedFolder, QWidget *parent)
    : QDialog(parent), m_model(std::move(model)), m_folders(std::move(folders))
{
    setObjectName(QStringLiteral("saveThemeAsSheet"));
    auto *column = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(new QLabel(prompt, this), 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("themeName"));
    m_name->setAccessibleName(prompt);
    m_name->setMinimumWidth(300);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel(tr("Location:"), this), 1, 0, Qt::AlignRight | Qt::AlignVCenter);
    // Without a folder list the row keeps its label but gets no picker. m_location then stays
    // null, and save() ends with an empty folder and refuses.
    if (m_folders) {
        m_location = new QComboBox(this);
        m_location->setObjectName(QStringLiteral("themeLocation"));
        m_location->setAccessibleName(tr("Location:"));
        for (const ThemeSaveFolder &folder : *m_folders) {
            // The user picks by name, while save() reads the folder back from the item's data. The
            // tooltip shows the same value, which tells apart two folders of the same name.
            m_location->addItem(folder.name, folder.folderURL);
            m_location->setItemData(m_location->count() - 1, folder.folderURL, Qt::ToolTipRole);
        }
        // An index out of range is ignored, and the combo box stays on the first item it was
        // given. With two folders, 1 selects the second, while 2 or -1 leaves item 0 chosen.
        if (selectedFolder >= 0 && selectedFolder < m_location->count())
            m_location->setCurrentIndex(selectedFolder);
        grid->addWidget(m_location, 1, 1);
    }
    column->addLayout(grid);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("themeNameError"));
    m_error->setWordWrap(true);
    m_error->hide();
    column->addWidget(m_error);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("saveThemeCancel"));
    auto *saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(QStringLiteral("saveThemeSave"));
    // Return in the name field presses the default button, so it saves as well.
    saveButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The result is dropped because save() closes the sheet itself through accept(), and leaves it
    // open when it returns false.
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
    confirmReplace = [this](const QString &path) { return ThemeFileNames::confirmReplacing(this, path); };
}

QString SaveThemeAsSheet::error() const
{
    // isHidden() asks whether the label itself was hidden, so the text is found even while the
    // sheet is not on screen. isVisible() would be false in that case.
    return m_error->isHidden() ? QString() : m_error->text();
}

// The checks run in a fixed order and the first that fails ends the attempt: a theme to save, a
// controller and folder, a valid name, then leave to replace a file. True means that the
// controller was called; the outcome of the write is not looked at here.
bool SaveThemeAsSheet::save()
{
    // The message of an earlier attempt goes first, so error() speaks for this attempt alone.
    m_error->hide();
    const QString folder = m_location && m_location->currentIndex() >= 0 ? m_location->currentData().toString() : QString();
    TavloViewModel *window = m_model->viewModel();
    WindowControllerInterface *controller = window ? window->tavloWindowController() : nullptr;
    // Without a window this check is skipped, and the null controller gives the message further
    // down.
    if (window && !ThemeViewModel::themeToSave(*window)) {
        m_error->setText(tr("The selected canvases do not use one theme."));
        m_error->show();
        return false;
    }
    // A missing controller wins over a missing folder: when both are absent, the message says that
    // this window cannot save, since choosing a location would not help.
    if (folder.isEmpty() || !controller) {
        m_error->setText(controller ? tr("Choose a location to save the theme in.")
                                    : tr("The theme cannot be saved from this window."));
        m_error->show();
        return false;
    }
    // Trimming comes before the check, so the name tested is the name saved. "  Ocean " becomes
    // "Ocean", and blanks alone become an empty name, for which the message has its own wording.
    const QString name = m_name->text().trimmed();
    if (!ThemeFileNames::isValidThemeName(name)) {
        m_error->setText(name.isEmpty() ? tr("Type a name for the theme.")
                                        : tr("\u201c%1\u201d cannot name a theme file. Names cannot contain \u201c/\u201d.").arg(name));
        m_error->show();
        return false;
    }
    const QString path = ThemeFileNames::themeFilePath(name, folder);
    // The question is put only when the file exists. A no returns without an error message and
    // keeps the sheet open for another name, and an empty confirmReplace counts as a no.
    if (QFileInfo::exists(path) && !(confirmReplace && confirmReplace(path)))
        return false;
    controller->saveThemeAs(name, folder);
    accept();
    return true;
}

// Remove Overrides --------------------------------------------------------------------------------

AlertWithAccessory *removeOverridesAlert(QWidget *anchor, const std::shared_ptr<ThemeViewModel> &model, const QString &title,
                                         const QString &confirm, ControlBinding<bool> isPresented)
{
    // Without a parent until the alert takes it into its layout (and shows it); it goes with
    // its anchor.
    auto *accessory = new QWidget;
    accessory->setObjectName(QStringLiteral("removeOverridesOptions"));
    // The guarded pointer turns null if the accessory has already been deleted elsewhere, and
    // deleting null does nothing. So the accessory is freed once, whichever of the two goes first.
    QObject::connect(anchor, &QObject::destroyed, [held = QPointer<QWidget>(accessory)] { delete held.data(); });
    auto *column = new QVBoxLayout(accessory);
    column->setContentsMargins(0, 0, 0, 0);
    auto *hidden = new QCheckBox(ThemeEditor::tr("Include hidden layers and graphics"), accessory);
    hidden->setObjectName(QStringLiteral("includeHiddenLayers"));
    auto *unthemed = new QCheckBox(ThemeEditor::tr("Set all objects to use the canvas styles"), accessory);
    unthemed->setObjectName(QStringLiteral("applyToUnthemed"));
    column->addWidget(hidden);
    column->addWidget(unthemed);
    // The callbacks hold the view model weakly so that they do not prolong its life. Each one
    // locks it for the length of the call and does nothing once it is gone.
    const std::weak_ptr<ThemeViewModel> weak = model;
    QObject::connect(hidden, &QCheckBox::toggled, accessory, [weak](bool on) {
        if (const auto live = weak.lock())
            live->toggleResetCanvasIncludesHiddenLayers(on);
    });
    QObject::connect(unthemed, &QCheckBox::toggled, accessory, [weak](bool on) {
        if (const auto live = weak.lock())
            live->toggleResetAppliesToUnthemedGraphics(on);
    });
    // The boxes show the options as they are each time the alert comes up.
    ControlBinding<QMessageBox *> alertBinding(
        [weak] { const auto live = weak.lock(); return live ? live->resetGraphicsAlert() : nullptr; },
        [weak, hidden, unthemed](QMessageBox *alert) {
            const auto live = weak.lock();
            if (!live)
                return;
            // For a null alert the boxes stay as they are, and only the null is passed on to the
            // view model.
            if (alert) {
                // setChecked() emits toggled when the state changes, so the handler above can run
                // from here. If the option is on and the box still off, the box turns on and the
                // handler passes true back to the view model.
                hidden->setChecked(live->resetCanvasIncludesHiddenLayers);
                // This box is set to off rather than read from the view model. If it was on, the
                // change also passes false on through its handler.
                unthemed->setChecked(false);
            }
            live->setResetGraphicsAlert(alert);
        });
    // The reset needs no arguments, because the check boxes have already sent their options to the
    // view model as they were toggled. Cancel has an empty callback.
    std::vector<AlertActionInfo> actions {{confirm, [weak] {
                                               if (const auto live = weak.lock())
                                                   live->resetGraphicsOnCanvas();
                                           }},
                                          {ThemeEditor::tr("Cancel"), {}}};
    auto *alert = new AlertWithAccessory(
        anchor, title, std::move(isPresented), std::move(actions),
        ThemeEditor::tr("This will remove any style customizations. Graphics which don't use the canvas styles will not be affected."),
        accessory, alertBinding);
    alert->setObjectName(QStringLiteral("removeOverridesAlert"));
    return alert;
}

// The editor ----------------------------------------------------------------------------------------

ThemeEditor::ThemeEditor(std::shared_ptr<ThemeViewModel> model, QWidget *parent)
    : QWidget(parent), m_model(std::move(model)), m_resetCanvasAlert(ControlBinding<bool>::constant(false)),
      m_revertTheme(new RevertThemeCommand(this, m_model))
{
    setObjectName(QStringLiteral("themeEditorContent"));
    // The constructor's argument has been moved into m_model, so code from here on must use the
    // member. It must not be null, which ThemeEditorView tests before making an editor. The window
    // and the controller may be null: the editor then goes without save folders, and without a
    // window also without the fill well and the Choose Theme button.
    TavloViewModel *window = m_model->viewModel();
    WindowControllerInterface *controller = window ? window->tavloWindowController() : nullptr;
    // The list is taken once, so the index kept in m_selectedFolder means the same folder each
    // time a sheet is made.
    m_themeFolders = controller ? controller->themeSaveFolders() : std::nullopt;

    auto *column = new QVBoxLayout(this);
    const int normal = int(SpacingConstants::normal);
    column->setContentsMargins(normal, normal, normal, normal);

    // Header row.
    auto *header = new QHBoxLayout;
    using ScopePicker = MultipleValuesPickerExtended<VTThemeScope>;
    std::vector<ScopePicker::Item> scopes {ScopePicker::Item::main(tr("Use the Shared Canvas Styles"), 0),
                                           ScopePicker::Item::main(tr("Use a Canvas-Specific Styles"), 1)};
    scopes[0].help = tr("Changes to thess canvas styles will apply to all canvases which use the shared canvas styles");
    scopes[1].help = tr("Changes to these canvas styles apply only to the current canvas");
    ScopePicker::Options scopeOptions;
    scopeOptions.imagePosition = MultipleValuesPopUpButton::ImagePosition::NoImage;
    // The items are moved into the picker here, so their help texts have to be set before this
    // line.
    auto *scopePicker = new ScopePicker(std::move(scopes), inspectorBinding(m_model, m_model->canvasScope()), scopeOptions, this);
    scopePicker->setObjectName(QStringLiteral("themeScopePicker"));
    scopePicker->setFixedWidth(250);
    m_scopePicker = scopePicker;
    header->addWidget(scopePicker);
    header->addStretch(1);
    m_chooseTheme = new ChooseThemeButtom(window, this);
    header->addWidget(m_chooseTheme);
    QToolButton *gear = InspectorRows::gearButtonWithoutIndicator(QStringLiteral("themeEditorGear"), [this](QMenu &menu) {
        // Each run starts from an empty menu; otherwise the actions would pile up. Building them
        // anew also means that Save Theme As is enabled or disabled by what themeToSave() finds at
        // that moment.
        menu.clear();
        menu.addAction(tr("Remove Overrides on Canvas Objects"), this, &ThemeEditor::showRemoveOverridesAlert)
            ->setObjectName(QStringLiteral("removeOverrides"));
        QAction *save = menu.addAction(tr("Save Theme As\u2026"), this, &ThemeEditor::showSaveThemeSheet);
        save->setObjectName(QStringLiteral("saveThemeAs"));
        const TavloViewModel *owner = m_model->viewModel();
        save->setEnabled(owner && ThemeViewModel::themeToSave(*owner));
        m_revertTheme->addTo(menu);
    });
    m_gearMenu = gear->menu();
    header->addWidget(gear);
    header->addWidget(ApplicationHelp::button(QStringLiteral("anchor:palette-canvas-styles"), this));
    m_close = new QToolButton(this);
    m_close->setObjectName(QStringLiteral("closeThemeEditor"));
    m_close->setAutoRaise(true);
    m_close->setIcon(InspectorRows::picture(QStringLiteral("xmark.circle.fill")));
    m_close->setToolTip(tr("Close the canvas styles editor"));
    // The button does not hide this widget. It asks the window controller to toggle the editor,
    // and looks the window up at the click, doing nothing if there is none.
    connect(m_close, &QToolButton::clicked, this, [this] {
        TavloViewModel *owner = m_model->viewModel();
        if (WindowControllerInterface *target = owner ? owner->tavloWindowController() : nullptr)
            target->toggleThemeEditor();
    });
    header->addWidget(m_close);
    column->addLayout(header);

    // The styles strip.
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("themeStylesStrip"));
    scroll->setFrameShape(QFrame::NoFrame);
    // The strip widens with the view, and once the view is narrower than the strip can shrink, it
    // scrolls sideways. There is no vertical bar, so the fixed height set below has to hold the
    // whole strip.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *strip = new StripFrame(scroll);
    auto *row = new QHBoxLayout(strip);
    row->setSpacing(0);
    row->setContentsMargins(normal, normal, normal, int(SpacingConstants::small));

    auto *base = new QVBoxLayout;
    base->addWidget(caption(tr("Base Style"), true, strip), 0, Qt::AlignLeft);
    auto *baseRow = new QHBoxLayout;
    // This order is the order of the tiles on screen and of the first entries of styleButtons().
    const std::pair<ThemeStyle, QString> roles[] = {{ThemeStyle::shape(), tr("Shape")},
                                                    {ThemeStyle::connection(), tr("Connection")},
                                                    {ThemeStyle::line(), tr("Line")},
                                                    {ThemeStyle::text(), tr("Text")},
                                                    {ThemeStyle::label(), tr("Label")}};
    for (const auto &[style, title] : roles) {
        auto *tileColumn = new QVBoxLayout;
        auto *tile = new ThemeStyleButton(m_model, style, strip);
        m_roleButtons.push_back(tile);
        tileColumn->addWidget(tile, 0, Qt::AlignHCenter);
        tileColumn->addWidget(caption(title, false, strip), 0, Qt::AlignHCenter);
        baseRow->addLayout(tileColumn);
    }
    auto *fillColumn = new QVBoxLayout;
    // The colour well is built with the window view model. Without one the column shows its
    // caption alone, and m_fillWell stays null.
    if (window) {
        const std::shared_ptr<ThemeBackgroundGraphicViewModel> fill = m_model->backgroundGraphicViewModel();
        auto *well = new ColorWell(inspectorBinding(fill, fill->canvasFillColor()), window, false, strip);
        well->setObjectName(QStringLiteral("canvasFillWell"));
        well->setFixedSize(60, 20);
        well->setToolTip(tr("Fill color"));
        ColorEnvironment::setCustomColorList(well, ColorEnvironment::CanvasBackgroundPurpose);
        // The well is 20 high, and the two gaps bring it to 10 + 20 + 10 = 40 pixels before the
        // layout's own spacing, the same as the height of the separator dot's label.
        fillColumn->addSpacing(10);
        fillColumn->addWidget(well, 0, Qt::AlignHCenter);
        fillColumn->addSpacing(10);
        m_fillWell = well;
    }
    fillColumn->addWidget(caption(tr("Canvas"), false, strip), 0, Qt::AlignHCenter);
    baseRow->addLayout(fillColumn);
    base->addLayout(baseRow);
    row->addLayout(base);

    auto *dot = new QLabel(QStringLiteral("\u25cf"), strip);
    dot->setObjectName(QStringLiteral("themeStripSeparator"));
    dot->setAlignment(Qt::AlignCenter);
    dot->setFixedSize(40, 40);
    QFont dotFont = dot->font();
    dotFont.setPointSize(7);
    dot->setFont(dotFont);
    row->addWidget(dot);

    auto *variantsColumn = new QVBoxLayout;
    auto *variantsCaption = new QHBoxLayout;
    variantsCaption->addWidget(caption(tr("Style Variants"), true, strip));
    auto *variantHelp = new QToolButton(strip);
    variantHelp->setObjectName(QStringLiteral("variantHelp"));
    variantHelp->setAutoRaise(true);
    variantHelp->setIcon(InspectorRows::picture(QStringLiteral("questionmark")));
    const QString helpText = tr("Style variants inherit from the base Shape style, so if a theme does not define any of the "
                                "variants, graphics which use that variant will use the Shape style.");
    variantHelp->setToolTip(helpText);
    // A click shows the text at once, without the wait for a hover. The button is also the context
    // object, so the connection ends together with the pointer it captures.
    connect(variantHelp, &QToolButton::clicked, variantHelp, [variantHelp, helpText] {
        QToolTip::showText(variantHelp->mapToGlobal(variantHelp->rect().bottomLeft()), helpText, variantHelp);
    });
    variantsCaption->addWidget(variantHelp);
    variantsCaption->addStretch(1);
    variantsColumn->addLayout(variantsCaption);
    m_variants = new ThemeVariantButtons(m_model, strip);
    variantsColumn->addWidget(m_variants, 0, Qt::AlignLeft);
    variantsColumn->addStretch(1);
    row->addLayout(variantsColumn);
    row->addStretch(1);
    scroll->setWidget(strip);
    // The height comes from the size hint, so this has to follow the filling of the strip's
    // layout. A hint of 96 gives 110. When the horizontal bar appears it takes its room out of
    // this height.
    scroll->setFixedHeight(strip->sizeHint().height() + 14);
    column->addWidget(scroll);

    // The leading :: is needed: inside the class the plain name finds the accessor without
    // arguments and hides the free function. The alert is made once here, and later requests only
    // set the binding it was given.
    m_alert = ::removeOverridesAlert(this, m_model, tr("Remove Overrides on Canvas Objects?"), tr("Reset Overrides"),
                                     m_resetCanvasAlert);
    // Every showing starts with "Set all objects to use the canvas styles" off.
    m_alertToken = m_resetCanvasAlert.observe([weak = std::weak_ptr<ThemeViewModel>(m_model)](bool) {
        // The value passed in is not looked at, so a change to false clears the option just as a
        // change to true does.
        if (const auto live = weak.lock())
            live->setResetAppliesToUnthemedGraphics(false);
    });
}

ThemeEditor::~ThemeEditor() = default;

QList<ThemeStyleButton *> ThemeEditor::styleButtons() const
{
    // The variant tiles are asked for at each call, while the base tiles are those made in the
    // constructor.
    return m_roleButtons + m_variants->buttons();
}

SaveThemeAsSheet *ThemeEditor::showSaveThemeSheet()
{
    // A second request while a sheet is up gets that same sheet, so what the user has typed is
    // kept.
    if (m_sheet)
        return m_sheet;
    // window() is QWidget's top-level widget here, not a view model. As its parent it is the
    // window that the modal sheet blocks.
    m_sheet = new SaveThemeAsSheet(m_model, tr("Theme Name:"), m_themeFolders, m_selectedFolder, window());
    // The sheet deletes itself after closing, so m_sheet has to be cleared in the handler below. A
    // caller must not keep the returned pointer beyond that.
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->setWindowModality(Qt::WindowModal);
    // The folder chosen stays chosen for the next time; the name does not.
    connect(m_sheet, &QDialog::finished, this, [this] {
        // finished comes after Cancel as well as after Save, so the folder is remembered either
        // way: leave the sheet on index 2 and the next one opens on index 2. Without a picker the
        // old index stays.
        if (m_sheet && m_sheet->locationPicker())
            m_selectedFolder = m_sheet->locationPicker()->currentIndex();
        m_sheet = nullptr;
    });
    // open() returns at once instead of waiting for an answer, which is why the folder is picked
    // up in the finished handler.
    m_sheet->open();
    return m_sheet;
}

void ThemeEditor::showRemoveOverridesAlert()
{
    m_resetCanvasAlert.setValue(true);
}

void ThemeEditor::mousePressEvent(QMouseEvent *event)
{
    // A click that no control takes leaves no style selected.
    m_model->setThemeStyleSelection(std::nullopt);
    // QWidget's own handler ignores the press, so it still travels on to the parent widget.
    QWidget::mousePressEvent(event);
}

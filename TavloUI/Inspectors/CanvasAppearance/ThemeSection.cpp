/*
 * Lays out a preview strip, an editor toggle and a theme chooser over one shared ThemeViewModel,
 * plus a gear menu that fillMenu() rebuilds from the model's state. The model drives the display:
 * its refresh and editor-visibility observers both run refresh(), so the commands act on the model
 * or the window controller and leave the widgets alone. The overrides alert works through a
 * binding that the constructor both hands to the alert and observes, so the binding is set up
 * before either.
 */
#include "ThemeSection.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Inspectors/Themes/ThemeEditor.h>
#include <TavloUI/Inspectors/Themes/RevertThemeCommand.h>
#include <TavloUI/Inspectors/Themes/ThemePicker.h>
#include <TavloUI/Inspectors/Themes/ThemeViewModel.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace {

/// The strip preview at the width the section gives it.
class ThemePreviewStrip : public QWidget
{
public:
    ThemePreviewStrip(std::shared_ptr<ThemeViewModel> model, QWidget *parent) : QWidget(parent), m_model(std::move(model))
    {
        setObjectName(QStringLiteral("themePreviewStrip"));
        setFixedHeight(56);
        setMinimumWidth(120);
    }

protected:
    // The model is asked for a picture of the current width at each paint, so a resize needs no
    // handling of its own. A null image leaves the strip blank.
    void paintEvent(QPaintEvent *) override
    {
        const QImage image = m_model->themePreview(width());
        if (image.isNull())
            return;
        QPainter painter(this);
        // Device-independent units keep a high-density image centred: 600 pixels at ratio 2 count
        // as 300, so a strip 320 wide leaves (320 - 300) / 2 = 10 on each side.
        const QSizeF size = image.deviceIndependentSize();
        painter.drawImage(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), image);
    }

private:
    std::shared_ptr<ThemeViewModel> m_model;
};

} // namespace

ThemeSection::ThemeSection(TavloViewModel *dataSource, std::shared_ptr<ThemeViewModel> themeViewModel, QWidget *parent)
    : QWidget(parent), m_dataSource(dataSource), m_themeViewModel(std::move(themeViewModel)),
      m_showingResetInheritanceAlert(ControlBinding<bool>::constant(false))
{
    setObjectName(QStringLiteral("themeSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(SpacingConstants::normal));

    auto *header = new QHBoxLayout;
    header->addWidget(new QLabel(tr("Canvas Styles"), this));
    header->addStretch(1);
    // The callback ignores the menu it is given and fills m_menu, which is this button's own menu
    // and so has to be set before the menu first opens.
    QToolButton *gear = InspectorRows::gearButtonWithoutIndicator(QStringLiteral("themeSectionGear"), [this](QMenu &) { fillMenu(); });
    m_menu = gear->menu();
    header->addWidget(gear);
    column->addLayout(header);

    m_preview = new ThemePreviewStrip(m_themeViewModel, this);
    auto *previewLayout = new QVBoxLayout(m_preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    m_mixed = new QLabel(tr("mixed selection"), m_preview);
    m_mixed->setObjectName(QStringLiteral("themeMixedSelection"));
    QFont italic = m_mixed->font();
    italic.setItalic(true);
    m_mixed->setFont(italic);
    QPalette tertiary = m_mixed->palette();
    QColor text = tertiary.color(QPalette::WindowText);
    text.setAlphaF(0.3);
    tertiary.setColor(QPalette::WindowText, text);
    m_mixed->setPalette(tertiary);
    previewLayout->addWidget(m_mixed, 0, Qt::AlignCenter);
    column->addWidget(m_preview);

    auto *editorRow = new QHBoxLayout;
    editorRow->addStretch(1);
    m_editorButton = new QPushButton(this);
    m_editorButton->setObjectName(QStringLiteral("themeEditorToggle"));
    connect(m_editorButton, &QPushButton::clicked, this, &ThemeSection::toggleEditor);
    editorRow->addWidget(m_editorButton);
    m_chooseTheme = new ChooseThemeButtom(m_dataSource, this);
    editorRow->addWidget(m_chooseTheme);
    editorRow->addStretch(1);
    column->addLayout(editorRow);

    m_alert = ::removeOverridesAlert(this, m_themeViewModel, tr("Remove Overrides on Canvas Objects"), tr("Remove Overrides"),
                                     m_showingResetInheritanceAlert);
    // Any change of the alert's binding puts the flag back to false, so a true value does not
    // outlast one showing of the alert. The weak pointer keeps this observer from holding the
    // model alive.
    m_alertToken = m_showingResetInheritanceAlert.observe([weak = std::weak_ptr<ThemeViewModel>(m_themeViewModel)](bool) {
        if (const auto live = weak.lock())
            live->setResetAppliesToUnthemedGraphics(false);
    });
    m_revertTheme = new RevertThemeCommand(this, m_themeViewModel);
    m_refreshToken = m_themeViewModel->observeRefresh([this](int) { refresh(); });
    m_editorToken = m_themeViewModel->observeIsThemeEditorVisible([this](bool) { refresh(); });
    // The editor button has no text until this first call.
    refresh();
}

ThemeSection::~ThemeSection() = default;

void ThemeSection::refresh()
{
    // Two or more themes count as mixed; with one or none the note stays hidden.
    m_mixed->setVisible(m_themeViewModel->inspectedThemes().size() >= 2);
    m_editorButton->setText(m_themeViewModel->isThemeEditorVisible() ? tr("Hide Editor") : tr("Show Editor"));
    m_preview->update();
}

void ThemeSection::fillMenu()
{
    // Emptied first because the menu is filled again at each opening; otherwise the actions would
    // pile up.
    m_menu->clear();
    // The first action captures its own shared pointer, so the model lives at least as long as
    // that action.
    const std::shared_ptr<ThemeViewModel> model = m_themeViewModel;
    m_menu->addAction(tr("Choose Canvas Styles\u2026"), this, [model] { presentThemePickerSheet(*model); })
        ->setObjectName(QStringLiteral("chooseCanvasStyles"));
    m_menu->addAction(model->isThemeEditorVisible() ? tr("Close Canvas Styles Editor") : tr("Edit Canvas Styles"), this,
                      &ThemeSection::toggleEditor)
        ->setObjectName(QStringLiteral("toggleCanvasStylesEditor"));
    QAction *save = m_menu->addAction(tr("Save As Theme\u2026"), this, &ThemeSection::showSaveThemeSheet);
    save->setObjectName(QStringLiteral("saveAsTheme"));
    save->setEnabled(m_dataSource && ThemeViewModel::themeToSave(*m_dataSource));
    m_menu->addSeparator();
    QAction *remove = m_menu->addAction(tr("Remove Overrides on Canvas Objects"), this, &ThemeSection::showRemoveOverridesAlert);
    remove->setObjectName(QStringLiteral("removeOverrides"));
    const std::vector<VTModelPtr> canvases = model->inspectedModels();
    // Every inspected canvas must have an override: with two canvases of which one has none, the
    // command stays off. A null canvas turns it off too.
    remove->setEnabled(std::all_of(canvases.begin(), canvases.end(),
                                   [](const VTModelPtr &canvas) { return canvas && canvas->anyGraphicOverridesTheme(); }));
    m_revertTheme->addTo(*m_menu);
}

// Does nothing without a window or controller. The button's text is not touched here: it follows
// through the visibility observer, and the menu reads the state when it is next filled.
void ThemeSection::toggleEditor()
{
    if (WindowControllerInterface *controller = m_dataSource ? m_dataSource->tavloWindowController() : nullptr)
        controller->toggleThemeEditor();
}

SaveThemeAsSheet *ThemeSection::showSaveThemeSheet()
{
    // Saved like the canvas styles editor's sheet: into a folder that takes themes, the name
    // checked and a file of that name replaced only when the user agrees.
    WindowControllerInterface *controller = m_dataSource ? m_dataSource->tavloWindowController() : nullptr;
    // Without a controller the sheet is told of no folder list at all, which is not the same as an
    // empty list.
    auto *sheet = new SaveThemeAsSheet(m_themeViewModel, tr("Save Theme As:"),
                                       controller ? controller->themeSaveFolders() : std::nullopt, 0, window());
    // The sheet deletes itself on closing, so a caller may use the returned pointer only until
    // then. open() returns at once and blocks just the parent window.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
    return sheet;
}

void ThemeSection::showRemoveOverridesAlert()
{
    m_showingResetInheritanceAlert.setValue(true);
}

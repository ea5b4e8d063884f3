/*
 * Shows the themes to choose from as paged grids of painted tiles and hands the chosen one to the
 * window's theme view model. The sheet alone holds the selection: tiles ask for it through a
 * callback while they paint, and a click travels from tile to page to setTheme(), which repaints
 * the tiles of all sections. Saving may be refused by the view model, and then the sheet stays
 * open with a note. The sheet runs without blocking, so what follows a successful save hangs on
 * its accepted signal.
 */
#include "ThemePicker.h"

#include "ThemeViewModel.h"

#include <TavloUI/Inspectors/Fill/FillStyleViewModel.h>
#include <TavloUI/Inspectors/Image/ImageViewModel.h>
#include <TavloUI/Inspectors/Shadow/ShadowViewModel.h>
#include <TavloUI/Inspectors/Stroke/StrokeStyleViewModel.h>
#include <TavloUI/Inspectors/TextPosition/TextPositionViewModel.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Themes/ThemeManager.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// One theme of a page: its base shape style's picture over a rounded plate, its title below.
class ThemeItemView : public QWidget
{
public:
    // The selection and click callbacks are called unchecked and must be set; the double click
    // action may be empty. The picture is made once here, so a tile does not follow later changes
    // to its theme.
    ThemeItemView(VTModelPtr theme, std::function<bool()> selected, std::function<void()> select,
                  std::function<void()> doubleAction, QWidget *parent)
        : QWidget(parent), m_theme(std::move(theme)), m_selected(std::move(selected)), m_select(std::move(select)),
          m_doubleAction(std::move(doubleAction))
    {
        setObjectName(QStringLiteral("themeItem"));
        if (const GraphicPtr shape = m_theme->solidGraphic())
            m_image = ThemeViewModel::generatePreview(*shape);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // The size is taken in device independent units: a picture of 88 pixels at a ratio of 2
        // counts as 44. The plate adds 12 to each dimension, which paintEvent() takes off again as
        // 6 on each side.
        const QSize imageSize = m_image.isNull() ? QSize(44, 44) : m_image.deviceIndependentSize().toSize();
        m_plate = QSize(imageSize.width() + 12, imageSize.height() + 12);
        // The plate is painted and not a widget, so the layout has to be told to keep its height
        // free above the title.
        column->addSpacing(m_plate.height());
        auto *title = new QLabel(m_theme->sheetTitle(), this);
        title->setObjectName(QStringLiteral("themeTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setFixedSize(75, 22);
        // One line, shrunk to at most half its size to fit.
        QFont font = title->font();
        // From 13 points the font goes down in steps of 0.5 and stops at 6.5 at the latest. A font
        // sized in pixels reports -1 here, which fails the second test, so it is left as it is.
        const double natural = font.pointSizeF();
        while (QFontMetrics(font).horizontalAdvance(title->text()) > 75 && font.pointSizeF() > natural / 2)
            font.setPointSizeF(font.pointSizeF() - 0.5);
        title->setFont(font);
        column->addWidget(title, 0, Qt::AlignHCenter);
        setMinimumWidth(std::max(75, m_plate.width()));
    }

    const VTModelPtr &theme() const { return m_theme; }

protected:
    // Centred across the tile and flush with its top. Painting and hit testing both use it, so a
    // click on the title or beside the plate selects nothing.
    QRectF plateRect() const { return QRectF((width() - m_plate.width()) / 2.0, 0, m_plate.width(), m_plate.height()); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Asked at each paint and not stored, which is why update() is enough to move the
        // highlight.
        const bool selected = m_selected();
        const QColor accent = palette().color(QPalette::Highlight);
        QPainterPath plate;
        // The inset of half a unit keeps the outline, which is 1 wide and centred on the path,
        // inside the plate.
        plate.addRoundedRect(plateRect().adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        QColor fill = selected ? accent : QColor(Qt::gray);
        if (selected)
            fill.setAlphaF(0.5);
        else
            fill.setAlphaF(0.35);
        painter.fillPath(plate, fill);
        if (selected) {
            painter.setPen(QPen(accent, 1));
            painter.drawPath(plate);
        }
        if (!m_image.isNull())
            painter.drawImage(plateRect().adjusted(6, 6, -6, -6), m_image);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && plateRect().contains(event->position()))
            m_select();
    }

    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton || !plateRect().contains(event->position()))
            return;
        // The press that began the double click has normally selected this theme already;
        // selecting again makes sure the action works on this tile's theme whatever happened in
        // between.
        m_select();
        if (m_doubleAction)
            m_doubleAction();
    }

private:
    VTModelPtr m_theme;
    std::function<bool()> m_selected;
    std::function<void()> m_select;
    std::function<void()> m_doubleAction;
    QImage m_image;
    QSize m_plate;
};

/// A chevron that reacts to a tap; dimmed while it can do nothing.
class Chevron : public QLabel
{
public:
    Chevron(const QString &text, std::function<void()> tap, QWidget *parent) : QLabel(text, parent), m_tap(std::move(tap))
    {
        QFont font = this->font();
        font.setPointSize(20);
        setFont(font);
    }
    // Changes the look and the flag but does not block taps. The alpha is set outright and not
    // multiplied, so repeated calls do not fade the text further.
    void setActive(bool active)
    {
        m_active = active;
        QPalette p = palette();
        QColor text = p.color(QPalette::WindowText);
        text.setAlphaF(active ? 1.0 : 0.25);
        p.setColor(QPalette::WindowText, text);
        setPalette(p);
    }
    bool isActive() const { return m_active; }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        // The tap is passed on even while dimmed; goBack() and goForward() test for themselves
        // whether there is a page to turn to.
        if (event->button() == Qt::LeftButton)
            m_tap();
    }

private:
    std::function<void()> m_tap;
    bool m_active = false;
};

// Drops null themes and those the theme manager does not let be picked, keeping the order of the
// rest. The result may be empty, and its page then shows six placeholders.
std::vector<VTModelPtr> pickable(const std::vector<VTModelPtr> &themes)
{
    std::vector<VTModelPtr> kept;
    for (const VTModelPtr &theme : themes)
        if (theme && ThemeManager::isPickable(*theme))
            kept.push_back(theme);
    return kept;
}

} // namespace

// A page ---------------------------------------------------------------------------------------------

ThemePalettePage::ThemePalettePage(std::vector<VTModelPtr> themes, std::function<VTModelPtr()> selection,
                                   std::function<void(const VTModelPtr &)> select, std::function<void()> doubleAction,
                                   QWidget *parent)
    : QWidget(parent), m_themes(std::move(themes)), m_selection(std::move(selection)), m_select(std::move(select)),
      m_doubleAction(std::move(doubleAction))
{
    setObjectName(QStringLiteral("themePalettePage"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The header knows the chevrons only as QLabel, because their class is local to this source.
    // rebuild() casts them back without a check, so nothing but a Chevron may be stored in these
    // two members.
    m_back = new Chevron(QStringLiteral("\u2039"), [this] { goBack(); }, this);
    m_back->setObjectName(QStringLiteral("backChevron"));
    m_forward = new Chevron(QStringLiteral("\u203a"), [this] { goForward(); }, this);
    m_forward->setObjectName(QStringLiteral("forwardChevron"));
    m_grid = new QWidget(this);
    // The layout installs itself on the widget; rebuild() fetches it from there and relies on its
    // being a grid.
    new QGridLayout(m_grid);
    row->addWidget(m_back);
    row->addSpacing(20);
    row->addWidget(m_grid);
    row->addSpacing(20);
    row->addWidget(m_forward);
    rebuild();
}

void ThemePalettePage::goBack()
{
    // Together with the test in goForward() this keeps the page number in range. Seven themes make
    // two pages: on page 0, 6 < 7 allows a step forward, while on page 1, 12 < 7 does not.
    if (!canGoBack())
        return;
    --m_page;
    rebuild();
}

void ThemePalettePage::goForward()
{
    if (!canGoForward())
        return;
    ++m_page;
    rebuild();
}

std::vector<VTModelPtr> ThemePalettePage::shownThemes() const
{
    std::vector<VTModelPtr> shown;
    // Six entries are returned whatever the number of themes. With eight themes, page 1 covers
    // indexes 6 to 11: two themes, then four nulls.
    for (int cell = 0; cell < ThemePickerPaging::pageSize; ++cell) {
        const size_t index = size_t(m_page * ThemePickerPaging::pageSize + cell);
        shown.push_back(index < m_themes.size() ? m_themes[index] : nullptr);
    }
    return shown;
}

void ThemePalettePage::refreshSelection()
{
    // The tiles are found by the object name their constructor sets. Placeholders carry another
    // name and have no highlight to redraw.
    for (QWidget *item : m_grid->findChildren<QWidget *>(QStringLiteral("themeItem")))
        item->update();
}

void ThemePalettePage::rebuild()
{
    static_cast<Chevron *>(m_back)->setActive(canGoBack());
    static_cast<Chevron *>(m_forward)->setActive(canGoForward());
    auto *grid = static_cast<QGridLayout *>(m_grid->layout());
    // takeAt() gives up the layout item but leaves its widget alive, so both are deleted. The
    // tiles go at once and not on a later turn, so a tile's own mouse handler must not lead here.
    while (QLayoutItem *item = grid->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    grid->setContentsMargins(0, 0, 0, 0);
    const std::vector<VTModelPtr> shown = shownThemes();
    for (int cell = 0; cell < ThemePickerPaging::pageSize; ++cell) {
        QWidget *widget;
        if (const VTModelPtr theme = shown[size_t(cell)]) {
            widget = new ThemeItemView(
                theme, [this, theme] { return m_selection() == theme; }, [this, theme] { m_select(theme); }, m_doubleAction,
                m_grid);
        } else {
            widget = new QWidget(m_grid);
            widget->setObjectName(QStringLiteral("themePlaceholder"));
            // The width keeps an empty cell from collapsing, while the height of 1 lets a row
            // without themes take almost no room.
            widget->setFixedSize(44, 1);
        }
        // Cells fill row by row: cell 4 lands in row 1, column 1.
        grid->addWidget(widget, cell / 3, cell % 3, Qt::AlignTop | Qt::AlignHCenter);
    }
}

// The sheet ---------------------------------------------------------------------------------------

ThemePicker::ThemePicker(QWidget *presentingWindow, TavloViewModel &dataSource)
    : QDialog(presentingWindow), m_dataSource(dataSource)
{
    setObjectName(QStringLiteral("themePicker"));
    setWindowTitle(QString());
    if (VTPortfolio *portfolio = dataSource.portfolio.get())
        for (const VTModelPtr &canvas : portfolio->models())
            if (VTModelPtr theme = canvas ? canvas->theme() : nullptr)
                m_documentThemes.push_back(std::move(theme));
    // The sheet opens with the inspected canvases' common theme selected. If they have none, or
    // several, the selection stays null and no tile is highlighted.
    if (const std::shared_ptr<ThemeViewModel> themes = dataSource.themeViewModel.get())
        m_theme = themes->singleTheme();

    auto *column = new QVBoxLayout(this);
    column->setSpacing(20);
    column->setContentsMargins(20, 30, 20, 30);
    const ThemeManager &manager = ThemeManager::shared();
    if (!m_documentThemes.empty())
        addSection(tr("Themes Used in this Document"), m_documentThemes);
    if (!manager.customThemes().empty())
        addSection(tr("Custom Themes"), manager.customThemes());
    // Added without a test, so the sheet has at least this section.
    addSection(tr("Built-In Themes"), manager.builtInThemes());

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("themePickerNote"));
    m_note->setWordWrap(true);
    m_note->hide();
    column->addWidget(m_note);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addStretch(1);
    auto *cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("themePickerCancel"));
    auto *saveButton = new QPushButton(tr("Save"), this);
    saveButton->setObjectName(QStringLiteral("themePickerSave"));
    saveButton->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(saveButton);
    column->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(saveButton, &QPushButton::clicked, this, &ThemePicker::save);
}

// Needs the sheet's layout to be installed already, since it appends to it. The callbacks capture
// the sheet, which is the page's parent and so outlives it. Pages and titles are appended together
// and match by index.
void ThemePicker::addSection(const QString &title, const std::vector<VTModelPtr> &themes)
{
    auto *header = new QLabel(title, this);
    header->setObjectName(QStringLiteral("themeSectionTitle"));
    layout()->addWidget(header);
    auto *page = new ThemePalettePage(
        pickable(themes), [this] { return m_theme; }, [this](const VTModelPtr &theme) { setTheme(theme); },
        [this] { save(); }, this);
    layout()->addWidget(page);
    m_pages.push_back(page);
    m_titles.push_back(title);
}

QStringList ThemePicker::sectionTitles() const
{
    return m_titles;
}

void ThemePicker::setTheme(const VTModelPtr &theme)
{
    m_theme = theme;
    // All pages are refreshed, because the old and the new selection may lie in different
    // sections, or one theme may appear in two of them.
    for (ThemePalettePage *page : m_pages)
        page->refreshSelection();
}

QString ThemePicker::note() const
{
    // isHidden() tells whether the note itself was hidden. isVisible() would also be false while
    // the sheet is not on screen, and the note would then seem empty.
    return m_note->isHidden() ? QString() : m_note->text();
}

void ThemePicker::save()
{
    const std::shared_ptr<ThemeViewModel> themes = m_dataSource.themeViewModel.get();
    // Without a selection or a theme view model the replacement is not tried, and the sheet is
    // accepted with nothing changed. A refusal leaves the selection in place for another try.
    if (m_theme && themes && !themes->replace(m_theme)) {
        // Canvases that follow the shared canvas styles and canvases with their own cannot
        // take one theme in one go: say so, and let the user choose again.
        m_note->setText(tr("The selected canvases differ in whether they use the shared canvas styles. Select canvases "
                           "that all use the shared canvas styles, or all use their own, to choose a theme for them."));
        m_note->show();
        return;
    }
    accept();
}

// Returns as soon as the sheet is opened, before the user has chosen.
ThemePicker *presentThemePickerSheet(const InspectorViewModel &viewModel)
{
    TavloViewModel *window = viewModel.viewModel();
    WindowControllerInterface *controller = window ? window->tavloWindowController() : nullptr;
    QWidget *documentWindow = controller ? controller->documentWindow() : nullptr;
    if (!documentWindow)
        return nullptr;
    auto *picker = new ThemePicker(documentWindow, *window);
    // The sheet deletes itself once closed, so a caller must not hold on to the returned pointer
    // beyond that.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->setWindowModality(Qt::WindowModal);
    QObject::connect(picker, &QDialog::accepted, documentWindow, [window, lifetime = window->lifetime()] {
        // After the sheet has gone and the canvases took the theme.
        QTimer::singleShot(0, [window, lifetime] {
            // The captured window is a plain pointer and may be gone by the time the timer fires.
            // The lifetime token captured with it is tested before the pointer is followed.
            if (!TavloViewModel::isAlive(lifetime))
                return;
            // Inspectors the window does not have give null entries, which the loop skips.
            InspectorViewModel *refreshed[] = {window->fillStyleViewModel.get().get(), window->strokeStyleViewModel.get().get(),
                                               window->imageViewModel.get().get(),     window->textPositionViewModel.get().get(),
                                               window->shadowViewModel.get().get(),    window->themeViewModel.get().get()};
            for (InspectorViewModel *model : refreshed)
                if (model)
                    model->updatePalette();
        });
    });
    picker->open();
    return picker;
}

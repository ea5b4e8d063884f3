/*
 * Keeps one font dialog, built on first use, in step with the front selection in both directions.
 * From the selection, updateFromSelection gathers fonts and attributes and hands them to
 * FontManager, whose setters, registered by panel(), write them into the dialog. From the dialog,
 * panelFontChanged announces the picked font and passes it to the hooks. Both directions share
 * m_showingSelection, which mutes the dialog's change signal during the code's own writes, and
 * m_lastFont, the baseline for telling effects from faces. Updates do nothing until the dialog
 * exists and the hooks have a living owner.
 */
#include "FontPanel.h"

#include "FontManager.h"

#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Graphics/SolidGraphic.h>
#include <TavloShapes/Graphics/TextArea.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>
#include <TavloShapes/Text/FontSubstitution.h>
#include <TavloShapes/TextStyles/VAFontDescriptor.h>
#include <TavloShapes/TextStyles/VSStyledTextView.h>

#include <TavloUI/ViewModel/TavloViewModel.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QObject>
#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QFontDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

#include <utility>

namespace {

/// The graphics whose text the panel shows: unlocked solid graphics, groups looked into.
std::vector<SolidGraphic *> textGraphics(const GraphicList &graphics)
{
    // The pointers are borrowed from `graphics`, which has to outlive their use. Selection order
    // is kept, because the first text found decides the font shown.
    std::vector<SolidGraphic *> found;
    for (const GraphicPtr &graphic : graphics) {
        GraphicList candidates{graphic};
        if (const auto *group = dynamic_cast<const Group *>(graphic.get()))
            candidates = group->flattenedGraphics();
        for (const GraphicPtr &candidate : candidates) {
            if (auto *solid = dynamic_cast<SolidGraphic *>(candidate.get()); solid && !solid->isLocked())
                found.push_back(solid);
        }
    }
    return found;
}

/// Gathers fonts: the first one, and whether another occurs.
void countFont(SelectionFont &result, const QFont &font)
{
    // The first font stays and a later different one only raises the flag: 12, 12 and 14 points
    // give the 12 point font with multiple set.
    if (!result.font)
        result.font = font;
    else if (*result.font != font)
        result.multiple = true;
}

/// Gathers one attribute: the first value found, and whether another occurs.
template<typename Value>
void countAttribute(SelectionFont &result, std::optional<Value> &held, const Value &value)
{
    // One flag serves all the attributes, so a difference in any of them marks the whole set as
    // mixed.
    if (!held)
        held = value;
    else if (!(*held == value))
        result.attributesMultiple = true;
}

void countAttributes(SelectionFont &result, const CharacterAttributes &character)
{
    // The colour is counted for every run, the other three only where they are present. One
    // underlined run beside a plain one therefore shows as underlined, not as mixed.
    FontPanelAttributes &held = result.attributes;
    countAttribute(result, held.foregroundColor, character.foregroundColor);
    if (character.underline != TextLineStyle::None)
        countAttribute(result, held.underline, character.underline);
    if (character.strikethrough != TextLineStyle::None)
        countAttribute(result, held.strikethrough, character.strikethrough);
    if (character.shadow)
        countAttribute(result, held.shadow, *character.shadow);
}

/// The fonts and attributes of `text`'s characters from `from` up to `to`.
void countFonts(SelectionFont &result, const AttributedString &text, int from, int to)
{
    // Goes run by run rather than character by character, with `to` excluded. From index 2 in a
    // run that starts at 0 and is 5 long, the next index is 5.
    for (int index = from; index < to;) {
        int start = 0;
        int length = 0;
        const CharacterAttributes &character = text.attributesAt(index, &start, &length).character;
        // Once fonts are known to differ, no more need building; the attributes still have to see
        // each run.
        if (!result.multiple)
            countFont(result, fontForAttributes(character));
        countAttributes(result, character);
        // At least one step forward, so a run reported with no length cannot hold the loop
        // forever.
        index = std::max(index + 1, start + length);
    }
}

QPixmap swatch(const std::optional<QColor> &color)
{
    QPixmap pixmap(28, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(128, 128, 128));
    painter.setBrush(color ? QBrush(*color) : QBrush(Qt::NoBrush));
    // A one-pixel outline reaches one pixel past the right and bottom of its rectangle, so the
    // rectangle is shrunk to keep those edges inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    if (!color)
        painter.drawLine(QPointF(9, 7), QPointF(19, 7)); // several colours, or none
    return pixmap;
}

} // namespace

FontPanel &FontPanel::sharedFontPanel()
{
    static FontPanel shared;
    return shared;
}

void FontPanel::setHooks(Hooks hooks, QObject *owner)
{
    // Hooks and owner are replaced together. With a null owner, hooks() hands out empty functions
    // and the panel stops reading or changing the selection.
    m_hooks = std::move(hooks);
    m_hooksOwner = owner;
}

QFontDialog *FontPanel::panel()
{
    // The pointer clears itself if the dialog is deleted; the next call then builds a new one and
    // registers the setters and the observer again.
    if (m_panel)
        return m_panel;
    m_panel = new QFontDialog;
    // Picks apply at once, so there is nothing to confirm or cancel. Qt's own dialog is required
    // because the colour row is added to its layout below.
    m_panel->setOption(QFontDialog::NoButtons);
    m_panel->setOption(QFontDialog::DontUseNativeDialog);
    m_panel->setWindowTitle(QObject::tr("Fonts"));
    // The panel comes back where it was last closed.
    VFPreference *frame = VFPreference::preferenceForKey(FrameName);
    // Bytes that hold no valid geometry are refused by restoreGeometry, and the dialog keeps its
    // default frame.
    m_panel->restoreGeometry(frame->objectValue().toByteArray());
    // Closing or pressing Escape ends in finished; a plain hide() does not, and so saves no frame.
    QObject::connect(m_panel, &QDialog::finished, m_panel, [this, frame] { frame->setObjectValue(m_panel->saveGeometry()); });
    QObject::connect(m_panel, &QFontDialog::currentFontChanged, m_panel,
                     [this](const QFont &font) { panelFontChanged(font); });
    // What the inspectors' update shows goes into the panel without coming back as a change.
    FontManager::sharedFontManager().setPanelFontSetter([this](const std::optional<QFont> &font, bool) {
        // The shared manager keeps this function even after the dialog is gone, hence the check.
        if (!m_panel)
            return;
        // The former value is put back rather than false, so a call nested in another guarded
        // write does not lift the outer guard.
        const bool showing = m_showingSelection;
        m_showingSelection = true;
        m_panel->setCurrentFont(font.value_or(QFont()));
        // Read back from the dialog, since the font it settles on is what the next change must be
        // compared with.
        m_lastFont = m_panel->currentFont();
        m_showingSelection = showing;
    });
    // The text colour, underline and strike-through of the selection: the effects on the
    // panel's font, the colour in a swatch below it.
    auto *colorRow = new QWidget(m_panel);
    colorRow->setObjectName(QStringLiteral("fontPanelColorRow"));
    auto *colorLayout = new QHBoxLayout(colorRow);
    colorLayout->setContentsMargins(0, 0, 0, 0);
    colorLayout->addWidget(new QLabel(QObject::tr("Text color:"), colorRow));
    m_colorSwatch = new QLabel(colorRow);
    m_colorSwatch->setObjectName(QStringLiteral("fontPanelColor"));
    m_colorSwatch->setPixmap(swatch(std::nullopt));
    colorLayout->addWidget(m_colorSwatch);
    colorLayout->addStretch(1);
    // rowCount() is the first row after the existing ones, so the colour row lands below them
    // across the full width.
    if (auto *grid = qobject_cast<QGridLayout *>(m_panel->layout()))
        grid->addWidget(colorRow, grid->rowCount(), 0, 1, grid->columnCount());
    else if (m_panel->layout())
        m_panel->layout()->addWidget(colorRow);
    // Has to run after the font setter: it starts from the font now in the dialog and alters only
    // the two effects.
    FontManager::sharedFontManager().setPanelAttributesSetter([this](const FontPanelAttributes &attributes, bool multiple) {
        if (!m_panel)
            return;
        const bool showing = m_showingSelection;
        m_showingSelection = true;
        QFont font = m_panel->currentFont();
        // The font knows only on or off, so whichever line style is held ticks the effect.
        font.setUnderline(attributes.underline.has_value());
        font.setStrikeOut(attributes.strikethrough.has_value());
        m_panel->setCurrentFont(font);
        m_lastFont = m_panel->currentFont();
        m_showingSelection = showing;
        // Mixed attributes leave no colour to show, and the swatch draws its dash instead.
        m_shownColor = multiple ? std::nullopt : attributes.foregroundColor;
        if (m_colorSwatch) {
            m_colorSwatch->setPixmap(swatch(m_shownColor));
            m_colorSwatch->setToolTip(m_shownColor ? m_shownColor->name() : QObject::tr("Several colors"));
        }
    });
    m_selectionObservation = NotificationCenter::defaultCenter().addObserver(
        TavloViewModel::SelectionDidChange, nullptr, [this](const Notification &) { updateFromSelection(); });
    return m_panel;
}

void FontPanel::show()
{
    // The dialog must exist before the update, which otherwise returns at once; updating before
    // show() keeps an old font from appearing first.
    QFontDialog *dialog = panel();
    updateFromSelection();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

bool FontPanel::isVisible() const
{
    return m_panel && m_panel->isVisible();
}

void FontPanel::panelFontChanged(const QFont &font)
{
    // Writes made by the setters also arrive here. They record m_lastFont themselves, so it is
    // left alone.
    if (m_showingSelection)
        return;
    // A font picked in the panel: announced to observers, then applied. Ticking an effect
    // changes only the effects; any other change sets the font.
    const QFont before = std::exchange(m_lastFont, font);
    // Ticking underline on an otherwise unchanged 12 point font gives newEffects true and newFace
    // false, so only changeAttributes runs.
    const bool newEffects = font.underline() != before.underline() || font.strikeOut() != before.strikeOut();
    const bool newFace = font.family() != before.family() || font.pointSizeF() != before.pointSizeF()
        || font.weight() != before.weight() || font.italic() != before.italic();
    // The manager may write the font back into the dialog through its setter; the guard there
    // stops that from coming round again.
    FontManager::sharedFontManager().setSelectedFont(font, false, false);
    // A copy, so the functions being called stay alive even if one of them replaces the hooks.
    const Hooks current = hooks();
    if (newEffects && current.changeAttributes)
        current.changeAttributes(font);
    // A change that neither test recognises still counts as a font change. When both kinds occur
    // together, the effects go first.
    if ((newFace || !newEffects) && current.changeFont)
        current.changeFont(font);
}

SelectionFont FontPanel::selectionFont(const GraphicList &graphics)
{
    SelectionFont result;
    const std::vector<SolidGraphic *> solids = textGraphics(graphics);
    for (SolidGraphic *solid : solids) {
        const AttributedString &text = solid->textArea()->contents();
        // An empty text has no runs to read, so its default font stands in and its attributes are
        // not counted.
        if (text.isEmpty()) {
            if (!result.multiple)
                countFont(result, solid->defaultFont().font());
        } else {
            countFonts(result, text, 0, text.length());
        }
    }
    if (!result.font && !solids.empty())
        result.font = solids.front()->defaultFont().font();
    return result;
}

void FontPanel::updateFromSelection()
{
    const Hooks current = hooks();
    if (!m_panel || !current.selectedGraphics)
        return;
    const GraphicList graphics = current.selectedGraphics();
    // A text being edited shows where its caret is.
    for (const GraphicPtr &graphic : graphics) {
        if (auto *solid = dynamic_cast<SolidGraphic *>(graphic.get())) {
            // The first selected graphic with an open editor decides alone; the rest of the
            // selection is ignored.
            if (const VSStyledTextView *editor = solid->textArea()->personalEditor()) {
                const SelectionFont shown = editorFont(*editor);
                FontManager::sharedFontManager().setSelectedFont(shown.font, shown.multiple, true);
                FontManager::sharedFontManager().setSelectedAttributes(shown.attributes, shown.attributesMultiple);
                return;
            }
        }
    }
    const SelectionFont shown = selectionFont(graphics);
    // Passing true marks this as the selection's own font, so FontDidChange is not posted.
    FontManager::sharedFontManager().setSelectedFont(shown.font, shown.multiple, true);
    FontManager::sharedFontManager().setSelectedAttributes(shown.attributes, shown.attributesMultiple);
}

void FontPanel::updateFromSelectionSoon()
{
    // Ten requests before the timer fires lead to a single update.
    if (!m_panel || m_updateQueued)
        return;
    m_updateQueued = true;
    QTimer::singleShot(0, m_panel, [this] {
        // Cleared before the update, so a request made during it queues a new one.
        m_updateQueued = false;
        updateFromSelection();
    });
}

SelectionFont FontPanel::editorFont(const VSStyledTextView &editor)
{
    SelectionFont result;
    const AttributedString text = editor.contents();
    for (const VTTextRange &range : editor.selectedRanges()) {
        // Carets are skipped, and the end is held to the text: location 8 with length 5 in a text
        // of 10 stops at 10.
        if (range.length > 0)
            countFonts(result, text, range.location, std::min(text.length(), range.location + range.length));
    }
    // With no characters selected, font and attributes both come from what typing would use, and
    // nothing is marked as mixed.
    if (!result.font) {
        result.font = fontForAttributes(editor.typingAttributes());
        countAttributes(result, editor.typingAttributes());
    }
    return result;
}

void FontPanel::followEditing(SolidGraphic *graphic)
{
    // Lets go of the previous editor first, also when editing ends and no new observation follows.
    m_editorObservation = NotificationToken();
    VTPortfolio *portfolio = graphic ? graphic->portfolio() : nullptr;
    if (portfolio && portfolio->notificationCenter()) {
        // Listens to this graphic's text area only, so carets moving in other texts cause no
        // update.
        m_editorObservation = portfolio->notificationCenter()->addObserver(
            QString::fromLatin1(ModelNotifications::TextAreaDidChangeSelectionNotification), graphic->textArea(),
            [this](const Notification &) { updateFromSelection(); });
    }
    if (graphic) {
        updateFromSelection();
    } else if (m_panel) {
        // The editor goes once the ending is done; the selection's font follows it.
        QTimer::singleShot(0, m_panel, [this] { updateFromSelection(); });
    }
}

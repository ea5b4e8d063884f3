#pragma once
// The shared font panel: a font chooser window made on first use and hidden rather than
// deleted. It shows the font of the front window's selection (gathered over unlocked text
// graphics, groups looked into) with its colour, underline and strike-through whenever the
// selection or its graphics change (a palette, undo, a script), and while a text is being
// typed the font at its caret or of its selected characters; a font picked in it goes, as the
// "change font" command, to the selected graphics or to the selected characters being edited.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include "FontManager.h"

#include <Vanta/NotificationCenter.h>

#include <QtCore/QPointer>
#include <QtGui/QFont>
#include <QtWidgets/QFontDialog>

#include <functional>
#include <optional>


/// The font a selection shows in the panel and whether its texts use several.
struct SelectionFont
{
    std::optional<QFont> font;
    bool multiple = false;
    FontPanelAttributes attributes;
    bool attributesMultiple = false;
};

class QLabel;
class SolidGraphic;
class VSStyledTextView;

class VANTATAVLOAPP_EXPORT FontPanel
{
public:
    struct Hooks
    {
        /// The front window's selected graphics.
        std::function<GraphicList()> selectedGraphics;
        /// Applies a font picked in the panel.
        std::function<void(const QFont &)> changeFont;
        /// Applies the effects (underline, strike-through) of the panel's font when only they changed.
        std::function<void(const QFont &)> changeAttributes;
    };

    /// The preference the panel's frame is kept under, whatever window asks for it.
    static inline const QString FrameName = QStringLiteral("VTFontPanel");

    static FontPanel &sharedFontPanel();
    /// The hooks serve while `owner` lives (the application delegate that answers them).
    void setHooks(Hooks hooks, QObject *owner);

    /// The panel, made on first use.
    QFontDialog *panel();
    /// The panel when it was made, without making it.
    QFontDialog *existingPanel() const { return m_panel; }
    void show();
    bool isVisible() const;

    /// Shows the selection's font in the panel, or the font of the editor's selection while a
    /// selected graphic's text is being edited (nothing before the panel was made). The font
    /// manager learns it as the inspectors' update.
    void updateFromSelection();
    /// The same once the current run of the event loop is done, however often it is asked for
    /// meanwhile (each change of the selected graphics asks).
    void updateFromSelectionSoon();
    /// The text colour the panel shows; none while no text, or texts of several colours, are shown.
    std::optional<QColor> shownColor() const { return m_shownColor; }
    /// A canvas started (`graphic`) or ended (null) editing a text: from now on the panel
    /// follows the editor's caret and selection.
    void followEditing(SolidGraphic *graphic);

    /// The font of `graphics` as the panel shows it: the first font of the texts of their
    /// unlocked text graphics (groups flattened; an empty text counts its default font), with
    /// whether another font occurs. No graphic left: no font.
    static SelectionFont selectionFont(const GraphicList &graphics);
    /// The font of the editor's selected characters (with whether they use several), or with
    /// a caret the font typing would use.
    static SelectionFont editorFont(const VSStyledTextView &editor);

private:
    FontPanel() = default;
    void panelFontChanged(const QFont &font);

    /// The hooks while their owner lives, else empty ones.
    Hooks hooks() const { return m_hooksOwner ? m_hooks : Hooks(); }

    Hooks m_hooks;
    QPointer<QObject> m_hooksOwner;
    QPointer<QFontDialog> m_panel;
    /// The font the panel showed before its latest change, to tell a new face from new effects.
    QFont m_lastFont;
    NotificationToken m_selectionObservation;
    NotificationToken m_editorObservation;
    bool m_showingSelection = false;
    bool m_updateQueued = false;
    std::optional<QColor> m_shownColor;
    QPointer<QLabel> m_colorSwatch;
};

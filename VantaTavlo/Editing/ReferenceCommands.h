#pragma once
// Symbols and the canvas theme, as commands of the Arrange menu. A symbol is a master kept
// on the document's symbols canvas with instances on ordinary canvases that follow it:
// Create Symbol asks for a name and replaces the selection with an instance of a new master,
// Edit Symbol opens the master of the selected instance in the window, and Copy Style to
// Symbol gives the master the instance's own styles. The theme commands put the selected
// graphics on a variant of the theme, back on its base style, drop their overrides of the
// theme, or stop them following it. Each change is one undo step.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QPointer>
#include <QtCore/QString>

class CommandContext;
class CommandRouter;
class EditingHost;
class GraphicThemeViewModel;
class QMenu;
class ReferenceObjectNameAlert;

class VANTATAVLOAPP_EXPORT ReferenceCommands
{
public:
    explicit ReferenceCommands(EditingHost &host) : m_host(host) {}

    /// The name offered for a symbol made of `graphics`: one graphic's name, or the
    /// description of its shape, else "My Graphic".
    static QString proposedName(const GraphicList &graphics);

    /// Asks for a name over the window; the symbol is made from the selection of the moment
    /// the sheet ends with Create. `graphics` only decide the name offered.
    void createReferenceGraphics(const GraphicList &graphics);
    /// The open name sheet, or null.
    ReferenceObjectNameAlert *nameAlert() const;
    /// Replaces the selection with an instance of a new master named `name` (white space
    /// around it removed) and selects the instance; null when nothing was made.
    GraphicPtr makeReferenceObject(const QString &name);
    /// Opens the topmost master of the first selected instance on the symbols canvas.
    bool editReferenceOfSelection();
    bool copyInstanceStyleToReference();

    /// Puts the selected graphics on the theme's variant `index`; false when the theme has
    /// no such variant or nothing changed.
    bool changeThemeVariant(int index);
    bool resetThemeVariantToBase();
    bool clearThemeOverrides();
    bool clearTheme();

    void install(CommandContext &context);
    static void addMenuItems(QMenu &menu, CommandRouter &router);

private:
    GraphicList editableSelection() const;
    /// Runs one of the window's theme view model's commands on the selection as one named undo
    /// step; answers whether it changed a graphic.
    bool changeThemes(const QString &actionName, const std::function<void(GraphicThemeViewModel &)> &change);

    EditingHost &m_host;
    QPointer<ReferenceObjectNameAlert> m_alert;
};

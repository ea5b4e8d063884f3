#pragma once
// What the window tells the tool palettes and tool bars about its tools. Palettes name tools by
// their tool type (0 ... 15); the shared tool manager holds the tools in the user's order with
// their enabled state, and the window's mode controller knows which tool is current. A type no
// tool has is no error: each question then gives its "none" answer.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <TavloShapes/Graphics/Graphic.h>

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtGui/QImage>

class QMenu;
class VTModel;
class VTModeController;
class VTTool;

class VANTATAVLOAPP_EXPORT WindowToolServices
{
public:
    explicit WindowToolServices(VTModeController &modes) : m_modes(modes) {}

    /// The first tool of the user's order with type `type`, or null.
    static VTTool *toolOfType(int type);

    // Lists ------------------------------------------------------------------------------------
    /// Every tool's type in the user's order, the divider left out; in a read-only document only
    /// the tools usable there.
    QList<int> allToolTypes() const;
    /// The same for the enabled tools.
    QList<int> visibleToolTypes() const;
    /// The enabled tools of a palette display mode ("full", "medium", "ruler", "smart", "hud";
    /// anything else counts as "full"); "medium" stops at the divider.
    static QList<int> toolTypesFor(const QString &displayMode);
    static bool isToolEnabled(int type);

    // Current tool -----------------------------------------------------------------------------
    int currentToolType() const;
    bool toolIsSticky() const;
    void switchToolTo(int type, bool overrideSticky);
    int snapBackToolType() const;
    bool modeControllerReadOnly() const;
    /// The current tool's prototype on `model` (the tool of type 0 while none is current).
    GraphicPtr currentPrototypeIn(VTModel *model) const;

    // One tool ---------------------------------------------------------------------------------
    static QIcon imageFor(int type);
    static QString toolTipFor(int type);
    static QString labelFor(int type);
    static QString localizedLabelFor(int type);
    static QString localizedLongLabelFor(int type);
    /// Lets the tool fill `menu`; answers `menu`, filled or not.
    static QMenu &popupMenuFor(int type, QMenu &menu);
    static bool isTemporaryTool(int type);
    static bool isInspectingTool(int type);
    static bool sampleModeFor(int type);
    /// Whether the tool is usable in a read-only document (true for a type no tool has).
    static bool toolIsReadOnly(int type);
    static GraphicPtr prototypeFor(int type, VTModel *model);
    /// Sets the tool's sample mode and shows its cursor at once; nothing without a tool.
    void setSampleModeFor(int type, bool enabled);

    // Style brush and rubber stamp ----------------------------------------------------------------
    // Without a style brush (or rubber stamp) of the window's tools these do nothing; the
    // questions answer none.
    static void styleToolSelectAllStyles();
    static void styleToolSelectNoStyles();
    /// The mask of the kinds of style the brush carries ("Style Brush Styles" bits).
    static qint64 styleToolAllowedStyles();
    static void styleToolToggleStyle(qint64 bit);
    static void stampToolClearContents();
    static QImage stampToolDraggedImage();
    /// Empties what the style brush (type 9) or the rubber stamp (type 10) holds.
    static void clearToolContents(int type);

private:
    QList<int> toolTypes(bool enabledOnly) const;

    VTModeController &m_modes;
};

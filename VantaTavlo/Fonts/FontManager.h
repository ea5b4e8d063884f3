#pragma once
// The text state shown beside the font panel's font, one set for the whole process: the font
// colour, the inter-line spacing, the alignment and the kerning states, each with a flag for a
// selection mixing several values, and the panel's selected font. Every setter compares with
// what is stored and posts its notification (on the default centre, the manager as sender, no
// user information) only on a real change, so re-reading a selection floods no observer.
// Main thread only.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtGui/QFont>

#include <TavloShapes/Text/TextAttributes.h>

#include <functional>
#include <optional>

/// The text attributes the font panel shows beside its font, each the first value found among
/// the selection's texts (absent when no text has it).
struct FontPanelAttributes
{
    std::optional<QColor> foregroundColor;
    /// `TextLineStyle` values.
    std::optional<int> underline;
    std::optional<int> strikethrough;
    std::optional<TextShadow> shadow;

    friend bool operator==(const FontPanelAttributes &, const FontPanelAttributes &) = default;
};

class VANTATAVLOAPP_EXPORT FontManager
{
public:
    static inline const QString FontColorDidChange = QStringLiteral("FontColorDidChange");
    static inline const QString InterLineSpacingDidChange = QStringLiteral("InterLineSpacingDidChange");
    static inline const QString AlignmentDidChange = QStringLiteral("AlignmentDidChange");
    static inline const QString KerningDidChange = QStringLiteral("KerningDidChange");
    static inline const QString FontDidChange = QStringLiteral("FontDidChange");
    static inline const QString AttributesDidChange = QStringLiteral("FontAttributesDidChange");

    static FontManager &sharedFontManager();

    /// What puts a font into the panel itself (the panel's own setter); the manager calls it
    /// for every change of the selected font.
    using PanelFontSetter = std::function<void(const std::optional<QFont> &font, bool multiple)>;
    void setPanelFontSetter(PanelFontSetter setter) { m_panelSetter = std::move(setter); }

    /// Shows `font` as the panel's selection. Posts FontDidChange when the font or the flag
    /// changed, unless the inspectors' update made the call (`fromInspector`): a font the
    /// panel picked is announced, the selection's own font shown in it is not.
    void setSelectedFont(const std::optional<QFont> &font, bool multiple, bool fromInspector);
    const std::optional<QFont> &selectedFont() const { return m_selectedFont; }
    bool isMultiple() const { return m_multiple; }

    /// Shows the attributes of the selection's texts beside the panel's font (`multiple`: some
    /// text has another value of one of them). Posts AttributesDidChange on a real change.
    void setSelectedAttributes(const FontPanelAttributes &attributes, bool multiple);
    const FontPanelAttributes &selectedAttributes() const { return m_attributes; }
    bool areAttributesMultiple() const { return m_attributesMultiple; }
    /// What shows the attributes in the panel itself.
    using PanelAttributesSetter = std::function<void(const FontPanelAttributes &attributes, bool multiple)>;
    void setPanelAttributesSetter(PanelAttributesSetter setter) { m_panelAttributesSetter = std::move(setter); }

    /// A missing colour always counts as a change; a colour similar to the stored one does not.
    void setFontColor(const std::optional<QColor> &color);
    const std::optional<QColor> &fontColor() const { return m_fontColor; }

    void setInterLineSpacing(double spacing, bool multiple);
    double interLineSpacing() const { return m_interLineSpacing; }
    bool isInterLineSpacingMultiple() const { return m_interLineSpacingMultiple; }

    void setAlignment(int alignment, bool multiple);
    int alignment() const { return m_alignment; }
    bool isAlignmentMultiple() const { return m_alignmentMultiple; }

    /// A missing set counts as the empty set; the first call always stores and notifies.
    void setKerningStates(const std::optional<QSet<int>> &states);
    const std::optional<QSet<int>> &kerningStates() const { return m_kerningStates; }

    /// Sends the colour to whatever answers the text colour command now (nothing when no one does).
    void sendChangeColor(const QColor &color);
    using ColorTarget = std::function<bool(const QColor &)>;
    void setColorTarget(ColorTarget target) { m_colorTarget = std::move(target); }

    /// Back to the starting state (no font, colour or kerning set; zero, left, single).
    void reset();

private:
    void post(const QString &name) const;

    PanelFontSetter m_panelSetter;
    PanelAttributesSetter m_panelAttributesSetter;
    FontPanelAttributes m_attributes;
    bool m_attributesMultiple = false;
    ColorTarget m_colorTarget;
    std::optional<QFont> m_selectedFont;
    bool m_multiple = false;
    std::optional<QColor> m_fontColor;
    double m_interLineSpacing = 0;
    bool m_interLineSpacingMultiple = false;
    int m_alignment = 0;
    bool m_alignmentMultiple = false;
    std::optional<QSet<int>> m_kerningStates;
};

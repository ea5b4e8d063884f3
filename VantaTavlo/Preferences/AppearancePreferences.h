#pragma once
// The appearance page: guide, smart-guide and Bezier-handle colours, the control-point size,
// the size of inspector palette controls and the mask drawn outside a group being edited.

#include "PreferenceClient.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class ColorButton;
class QCheckBox;
class SegmentedControl;

class VANTATAVLOAPP_EXPORT AppearancePreferences : public PreferenceClient
{
    Q_OBJECT

public:
    static inline const QString GuidesColorKey = QStringLiteral("GuidesColor");
    static inline const QString SmartGuidesColorKey = QStringLiteral("SmartGuidesColor");
    static inline const QString BezierControlHandlesColorKey = QStringLiteral("BezierControlHandlesColor");
    static inline const QString ControlPointSizeKey = QStringLiteral("ControlPointSize");
    static inline const QString AlwaysUseSmallKnobsKey = QStringLiteral("AlwaysUseSmallKnobs");

    explicit AppearancePreferences(QWidget *parent = nullptr);

    static QStringList defaultsKeys();

    /// Sets the stencil palette's image size (TavloViewModel::stencilPaletteImageSizePreference).
    static void stencilPaletteImageSizeUpdate(int size);

    ColorButton *guidesColorButton() const { return m_guidesColorButton; }
    ColorButton *smartGuidesColorButton() const { return m_smartGuidesColorButton; }
    ColorButton *bezierControlHandlesColorButton() const { return m_bezierControlHandlesColorButton; }
    SegmentedControl *controlPointSizeSegmentedControl() const { return m_controlPointSizeSegmentedControl; }
    SegmentedControl *paletteControlSizeSegmentedControl() const { return m_paletteControlSizeSegmentedControl; }
    QCheckBox *groupEditMaskButton() const { return m_groupEditMaskButton; }
    bool didAddImagesToSegmentedControl() const { return m_didAddImages; }
    void setDidAddImagesToSegmentedControl(bool added) { m_didAddImages = added; }

    void guidesColorAction();
    void smartGuidesColorAction();
    void bezierControlHandlesAction();
    void controlPointSizeAction();
    void paletteControlSizeAction();
    void groupEditingMaskAction();

    void updateUI() override;
    bool wantsAutosizing() const override { return true; }

private:
    void storeColor(const ColorButton *button, const QString &key);

    ColorButton *m_guidesColorButton;
    ColorButton *m_smartGuidesColorButton;
    ColorButton *m_bezierControlHandlesColorButton;
    SegmentedControl *m_controlPointSizeSegmentedControl;
    SegmentedControl *m_paletteControlSizeSegmentedControl;
    QCheckBox *m_groupEditMaskButton;
    bool m_didAddImages = false;
};

#pragma once
// The presentation page: how presentation mode highlights objects - the behaviour, the
// colour, the width and whether a badge is shown. Behaviour 2 shows no badge, so its switch
// is disabled (and shown off) while that behaviour is chosen; the stored badge value stays.

#include <Preferences/PreferenceClient.h>

class ColorButton;
class QButtonGroup;
class QCheckBox;
class QSlider;

class VTPresentationPreferences : public PreferenceClient
{
    Q_OBJECT

public:
    static inline const QString HighlightBehaviorKey = QStringLiteral("PresentationHighlightBehavior");
    static inline const QString HighlightColorKey = QStringLiteral("PresentationHighlightColor");
    static inline const QString HighlightWidthKey = QStringLiteral("PresentationHighlightWidth");
    static inline const QString HighlightBadgeKey = QStringLiteral("PresentationHighlightBadge");
    /// The behaviour for which the badge does not apply.
    static constexpr int BehaviorWithoutBadge = 2;

    explicit VTPresentationPreferences(QWidget *parent = nullptr);

    QButtonGroup *highlightBehaviorMatrix() const { return m_behavior; }
    ColorButton *highlightColorWell() const { return m_color; }
    QSlider *highlightWidthSlider() const { return m_width; }
    QCheckBox *badgeSwitch() const { return m_badge; }

    void updateUI() override;
    /// Stores the value of the control that changed, then refreshes the page.
    void setValueForSender(QObject *sender);
    bool wantsAutosizing() const override { return true; }

private:
    QButtonGroup *m_behavior;
    ColorButton *m_color;
    QSlider *m_width;
    QCheckBox *m_badge;
};

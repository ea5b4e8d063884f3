#pragma once
// The canvas page: the scroll margins around canvases, the canvas editing switches and when
// the inspector HUD shows.

#include "PreferenceClient.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

class QCheckBox;
class QComboBox;
class VFPreference;

/// The canvas editing switches and the scroll margin of ordinary canvases.
class VANTATAVLOAPP_EXPORT CanvasPreferenceView : public QWidget
{
    Q_OBJECT

public:
    /// The boolean preferences the view shows, in order.
    static QStringList booleanKeys();

    explicit CanvasPreferenceView(VFPreference *canvasScrollMarginPreference, QWidget *parent = nullptr);

    QCheckBox *checkBoxForKey(const QString &key) const;
    QComboBox *scrollMarginPopUp() const { return m_scrollMargin; }
    /// When the inspector HUD shows: its items in the order of the preference's values.
    QComboBox *inspectorHUDPopUp() const { return m_inspectorHUD; }
    void updateUI();

private:
    VFPreference *m_scrollMarginPreference;
    QComboBox *m_scrollMargin;
    QComboBox *m_inspectorHUD;
    QList<QCheckBox *> m_checkBoxes;
};

class VANTATAVLOAPP_EXPORT CanvasPreferences : public PreferenceClient
{
    Q_OBJECT

public:
    static inline const QString CanvasScrollMargin = QStringLiteral("CanvasScrollMargin");
    static inline const QString InfiniteCanvasScrollMargin = QStringLiteral("InfiniteCanvasScrollMargin");

    /// "none" 0, "small" 1, "medium" 2, "large" 3, "maximum" 4; "small" by default.
    static VFPreference *canvasScrollMarginPreference();
    /// The same names; "large" by default. Read for canvases that size themselves infinitely.
    static VFPreference *infiniteCanvasScrollMarginPreference();

    explicit CanvasPreferences(QWidget *parent = nullptr);

    static QStringList defaultsKeys();
    CanvasPreferenceView *preferenceView() const { return m_view; }
    void updateUI() override;

private:
    CanvasPreferenceView *m_view;
};

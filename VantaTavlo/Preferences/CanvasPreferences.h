#pragma once
// The canvas page: how Return and Tab behave in text on the canvas, how selecting works, group
// editing, when the inspector HUD shows, the scroll margins around canvases and what pasting
// from other applications takes in. Every control stores its setting at once and follows the
// setting when it is changed elsewhere.

#include "PreferenceClient.h"

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <vector>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QRadioButton;
class VFPreference;

/// The grid spacings of the preference pages, in points.
inline constexpr int PreferenceRowSpacing = 15;
inline constexpr int PreferenceColumnSpacing = 9;

/// A grid of right-aligned labels and left-aligned controls, as the preference pages lay out.
class VANTATAVLOAPP_EXPORT PreferenceGrid
{
public:
    explicit PreferenceGrid(QWidget *page);
    /// A row labelled `label` (empty: no label) holding `controls`.
    void addRow(const QString &label, QWidget *controls);
    /// A row for a stack of `controls`, `spacing` points apart.
    QWidget *addStack(const QString &label, const QList<QWidget *> &controls, int spacing);
    QGridLayout *layout() const { return m_grid; }

private:
    QGridLayout *m_grid;
};

class VANTATAVLOAPP_EXPORT CanvasPreferenceView : public QWidget
{
    Q_OBJECT

public:
    /// The boolean preferences the view shows, in order.
    static QStringList booleanKeys();
    /// What pasting from other applications takes in ("PasteFromOtherAppsKind").
    static VFPreference *pasteKindPreference();
    enum class PasteKind { matchStyle = 0, keepStyle = 1, plainText = 2 };

    explicit CanvasPreferenceView(VFPreference *canvasScrollMarginPreference, QWidget *parent = nullptr);

    /// The check box of a key shown by one, else null ("ReturnInsertsNewline" and
    /// "TabInsertsTab" are radio groups).
    QCheckBox *checkBoxForKey(const QString &key) const;
    /// The radio item of a radio group's key that stands for `value`.
    QRadioButton *radioButtonForKey(const QString &key, bool value) const;
    /// The hint below a radio group.
    QLabel *hintForKey(const QString &key) const;
    QComboBox *scrollMarginPopUp() const { return m_scrollMargin; }
    /// When the inspector HUD shows: its items in the order of the preference's values.
    QComboBox *inspectorHUDPopUp() const { return m_inspectorHUD; }
    QComboBox *pasteKindPopUp() const { return m_pasteKind; }
    /// Shows what is stored.
    void updateUI();

private:
    struct Radio
    {
        QString key;
        QRadioButton *on;
        QRadioButton *off;
        QLabel *hint;
        QString onHint;
        QString offHint;
    };
    QWidget *radioGroup(const QString &key, const QString &onTitle, const QString &offTitle, const QString &onHint,
                        const QString &offHint);
    QCheckBox *checkBox(const QString &key, const QString &title);
    QComboBox *popUp(VFPreference *preference, const QStringList &titles);
    void follow(const QString &key);

    VFPreference *m_scrollMarginPreference;
    QComboBox *m_scrollMargin = nullptr;
    QComboBox *m_inspectorHUD = nullptr;
    QComboBox *m_pasteKind = nullptr;
    QList<QPair<QString, QCheckBox *>> m_checkBoxes;
    QList<Radio> m_radios;
    std::vector<NotificationToken> m_tokens;
};

class VANTATAVLOAPP_EXPORT CanvasPreferences : public PreferenceClient
{
    Q_OBJECT

public:
    static inline const QString CanvasScrollMargin = QStringLiteral("CanvasScrollMargin");
    static inline const QString InfiniteCanvasScrollMargin = QStringLiteral("InfiniteCanvasScrollMargin");
    static inline const QString PasteFromOtherAppsKind = QStringLiteral("PasteFromOtherAppsKind");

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

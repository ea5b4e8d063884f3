#pragma once
// Edits the drawing scale and ruler units of one or more canvases at once: a pop-up of ruler
// units, a pop-up of scale presets (with "Custom…"), a field for typing a custom scale, and a
// check box that switches the scale on or off. Shows "mixed" states when the canvases
// disagree, and refreshes whenever one of the edited scales changes.

#include <TavloUI/TavloUIExport.h>

#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <memory>
#include <vector>

class QCheckBox;
class QLineEdit;
class QWidget;
class UndoManager;
class VTPopUpButton;

/// What the controller edits of one canvas.
struct TAVLOUI_EXPORT ScaleCanvas
{
    std::shared_ptr<VTScale> displayScale;
    /// Names the undo actions of changes made through the controls; may be null.
    UndoManager *undoManager = nullptr;
};

class TAVLOUI_EXPORT VTScaleUIController : public QObject
{
    Q_OBJECT

public:
    /// Tags of the scale pop-up's items.
    enum ScaleItemTag {
        ResetTag = 0,
        ScaleStringTag = 1,
        ResetAndApplyTag = 2,
        CustomTag = 3,
        ResetAndCustomTag = 4,
        MixedTag = 5,
        DisabledItemTag = 6,
    };
    /// Tag of the units pop-up's "Mixed units" title item.
    static constexpr int MixedUnitsTag = -1;

    /// Builds the controls in a row on a new control view (parented to `parent`).
    explicit VTScaleUIController(QWidget *parent = nullptr);
    ~VTScaleUIController() override;

    QWidget *controlView() const { return m_controlView; }
    VTPopUpButton *fractionUnitsPopUp() const { return m_unitsPopUp; }
    VTPopUpButton *scalePopUp() const { return m_scalePopUp; }
    QLineEdit *scaleTextField() const { return m_scaleTextField; }
    QCheckBox *enabledCheckbox() const { return m_enabledCheckbox; }

    void setModels(std::vector<ScaleCanvas> models);
    void setModel(ScaleCanvas model) { setModels({std::move(model)}); }
    const std::vector<ScaleCanvas> &models() const { return m_models; }

    /// Refreshes every control from the canvases.
    void update();
    /// The first canvas's display scale, as of the last update.
    const std::shared_ptr<VTScale> &scale() const { return m_scale; }
    bool mixedScale() const { return m_mixedScale; }
    bool mixedUnits() const { return m_mixedUnits; }
    bool mixedEnabled() const { return m_mixedEnabled; }
    bool isEditingCustomScale() const;

    // Actions of the controls (also callable directly).
    void scaleChange();
    /// Sets the ruler units of every canvas to the unit with raw value `unitTag`.
    void fractionTypeChange(int unitTag);
    void enabledCheckboxAction();
    /// Applies the custom field's text and ends custom editing.
    void verbalFieldChange();
    void editCustomScale();
    /// Whether the custom field's text may be committed: blank text, or a valid scale text.
    bool textShouldEndEditing(const QString &text) const;
    /// Abandons custom editing and restores the controls from the canvases.
    void cancelEditing();
    /// Whether an item of one of the pop-ups may be chosen.
    bool validateMenuItem(const VTPopUpButton *popUp, int index) const;

    /// The preset scale texts for a paper unit, in menu order.
    static QStringList scaleStringsForUnits(DistanceUnit paperUnit);
    /// Fills a pop-up with one item per unit, tagged with the unit's raw value.
    static void addUnitItemsToPopUp(VTPopUpButton *popUp);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateScaleAndUnits();
    void setupScalePopUp();
    void setupFractionPopUp();
    void resetScale();
    void selectScaleForString(const QString &text);
    void endEditingCustomScale();
    void endEditingInWindow();
    void observeScales();
    void stopObservingScales();
    void unitChanged(const VTScale *changed);
    void nameUndoAction(const char *name);

    QPointer<QWidget> m_controlView;
    VTPopUpButton *m_unitsPopUp = nullptr;
    VTPopUpButton *m_scalePopUp = nullptr;
    QLineEdit *m_scaleTextField = nullptr;
    QCheckBox *m_enabledCheckbox = nullptr;

    std::vector<ScaleCanvas> m_models;
    std::shared_ptr<VTScale> m_scale;
    bool m_mixedScale = false;
    bool m_mixedUnits = false;
    bool m_mixedEnabled = false;
    bool m_updatingControls = false;

    NotificationToken m_unitChangeToken;
    std::vector<std::pair<std::weak_ptr<VTScale>, int>> m_scaleObservers;
};

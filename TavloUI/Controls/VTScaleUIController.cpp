/*
 * Runs a row of controls that shows and edits the display scales of a set of canvases. User
 * actions write to the canvases' scales, while change observers and a notification lead back to
 * update(). That method merges the scales into one reference scale and three "mixed" flags, then
 * sets the controls from them. For a custom scale the text field takes the pop-up's place until
 * the entry is accepted or cancelled. setModels() swaps the canvases together with their
 * observers.
 */
#include "VTScaleUIController.h"

#include "VTPopUpButton.h"

#include <Vanta/NotificationCenter.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFLocalization.h>

#include <QtGui/QKeyEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

namespace {

QString mixedUnitsTitle() { return VFLocalizedString("Localizable", "Mixed units"); }
QString mixedScalesTitle() { return VFLocalizedString("Localizable", "Mixed scales"); }
// The string table keys this title with the escape written out; its English text ends in an
// ellipsis.
QString customTitle()
{
    static const char *const key = "Custom\\U2026";
    const QString title = VFLocalizedString("Localizable", key);
    // Getting the key back means that the lookup found no text, so the English title with a real
    // ellipsis is used.
    return title == QLatin1String(key) ? QStringLiteral("Custom\u2026") : title;
}

QString disabledScaleString() { return VTScale::disabled()->scaleString(); }

// The scale text of a new enabled scale of `display` display units per one paper unit.
QString presetString(double display, DistanceUnit displayUnit, DistanceUnit paperUnit)
{
    VTScale preset;
    preset.setScaleEnabled(true);
    preset.setDisplay(display, displayUnit, 1, paperUnit);
    return preset.scaleString();
}

bool isBlank(const QString &text)
{
    // Empty text has no character to fail the test and counts as blank too.
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

} // namespace

VTScaleUIController::VTScaleUIController(QWidget *parent) : QObject(parent)
{
    m_controlView = new QWidget(parent);
    auto *layout = new QHBoxLayout(m_controlView);
    layout->setContentsMargins(0, 0, 0, 0);
    m_unitsPopUp = new VTPopUpButton(m_controlView);
    m_scalePopUp = new VTPopUpButton(m_controlView);
    m_scaleTextField = new QLineEdit(m_controlView);
    m_enabledCheckbox = new QCheckBox(m_controlView);
    layout->addWidget(m_unitsPopUp);
    layout->addWidget(m_scalePopUp);
    layout->addWidget(m_scaleTextField);
    layout->addWidget(m_enabledCheckbox);
    m_scaleTextField->hide();
    // Lets eventFilter() see Escape before the text field handles it.
    m_scaleTextField->installEventFilter(this);

    // The unit items have to exist before the update() at the end of the constructor, which
    // selects one of them by tag.
    setupFractionPopUp();
    m_scalePopUp->setAlternateAction([this] { editCustomScale(); });

    // activated and clicked come from the user and not from setCurrentIndex() or setCheckState(),
    // so update() can set the controls without writing back to the scales.
    connect(m_scalePopUp, &QComboBox::activated, this, [this](int) { scaleChange(); });
    connect(m_unitsPopUp, &QComboBox::activated, this, [this](int index) {
        if (validateMenuItem(m_unitsPopUp, index))
            fractionTypeChange(m_unitsPopUp->tagAt(index));
        else
            update();
    });
    connect(m_enabledCheckbox, &QCheckBox::clicked, this, [this] { enabledCheckboxAction(); });
    connect(m_scaleTextField, &QLineEdit::returnPressed, this, &VTScaleUIController::verbalFieldChange);

    // The sender's pointer is only compared with the canvases' scales in unitChanged(), so
    // notifications about other scales have no effect here.
    m_unitChangeToken = NotificationCenter::defaultCenter().addObserver(
        QString::fromLatin1(UnitChangeNotification), nullptr,
        [this](const Notification &notification) { unitChanged(static_cast<const VTScale *>(notification.sender)); });
    update();
}

VTScaleUIController::~VTScaleUIController()
{
    // The observers capture this controller, and a scale can live longer than it does.
    stopObservingScales();
    if (!m_controlView)
        return;
    // The controls may outlive the controller inside their window; they must not call back.
    m_scalePopUp->setAlternateAction({});
    m_scaleTextField->removeEventFilter(this);
    // A view with a parent is left for that parent to delete.
    if (!m_controlView->parent())
        delete m_controlView;
}

void VTScaleUIController::setupFractionPopUp()
{
    m_unitsPopUp->clear();
    addUnitItemsToPopUp(m_unitsPopUp);
}

void VTScaleUIController::addUnitItemsToPopUp(VTPopUpButton *popUp)
{
    const std::vector<DistanceUnit> *groups[] = {&DistanceUnits::screenAndPrintCases(), &DistanceUnits::metricCases(),
                                                 &DistanceUnits::imperialCases()};
    for (const auto *group : groups) {
        // Separators go between groups: the first group finds an empty pop-up and gets none. They
        // take up indexes of their own, so a unit has to be found by its tag and not by its
        // position.
        if (popUp->count() > 0)
            popUp->insertSeparator(popUp->count());
        for (DistanceUnit unit : *group)
            popUp->addItemWithTag(DistanceUnits::menuName(unit), DistanceUnits::rawValue(unit));
    }
}

void VTScaleUIController::setModels(std::vector<ScaleCanvas> models)
{
    // The old observers go first because observeScales() appends to the same list.
    stopObservingScales();
    m_models = std::move(models);
    observeScales();
    update();
}

void VTScaleUIController::observeScales()
{
    for (const ScaleCanvas &canvas : m_models) {
        if (!canvas.displayScale)
            continue;
        const int id = canvas.displayScale->addChangeObserver([this](const VTScale &changed) { unitChanged(&changed); });
        m_scaleObservers.emplace_back(canvas.displayScale, id);
    }
}

void VTScaleUIController::stopObservingScales()
{
    // The list holds weak references, so it keeps no scale alive; one that is already gone needs
    // no removal.
    for (auto &[weak, id] : m_scaleObservers)
        if (auto scale = weak.lock())
            scale->removeChangeObserver(id);
    m_scaleObservers.clear();
}

void VTScaleUIController::unitChanged(const VTScale *changed)
{
    if (!changed)
        return;
    for (const ScaleCanvas &canvas : m_models)
        if (canvas.displayScale.get() == changed)
            update();
}

void VTScaleUIController::updateScaleAndUnits()
{
    m_scale.reset();
    m_mixedScale = m_mixedUnits = m_mixedEnabled = false;
    for (const ScaleCanvas &canvas : m_models) {
        const std::shared_ptr<VTScale> &s = canvas.displayScale;
        if (!s)
            continue;
        // The first scale found becomes the reference, and comparing the rest with it is enough:
        // if two scales differ, at least one of them differs from the first. Canvases without a
        // scale are passed over.
        if (!m_scale) {
            m_scale = s;
            continue;
        }
        if (s->scaleEnabled() != m_scale->scaleEnabled())
            m_mixedEnabled = true;
        // Different display units make the scale mixed as well, but not the reverse: 1 foot and 8
        // feet to the inch set only m_mixedScale, and adding a scale in metres sets both flags.
        if (s->displayUnits() != m_scale->displayUnits()) {
            m_mixedScale = true;
            m_mixedUnits = true;
        } else if (s->displayNumber() != m_scale->displayNumber() || s->paperNumber() != m_scale->paperNumber()
                   || s->paperUnits() != m_scale->paperUnits()) {
            m_mixedScale = true;
        }
    }
    // The menu depends on the merged result, so it is rebuilt each time.
    setupScalePopUp();
}

void VTScaleUIController::setupScalePopUp()
{
    m_scalePopUp->clear();
    if (!m_scale) {
        m_scalePopUp->addItemWithTag(disabledScaleString(), ScaleStringTag);
        m_scalePopUp->setCurrentIndex(0);
        return;
    }
    const QStringList presets = scaleStringsForUnits(m_scale->paperUnits());
    QString title;
    if (m_mixedScale) {
        title = mixedScalesTitle();
        // MixedTag has no case in scaleChange(), so picking this entry leaves the scales alone.
        m_scalePopUp->addItemWithTag(title, MixedTag);
    } else {
        // A "No Scale" scale has no enabled text; it shows under its plain text.
        title = m_scale->enabledScaleString();
        if (title.isNull())
            title = m_scale->scaleString();
        m_scalePopUp->addItemWithTag(title, ScaleStringTag);
    }
    // The current scale is already the first entry; a preset with the same text would list it
    // twice.
    for (const QString &preset : presets)
        if (preset != title)
            m_scalePopUp->addItemWithTag(preset, ScaleStringTag);
    m_scalePopUp->addItemWithTag(customTitle(), CustomTag);
    m_scalePopUp->setCurrentIndex(0);
}

QStringList VTScaleUIController::scaleStringsForUnits(DistanceUnit u)
{
    using U = DistanceUnit;
    // The list starts with one unit to one of the same unit. For U::Inches four more follow: 1, 8,
    // 10 and 12 feet to one inch. Units without a case of their own get only the first text.
    QStringList strings {presetString(1, u, u)};
    switch (u) {
    case U::Centimeters:
        strings << presetString(1, U::Centimeters, u) << presetString(8, U::Meters, u);
        break;
    case U::InchesShort:
        for (double d : {1.0, 8.0, 10.0, 12.0})
            strings << presetString(d, U::FeetAndInches, u);
        break;
    case U::Inches:
        for (double d : {1.0, 8.0, 10.0, 12.0})
            strings << presetString(d, U::Feet, u);
        break;
    default:
        break;
    }
    return strings;
}

void VTScaleUIController::update()
{
    // Has to come first: the rest of this method reads the reference scale and flags that it sets.
    updateScaleAndUnits();
    const bool enabled = m_scale != nullptr;
    m_unitsPopUp->setEnabled(enabled);
    m_scalePopUp->setEnabled(enabled);
    m_enabledCheckbox->setEnabled(enabled);
    if (!m_scale)
        return;

    // The "Mixed units" entry exists only while the units differ. Looking for it first keeps
    // repeated updates from inserting it twice.
    const int mixedIndex = m_unitsPopUp->indexOfTag(MixedUnitsTag);
    if (m_mixedUnits) {
        if (mixedIndex < 0) {
            m_unitsPopUp->insertItem(0, mixedUnitsTitle(), MixedUnitsTag);
            m_unitsPopUp->setItemEnabled(0, false);
        }
        m_unitsPopUp->setCurrentIndex(0);
    } else {
        if (mixedIndex >= 0)
            m_unitsPopUp->removeItem(mixedIndex);
        // Looked up after the removal, which moves the later items up by one. A unit that is not
        // in the menu gives -1 and clears the selection.
        m_unitsPopUp->setCurrentIndex(m_unitsPopUp->indexOfTag(DistanceUnits::rawValue(m_scale->displayUnits())));
    }

    if (m_mixedEnabled) {
        m_enabledCheckbox->setTristate(true);
        m_enabledCheckbox->setCheckState(Qt::PartiallyChecked);
    } else {
        // Leaving tristate mode makes later clicks switch between on and off only.
        m_enabledCheckbox->setTristate(false);
        m_enabledCheckbox->setCheckState(m_scale->scaleEnabled() ? Qt::Checked : Qt::Unchecked);
    }
}

void VTScaleUIController::endEditingInWindow()
{
    QWidget *top = m_controlView ? m_controlView->window() : nullptr;
    // Losing the focus makes a field in the window finish its pending edit before the scales
    // change.
    if (QWidget *focus = top ? top->focusWidget() : nullptr)
        focus->clearFocus();
}

void VTScaleUIController::scaleChange()
{
    endEditingInWindow();
    const int index = m_scalePopUp->currentIndex();
    // Copied up front because writing to a scale can rebuild the pop-up through the observers, and
    // the "reset and apply" case still needs the chosen text after its reset.
    const QString title = m_scalePopUp->itemText(index);
    switch (m_scalePopUp->tagAt(index)) {
    case ResetTag:
        resetScale();
        break;
    case ScaleStringTag:
        selectScaleForString(title);
        break;
    case ResetAndApplyTag:
        resetScale();
        selectScaleForString(title);
        break;
    case CustomTag:
        editCustomScale();
        break;
    case ResetAndCustomTag:
        resetScale();
        editCustomScale();
        break;
    default:
        break;
    }
}

void VTScaleUIController::resetScale()
{
    selectScaleForString(disabledScaleString());
}

void VTScaleUIController::selectScaleForString(const QString &text)
{
    // The mixed title is a caption and not a scale, and empty text comes from a blank custom
    // entry; both only refresh the controls.
    if (text.isEmpty() || text == mixedScalesTitle()) {
        update();
        return;
    }
    for (const ScaleCanvas &canvas : m_models) {
        if (!canvas.displayScale)
            continue;
        // The flag is read before the text is set and put back after it, so choosing a scale
        // neither turns a canvas's scale on nor off. This holds for resetScale() too.
        const bool enabled = canvas.displayScale->scaleEnabled();
        canvas.displayScale->setScaleString(text, true);
        canvas.displayScale->setScaleEnabled(enabled);
    }
    nameUndoAction("Scale");
}

void VTScaleUIController::nameUndoAction(const char *name)
{
    if (m_models.empty())
        return;
    // The last canvas's undo manager stands for all of them, and may be null. The name is set only
    // while an undo group is open.
    UndoManager *undo = m_models.back().undoManager;
    if (undo && undo->groupingLevel() > 0)
        undo->setActionName(VFLocalizedString("UndoStrings", name));
}

void VTScaleUIController::fractionTypeChange(int unitTag)
{
    endEditingInWindow();
    const std::optional<DistanceUnit> unit = DistanceUnits::fromRawValue(unitTag);
    if (!unit) {
        // A tag that matches no unit changes no scale; the refresh restores the selection.
        update();
        return;
    }
    for (const ScaleCanvas &canvas : m_models)
        if (canvas.displayScale)
            canvas.displayScale->setRepresentativeFractionUnits(*unit);
    nameUndoAction("Ruler Units");
}

void VTScaleUIController::enabledCheckboxAction()
{
    // A click on a partly checked box moves it to checked, so mixed canvases are first all turned
    // on.
    const bool enabled = m_enabledCheckbox->checkState() != Qt::Unchecked;
    for (const ScaleCanvas &canvas : m_models)
        if (canvas.displayScale)
            canvas.displayScale->setScaleEnabled(enabled);
}

bool VTScaleUIController::isEditingCustomScale() const
{
    // Asks whether the field was explicitly hidden, not whether it is visible on screen, so the
    // answer is right even while the window is closed.
    return !m_scaleTextField->isHidden();
}

void VTScaleUIController::editCustomScale()
{
    QString text;
    // An enabled scale is edited from its own text. Otherwise a starting scale is offered: one
    // larger unit to one display unit, or 10 to 1 in the same unit when there is no larger one.
    if (m_scale && m_scale->scaleEnabled()) {
        text = m_scale->scaleString();
    } else {
        const DistanceUnit display = m_scale ? m_scale->displayUnits() : VTScale::defaultUnits();
        VTScale start;
        start.setScaleEnabled(true);
        if (const std::optional<DistanceUnit> larger = VTScale::largerUnitsForUnits(display))
            start.setDisplay(1, *larger, 1, display);
        else
            start.setDisplay(10, display, 1, display);
        text = start.scaleString();
    }
    m_scaleTextField->setText(text);
    m_scaleTextField->selectAll();
    // Shown before it is given the focus, which a hidden widget cannot hold.
    m_scaleTextField->show();
    m_scalePopUp->hide();
    m_scaleTextField->setFocus(Qt::OtherFocusReason);
    if (QWidget *top = m_controlView->window()) {
        top->raise();
        top->activateWindow();
    }
}

bool VTScaleUIController::textShouldEndEditing(const QString &text) const
{
    // Blank text may end editing, so that the user can leave an emptied field; it changes no
    // scale.
    return isBlank(text) || VTScale::validateScaleString(text);
}

void VTScaleUIController::verbalFieldChange()
{
    const QString text = m_scaleTextField->text();
    if (!textShouldEndEditing(text)) {
        // Text that is not a scale stays in the field for correction, and nothing is written.
        m_scaleTextField->setFocus(Qt::OtherFocusReason);
        return;
    }
    selectScaleForString(text.trimmed());
    endEditingCustomScale();
}

void VTScaleUIController::endEditingCustomScale()
{
    m_scaleTextField->hide();
    m_scalePopUp->show();
}

void VTScaleUIController::cancelEditing()
{
    // The typed text is dropped unread; editCustomScale() fills the field anew next time.
    endEditingCustomScale();
    update();
}

bool VTScaleUIController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scaleTextField && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        cancelEditing();
        // Consuming Escape keeps it from also closing a dialog around the controls.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

bool VTScaleUIController::validateMenuItem(const VTPopUpButton *popUp, int index) const
{
    if (popUp == m_scalePopUp && m_scalePopUp->tagAt(index) == DisabledItemTag)
        return false;
    // Guards the units handler against the mixed entry, which names no unit to apply.
    if (popUp == m_unitsPopUp && m_unitsPopUp->tagAt(index) == MixedUnitsTag)
        return false;
    return true;
}

#include "CanvasPreferences.h"

#include "PreferencesController.h"

#include <TavloUI/DrawingViews/DrawingViewPreferences.h>

#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QVBoxLayout>

namespace {

const char *const MarginNames[] = {"none", "small", "medium", "large", "maximum"};

VFPreference *scrollMarginPreference(const QString &key, int defaultValue)
{
    VFEnumNameTable table(defaultValue);
    for (int value = 0; value < int(std::size(MarginNames)); ++value)
        table.setName(QString::fromLatin1(MarginNames[value]), value);
    return VFPreference::preferenceForKey(key, table);
}

} // namespace

QStringList CanvasPreferenceView::booleanKeys()
{
    return {QStringLiteral("ReturnInsertsNewline"),
            QStringLiteral("TabInsertsTab"),
            DrawingViewPreferences::VTClickThroughUnfilledPreferenceKey,
            QStringLiteral("ChangeActiveLayerOnSelection"),
            PreferencesController::SingleClickTogglesHUDKey,
            PreferencesController::DisplayRotationControlKey,
            PreferencesController::CloseGroupWhenEditingOutsideBoundsKey};
}

CanvasPreferenceView::CanvasPreferenceView(VFPreference *canvasScrollMarginPreference, QWidget *parent)
    : QWidget(parent), m_scrollMarginPreference(canvasScrollMarginPreference), m_scrollMargin(new QComboBox),
      m_inspectorHUD(new QComboBox)
{
    PreferencesController::setUpTavloDefaults(); // the switches that are on until switched off
    const char *const titles[] = {
        "Return inserts a new line in text", "Tab inserts a tab in text", "Click through unfilled objects",
        "Selecting an object makes its layer active", "A single click on the selection shows the inspector",
        "Show the rotation control", "Close a group when adding objects outside it",
    };
    const char *const marginTitles[] = {"None", "Small", "Medium", "Large", "Maximum"};
    for (int value = 0; value < int(std::size(marginTitles)); ++value)
        m_scrollMargin->addItem(tr(marginTitles[value]), value);

    auto *layout = new QVBoxLayout(this);
    const QStringList keys = booleanKeys();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        auto *box = new QCheckBox(tr(titles[i]));
        const QString key = keys[i];
        connect(box, &QCheckBox::clicked, this,
                [key](bool on) { VFPreferenceWrapper::sharedPreferenceWrapper().setObject(on, key); });
        m_checkBoxes.append(box);
        layout->addWidget(box);
    }
    for (const char *title : {"Don't Show", "Show on Selection", "Show When Selection is Clicked"})
        m_inspectorHUD->addItem(tr(title));
    auto *form = new QFormLayout;
    form->addRow(tr("Inspector HUD:"), m_inspectorHUD);
    form->addRow(tr("Scroll margin:"), m_scrollMargin);
    layout->addLayout(form);
    layout->addStretch(1);
    connect(m_scrollMargin, &QComboBox::activated, this,
            [this](int index) { m_scrollMarginPreference->setEnumeratedValue(m_scrollMargin->itemData(index).toInt()); });
    connect(m_inspectorHUD, &QComboBox::activated, this,
            [](int index) { PreferencesController::inspectorHUDActivationPreference()->setEnumeratedValue(index); });
}

QCheckBox *CanvasPreferenceView::checkBoxForKey(const QString &key) const
{
    const qsizetype index = booleanKeys().indexOf(key);
    return index < 0 ? nullptr : m_checkBoxes[index];
}

void CanvasPreferenceView::updateUI()
{
    const QStringList keys = booleanKeys();
    for (qsizetype i = 0; i < keys.size(); ++i)
        m_checkBoxes[i]->setChecked(VFPreferenceWrapper::sharedPreferenceWrapper().boolForKey(keys[i]));
    const QSignalBlocker blocker(m_scrollMargin);
    m_scrollMargin->setCurrentIndex(m_scrollMargin->findData(m_scrollMarginPreference->enumeratedValue()));
    const QSignalBlocker hudBlocker(m_inspectorHUD);
    m_inspectorHUD->setCurrentIndex(PreferencesController::inspectorHUDActivationPreference()->enumeratedValue());
}

VFPreference *CanvasPreferences::canvasScrollMarginPreference()
{
    static VFPreference *preference = scrollMarginPreference(CanvasScrollMargin, 1);
    return preference;
}

VFPreference *CanvasPreferences::infiniteCanvasScrollMarginPreference()
{
    static VFPreference *preference = scrollMarginPreference(InfiniteCanvasScrollMargin, 3);
    return preference;
}

CanvasPreferences::CanvasPreferences(QWidget *parent)
    : PreferenceClient(parent), m_view(new CanvasPreferenceView(canvasScrollMarginPreference()))
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    setFixedSize(500, 450);
}

QStringList CanvasPreferences::defaultsKeys()
{
    return CanvasPreferenceView::booleanKeys() << CanvasScrollMargin << PreferencesController::InspectorHUDActivationKey;
}

void CanvasPreferences::updateUI()
{
    m_view->updateUI();
}

#include "CanvasPreferences.h"

#include "PreferencesController.h"

#include <TavloUI/DrawingViews/DrawingViewPreferences.h>

#include <TavloShapes/Layout/AlignHelper.h>

#include <Vanta/VFEnumNameTable.h>
#include <Vanta/VFPreference.h>
#include <Vanta/VFPreferenceWrapper.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalBlocker>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QRadioButton>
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

PreferenceGrid::PreferenceGrid(QWidget *page) : m_grid(new QGridLayout(page))
{
    // The pages' text is a little smaller than the window's.
    QFont callout = page->font();
    callout.setPointSizeF(callout.pointSizeF() * 0.9);
    page->setFont(callout);
    m_grid->setHorizontalSpacing(PreferenceColumnSpacing);
    m_grid->setVerticalSpacing(PreferenceRowSpacing);
    m_grid->setColumnStretch(1, 1);
}

void PreferenceGrid::addRow(const QString &label, QWidget *controls)
{
    const int row = m_grid->rowCount();
    if (!label.isEmpty())
        m_grid->addWidget(new QLabel(label), row, 0, Qt::AlignRight | Qt::AlignTop);
    m_grid->addWidget(controls, row, 1, Qt::AlignLeft | Qt::AlignTop);
}

QWidget *PreferenceGrid::addStack(const QString &label, const QList<QWidget *> &controls, int spacing)
{
    auto *stack = new QWidget;
    auto *column = new QVBoxLayout(stack);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    for (QWidget *control : controls)
        column->addWidget(control, 0, Qt::AlignLeft);
    addRow(label, stack);
    return stack;
}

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

VFPreference *CanvasPreferenceView::pasteKindPreference()
{
    static VFPreference *preference = [] {
        VFEnumNameTable table(int(PasteKind::matchStyle));
        table.setName(QStringLiteral("matchStyle"), int(PasteKind::matchStyle));
        table.setName(QStringLiteral("keepStyle"), int(PasteKind::keepStyle));
        table.setName(QStringLiteral("plainText"), int(PasteKind::plainText));
        return VFPreference::preferenceForKey(CanvasPreferences::PasteFromOtherAppsKind, table);
    }();
    return preference;
}

CanvasPreferenceView::CanvasPreferenceView(VFPreference *canvasScrollMarginPreference, QWidget *parent)
    : QWidget(parent), m_scrollMarginPreference(canvasScrollMarginPreference)
{
    PreferencesController::setUpTavloDefaults(); // the switches that are on until switched off
    // Return begins a new line until the user says otherwise, also before any editor read it.
    VFPreference::registerDefaults({{QStringLiteral("ReturnInsertsNewline"), true},
                                    {QStringLiteral("TabInsertsTab"), false}});

    PreferenceGrid grid(this);
    grid.addRow(tr("Text Editing:"),
                radioGroup(QStringLiteral("ReturnInsertsNewline"), tr("Press Return to begin a new line of text:"),
                           tr("Press Return to end editing:"), tr("Press Alt-Return to end editing"),
                           tr("Press Alt-Return to begin a new line of text")));
    grid.addRow({}, radioGroup(QStringLiteral("TabInsertsTab"), tr("Press Tab to insert a tab character"),
                               tr("Press Tab to edit the next shape"), tr("Press Alt-Tab to edit the next shape"),
                               tr("Press Alt-Tab to insert a tab character")));
    QCheckBox *doubleClick = checkBox(PreferencesController::SingleClickTogglesHUDKey,
                                      tr("Require double-click to open groups"));
    doubleClick->setToolTip(tr("Otherwise a single click will open a selected group. (Double-click is recommended when "
                               "the Inspector HUD is enabled, to allow the HUD to be toggled with a single click.)"));
    grid.addStack(tr("Selection:"),
                  {checkBox(DrawingViewPreferences::VTClickThroughUnfilledPreferenceKey,
                            tr("Click through objects with no fill")),
                   checkBox(QStringLiteral("ChangeActiveLayerOnSelection"), tr("Change active layer upon selection")),
                   doubleClick,
                   checkBox(PreferencesController::DisplayRotationControlKey, tr("Show Orientation handle"))},
                  8);
    grid.addRow(tr("Groups:"), checkBox(PreferencesController::CloseGroupWhenEditingOutsideBoundsKey,
                                        tr("Close when drawing outside group bounds")));
    m_inspectorHUD = popUp(PreferencesController::inspectorHUDActivationPreference(),
                           {tr("Don't Show"), tr("Show on Selection"), tr("Show When Selection is Clicked")});
    grid.addRow(tr("Inspector HUD:"), m_inspectorHUD);
    m_scrollMargin = popUp(m_scrollMarginPreference, {tr("None"), tr("Small"), tr("Medium"), tr("Large"), tr("Maximum")});
    grid.addRow(tr("Scroll Margin:"), m_scrollMargin);
    m_pasteKind = popUp(pasteKindPreference(), {tr("Match the Canvas Style"), tr("Keep the Original Style"),
                                                 tr("Plain Text")});
    m_pasteKind->setToolTip(tr("How text copied in another application comes onto the canvas"));
    grid.addRow(tr("Pasting from Other Apps:"), m_pasteKind);
    grid.layout()->setRowStretch(grid.layout()->rowCount(), 1);
    updateUI();
}

QWidget *CanvasPreferenceView::radioGroup(const QString &key, const QString &onTitle, const QString &offTitle,
                                          const QString &onHint, const QString &offHint)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    Radio radio{key, new QRadioButton(onTitle), new QRadioButton(offTitle), new QLabel, onHint, offHint};
    auto *group = new QButtonGroup(box);
    group->addButton(radio.on);
    group->addButton(radio.off);
    radio.hint->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(radio.on);
    column->addWidget(radio.off);
    column->addWidget(radio.hint);
    connect(radio.on, &QRadioButton::clicked, this,
            [key] { VFPreference::preferenceForKey(key)->setBoolValue(true); });
    connect(radio.off, &QRadioButton::clicked, this,
            [key] { VFPreference::preferenceForKey(key)->setBoolValue(false); });
    m_radios.append(radio);
    follow(key);
    return box;
}

QCheckBox *CanvasPreferenceView::checkBox(const QString &key, const QString &title)
{
    auto *box = new QCheckBox(title);
    connect(box, &QCheckBox::clicked, this, [key](bool on) { VFPreference::preferenceForKey(key)->setBoolValue(on); });
    m_checkBoxes.append({key, box});
    follow(key);
    return box;
}

QComboBox *CanvasPreferenceView::popUp(VFPreference *preference, const QStringList &titles)
{
    auto *popUp = new QComboBox;
    for (int value = 0; value < titles.size(); ++value)
        popUp->addItem(titles[value], value);
    popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    connect(popUp, &QComboBox::activated, this,
            [popUp, preference](int index) { preference->setEnumeratedValue(popUp->itemData(index).toInt()); });
    m_tokens.push_back(VFPreference::addObserverForPreference(preference, [this](VFPreference *) { updateUI(); }));
    return popUp;
}

void CanvasPreferenceView::follow(const QString &key)
{
    // A change made elsewhere (another window, a script) shows at once.
    m_tokens.push_back(
        VFPreference::addObserverForPreference(VFPreference::preferenceForKey(key), [this](VFPreference *) { updateUI(); }));
}

QCheckBox *CanvasPreferenceView::checkBoxForKey(const QString &key) const
{
    for (const auto &[boxKey, box] : m_checkBoxes)
        if (boxKey == key)
            return box;
    return nullptr;
}

QRadioButton *CanvasPreferenceView::radioButtonForKey(const QString &key, bool value) const
{
    for (const Radio &radio : m_radios)
        if (radio.key == key)
            return value ? radio.on : radio.off;
    return nullptr;
}

QLabel *CanvasPreferenceView::hintForKey(const QString &key) const
{
    for (const Radio &radio : m_radios)
        if (radio.key == key)
            return radio.hint;
    return nullptr;
}

void CanvasPreferenceView::updateUI()
{
    for (const auto &[key, box] : std::as_const(m_checkBoxes))
        box->setChecked(VFPreference::preferenceForKey(key)->boolValue());
    for (const Radio &radio : std::as_const(m_radios)) {
        const bool on = VFPreference::preferenceForKey(radio.key)->boolValue();
        (on ? radio.on : radio.off)->setChecked(true);
        radio.hint->setText(on ? radio.onHint : radio.offHint);
    }
    const auto show = [](QComboBox *popUp, VFPreference *preference) {
        if (!popUp)
            return;
        const QSignalBlocker blocker(popUp);
        popUp->setCurrentIndex(popUp->findData(preference->enumeratedValue()));
    };
    show(m_scrollMargin, m_scrollMarginPreference);
    show(m_inspectorHUD, PreferencesController::inspectorHUDActivationPreference());
    show(m_pasteKind, pasteKindPreference());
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

namespace {

// The preferences the page shows exist, with their names and defaults, before it shows.
CanvasPreferenceView *makeCanvasPreferenceView()
{
    VFPreference *scrollMargin = CanvasPreferences::canvasScrollMarginPreference();
    (void)AlignHelper::alignBehaviorPreference();
    (void)PreferencesController::inspectorHUDActivationPreference();
    return new CanvasPreferenceView(scrollMargin);
}

} // namespace

CanvasPreferences::CanvasPreferences(QWidget *parent)
    : PreferenceClient(parent), m_view(makeCanvasPreferenceView())
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_view);
    setFixedSize(500, 450);
}

QStringList CanvasPreferences::defaultsKeys()
{
    return CanvasPreferenceView::booleanKeys() << CanvasScrollMargin << PreferencesController::InspectorHUDActivationKey
                                               << PasteFromOtherAppsKind;
}

void CanvasPreferences::updateUI()
{
    m_view->updateUI();
}

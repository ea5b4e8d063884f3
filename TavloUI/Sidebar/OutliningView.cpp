#include "OutliningView.h"

#include "PaletteNodesOutlineViewCoordinator.h"
#include "PaletteOutlineView.h"

#include <TavloUI/Controls/InkedPicture.h>
#include <TavloUI/PaletteControls/PaletteFocusView.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/OutliningSidebarLogicProvider.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTSelection.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QEvent>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QString picture(const QString &name) { return QStringLiteral(":/TavloUI/palettes/%1.svg").arg(name); }

} // namespace

OutliningView::OutliningView(TavloViewModel *viewModel, DisplayMode displaySize, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_displaySize(displaySize)
{
    setObjectName(QStringLiteral("outliningView"));
    setMinimumHeight(minimumTabHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_body = new QWidget(this);
    layout->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    if (m_viewModel) {
        m_viewModelLifetime = m_viewModel->lifetime();
        m_coordinator = std::make_unique<PaletteNodesOutlineViewCoordinator>(m_viewModel);
        auto *divider = new QFrame(m_body);
        divider->setObjectName(QStringLiteral("outliningDivider"));
        divider->setFrameShape(QFrame::HLine);
        divider->setFrameShadow(QFrame::Plain);
        divider->setFixedHeight(1);
        column->addWidget(divider);
        m_tree = new PaletteOutlineView(m_viewModel, *m_coordinator, m_body);
        m_tree->setObjectName(QStringLiteral("outliningTree"));
        column->addWidget(m_tree, 1);
    }
    // In place of the tree on the canvas of reference objects.
    auto *space = new QWidget(m_body);
    space->setObjectName(QStringLiteral("outliningSpace"));
    column->addWidget(space, 1);

    auto *toolbar = new BottomToolbar(m_body);
    toolbar->setObjectName(QStringLiteral("outliningToolbar"));
    const auto side = [this] {
        auto *items = new QWidget(this);
        auto *row = new QHBoxLayout(items);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(int(SpacingConstants::small));
        return items;
    };
    QWidget *leftItems = side();
    leftItems->layout()->addWidget(makeButton(QT_TRANSLATE_NOOP("OutliningView", "Indent"), picture(QStringLiteral("arrow.right.to.line")), &OutliningView::indent));
    leftItems->layout()->addWidget(makeButton(QT_TRANSLATE_NOOP("OutliningView", "Outdent"), picture(QStringLiteral("arrow.left.to.line")), &OutliningView::outdent));
    QWidget *rightItems = side();
    rightItems->layout()->addWidget(makeButton(QT_TRANSLATE_NOOP("OutliningView", "New Topic"), picture(QStringLiteral("plus")), &OutliningView::newTopic));
    rightItems->layout()->addWidget(makeButton(QT_TRANSLATE_NOOP("OutliningView", "Add Child"), picture(QStringLiteral("add.child")), &OutliningView::addChild));
    rightItems->layout()->addWidget(makeButton(QT_TRANSLATE_NOOP("OutliningView", "Add Parent"), picture(QStringLiteral("add.parent")), &OutliningView::addParent));
    rightItems->layout()->addWidget(makeButton(QT_TRANSLATE_NOOP("OutliningView", "Add Spouse"), picture(QStringLiteral("add.spouse")), &OutliningView::addSpouse));
    toolbar->addLeftItem(leftItems);
    toolbar->addRightItem(rightItems);
    column->addWidget(toolbar);

    if (m_viewModel) {
        NotificationCenter &center = m_viewModel->notificationCenter();
        TavloViewModel *model = m_viewModel;
        m_tokens.push_back(m_viewModel->observeCurrentModel([this](VTModel *) { rebuild(); }));
        m_tokens.push_back(m_viewModel->observeReadOnly([this](bool) { rebuild(); }));
        m_tokens.push_back(m_viewModel->observeCurrentSelection([this](const VTSelectionPtr &) { refreshButtons(); }));
        m_tokens.push_back(center.addObserver(QString::fromLatin1(ModelNotifications::GraphicsSelectionDidChangeNotification), nullptr,
                                              [this, model](const Notification &notification) {
                                                  if (notification.sender && notification.sender == model->currentSelection())
                                                      refreshButtons();
                                              }));
        // A new or removed topic changes which selected shapes have topics.
        m_tokens.push_back(center.addObserver(OutliningSidebarLogicProvider::CacheInvalidated, nullptr,
                                              [this](const Notification &) { refreshButtons(); }));
    }
    rebuild();
}

OutliningView::~OutliningView()
{
    m_tokens.clear();
    // The tree goes before its coordinator.
    delete m_tree.data();
}

PaletteNSOutlineView *OutliningView::outlineView() const
{
    return m_tree ? m_tree->outlineView() : nullptr;
}

QToolButton *OutliningView::button(const QString &name) const
{
    for (const QPointer<QToolButton> &button : m_buttons)
        if (button && button->property("buttonName").toString() == name)
            return button;
    return nullptr;
}

QToolButton *OutliningView::makeButton(const char *name, const QString &image, void (OutliningView::*action)())
{
    auto *button = new QToolButton(this);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(toolbarButtonWidth);
    button->setToolTip(tr(name));
    button->setProperty("buttonName", QString::fromLatin1(name));
    button->setProperty("picture", image);
    button->setObjectName(QStringLiteral("outlining.") + QString::fromLatin1(name).remove(QLatin1Char(' ')));
    button->setIcon(InkedPicture::icon(image));
    connect(button, &QToolButton::clicked, this, action);
    m_buttons.push_back(button);
    return button;
}

void OutliningView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        refreshButtons();
}

void OutliningView::rebuild()
{
    const bool alive = m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime);
    VTModel *canvas = alive ? m_viewModel->currentModel() : nullptr;
    m_body->setVisible(canvas != nullptr);
    const bool references = canvas && m_viewModel->isEditingReferenceGraphics();
    if (m_tree)
        m_tree->setVisible(!references);
    if (QWidget *space = m_body->findChild<QWidget *>(QStringLiteral("outliningSpace")))
        space->setVisible(references || !m_tree);
    m_body->setEnabled(canvas && !references && !m_viewModel->readOnly());
    refreshButtons();
}

void OutliningView::refreshButtons()
{
    const bool alive = m_viewModel && TavloViewModel::isAlive(m_viewModelLifetime);
    OutliningSidebarLogicProvider *logic = alive ? m_viewModel->outliningData.get().get() : nullptr;
    VTSelection *selection = alive ? m_viewModel->currentSelection() : nullptr;
    const bool haveNodes = logic && selection && !logic->nodesForGraphics(selection->selectedGraphics()).empty();
    for (const QPointer<QToolButton> &button : m_buttons) {
        if (!button)
            continue;
        const bool always = button->property("buttonName").toString() == QLatin1String("New Topic");
        button->setEnabled(always || haveNodes);
        // Dimmed while there is nothing to act on.
        const QPalette::ColorRole ink = always || haveNodes ? QPalette::WindowText : QPalette::PlaceholderText;
        button->setIcon(InkedPicture::icon(button->property("picture").toString(), palette().color(ink)));
    }
}

namespace {

VTOutlineNodeList selectedTopics(TavloViewModel &viewModel)
{
    OutliningSidebarLogicProvider *logic = viewModel.outliningData.get().get();
    VTSelection *selection = viewModel.currentSelection();
    return logic && selection ? logic->nodesForGraphics(selection->selectedGraphics()) : VTOutlineNodeList();
}

} // namespace

void OutliningView::indent()
{
    if (m_coordinator)
        m_coordinator->indent(selectedTopics(*m_viewModel));
}

void OutliningView::outdent()
{
    if (m_coordinator)
        m_coordinator->outdent(selectedTopics(*m_viewModel));
}

void OutliningView::newTopic()
{
    if (!m_coordinator)
        return;
    const VTOutlineNodeList topics = selectedTopics(*m_viewModel);
    if (topics.empty())
        m_coordinator->newTopic();
    else
        m_coordinator->add(OutliningSidebarLogicProvider::Relationship::Sibling, topics);
}

void OutliningView::addChild()
{
    if (m_coordinator)
        m_coordinator->add(OutliningSidebarLogicProvider::Relationship::Child, selectedTopics(*m_viewModel));
}

void OutliningView::addParent()
{
    if (m_coordinator)
        m_coordinator->add(OutliningSidebarLogicProvider::Relationship::Parent, selectedTopics(*m_viewModel));
}

void OutliningView::addSpouse()
{
    if (m_coordinator)
        m_coordinator->add(OutliningSidebarLogicProvider::Relationship::Spouse, selectedTopics(*m_viewModel));
}

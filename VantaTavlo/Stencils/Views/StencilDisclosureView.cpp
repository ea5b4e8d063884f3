#include "StencilDisclosureView.h"

#include "StencilEditingState.h"
#include "StencilTextColors.h"
#include "StencilViewMenus.h"

#include <TavloUI/PaletteChrome/EllipsisMenuButton.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <TavloShapes/Model/VTModel.h>

#include <QtGui/QContextMenuEvent>
#include <QtGui/QEnterEvent>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>

namespace {

constexpr int Small = 3;
constexpr int Medium = 13;

/// A label that elides its text at the head or the tail to the width it gets.
class ElidingLabel : public QLabel
{
public:
    ElidingLabel(const QString &text, Qt::TextElideMode mode, QWidget *parent) : QLabel(parent), m_full(text), m_mode(mode)
    {
        setToolTip(text);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(0);
        QLabel::setText(text);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        QLabel::setText(fontMetrics().elidedText(m_full, m_mode, width()));
    }

private:
    QString m_full;
    Qt::TextElideMode m_mode;
};

} // namespace

StencilDisclosureView::StencilDisclosureView(StencilEditingState &editingState, VTModel &canvas,
                                             const QString &stencilTitle, int canvasCount, ContentFactory content,
                                             MenuFiller fillMenu, Renamer rename, QWidget *parent)
    : QWidget(parent), m_editingState(editingState), m_canvas(canvas), m_stencilTitle(stencilTitle),
      m_canvasCount(canvasCount), m_makeContent(std::move(content)), m_fillMenu(std::move(fillMenu)),
      m_rename(std::move(rename))
{
    setObjectName(QStringLiteral("stencilSection"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("stencilSectionHeader"));
    m_header->setAttribute(Qt::WA_Hover);
    m_header->installEventFilter(this);
    auto *row = new QHBoxLayout(m_header);
    row->setContentsMargins(Medium, 0, 0, 0);
    row->setSpacing(Small);
    m_chevron = new QToolButton(m_header);
    m_chevron->setObjectName(QStringLiteral("stencilSectionChevron"));
    m_chevron->setAutoRaise(true);
    m_chevron->setFixedSize(14, 22);
    connect(m_chevron, &QToolButton::clicked, this, [this] { setExpanded(!m_expanded); });
    row->addWidget(m_chevron);
    const QString title = displayTitle(m_stencilTitle, canvas.sheetTitle(), canvasCount);
    m_title = new ElidingLabel(title, canvasCount == 1 ? Qt::ElideRight : Qt::ElideLeft, m_header);
    m_title->setObjectName(QStringLiteral("stencilSectionTitle"));
    QFont semibold = m_title->font();
    semibold.setWeight(QFont::DemiBold);
    semibold.setPointSizeF(semibold.pointSizeF() - 1);
    m_title->setFont(semibold);
    StencilTextColors::follow(*m_title, &PaletteColors::secondaryLabel);
    row->addWidget(m_title, 1);
    m_menu = makeEllipsisMenuButton(QStringLiteral("stencilSectionMenu"), [this](QMenu &menu) {
        if (m_fillMenu)
            m_fillMenu(menu);
    }, m_header);
    m_menu->setFixedWidth(33);
    row->addWidget(m_menu);
    m_column->addWidget(m_header);
    showControls(false);
    connect(&m_editingState, &StencilEditingState::modelChanged, this, &StencilDisclosureView::editingDidChange);
    setExpanded(true);
    m_chevron->setText(QStringLiteral("\u25BE"));
    editingDidChange();
}

QString StencilDisclosureView::displayTitle(const QString &stencilTitle, const QString &canvasTitle, int canvasCount)
{
    if (stencilTitle.isEmpty())
        return canvasTitle;
    if (canvasCount < 2)
        return stencilTitle;
    return stencilTitle + QStringLiteral(" : ") + canvasTitle;
}

void StencilDisclosureView::setExpanded(bool expanded)
{
    if (expanded == m_expanded && (m_content || !expanded))
        return;
    m_expanded = expanded;
    m_chevron->setText(expanded ? QStringLiteral("\u25BE") : QStringLiteral("\u25B8"));
    // Folded away, the graphics leave the palette; unfolded, they are made again.
    delete m_content.data();
    if (expanded && m_makeContent) {
        m_content = m_makeContent(this);
        if (m_content)
            m_column->addWidget(m_content);
    }
}

void StencilDisclosureView::showControls(bool shown)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_menu->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(m_menu);
        m_menu->setGraphicsEffect(effect);
    }
    effect->setOpacity(shown ? 1 : 0);
}

void StencilDisclosureView::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_fillMenu)
        StencilViewMenus::execMenu(*this, event->globalPos(), m_fillMenu);
}

bool StencilDisclosureView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header) {
        if (event->type() == QEvent::Enter || event->type() == QEvent::HoverEnter)
            showControls(true);
        else if (event->type() == QEvent::Leave || event->type() == QEvent::HoverLeave)
            showControls(false);
    }
    if (watched == m_field && event->type() == QEvent::FocusOut && m_editingState.model() == &m_canvas) {
        // Leaving the field abandons the rename.
        m_editingState.setModel(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

void StencilDisclosureView::editingDidChange()
{
    const bool renaming = m_editingState.model() == &m_canvas;
    m_menu->setVisible(!renaming);
    if (renaming == bool(m_field))
        return;
    if (!renaming) {
        QLineEdit *field = m_field;
        m_field = nullptr;
        field->deleteLater();
        field->hide();
        m_title->show();
        return;
    }
    m_field = new QLineEdit(m_canvas.sheetTitle(), m_header);
    m_field->setObjectName(QStringLiteral("stencilSectionRename"));
    m_field->setMaximumHeight(25);
    m_field->selectAll();
    m_field->installEventFilter(this);
    connect(m_field, &QLineEdit::returnPressed, this, &StencilDisclosureView::commitRename);
    static_cast<QHBoxLayout *>(m_header->layout())->insertWidget(2, m_field, 1);
    m_title->hide();
    m_field->setFocus();
}

void StencilDisclosureView::commitRename()
{
    if (!m_field)
        return;
    const QString name = m_field->text();
    // The rename ends now; the section shows the new title once the stencil is read again.
    m_editingState.setModel(nullptr);
    // Renaming saves and reads the stencil again, which makes its sections anew: this one
    // included, while its field is still delivering the Return. The rename runs once it is done.
    if (!name.isEmpty() && name != m_canvas.sheetTitle() && m_rename)
        QMetaObject::invokeMethod(this, [rename = m_rename, name] { rename(name); }, Qt::QueuedConnection);
}

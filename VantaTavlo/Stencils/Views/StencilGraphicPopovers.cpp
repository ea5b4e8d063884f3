#include "StencilGraphicPopovers.h"

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Text/AttributedString.h>

#include <Vanta/Plist.h>

#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int Small = 3;
constexpr int DefaultInset = 8;

QLabel *verbatim(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    return label;
}

} // namespace

GraphicNotesView::GraphicNotesView(const Graphic &graphic, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("graphicNotes"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(DefaultInset, DefaultInset, DefaultInset, DefaultInset);
    column->setSpacing(Small);
    const bool hasNotes = !graphic.notes().isEmpty();
    const bool hasData = !graphic.userData().isEmpty();
    if (!hasNotes && !hasData) {
        column->addWidget(new QLabel(tr("No notes or metadata"), this));
        return;
    }
    if (hasNotes) {
        QLabel *notes = verbatim(graphic.notes().plainText(), this);
        notes->setObjectName(QStringLiteral("graphicNotesText"));
        notes->setWordWrap(true);
        column->addWidget(notes);
    }
    if (!hasData)
        return;
    if (hasNotes) {
        auto *divider = new QFrame(this);
        divider->setFrameShape(QFrame::HLine);
        column->addWidget(divider);
    }
    // Keys right-aligned on one line, so the colons and values start in one column.
    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(Small);
    rows->setVerticalSpacing(Small);
    int row = 0;
    const PlistDictionary &data = graphic.userData();
    for (const QString &key : data.keys()) {
        rows->addWidget(verbatim(key, this), row, 0, Qt::AlignRight);
        rows->addWidget(new QLabel(tr(":"), this), row, 1);
        rows->addWidget(verbatim(data.stringValue(key), this), row, 2, Qt::AlignLeft);
        ++row;
    }
    column->addLayout(rows);
}

StencilGraphicPopover::StencilGraphicPopover(const Graphic &graphic, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("stencilGraphicPopover"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(DefaultInset, DefaultInset, DefaultInset, DefaultInset);
    const QString name = graphic.graphicName();
    m_label = verbatim(name.isNull() ? GraphicDescription::shortHumanReadableDescription(graphic) : name, this);
    layout->addWidget(m_label);
}

QString StencilGraphicPopover::text() const
{
    return m_label->text();
}

StencilPopoverWindow::StencilPopoverWindow(QWidget *content, QWidget *anchor)
    : QFrame(anchor, Qt::ToolTip | Qt::FramelessWindowHint), m_content(content), m_anchor(anchor)
{
    setObjectName(QStringLiteral("stencilPopover"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(this);
    layout->addWidget(content);
}

void StencilPopoverWindow::showAt(const QRect &rect)
{
    adjustSize();
    const QPoint topCentre = m_anchor->mapToGlobal(QPoint(rect.center().x(), rect.top()));
    QPoint place(topCentre.x() - width() / 2, topCentre.y() - height());
    const QScreen *screen = m_anchor->screen() ? m_anchor->screen() : QGuiApplication::primaryScreen();
    if (screen && place.y() < screen->availableGeometry().top())
        place.setY(m_anchor->mapToGlobal(rect.bottomLeft()).y());
    move(place);
    show();
}

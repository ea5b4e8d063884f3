#include "PaletteCanvasOutlineRow.h"

#include "SidebarGlyphs.h"

#include <TavloUI/CanvasPalette/CanvasIcon.h>
#include <TavloUI/CanvasPalette/CanvasInfo.h>
#include <TavloUI/PaletteControls/PaletteTextEditors.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/TavloViewModelTypes.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

const int Small = int(SpacingConstants::small);

VFPreference *thumbnailsPreference() { return VFPreference::preferenceForKey(CanvasViewDisplayThumbnailsPreference, true); }
VFPreference *pageSizePreference() { return VFPreference::preferenceForKey(ShowCanvasPageSizePreferenceKey, true); }

} // namespace

QString PaletteCanvasOutlineRow::referenceObjectsTitle()
{
    return QCoreApplication::translate("PaletteCanvasOutlineRow", "Symbols");
}

int PaletteCanvasOutlineRow::canvasThumbnailSize()
{
    return int(::canvasThumbnailSize(PaletteConstants::shared().controlSize.get()));
}

int PaletteCanvasOutlineRow::rowHeight()
{
    if (!thumbnailsPreference()->boolValue())
        return 24;
    switch (PaletteConstants::shared().controlSize.get()) {
    case PaletteControlSize::mini:
        return 48 + Small;
    case PaletteControlSize::small:
        return 72 + Small;
    default:
        return 96 + Small;
    }
}

PaletteCanvasOutlineRow::PaletteCanvasOutlineRow(TavloViewModel &viewModel, VTModelPtr model, bool outlineRowIsSelected,
                                                 CanvasIcon &canvasIconGenerator, QWidget *parent)
    : QWidget(parent), m_viewModel(viewModel), m_model(model), m_outlineRowIsSelected(outlineRowIsSelected),
      m_generator(&canvasIconGenerator)
{
    setObjectName(QStringLiteral("canvasRow"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(Small, Small, Small, Small);
    layout->setSpacing(0);
    connect(&canvasIconGenerator, &CanvasIcon::iconChanged, this, [this] { showIcon(); });
    // The form follows the preferences it reads.
    m_tokens.push_back(VFPreference::addObserverForPreference(thumbnailsPreference(), [this](VFPreference *) { build(); }));
    m_tokens.push_back(VFPreference::addObserverForPreference(pageSizePreference(), [this](VFPreference *) { refresh(); }));
    m_tokens.push_back(viewModel.observeReadOnly([this](bool) { refresh(); }));
    build();
}

PaletteCanvasOutlineRow::~PaletteCanvasOutlineRow() = default;

bool PaletteCanvasOutlineRow::isReferenceCanvas() const
{
    // The canvas's own portfolio, not the view model's: a picture made for a closing window may
    // arrive after its document went, and a canvas is detached from a portfolio that goes.
    const VTModelPtr model = m_model.lock();
    VTPortfolio *portfolio = model && !model->isInvalid() ? model->portfolio() : nullptr;
    return portfolio && portfolio->referenceGraphicsModel() == model;
}

void PaletteCanvasOutlineRow::build()
{
    const VTModelPtr model = m_model.lock();
    delete m_content;
    m_name = nullptr;
    m_thumbnail = nullptr;
    m_info = nullptr;
    m_pageCount = nullptr;
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("canvasRowContent"));
    layout()->addWidget(m_content);
    m_compact = !thumbnailsPreference()->boolValue();
    if (!model)
        return;
    const int side = canvasThumbnailSize();
    const bool reference = isReferenceCanvas();
    auto nameField = [&](bool selectable) {
        m_name = new PaletteOutlineRowTextView(canvasTitleBinding(*model), QString(), selectable, {}, m_content);
        m_name->setObjectName(QStringLiteral("canvasName"));
        return m_name;
    };
    auto title = [&] {
        auto *label = new QLabel(referenceObjectsTitle(), m_content);
        label->setObjectName(QStringLiteral("referenceTitle"));
        label->setEnabled(false);
        return label;
    };
    if (m_compact) {
        auto *line = new QHBoxLayout(m_content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(Small * 2);
        auto *glyph = new QLabel(m_content);
        glyph->setPixmap(SidebarGlyphs::icon(QStringLiteral("Canvas"), palette(), QSize(16, 16)).pixmap(16, 16));
        glyph->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(glyph);
        if (reference) {
            line->addWidget(title(), 1);
        } else {
            // The compact title takes the keys whether or not its row is selected.
            line->addWidget(nameField(true), 1);
            m_pageCount = new QLabel(m_content);
            m_pageCount->setObjectName(QStringLiteral("canvasPageCount"));
            m_pageCount->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(m_pageCount);
        }
    } else {
        auto *column = new QVBoxLayout(m_content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(Small);
        if (reference) {
            column->addWidget(title());
        } else {
            column->addWidget(nameField(m_outlineRowIsSelected));
        }
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        column->addLayout(line);
        m_thumbnail = new QLabel(m_content);
        m_thumbnail->setObjectName(QStringLiteral("canvasIcon"));
        m_thumbnail->setFixedSize(side, side);
        m_thumbnail->setAlignment(Qt::AlignCenter);
        m_thumbnail->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(m_thumbnail, 0, Qt::AlignTop);
        if (reference) {
            m_thumbnail->setPixmap(SidebarGlyphs::icon(QStringLiteral("reference.object.parent"), palette(), QSize(side, side))
                                       .pixmap(side, side));
            line->addStretch(1);
        } else {
            m_info = new CanvasInfo(*model, m_content);
            m_info->setAttribute(Qt::WA_TransparentForMouseEvents);
            line->addWidget(m_info, 1, Qt::AlignTop);
            showIcon();
            if (m_generator)
                m_generator->requestIcon(PaletteConstants::shared().controlSize.get());
        }
    }
    refresh();
}

void PaletteCanvasOutlineRow::showIcon()
{
    // Until the picture arrives an empty square keeps the title and the information in place.
    if (!m_thumbnail || !m_generator || isReferenceCanvas())
        return;
    const QImage &icon = m_generator->icon();
    m_thumbnail->setPixmap(icon.isNull() ? QPixmap() : QPixmap::fromImage(icon));
}

void PaletteCanvasOutlineRow::refresh()
{
    const VTModelPtr model = m_model.lock();
    if (m_name) {
        if (!m_name->isEdited() && !m_name->hasFocus())
            m_name->refresh();
        m_name->setEnabled(!m_viewModel.readOnly()); // a read-only document keeps its names
    }
    if (m_info)
        m_info->refresh();
    if (m_pageCount) {
        m_pageCount->setText(model ? model->pageCountString() : QString());
        m_pageCount->setVisible(pageSizePreference()->boolValue());
    }
    if (m_info)
        m_info->setVisible(width() > InfoMinimumWidth);
}

void PaletteCanvasOutlineRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Rebuilt later: the change arrives while the children are being told of it too.
    if (event->type() == QEvent::PaletteChange && m_content)
        QMetaObject::invokeMethod(this, [this] { build(); }, Qt::QueuedConnection);
}

void PaletteCanvasOutlineRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_info)
        m_info->setVisible(width() > InfoMinimumWidth);
}

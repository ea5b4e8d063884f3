/*
 * Shows a canvas's page count and its size in paper units as two small labels, and builds a
 * binding that reads and writes a canvas's title. The scale and two preferences each call
 * refresh(), which sets both the text and the visibility of the labels; the text getters read
 * their answers back from those labels. Widget and binding hold the canvas weakly, so neither
 * keeps it alive.
 */
#include "CanvasInfo.h"

#include <TavloShapes/Model/VTModel.h>
#include <TavloShapes/Scale/VTScale.h>

#include <Vanta/VFPreference.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace {

VFPreference *preference(const char *key)
{
    return VFPreference::preferenceForKey(QString::fromLatin1(key), true);
}

} // namespace

CanvasInfo::CanvasInfo(VTModel &model, QWidget *parent)
    : QWidget(parent), m_model(model.weak_from_this()), m_scale(model.displayScale())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_pages = new QLabel(this);
    m_pages->setObjectName(QStringLiteral("canvasPageCount"));
    m_dimensions = new QLabel(this);
    m_dimensions->setObjectName(QStringLiteral("canvasDimensions"));
    for (QLabel *label : {m_pages, m_dimensions}) {
        label->setForegroundRole(QPalette::PlaceholderText);
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
        column->addWidget(label);
    }
    // A change of the canvas's units or scale shows at once.
    if (m_scale)
        m_scaleObserver = m_scale->addChangeObserver([this](const VTScale &) { refresh(); });
    m_pagePreference = VFPreference::addObserverForPreference(preference(ShowPageSizeKey), [this](VFPreference *) { refresh(); });
    m_dimensionsPreference =
        VFPreference::addObserverForPreference(preference(ShowDimensionsKey), [this](VFPreference *) { refresh(); });
    refresh();
}

CanvasInfo::~CanvasInfo()
{
    // The observer's callback captures this widget, so it must not stay registered on the scale
    // once the widget is gone.
    if (m_scale)
        m_scale->removeChangeObserver(m_scaleObserver);
}

QString CanvasInfo::dimensionsText(const VTModel &model, const VTScale &scale)
{
    const QRectF rect = model.finiteCanvasRect();
    // Both strings go in through one arg() call, so a percent sign in the width's text can't be
    // taken for a placeholder.
    return tr("%1 x %2").arg(scale.paperUnitStringForValue(rect.width(), false),
                             scale.paperUnitStringForValue(rect.height(), false));
}

QString CanvasInfo::pageSizeText() const
{
    // isHidden() is true only for a label hidden explicitly, so the text is also reported while
    // the window itself is not yet shown.
    return m_pages->isHidden() ? QString() : m_pages->text();
}

QString CanvasInfo::dimensionsText() const
{
    return m_dimensions->isHidden() ? QString() : m_dimensions->text();
}

void CanvasInfo::refresh()
{
    const bool pages = preference(ShowPageSizeKey)->boolValue();
    const bool dimensions = preference(ShowDimensionsKey)->boolValue();
    const std::shared_ptr<VTModel> model = m_model.lock();
    // Once the canvas is gone the labels keep their last text and visibility.
    if (!model)
        return;
    // The page count is the model's own text, not one to translate.
    m_pages->setText(model->pageCountString());
    m_pages->setHidden(!pages);
    m_dimensions->setText(m_scale ? dimensionsText(*model, *m_scale) : QString());
    // Without a scale there is no text to show, so the label stays hidden even when the preference
    // is on.
    m_dimensions->setHidden(!dimensions || !m_scale);
}

ControlBinding<QString> canvasTitleBinding(VTModel &model)
{
    std::weak_ptr<VTModel> weak = model.weak_from_this();
    return ControlBinding<QString>(
        [weak] {
            const auto canvas = weak.lock();
            return canvas ? canvas->sheetTitle() : QString();
        },
        [weak](const QString &title) {
            // An empty title is dropped and the canvas keeps the one it had.
            if (title.isEmpty())
                return;
            if (const auto canvas = weak.lock())
                canvas->setSheetTitle(title);
        });
}

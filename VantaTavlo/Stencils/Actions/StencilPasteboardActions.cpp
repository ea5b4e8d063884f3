#include "StencilPasteboardActions.h"

#include "DocumentStencils.h"
#include "StencilTargets.h"

#include <TavloUI/Pasteboard/PasteboardHelper.h>
#include <TavloUI/Pasteboard/PasteboardTypes.h>

#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/UndoManager.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMimeData>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>


Q_LOGGING_CATEGORY(stencilPaste, "vantatavlo.stencils.paste", QtWarningMsg)

namespace StencilPasteboardActions {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("StencilPasteboardActions", text);
}

const QMimeData *clipboardGraphics(const char *problem)
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(PasteboardTypes::GraphicsPasteboardType)) {
        qCDebug(stencilPaste, problem, qPrintable(PasteboardTypes::GraphicsPasteboardType));
        return nullptr;
    }
    return data;
}

/// Pastes into `canvas`; the graphics made, first pasted first.
GraphicList paste(const QMimeData &data, VTModel *canvas)
{
    auto helper = PasteboardHelper::pasteboardHelper();
    if (!helper->unloadFromPasteboard(data, canvas, PasteboardHelper::UnloadOptions{}))
        return {};
    return helper->graphics();
}

/// The name a graphic goes by: its own, else what it is.
QString placeholderName(const Graphic &graphic)
{
    return graphic.graphicName().isEmpty() ? GraphicDescription::shortHumanReadableDescription(graphic) : graphic.graphicName();
}

bool isReference(const VTModel *model)
{
    return model && model->isReferenceModel();
}

/// The last graphic of the canvas list, after the paste.
GraphicPtr lastGraphic(const VTModel &canvas)
{
    const GraphicList graphics = canvas.graphics();
    return graphics.empty() ? nullptr : graphics.back();
}

} // namespace

bool clipboardHasGraphics()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasFormat(PasteboardTypes::GraphicsPasteboardType);
}

void placeBehind(VTModel &model, const GraphicPtr &graphic, const GraphicPtr &after)
{
    if (!graphic || graphic == after)
        return;
    VTLayer *layer = after ? after->layer() : nullptr;
    if (!layer)
        return;
    // Layer positions count front to back, after the moved graphic is taken out.
    const qsizetype afterIndex = layer->indexOfGraphic(after.get());
    const qsizetype ownIndex = graphic->layer() == layer ? layer->indexOfGraphic(graphic.get()) : -1;
    const qsizetype index = ownIndex >= 0 && ownIndex < afterIndex ? afterIndex : afterIndex + 1;
    model.moveGraphic(graphic, index, layer);
}

void copyStencilObject(const GraphicPtr &graphic, VTModel *model)
{
    if (!graphic || !model)
        return;
    auto data = std::make_unique<QMimeData>();
    PasteboardHelper::pasteboardHelper()->loadGraphics({graphic}, model, model->canvasColor(), 1.0, *data,
                                                       isReference(model));
    QGuiApplication::clipboard()->setMimeData(data.release());
}

bool addObjectFromPasteboard(StencilViewDataSource *dataSource, VTModel *model, const QString &stencilURL,
                             QWidget *alertParent)
{
    const QMimeData *data = clipboardGraphics("stencil paste: problem with pasteboard type %s");
    if (!data)
        return false;
    const auto reorder = [](VTModel &canvas, const GraphicList &pasted) {
        const GraphicPtr last = lastGraphic(canvas);
        if (!pasted.empty() && last && pasted.front() != last)
            placeBehind(canvas, pasted.front(), last);
    };
    if (isReference(model)) {
        UndoManager *undo = model->undoManager();
        if (undo)
            undo->beginUndoGrouping();
        const GraphicList pasted = paste(*data, model);
        reorder(*model, pasted);
        if (undo) {
            undo->setActionName(tr("Paste"));
            undo->endUndoGrouping();
        }
        return !pasted.empty();
    }
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL, model);
    if (!target)
        return false;
    GraphicList pasted;
    StencilTargets::change(*target, tr("Paste"), [&] {
        pasted = paste(*data, target->canvas);
        reorder(*target->canvas, pasted);
    }, alertParent);
    return !pasted.empty();
}

bool insertFromPasteboard(StencilViewDataSource *dataSource, VTModel *model, const GraphicPtr &graphic,
                          const QString &stencilURL, QWidget *alertParent)
{
    const QMimeData *data = clipboardGraphics("stencil paste: problem with pasteboard type %s");
    if (!data || !graphic)
        return false;
    if (isReference(model)) {
        const GraphicList pasted = paste(*data, model);
        if (!pasted.empty())
            placeBehind(*model, pasted.front(), graphic);
        return !pasted.empty();
    }
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL, model, graphic.get());
    if (!target || !target->graphic)
        return false;
    GraphicList pasted;
    StencilTargets::change(*target, tr("Paste"), [&] {
        pasted = paste(*data, target->canvas);
        if (!pasted.empty())
            placeBehind(*target->canvas, pasted.front(), target->graphic);
    }, alertParent);
    return !pasted.empty();
}

bool replaceWithPasteboard(StencilViewDataSource *dataSource, const QString &stencilURL, VTModel *model,
                           const GraphicPtr &graphic, QWidget *alertParent)
{
    if (stencilURL.isEmpty())
        return false;
    const QMimeData *data = clipboardGraphics("stencil replace: problem with pasteboard type %s");
    if (!data || !graphic)
        return false;
    const std::optional<StencilTarget> target = StencilTargets::find(dataSource, stencilURL, model, graphic.get());
    if (!target || !target->graphic)
        return false;
    GraphicList pasted;
    StencilTargets::change(*target, tr("Replace"), [&] {
        pasted = paste(*data, target->canvas);
        if (pasted.empty() || pasted.front() == target->graphic || !target->graphic->layer())
            return;
        placeBehind(*target->canvas, pasted.front(), target->graphic);
        target->canvas->removeGraphic(target->graphic);
    }, alertParent);
    return !pasted.empty();
}

void deleteStencilObject(StencilViewDataSource *dataSource, VTModel *model, const GraphicPtr &graphic,
                         const QString &stencilURL, QWidget *anchor, const std::function<void()> &cleared)
{
    QWidget *window = anchor ? anchor->window() : nullptr;
    if (!window || !graphic || !model)
        return;
    const bool reference = isReference(model);
    auto *alert = new QMessageBox(window);
    alert->setObjectName(QStringLiteral("deleteStencilObjectAlert"));
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::Warning);
    alert->setText(QStringLiteral("Delete \"%1\"?").arg(placeholderName(*graphic)));
    alert->setInformativeText(reference ? DocumentStencils::symbolDeletionMessage(*graphic)
                                        : QStringLiteral("The stencil is saved at once. Undo in the stencil\u2019s menu brings "
                                                         "the object back."));
    QPushButton *remove = alert->addButton(reference ? QStringLiteral("Delete Symbol") : QStringLiteral("Delete Object"),
                                           QMessageBox::AcceptRole);
    QPushButton *cancel = alert->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    alert->setDefaultButton(remove);
    alert->setEscapeButton(cancel);
    const int id = graphic->uniqueID();
    QObject::connect(alert, &QMessageBox::buttonClicked, alert,
                     [=, weakModel = model->weak_from_this()](QAbstractButton *button) {
                         if (button != remove)
                             return;
                         if (reference) {
                             if (const std::shared_ptr<VTModel> live = weakModel.lock())
                                 DocumentStencils::deleteSymbol(*live, id);
                             return;
                         }
                         const std::optional<StencilTarget> target =
                             StencilTargets::find(dataSource, stencilURL, weakModel.lock().get(), graphic.get());
                         if (!target)
                             return;
                         StencilTargets::change(*target, tr("Delete"), [&] {
                             if (target->graphic)
                                 target->canvas->removeGraphic(target->graphic);
                         }, window);
                         if (cleared)
                             cleared();
                     });
    alert->setWindowModality(Qt::WindowModal);
    alert->open();
}

} // namespace StencilPasteboardActions

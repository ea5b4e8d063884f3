#include "ActionPickers.h"

#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Rendering/PDFPages.h>

#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QMimeDatabase>
#include <QtCore/QTimer>
#include <QtGui/QImageReader>
#include <QtGui/QScreen>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ActionPalette", text);
}

void italicize(QAction *action)
{
    QFont font = action->font();
    font.setItalic(true);
    action->setFont(font);
}

} // namespace

namespace ActionPickers {

std::vector<KindPicker::Item> actionPickerItems()
{
    struct Entry
    {
        VTLinkType value;
        const char *title;
        const char *image;
    };
    static const Entry entries[] = {
        {VTLinkType::None, "No Action", "circle.slash"},
        {VTLinkType::URL, "Open a URL", "at"},
        {VTLinkType::File, "Open a File", "doc"},
        {VTLinkType::Script, "Run JavaScript", "applescript"},
        {VTLinkType::AutomationAction, "Run Automation Action", "gearshape"},
        {VTLinkType::Jump, "Jump To\u2026", "arrowshape.bounce.right"},
        {VTLinkType::Layers, "Show or Hide Layers", "eye"},
    };
    std::vector<KindPicker::Item> items;
    items.reserve(std::size(entries));
    for (const Entry &entry : entries)
        items.push_back(KindPicker::Item::main(QString::fromUtf8(entry.title), entry.value, QString(),
                                               InspectorRows::picture(QString::fromLatin1(entry.image))));
    return items;
}

KindPicker *actionPicker(const std::shared_ptr<ActionViewModel> &model)
{
    auto *picker = new KindPicker(actionPickerItems(), inspectorBinding(model, model->actionType()));
    picker->setObjectName(QStringLiteral("actionKindPicker"));
    picker->setToolTip(tr("The action to be performed when clicking on this shape with the Action tool"));
    return picker;
}

std::vector<LayerPicker::Item> layerActionPickerItems()
{
    // A row whose layer has no action shows a grey "none" when closed, a plain one in the menu.
    LayerPicker::Item none = LayerPicker::Item::main(QStringLiteral("none"), LayerActionType::NoChange, QStringLiteral("none"));
    none.shortTitleInPlaceholderColor = true;
    return {none,
            LayerPicker::Item::main(QStringLiteral("Show"), LayerActionType::Show),
            LayerPicker::Item::main(QStringLiteral("Hide"), LayerActionType::Hide),
            LayerPicker::Item::main(QStringLiteral("Toggle"), LayerActionType::Toggle)};
}

LayerPicker *layerActionPicker(VTLayer *layer, const std::shared_ptr<ActionViewModel> &model, std::function<void()> chosen)
{
    LayerPicker::Options options;
    options.multipleTitle = tr("mixed");
    auto *picker = new LayerPicker(layerActionPickerItems(), model->layerActionBinding(layer), options);
    picker->setObjectName(QStringLiteral("layerActionPicker"));
    picker->setAutoRaise(true);
    picker->setContentsMargins(0, 3, 0, 3);
    const std::weak_ptr<ActionViewModel> weak = model;
    picker->setWillPopUpHandler([weak, layer, chosen = std::move(chosen)] {
        if (const std::shared_ptr<ActionViewModel> live = weak.lock()) {
            live->selectLayer(layer, true);
            if (chosen)
                chosen();
        }
    });
    picker->setToolTip(tr("The action to be performed when clicking on this shape with the Action tool"));
    return picker;
}

int layerActionPopUpWidth()
{
    static const int width = [] {
        QComboBox popUp;
        popUp.addItems({tr("None"), QStringLiteral("Show"), QStringLiteral("Hide"), QStringLiteral("Toggle")});
        return popUp.sizeHint().width();
    }();
    return width;
}

std::vector<PluginPicker::Item> pluginPickerItems()
{
    std::vector<PluginPicker::Item> items;
    const std::vector<AutomationPlugIn> installed = ActionViewModel::plugins();
    if (installed.empty()) {
        PluginPicker::Item placeholder = PluginPicker::Item::main(tr("No plug-ins found"), ActionViewModel::noPlugin);
        placeholder.enabled = false;
        items.push_back(placeholder);
    }
    for (const AutomationPlugIn &plugin : installed)
        items.push_back(PluginPicker::Item::main(plugin.displayName, plugin.identifierString));
    return items;
}

std::vector<PluginPicker::Item> pluginActionPickerItems(const ActionViewModel &model)
{
    std::vector<PluginPicker::Item> items;
    const std::map<QString, QString> actions = model.pluginActions();
    if (actions.empty())
        items.push_back(PluginPicker::Item::header(tr("No actions found")));
    // std::map keeps the names in code-point order.
    for (const auto &[name, identifier] : actions)
        items.push_back(PluginPicker::Item::main(name, std::optional<QString>(identifier)));
    return items;
}

PluginPicker *pluginPicker(const std::shared_ptr<ActionViewModel> &model)
{
    auto *picker = new PluginPicker(pluginPickerItems(), inspectorBinding(model, model->selectedPlugin()));
    picker->setObjectName(QStringLiteral("actionPluginPicker"));
    picker->setToolTip(tr("Vanta Automation plug-ins are extensions which contain one or more automation actions"));
    if (ActionViewModel::plugins().empty()) {
        italicize(picker->itemActions().front());
        picker->setCustomLabel(picker->itemActions().front()->text());
        picker->setEnabled(false);
    }
    return picker;
}

PluginPicker *pluginActionPicker(const std::shared_ptr<ActionViewModel> &model)
{
    auto *picker = new PluginPicker(pluginActionPickerItems(*model), inspectorBinding(model, model->selectedAction()));
    picker->setObjectName(QStringLiteral("actionPluginActionPicker"));
    picker->setToolTip(tr("The automation action to perform when clicking on this shape with the Action tool"));
    if (model->pluginActions().empty()) {
        italicize(picker->itemActions().front());
        picker->setCustomLabel(picker->itemActions().front()->text());
        picker->setEnabled(false);
    }
    return picker;
}

std::vector<JumpPicker::Item> canvasJumpPickerItems(ActionViewModel &model)
{
    std::vector<JumpPicker::Item> items;
    if (const auto all = model.canvasJump().wrappedValue().allValues()) {
        const bool unsupported = std::any_of(all->begin(), all->end(), [](const std::optional<ActionCanvasJump> &jump) {
            return jump && jump->kind == ActionCanvasJump::Kind::unsupported;
        });
        if (unsupported)
            items.push_back(JumpPicker::Item::header(tr("Unsupported Legacy Action"),
                                                     InspectorRows::picture(QStringLiteral("exclamationmark.triangle"))));
    }
    items.push_back(JumpPicker::Item::main(tr("Next Canvas"), std::optional(ActionCanvasJump::nextModel())));
    items.push_back(JumpPicker::Item::main(tr("Previous Canvas"), std::optional(ActionCanvasJump::previousModel())));
    const std::vector<std::shared_ptr<VTModel>> canvases = model.jumpTargetCanvases();
    if (!canvases.empty())
        items.push_back(JumpPicker::Item::separator());
    for (const std::shared_ptr<VTModel> &canvas : canvases)
        items.push_back(JumpPicker::Item::main(canvas->sheetTitle(), std::optional(ActionCanvasJump::model(canvas))));
    return items;
}

JumpPicker *canvasJumpPicker(const std::shared_ptr<ActionViewModel> &model)
{
    auto *picker = new JumpPicker(canvasJumpPickerItems(*model), inspectorBinding(model, model->canvasJump()));
    picker->setObjectName(QStringLiteral("actionJumpPicker"));
    picker->setToolTip(tr("The destination canvas"));
    return picker;
}

} // namespace ActionPickers

bool FileDropDelegate::performDrop(const QMimeData *data, std::function<void(const QString &)> refused) const
{
    if (m_linkType != VTLinkType::File)
        return false;
    const std::shared_ptr<ActionViewModel> model = m_model.lock();
    if (!model)
        return false;
    QUrl first;
    if (data && data->hasUrls())
        for (const QUrl &url : data->urls())
            if (url.isLocalFile()) {
                first = url;
                break;
            }
    if (first.isEmpty())
        return true;
    // The file is taken on the next turn, as a drop's data arrives.
    QTimer::singleShot(0, [model, first, refused = std::move(refused)] {
        QString reason;
        if (!model->setFile(first, &reason) && refused)
            refused(reason);
    });
    return true;
}

QWidget *QLCoordinator::makePreview(QWidget *parent, QString *error) const
{
    if (!url.isLocalFile())
        return nullptr;
    const QString path = url.toLocalFile();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    QImage picture;
    if (type.inherits(QStringLiteral("application/pdf"))) {
        picture = PDFPages::firstPage({path, {}}, [](const QSizeF &points) {
            // The picture is at most 800 pixels a side, however large the page claims to be.
            const double scale = PDFPages::scaleToFit(points, 800, 4);
            return points.width() * scale >= 1 && points.height() * scale >= 1 ? scale : 0.0;
        });
    } else if (type.name().startsWith(QLatin1String("image/"))) {
        QImageReader reader(path);
        reader.setAllocationLimit(256);
        const QSize size = reader.size();
        if (size.isValid() && (size.width() > 800 || size.height() > 800))
            reader.setScaledSize(size.scaled(800, 800, Qt::KeepAspectRatio));
        picture = reader.read();
    } else {
        return nullptr;
    }
    if (picture.isNull()) {
        if (error)
            *error = tr("\u201c%1\u201d cannot be shown.").arg(QFileInfo(path).fileName());
        return nullptr;
    }
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("actionPreviewPicture"));
    label->setPixmap(QPixmap::fromImage(picture));
    label->setAlignment(Qt::AlignCenter);
    return label;
}

bool QLCoordinator::show(QWidget *parent, QString *error) const
{
    QString failure;
    if (QWidget *preview = makePreview(nullptr, &failure)) {
        auto *window = new QDialog(parent ? parent->window() : nullptr);
        window->setObjectName(QStringLiteral("actionPreview"));
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(QFileInfo(url.toLocalFile()).fileName());
        auto *column = new QVBoxLayout(window);
        auto *scroll = new QScrollArea;
        scroll->setWidget(preview);
        scroll->setWidgetResizable(true);
        column->addWidget(scroll);
        window->resize(preview->sizeHint().boundedTo(QSize(840, 840)) + QSize(40, 40));
        window->show();
        return true;
    }
    if (!failure.isEmpty()) {
        if (error)
            *error = failure;
        return false;
    }
    // What the preview cannot show opens as the action would open it.
    Error opening;
    if (Link::openURL(url, &opening))
        return true;
    if (error)
        *error = opening.localizedFailureReason().isEmpty() ? opening.localizedDescription() : opening.localizedFailureReason();
    return false;
}

#include "ActionPalette.h"

#include "ActionPickers.h"
#include "ActionViewModel.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/FileFormat/GeometryCoding.h>
#include <TavloShapes/Model/VTLayer.h>
#include <TavloShapes/Model/VTModel.h>

#include <Vanta/Error.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMimeData>
#include <QtCore/QStringDecoder>
#include <QtGui/QClipboard>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QFileIconProvider>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString ScriptSizeKey = QStringLiteral("ScriptSourceZoomedEditorSize");
const QString LayersSizeKey = QStringLiteral("LayerActionsZoomedEditorSize");
const QString AutomationSite = QStringLiteral("https://www.vantaworks.com/automation/");

/// The larger editors' sizes: read once a process, then only written.
QSizeF &storedSize(const QString &key, QSizeF fallback)
{
    static std::map<QString, QSizeF> sizes;
    auto found = sizes.find(key);
    if (found == sizes.end()) {
        const QString text = VFPreference::preferenceForKey(key, QString())->stringValue();
        found = sizes.emplace(key, text.isEmpty() ? fallback : GeometryCoding::sizeFromString(text).value_or(QSizeF(0, 0))).first;
    }
    return found->second;
}

void storeSize(const QString &key, QSizeF fallback, const QSizeF &size)
{
    storedSize(key, fallback) = size;
    VFPreference::preferenceForKey(key, QString())->setObjectValue(GeometryCoding::stringFromSize(size));
}

QLabel *placeholderLabel(const QString &text, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPointSizeF(11);
    label->setFont(font);
    QPalette colors = label->palette();
    colors.setColor(QPalette::WindowText, PaletteColors::placeholderText(colors));
    label->setPalette(colors);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

/// The file editor's area: it takes dropped files through the palette's drop delegate.
class FileDropArea : public QWidget
{
public:
    FileDropArea(FileDropDelegate delegate, ActionPalette *palette) : m_delegate(std::move(delegate)), m_palette(palette)
    {
        setAcceptDrops(true);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        QPointer<ActionPalette> palette = m_palette;
        const bool taken = m_delegate.performDrop(event->mimeData(), [palette](const QString &reason) {
            if (palette)
                palette->showMessage(ActionPalette::tr("Open a File"), reason);
        });
        if (taken)
            event->acceptProposedAction();
        else
            event->ignore();
    }

private:
    FileDropDelegate m_delegate;
    QPointer<ActionPalette> m_palette;
};

} // namespace

ActionPalette::ActionPalette(const PaletteEnvironment &environment, DisplayMode mode, QWidget *parent)
    : QWidget(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("actionPalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (m_window)
        m_model = m_window->actionViewModel.get();
    auto *stack = InspectorRows::column(PaletteVerticalSpacing);
    setLayout(stack);
    if (!m_model)
        return;
    auto *row = InspectorRows::row(SpacingConstants::normal);
    row->addWidget(ActionPickers::actionPicker(m_model), 1);
    m_gear = InspectorRows::gearButton(QStringLiteral("actionGear"), [this](QMenu &menu) { fillGearMenu(menu); });
    m_gear->setFixedWidth(48);
    row->addWidget(m_gear);
    m_kindRow = InspectorRows::holder(row, QStringLiteral("actionKindRow"));
    stack->addWidget(m_kindRow);
    setFixedHeight(mode == DisplayMode::medium ? 180 : 360);
    m_refreshToken = m_model->observeRefresh([this](int) { refresh(); });
    m_model->updatePalette();
    refresh();
}

void ActionPalette::registerContent()
{
    PaletteContentRegistry::registerMaker(PaletteType::action, [](const Palette &palette, const PaletteEnvironment &environment) {
        return static_cast<QWidget *>(new ActionPalette(environment, palette.userDisplayMode()));
    });
}

void ActionPalette::refresh()
{
    if (!m_model)
        return;
    const bool canvas = m_window && m_window->currentModel();
    m_kindRow->setVisible(canvas);
    m_kindRow->findChild<QWidget *>(QStringLiteral("actionKindPicker"))->setEnabled(!m_model->disabled());
    const MultipleValues<VTLinkType> &kind = m_model->actionType().wrappedValue();
    m_gear->setEnabled(!kind.isMultiple() && kind.singleValue() != VTLinkType::None);
    m_script.setValue(ScriptText{m_model->scriptSource(), m_scriptInsertion});
    if (m_zoomedEditor)
        if (auto *check = m_zoomedEditor->findChild<QPushButton *>(QStringLiteral("actionZoomedCheckSyntax")))
            check->setEnabled(m_model->canCheckSyntax());
    const QString shape = shapeOfEditor();
    if (shape != m_editorShape || !m_editor)
        rebuildEditor();
}

QString ActionPalette::shapeOfEditor() const
{
    if (!m_window || !m_window->currentModel())
        return QStringLiteral("no canvas");
    QStringList parts;
    const MultipleValues<VTLinkType> &kind = m_model->actionType().wrappedValue();
    parts << QString::number(int(kind.valueCase())) << QString::number(kind.singleValue() ? int(*kind.singleValue()) : -9)
          << QString::number(m_model->disabled());
    switch (kind.singleValue().value_or(VTLinkType::None)) {
    case VTLinkType::URL:
        parts << QString::number(m_model->linkURL().wrappedValue().isMultiple());
        break;
    case VTLinkType::File: {
        const MultipleValues<QUrl> &file = m_model->fileURL().wrappedValue();
        parts << QString::number(int(file.valueCase())) << (file.singleValue() ? file.singleValue()->toString() : QString())
              << QString::number(m_model->inspectedGraphics().size() >= 2);
        break;
    }
    case VTLinkType::Jump: {
        const MultipleValues<std::optional<ActionCanvasJump>> &jump = m_model->canvasJump().wrappedValue();
        bool unsupported = false;
        if (const auto all = jump.allValues())
            for (const auto &value : *all)
                unsupported = unsupported || (value && value->kind == ActionCanvasJump::Kind::unsupported);
        const bool notice = jump.isOne() && *jump.singleValue() && (*jump.singleValue())->kind == ActionCanvasJump::Kind::unsupported;
        parts << QString::number(unsupported) << QString::number(notice) << QString::number(int(m_model->documentJumpType()));
        for (const std::shared_ptr<VTModel> &canvas : m_model->jumpTargetCanvases())
            parts << QString::number(quintptr(canvas.get())) << canvas->sheetTitle();
        break;
    }
    case VTLinkType::Layers:
        parts << QString::number(m_model->inspectedGraphics().size() == 1);
        for (const VTLayerPtr &layer : m_model->currentLayers())
            parts << QString::number(quintptr(layer.get())) << layer->name();
        break;
    case VTLinkType::AutomationAction:
        for (const AutomationPlugIn &plugin : ActionViewModel::plugins())
            parts << plugin.identifierString << plugin.displayName;
        for (const auto &[name, identifier] : m_model->pluginActions())
            parts << name << identifier;
        break;
    default:
        break;
    }
    return parts.join(QChar(0x1f));
}

void ActionPalette::rebuildEditor()
{
    m_editorShape = shapeOfEditor();
    if (m_editor) {
        // The control that asked for the change may still be on the stack.
        m_editor->hide();
        m_editor->deleteLater();
    }
    m_editor = makeEditor();
    m_editor->setObjectName(QStringLiteral("actionEditor"));
    layout()->addWidget(m_editor);
}

QWidget *ActionPalette::makeEditor()
{
    auto *area = new QWidget;
    auto *column = InspectorRows::column(PaletteVerticalSpacing);
    area->setLayout(column);
    if (!m_window || !m_window->currentModel())
        return area;
    const MultipleValues<VTLinkType> &kind = m_model->actionType().wrappedValue();
    if (kind.isNone()) {
        column->addStretch(1);
        return area;
    }
    if (kind.isMultiple()) {
        QLabel *mixed = placeholderLabel(tr("multiple selection"));
        mixed->setObjectName(QStringLiteral("actionMultipleSelection"));
        column->addWidget(mixed, 1);
        return area;
    }
    switch (*kind.singleValue()) {
    case VTLinkType::None: {
        QLabel *help = placeholderLabel(tr("Choose an action to be performed when this object is clicked with the Action tool"));
        help->setObjectName(QStringLiteral("actionNoActionHelp"));
        QPalette colors = help->palette();
        colors.setColor(QPalette::WindowText, PaletteColors::tertiaryLabel(colors));
        help->setPalette(colors);
        help->setEnabled(!m_model->disabled());
        column->addWidget(help);
        column->addStretch(1);
        break;
    }
    case VTLinkType::URL:
        column->addWidget(urlEditor(), 1);
        break;
    case VTLinkType::Script:
    case VTLinkType::ScriptSource:
        column->addWidget(scriptEditor(false), 1);
        break;
    case VTLinkType::Jump:
        column->addWidget(jumpEditor());
        column->addStretch(1);
        break;
    case VTLinkType::File:
        column->addWidget(fileEditor(), 1);
        break;
    case VTLinkType::Layers:
        column->addWidget(layerEditor(false), 1);
        break;
    case VTLinkType::AutomationAction:
        column->addWidget(automationEditor(), 1);
        break;
    }
    return area;
}

// URL and file editors -------------------------------------------------------------------------------

QWidget *ActionPalette::urlEditor()
{
    const std::shared_ptr<ActionViewModel> model = m_model;
    ControlBinding<MultipleValues<QString>> text(
        [model] { return model->urlString(); }, [model](const MultipleValues<QString> &value) { model->setURLString(value); },
        [model](ControlBinding<MultipleValues<QString>>::Observer observer) {
            return model->urlStringProperty().observe(std::move(observer));
        });
    auto *editor = new URLAcceptingTextEditor(text, [model] {
        model->linkURL().setWrappedValue(model->urlString());
        model->updatePalette();
    });
    editor->setObjectName(QStringLiteral("actionURLEditor"));
    editor->setAccessibleName(tr("The URL to be opened"));
    editor->setPlaceholderText(model->linkURL().wrappedValue().isMultiple() ? tr("mixed selection")
                                                                            : tr("Drag a URL here or click to enter one"));
    editor->setEnabled(!model->disabled());
    return editor;
}

QWidget *ActionPalette::fileEditor()
{
    const std::shared_ptr<ActionViewModel> model = m_model;
    auto *area = new FileDropArea(FileDropDelegate(model, VTLinkType::File), this);
    area->setObjectName(QStringLiteral("actionFileArea"));
    auto *column = InspectorRows::column(SpacingConstants::normal);
    area->setLayout(column);
    area->setEnabled(!model->disabled());
    QPointer<ActionPalette> self(this);
    auto choose = [self, model] {
        if (self)
            model->chooseFile(self);
    };
    const MultipleValues<QUrl> &file = model->fileURL().wrappedValue();
    if (file.isOne() && !file.singleValue()->isEmpty()) {
        const QString path = file.singleValue()->toLocalFile();
        const int side = m_mode == DisplayMode::full ? 256 : 128;
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("actionFileIcon"));
        icon->setAlignment(Qt::AlignCenter);
        const QIcon picture = QFileIconProvider().icon(QFileInfo(path));
        icon->setPixmap(picture.pixmap(QSize(side, side) - QSize(16, 16)));
        icon->setFixedSize(side, side);
        auto *button = new MaxSizeButton(choose, [model] { model->followLink(); }, icon);
        button->setObjectName(QStringLiteral("actionFileButton"));
        column->addWidget(button, 0, Qt::AlignLeft);
        QLabel *shown = placeholderLabel(QString());
        shown->setObjectName(QStringLiteral("actionFilePath"));
        shown->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // At most four lines, the middle left out.
        const int width = std::max(160, this->width() - 16);
        shown->setText(shown->fontMetrics().elidedText(path, Qt::ElideMiddle, width * 4));
        shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 4 + 4);
        column->addWidget(shown);
        column->addStretch(1);
    } else {
        QLabel *prompt = placeholderLabel(model->inspectedGraphics().size() >= 2 ? tr("mixed selection")
                                                                                 : tr("Drag a file here or click to select one"));
        prompt->setObjectName(QStringLiteral("actionFilePrompt"));
        auto *button = new MaxSizeButton(choose, {}, prompt);
        button->setObjectName(QStringLiteral("actionFileButton"));
        column->addWidget(button, 1);
    }
    return area;
}

// Gear menu ----------------------------------------------------------------------------------------

void ActionPalette::fillGearMenu(QMenu &menu)
{
    menu.clear();
    if (!m_model)
        return;
    const std::optional<VTLinkType> &kind = m_model->actionType().wrappedValue().singleValue();
    if (!kind)
        return;
    const std::shared_ptr<ActionViewModel> model = m_model;
    const bool configured = model->actionConfigured();
    QPointer<ActionPalette> self(this);
    auto add = [&](const QString &title, const char *name, std::function<void()> action, bool enabled = true) {
        QAction *item = menu.addAction(title, this, std::move(action));
        item->setObjectName(QString::fromLatin1(name));
        item->setEnabled(enabled);
        return item;
    };
    auto test = [model] { model->testAction(); };
    switch (*kind) {
    case VTLinkType::URL:
        add(tr("Quick Look"), "actionQuickLook", [this] { showPreview(); }, configured);
        add(tr("Test This action"), "actionTest",
            [model] {
                model->linkURL().setWrappedValue(model->urlString());
                model->updatePalette();
                model->followLink();
            },
            configured);
        break;
    case VTLinkType::Script:
    case VTLinkType::ScriptSource: {
        const bool compiled = model->scriptIsCompiled();
        QMenu *samples = menu.addMenu(tr("Sample Scripts"));
        samples->setObjectName(QStringLiteral("actionSampleScripts"));
        for (const auto &[title, asset] : {std::pair {QT_TR_NOOP("Set Fill to Red"), "SetFill"},
                                           std::pair {QT_TR_NOOP("Display Alert"), "DisplayAlert"}}) {
            const QString name = QString::fromLatin1(asset);
            QAction *item = samples->addAction(tr(title), this, [self, name] {
                const QString text = sampleScript(name);
                if (self && !text.isEmpty())
                    self->insertScript(text);
            });
            item->setObjectName(QStringLiteral("actionSample") + name);
        }
        add(tr("Check Syntax"), "actionCheckSyntax",
            [self] {
                if (self)
                    self->checkScriptSyntax();
            },
            model->canCheckSyntax());
        menu.addSeparator();
        add(tr("Test This Action"), "actionTest", [model] { model->testScript(); }, compiled);
        break;
    }
    case VTLinkType::Jump:
        add(tr("Test This Action"), "actionTest", test);
        break;
    case VTLinkType::File:
        add(tr("Choose File\u2026"), "actionChooseFile", [self, model] {
            if (self)
                model->chooseFile(self);
        });
        add(tr("Quick Look"), "actionQuickLook", [this] { showPreview(); }, configured);
        add(tr("Show in File Manager"), "actionShowInFileManager", [model] { model->showInFinder(); }, configured);
        add(tr("Copy Path"), "actionCopyPath",
            [model] {
                const std::optional<QUrl> &file = model->fileURL().wrappedValue().singleValue();
                if (file && !file->isEmpty())
                    QGuiApplication::clipboard()->setText(file->toLocalFile());
            },
            configured);
        menu.addSeparator();
        add(tr("Test This Action"), "actionTest", [model] { model->followLink(); }, configured);
        break;
    case VTLinkType::Layers:
        add(tr("Use Current Canvas Settings"), "actionUseCanvasSettings", [model] { model->useCurrentCanvasLayerSettings(); });
        for (const auto &[title, type] :
             {std::pair {QT_TR_NOOP("Set All to No Change"), LayerActionType::NoChange},
              std::pair {QT_TR_NOOP("Set All to Show"), LayerActionType::Show},
              std::pair {QT_TR_NOOP("Set All to Hide"), LayerActionType::Hide},
              std::pair {QT_TR_NOOP("Set All to Toggle"), LayerActionType::Toggle}}) {
            const LayerActionType chosen = type;
            add(tr(title), "actionSetAll", [model, chosen] { model->setAllLayerActions(chosen); });
        }
        menu.addSeparator();
        add(tr("Open Editor"), "actionOpenEditor", [this] { showZoomedEditor(); });
        add(tr("Test This Action"), "actionTest", test, configured);
        break;
    case VTLinkType::AutomationAction:
        add(tr("Learn About Vanta Automation"), "actionLearnAutomation", [self] {
            Error error;
            if (!Link::openURL(QUrl(AutomationSite), &error) && self)
                self->showMessage(tr("Learn About Vanta Automation"), error.localizedFailureReason());
        });
        add(tr("Configure Vanta Automation"), "actionConfigureAutomation",
            [self] {
                Error error;
                if (!ActionViewModel::configureAutomation(&error) && self)
                    self->showMessage(tr("Configure Vanta Automation"),
                                      error.localizedFailureReason().isEmpty() ? error.localizedDescription()
                                                                               : error.localizedFailureReason());
            },
            !model->editableGraphics().empty());
        menu.addSeparator();
        add(tr("Test This Action"), "actionTest", test, configured);
        break;
    case VTLinkType::None:
        break;
    }
}

void ActionPalette::showPreview()
{
    QLCoordinator coordinator;
    const std::optional<VTLinkType> &kind = m_model->actionType().wrappedValue().singleValue();
    if (kind == VTLinkType::URL) {
        const MultipleValues<QString> typed = m_model->urlString();
        if (!typed.isOne() || typed.singleValue()->isEmpty())
            return;
        m_model->linkURL().setWrappedValue(typed);
        m_model->updatePalette();
        const std::optional<QUrl> parsed = LinkTargets::parseURLText(*typed.singleValue());
        if (!parsed) {
            showMessage(tr("Quick Look"), tr("\u201c%1\u201d is not a web address.").arg(*typed.singleValue()));
            return;
        }
        coordinator.url = *parsed;
    } else {
        const std::optional<QUrl> &file = m_model->fileURL().wrappedValue().singleValue();
        if (!file || file->isEmpty())
            return;
        coordinator.url = *file;
    }
    QString error;
    if (!coordinator.show(this, &error) && !error.isEmpty())
        showMessage(tr("Quick Look"), error);
}

void ActionPalette::showMessage(const QString &title, const QString &message)
{
    auto *box = new QMessageBox(QMessageBox::Information, title, message, QMessageBox::Ok, window());
    box->setObjectName(QStringLiteral("actionMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    box->open();
}

QString ActionPalette::sampleScript(const QString &name)
{
    QFile asset(QStringLiteral(":/TavloUI/actions/%1.js").arg(name));
    if (!asset.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = asset.readAll();
    auto decode = QStringDecoder(QStringDecoder::Utf8);
    const QString text = decode(data);
    return decode.hasError() ? QString() : text;
}

void ActionPalette::insertScript(const QString &text)
{
    m_scriptInsertion = text;
    m_script.setValue(ScriptText{m_model->scriptSource(), m_scriptInsertion});
}

QSizeF ActionPalette::scriptSourceZoomedEditorSize()
{
    return storedSize(ScriptSizeKey, QSizeF(360, 260));
}

QSizeF ActionPalette::layerActionsZoomedEditorSize()
{
    return storedSize(LayersSizeKey, QSizeF(310, 360));
}

void ActionPalette::setScriptSourceZoomedEditorSize(const QSizeF &size)
{
    storeSize(ScriptSizeKey, QSizeF(360, 260), size);
}

void ActionPalette::setLayerActionsZoomedEditorSize(const QSizeF &size)
{
    storeSize(LayersSizeKey, QSizeF(310, 360), size);
}

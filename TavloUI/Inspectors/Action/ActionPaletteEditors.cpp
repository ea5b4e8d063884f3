// The action palette's jump, script, layer and automation editors, and the larger sheets of
// the script and layer editors.

#include "ActionPalette.h"

#include "ActionPickers.h"
#include "ActionViewModel.h"

#include <TavloUI/Controls/ControlHelpers.h>
#include <TavloUI/Controls/ApplicationHelp.h>
#include <TavloUI/Controls/SmallControls.h>
#include <TavloUI/Inspectors/InspectorBinding.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteButtons.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/PaletteControls/PaletteLabel.h>
#include <TavloUI/PaletteControls/PalettePickers.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/ViewModel/TavloViewModel.h>
#include <TavloUI/ViewModel/WindowControllerInterface.h>

#include <TavloShapes/Model/VTLayer.h>

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

/// The name of a kind of jump, for the notice of one this palette cannot edit.
QString jumpKindName(DocumentJumpType type)
{
    switch (type) {
    case DocumentJumpType::HighlightObject:
        return QStringLiteral("Highlight an Object");
    case DocumentJumpType::CenterOnPoint:
        return QStringLiteral("Center on a Point");
    case DocumentJumpType::ZoomToRect:
        return QStringLiteral("Zoom to Display a Rectangle");
    case DocumentJumpType::PreviousModel:
        return QStringLiteral("Switch to Previous Canvas");
    case DocumentJumpType::NextModel:
        return QStringLiteral("Switch to Next Canvas");
    case DocumentJumpType::GivenModel:
        return QStringLiteral("Switch to Arbitrary Canvas");
    }
    return QStringLiteral("Jump %1").arg(int(type));
}

/// A larger editor sheet: `content` above a row of buttons; its size is the area inside the
/// padding.
QDialog *zoomedSheet(QWidget *window, const QString &name, QWidget *content, const QSizeF &size)
{
    auto *sheet = new QDialog(window);
    sheet->setObjectName(name);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setMinimumSize(260 + 40, 160 + 40);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 20, 20, 20);
    column->addWidget(content, 1);
    sheet->resize(ControlHelpers::zoomedSheetSize(size, 20, sheet->minimumSize(), window));
    return sheet;
}

/// `content` with `zoom` over its bottom-right corner, `rightInset` points in and 3 points up.
QWidget *withZoomButtonInCorner(QWidget *content, QToolButton *zoom, int rightInset)
{
    auto *area = new QWidget;
    auto *grid = new QGridLayout(area);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(content, 0, 0);
    auto *corner = new QVBoxLayout;
    corner->setContentsMargins(0, 0, rightInset, 3);
    corner->addStretch(1);
    corner->addWidget(zoom, 0, Qt::AlignRight);
    grid->addLayout(corner, 0, 0);
    return area;
}

} // namespace

ActionPalette::SupportMailer &ActionPalette::supportMailer()
{
    static SupportMailer mailer;
    return mailer;
}

void ActionPalette::setSupportMailer(SupportMailer mailer)
{
    supportMailer() = std::move(mailer);
}

QToolButton *ActionPalette::zoomButton(bool withBackground)
{
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("actionZoomButton"));
    button->setIcon(InspectorRows::picture(QStringLiteral("arrow.up.left.and.arrow.down.right")));
    button->setAutoRaise(!withBackground);
    button->setFixedSize(22, 22);
    button->setToolTip(tr("Edit in a larger view"));
    connect(button, &QToolButton::clicked, this, [this] {
        if (m_zoomedEditor)
            m_zoomedEditor->close();
        else
            showZoomedEditor();
    });
    return button;
}

// Jumps ----------------------------------------------------------------------------------------------

QWidget *ActionPalette::jumpEditor()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("actionJumpEditor"));
    auto *column = InspectorRows::column(SpacingConstants::medium);
    area->setLayout(column);
    area->setEnabled(!m_model->disabled());
    column->addWidget(ActionPickers::canvasJumpPicker(m_model));
    const MultipleValues<std::optional<ActionCanvasJump>> &jump = m_model->canvasJump().wrappedValue();
    const bool unsupported = jump.isOne() && *jump.singleValue() && (*jump.singleValue())->kind == ActionCanvasJump::Kind::unsupported;
    if (!unsupported) {
        using Picker = RadioPicker<CanvasJumpRegion>;
        auto item = [](const QString &title, CanvasJumpRegion region, const QString &help) {
            return Picker::Item {title, {}, {}, MultipleValues<CanvasJumpRegion>::one(region), true, help};
        };
        auto *regions = new Picker(
            {item(tr("View as-is"), CanvasJumpRegion::AsIs, tr("Switch to the destination canvas with no other adjustments")),
             item(tr("Show entire canvas"), CanvasJumpRegion::EntireCanvas,
                  tr("Zoom the destination canvas when switching to it so that it's completely visible")),
             item(tr("Zoom and scroll to match"), CanvasJumpRegion::MatchZoomAndScroll,
                  tr("Set the zoom level and scroll position of the destination canvas to match the canvas you're "
                     "switching from, to keep the views in sync"))},
            inspectorBinding(m_model, m_model->jumpRegion()));
        regions->setObjectName(QStringLiteral("actionJumpRegion"));
        column->addWidget(regions);
        return area;
    }
    column->addSpacing(5);
    const QString name = jumpKindName(m_model->documentJumpType());
    auto *notice = new QLabel(tr("\"%1\" is no longer supported.").arg(name));
    notice->setObjectName(QStringLiteral("actionJumpUnsupported"));
    notice->setAlignment(Qt::AlignCenter);
    notice->setWordWrap(true);
    QFont font = notice->font();
    font.setPointSizeF(11);
    notice->setFont(font);
    QPalette colors = notice->palette();
    colors.setColor(QPalette::WindowText, PaletteColors::secondaryLabel(colors));
    notice->setPalette(colors);
    column->addWidget(notice);
    auto *support = new QPushButton(tr("Contact Support"));
    support->setObjectName(QStringLiteral("actionContactSupport"));
    support->setFlat(true);
    support->setCursor(Qt::PointingHandCursor);
    QPalette link = support->palette();
    link.setColor(QPalette::ButtonText, PaletteColors::link(link));
    support->setPalette(link);
    connect(support, &QPushButton::clicked, this, &ActionPalette::contactSupport);
    column->addWidget(support, 0, Qt::AlignHCenter);
    return area;
}

void ActionPalette::contactSupport()
{
    const QString body =
        QStringLiteral("Encountered document with no-longer-supported Jump To action: ") + jumpKindName(m_model->documentJumpType());
    const SupportMailer &mailer = supportMailer();
    if (!mailer || !mailer(body))
        showMessage(tr("Contact Support"), tr("No mail program could be started."));
}

// Scripts ----------------------------------------------------------------------------------------------

ControlBinding<ScriptText> ActionPalette::scriptBinding()
{
    QPointer<ActionPalette> self(this);
    return ControlBinding<ScriptText>(
        [self] { return self ? self->m_script.value() : ScriptText {}; },
        [self](const ScriptText &written) {
            // Applied on the next turn, after the editor has finished with its text.
            QTimer::singleShot(0, self, [self, written] {
                if (!self || !self->m_model)
                    return;
                if (written.text != self->m_model->scriptSource())
                    self->m_model->setScriptSource(written.text);
                if (written.insertion != self->m_scriptInsertion)
                    self->m_scriptInsertion = written.insertion;
                self->m_script.setValue(ScriptText {self->m_model->scriptSource(), self->m_scriptInsertion});
            });
        },
        [self](ControlBinding<ScriptText>::Observer observer) {
            return self ? self->m_script.observe(std::move(observer)) : NotificationToken();
        });
}

QWidget *ActionPalette::scriptEditor(bool zoomed)
{
    const std::shared_ptr<ActionViewModel> model = m_model;
    QPointer<ActionPalette> self(this);
    auto *editor = new ActionScriptEditor(scriptBinding(), [self] {
        if (self)
            self->checkScriptSyntax();
    });
    editor->setObjectName(zoomed ? QStringLiteral("actionZoomedScriptEditor") : QStringLiteral("actionScriptEditor"));
    editor->editor()->setPlaceholderText(tr("Click to enter a script"));
    editor->editor()->setAccessibleName(tr("The script to be executed"));
    editor->setEnabled(!model->disabled());
    if (zoomed)
        return editor;
    // Clear of the editor's scroller.
    return withZoomButtonInCorner(editor, zoomButton(true), editor->editor()->verticalScrollBar()->sizeHint().width() + 3);
}

void ActionPalette::checkScriptSyntax()
{
    QString error;
    if (m_model && m_model->canCheckSyntax() && !m_model->checkSyntax(&error))
        showMessage(tr("Check Syntax"), error);
}

// Layers -------------------------------------------------------------------------------------------------

QTableWidget *ActionPalette::layerTable(bool zoomed)
{
    const std::shared_ptr<ActionViewModel> model = m_model;
    const std::vector<VTLayerPtr> layers = model->currentLayers();
    auto *table = new QTableWidget(int(layers.size()), 2);
    table->setObjectName(zoomed ? QStringLiteral("actionZoomedLayerTable") : QStringLiteral("actionLayerTable"));
    table->setHorizontalHeaderLabels({tr("Name"), tr("Action")});
    table->verticalHeader()->hide();
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setAlternatingRowColors(false);
    table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    table->setColumnWidth(1, ActionPickers::layerActionPopUpWidth());
    table->setAccessibleName(tr("The visibility change to the layer if any"));
    auto showSelection = [table, model] {
        const QSignalBlocker quiet(table);
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        table->clearSelection();
        for (int row = 0; row < table->rowCount(); ++row)
            if (model->showHideSelectedLayers.count(table->item(row, 0)->data(Qt::UserRole).toInt()))
                table->selectRow(row);
        table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    };
    for (int row = 0; row < int(layers.size()); ++row) {
        VTLayer *layer = layers[std::size_t(row)].get();
        auto *name = new QTableWidgetItem(layer->name());
        name->setData(Qt::UserRole, layer->identifier());
        table->setItem(row, 0, name);
        table->setCellWidget(row, 1, ActionPickers::layerActionPicker(layer, model, showSelection));
    }
    showSelection();
    connect(table, &QTableWidget::itemSelectionChanged, table, [table, model] {
        model->showHideSelectedLayers.clear();
        for (const QModelIndex &index : table->selectionModel()->selectedRows())
            model->showHideSelectedLayers.insert(table->item(index.row(), 0)->data(Qt::UserRole).toInt());
    });
    table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(table, &QTableWidget::customContextMenuRequested, table, [table, model, layers, zoomed, showSelection](const QPoint &at) {
        const int row = table->rowAt(at.y());
        if (row < 0 || row >= int(layers.size()))
            return;
        VTLayer *layer = layers[std::size_t(row)].get();
        // On an unselected row the click chooses that row alone; the larger table adds it.
        const bool exclusive = !zoomed && !model->showHideSelectedLayers.count(layer->identifier());
        model->selectLayer(layer, exclusive);
        showSelection();
        QMenu menu(table);
        menu.setObjectName(QStringLiteral("actionLayerMenu"));
        for (const auto &[title, type] : {std::pair {tr("None"), LayerActionType::NoChange},
                                          std::pair {QStringLiteral("Show"), LayerActionType::Show},
                                          std::pair {QStringLiteral("Hide"), LayerActionType::Hide},
                                          std::pair {QStringLiteral("Toggle"), LayerActionType::Toggle}}) {
            const LayerActionType chosen = type;
            menu.addAction(title, table, [model, chosen] { model->setSelectedLayerActions(chosen); });
        }
        menu.exec(table->viewport()->mapToGlobal(at));
    });
    return table;
}

QWidget *ActionPalette::layerEditor(bool zoomed)
{
    QTableWidget *table = layerTable(zoomed);
    table->setEnabled(!m_model->disabled());
    if (zoomed)
        return table;
    QToolButton *zoom = zoomButton(false);
    zoom->setEnabled(m_model->inspectedGraphics().size() == 1);
    return withZoomButtonInCorner(table, zoom, 0);
}

// Automation ------------------------------------------------------------------------------------------------

QWidget *ActionPalette::automationEditor()
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("actionAutomationEditor"));
    auto *column = InspectorRows::column(PaletteVerticalSpacing);
    area->setLayout(column);
    area->setEnabled(!m_model->disabled());
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new PaletteLabel(tr("Plug-in:")), 0, 0, Qt::AlignRight);
    grid->addWidget(ActionPickers::pluginPicker(m_model), 0, 1);
    grid->addWidget(new PaletteLabel(tr("Action:")), 1, 0, Qt::AlignRight);
    grid->addWidget(ActionPickers::pluginActionPicker(m_model), 1, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    column->addStretch(1);
    auto *help = InspectorRows::row(0);
    help->addStretch(1);
    help->addWidget(ApplicationHelp::button(QStringLiteral("anchor:palette-action-automation"), area));
    column->addLayout(help);
    return area;
}

// The larger editors ---------------------------------------------------------------------------------------

void ActionPalette::showZoomedEditor()
{
    if (!m_model || m_zoomedEditor)
        return;
    const std::optional<VTLinkType> &kind = m_model->actionType().wrappedValue().singleValue();
    const bool layers = kind == VTLinkType::Layers;
    if (!layers && kind != VTLinkType::Script && kind != VTLinkType::ScriptSource)
        return;
    auto *content = new QWidget;
    auto *column = InspectorRows::column(SpacingConstants::normal);
    content->setLayout(column);
    column->addWidget(layers ? layerEditor(true) : scriptEditor(true), 1);
    auto *buttons = InspectorRows::row(SpacingConstants::normal);
    buttons->addStretch(1);
    if (!layers) {
        auto *check = new QPushButton(tr("Check Syntax"));
        check->setObjectName(QStringLiteral("actionZoomedCheckSyntax"));
        check->setEnabled(m_model->canCheckSyntax()); // kept so at each refresh
        connect(check, &QPushButton::clicked, this, &ActionPalette::checkScriptSyntax);
        buttons->addWidget(check);
    }
    auto *done = new QPushButton(tr("Done"));
    done->setObjectName(QStringLiteral("actionZoomedDone"));
    done->setAutoDefault(layers);
    done->setDefault(layers);
    buttons->addWidget(done);
    column->addLayout(buttons);
    const QSizeF size = layers ? layerActionsZoomedEditorSize() : scriptSourceZoomedEditorSize();
    QDialog *sheet = zoomedSheet(window(), layers ? QStringLiteral("actionZoomedLayers") : QStringLiteral("actionZoomedScript"),
                                 content, size);
    m_zoomedEditor = sheet;
    connect(done, &QPushButton::clicked, sheet, [sheet, content, layers] {
        const QSizeF stored(content->width(), content->height());
        if (layers)
            setLayerActionsZoomedEditorSize(stored);
        else
            setScriptSourceZoomedEditorSize(stored);
        sheet->accept();
    });
    sheet->open();
}

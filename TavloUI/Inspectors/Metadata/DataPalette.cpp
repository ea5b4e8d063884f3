#include "DataPalette.h"

#include "DataPaletteTable.h"
#include "MetadataViewModel.h"

#include <TavloUI/Controls/ControlHelpers.h>
#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/PaletteControls/PaletteColors.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/InspectorViewModels.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/FileFormat/GeometryCoding.h>
#include <TavloShapes/Graphics/GraphicDescription.h>
#include <TavloShapes/Model/VTSelection.h>

#include <Vanta/VFPreference.h>

#include <QtCore/QPointer>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

namespace {

const QString ZoomedEditorSizeKey = QStringLiteral("NoteZoomedEditorSize");
const QString SplitterKey = QStringLiteral("com.vantaworks.vantatavlo.datapalettesplitview");
constexpr int notesMinimumHeight = 50;
constexpr int tableMinimumHeight = 110;

VFPreference *zoomedSizePreference()
{
    return VFPreference::preferenceForKey(ZoomedEditorSizeKey, QString());
}

VFPreference *splitterPreference()
{
    return VFPreference::preferenceForKey(SplitterKey, QString());
}

} // namespace

// NotesTextEdit ------------------------------------------------------------------------------------

void NotesTextEdit::focusOutEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusOutEvent(event);
    emit editingFinished();
}

// NotesEditor --------------------------------------------------------------------------------------

NotesEditor::NotesEditor(std::shared_ptr<MetadataViewModel> model, DisplayMode mode, QWidget *parent)
    : QWidget(parent), m_model(std::move(model)), m_text(new NotesTextEdit), m_expand(new QToolButton)
{
    setObjectName(QStringLiteral("notesEditor"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    m_text->setObjectName(QStringLiteral("dataNotes"));
    m_text->setMinimumHeight(mode == DisplayMode::full ? 0 : notesMinimumHeight);
    grid->addWidget(m_text, 0, 0);
    m_expand->setObjectName(QStringLiteral("dataNotesExpand"));
    m_expand->setIcon(InspectorRows::picture(QStringLiteral("arrow.up.left.and.arrow.down.right")));
    m_expand->setAutoRaise(true);
    m_expand->setFixedSize(22, 22);
    m_expand->setToolTip(tr("Edit in a larger view"));
    grid->addWidget(m_expand, 0, 0, Qt::AlignRight | Qt::AlignBottom);
    connect(m_expand, &QToolButton::clicked, this, &NotesEditor::showZoomedEditor);
    connect(m_text, &NotesTextEdit::editingFinished, this, [this] { commit(m_text); });
    refresh();
}

QString NotesEditor::placeholder() const
{
    if (!m_model || m_model->disabled())
        return {};
    const MultipleValues<QString> &notes = m_model->notes().wrappedValue();
    if (notes.isMultiple())
        return tr("Mixed notes");
    if (notes.isNone() || notes.singleValue()->isEmpty())
        return tr("Click to add a note");
    return {};
}

void NotesEditor::showNotes(NotesTextEdit *editor)
{
    const MultipleValues<QString> &notes = m_model->notes().wrappedValue();
    const QString text = notes.isOne() ? *notes.singleValue() : QString();
    m_showing = true;
    if (editor->toPlainText() != text)
        editor->setPlainText(text);
    editor->document()->setModified(false);
    editor->setPlaceholderText(placeholder());
    m_showing = false;
}

void NotesEditor::refresh()
{
    if (!m_model)
        return;
    m_text->setEnabled(!m_model->disabled());
    m_expand->setEnabled(!m_model->disabled());
    // The notes being typed stay as they are until their edit ends.
    if (!m_text->hasFocus() || !m_text->document()->isModified())
        showNotes(m_text);
}

void NotesEditor::commit(NotesTextEdit *editor)
{
    // Only typing writes: leaving mixed notes untouched keeps every object's own notes.
    if (!m_model || m_showing || !editor->document()->isModified())
        return;
    editor->document()->setModified(false);
    m_model->setNotesText(editor->toPlainText());
}

QSizeF NotesEditor::zoomedEditorSize()
{
    const QString stored = zoomedSizePreference()->stringValue();
    if (stored.isEmpty())
        return {360, 260};
    return GeometryCoding::sizeFromString(stored).value_or(QSizeF(0, 0));
}

void NotesEditor::setZoomedEditorSize(const QSizeF &size)
{
    zoomedSizePreference()->setObjectValue(GeometryCoding::stringFromSize(size));
}

void NotesEditor::showZoomedEditor()
{
    auto *sheet = new QDialog(window());
    sheet->setObjectName(QStringLiteral("zoomedNotesEditor"));
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->setMinimumSize(260 + 40, 160 + 40);
    auto *column = new QVBoxLayout(sheet);
    column->setContentsMargins(20, 20, 20, 20);
    auto *editor = new NotesTextEdit;
    editor->setObjectName(QStringLiteral("zoomedNotes"));
    editor->setMinimumHeight(notesMinimumHeight);
    editor->setEnabled(m_model && !m_model->disabled());
    column->addWidget(editor, 1);
    auto *done = new QPushButton(tr("Done"));
    done->setObjectName(QStringLiteral("zoomedNotesDone"));
    done->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(done);
    column->addLayout(buttons);
    if (m_model)
        showNotes(editor);
    const QSizeF size = zoomedEditorSize();
    sheet->resize(ControlHelpers::zoomedSheetSize(size, 20, sheet->minimumSize(), window()));
    QPointer<NotesEditor> self(this);
    // What was typed is kept however the sheet closes (Done, Escape, the window's close box);
    // only Done keeps its size.
    connect(sheet, &QDialog::finished, this, [self, editor] {
        if (self) {
            self->commit(editor);
            self->refresh();
        }
    });
    connect(done, &QPushButton::clicked, sheet, [sheet] {
        setZoomedEditorSize(QSizeF(sheet->width() - 40, sheet->height() - 40));
        sheet->accept();
    });
    sheet->open();
}

// DataPalette -------------------------------------------------------------------------------------

DataPalette::DataPalette(const PaletteEnvironment &environment, DisplayMode mode, bool canvasData, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(canvasData ? QStringLiteral("canvasDataPalette") : QStringLiteral("dataPalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    if (m_window)
        m_model = canvasData ? m_window->canvasMetadataViewModel.get() : m_window->metadataViewModel.get();
    auto *stack = InspectorRows::column(PaletteVerticalSpacing);
    setLayout(stack);
    if (!m_model)
        return;
    auto *nameRow = InspectorRows::row(SpacingConstants::normal);
    nameRow->addWidget(new QLabel(tr("Name:")));
    m_name = new QLineEdit;
    m_name->setObjectName(QStringLiteral("dataName"));
    connect(m_name, &QLineEdit::editingFinished, this, &DataPalette::commitName);
    nameRow->addWidget(m_name, 1);
    m_gear = InspectorRows::gearButton(QStringLiteral("dataGear"), [this](QMenu &menu) { fillGearMenu(menu); });
    nameRow->addWidget(m_gear);
    stack->addLayout(nameRow);
    m_notes = new NotesEditor(m_model, mode);
    if (mode == DisplayMode::full) {
        auto *splitter = new QSplitter(Qt::Vertical);
        splitter->setObjectName(QStringLiteral("dataSplitter"));
        splitter->setChildrenCollapsible(false);
        m_notes->setMinimumHeight(notesMinimumHeight);
        splitter->addWidget(m_notes);
        splitter->addWidget(tableStack());
        splitter->setMinimumHeight(200);
        const QByteArray state = QByteArray::fromBase64(splitterPreference()->stringValue().toLatin1());
        if (!state.isEmpty())
            splitter->restoreState(state);
        connect(splitter, &QSplitter::splitterMoved, this, [splitter] {
            splitterPreference()->setObjectValue(QString::fromLatin1(splitter->saveState().toBase64()));
        });
        stack->addWidget(splitter, 1);
    } else {
        stack->addWidget(m_notes);
    }
    m_refreshToken = m_model->observeRefresh([this](int) { refresh(); });
    refresh();
}

QWidget *DataPalette::tableStack()
{
    m_tableStack = new QWidget;
    m_tableStack->setObjectName(QStringLiteral("dataTableStack"));
    m_tableStack->setMinimumHeight(tableMinimumHeight);
    auto *column = InspectorRows::column(0);
    m_tableStack->setLayout(column);
    auto *top = InspectorRows::row(0);
    top->addStretch(1);
    auto *add = new QToolButton;
    add->setObjectName(QStringLiteral("dataAddKey"));
    add->setIcon(InspectorRows::picture(QStringLiteral("plus.square")));
    add->setAutoRaise(true);
    add->setToolTip(tr("Add a key"));
    top->addWidget(add);
    column->addLayout(top);
    m_table = new DataPaletteTable(m_model);
    column->addWidget(m_table, 1);
    connect(add, &QToolButton::clicked, this, [this] {
        m_model->editingKey = m_model->addMetadata();
        m_table->reloadIfChanged();
    });
    return m_tableStack;
}

void DataPalette::commitName()
{
    if (!m_model || !m_name->isModified())
        return;
    m_name->setModified(false);
    m_model->name().setWrappedValue(MultipleValues<QString>::one(m_name->text()));
    m_model->updatePalette();
}

void DataPalette::fillGearMenu(QMenu &menu)
{
    menu.clear();
    if (!m_model)
        return;
    const std::shared_ptr<MetadataViewModel> model = m_model;
    const bool rows = !model->metadata().empty();
    QAction *clear = menu.addAction(tr("Clear All Custom Values"), this, [model] { model->clearAllValues(); });
    clear->setEnabled(rows);
    QAction *remove = menu.addAction(tr("Delete All Custom Keys"), this, [model] { model->deleteAllKeys(); });
    remove->setEnabled(rows);
    if (model->inspectingCanvas())
        return;
    // The identifier scripts know the graphic by.
    VTSelection *selection = m_window ? m_window->currentSelection() : nullptr;
    const GraphicList selected = selection ? selection->selectedGraphics() : GraphicList();
    QString title = QStringLiteral("Copy Script ID");
    if (selected.size() == 1)
        title += QStringLiteral(" (%1)").arg(selected.front()->uniqueID());
    QPointer<DataPalette> self(this);
    QAction *copy = menu.addAction(title, this, [self] {
        VTSelection *current = self && self->m_window ? self->m_window->currentSelection() : nullptr;
        const GraphicList graphics = current ? current->selectedGraphics() : GraphicList();
        if (!graphics.empty())
            QGuiApplication::clipboard()->setText(QString::number(graphics.front()->uniqueID()));
    });
    copy->setObjectName(QStringLiteral("dataCopyScriptID"));
    copy->setEnabled(selected.size() == 1);
}

void DataPalette::refresh()
{
    if (!m_model)
        return;
    const bool disabled = m_model->disabled();
    const MultipleValues<QString> &name = m_model->name().wrappedValue();
    if (!m_name->hasFocus() || !m_name->isModified())
        m_name->setText(name.isOne() ? *name.singleValue() : QString());
    QString prompt;
    if (name.isMultiple()) {
        prompt = tr("mixed");
    } else if (m_model->inspectingCanvas()) {
        prompt = tr("Canvas", "Placeholder for canvas name");
    } else {
        const GraphicList graphics = m_model->inspectedGraphics();
        if (!graphics.empty())
            prompt = GraphicDescription::shortHumanReadableDescription(*graphics.front());
    }
    m_name->setPlaceholderText(prompt);
    m_name->setEnabled(!disabled);
    m_gear->setEnabled(!m_model->disabledContextMenu());
    m_notes->refresh();
    if (m_tableStack)
        m_tableStack->setEnabled(!disabled);
    if (m_table)
        m_table->reloadIfChanged();
}

void DataPalette::registerContent()
{
    for (const bool canvasData : {false, true})
        PaletteContentRegistry::registerMaker(canvasData ? PaletteType::canvasMetadata : PaletteType::metadata,
                                              [canvasData](const Palette &palette, const PaletteEnvironment &environment) {
                                                  return static_cast<QWidget *>(
                                                      new DataPalette(environment, palette.userDisplayMode(), canvasData));
                                              });
}

/*
 * Builds a form over the document's metadata and keeps it in step with the document in both
 * directions. An edit goes from its field to DocumentMetadata, which writes it to the user data;
 * notifications come back through refresh, which fills the fields that do not have the focus. At
 * full size a comments box, a list picker and a MetadataListEditor join the form, and the picker
 * and the editor work on the same DocumentMetadata. Without a TavloViewModel in the environment
 * the constructor stops early and the widget stays empty.
 */
#include "DocumentDataPalette.h"

#include "DocumentMetadata.h"
#include "MetadataListEditor.h"

#include <TavloUI/Inspectors/InspectorRows.h>
#include <TavloUI/Palettes/Palette.h>
#include <TavloUI/Palettes/PaletteContent.h>
#include <TavloUI/ViewModel/TavloViewModel.h>

#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Notify/ModelNotifications.h>

#include <Vanta/NotificationCenter.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QToolButton>

DocumentDataPalette::DocumentDataPalette(const PaletteEnvironment &environment, DisplayMode displayMode, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("documentDataPalette"));
    m_window = dynamic_cast<TavloViewModel *>(environment.viewModel);
    // With no view model, m_metadata stays null and no observer is registered, so refresh is never
    // reached. showEvent can still run and therefore tests m_metadata itself.
    if (!m_window)
        return;
    // Created before the fields and the list editor, because their handlers and the editor's
    // constructor use it.
    m_metadata = new DocumentMetadata(*m_window, this);
    QGridLayout *grid = InspectorRows::paletteGrid(this);
    const QString pdfHelp = tr("This value is used when exporting to PDF, and is written into the document, where tavlo-indexer prints it");
    const struct
    {
        const char *title;
        QString key;
        QString help;
    } rows[] = {{"Subject:", DocumentMetadata::SubjectKey, pdfHelp},
                {"Copyright:", DocumentMetadata::CopyrightKey, pdfHelp},
                {"Version:", DocumentMetadata::VersionKey, tr("This value is written into the document, where tavlo-indexer prints it, and is included when exporting to PDF")},
                {"Description:", DocumentMetadata::DescriptionKey, pdfHelp}};
    int row = 0;
    for (const auto &field : rows) {
        auto *edit = new QLineEdit(this);
        // Dropping the first 7 characters removes "kMDItem" from the key: "kMDItemSubject" gives
        // the object name "documentDataSubject".
        edit->setObjectName(QStringLiteral("documentData") + field.key.mid(7));
        edit->setToolTip(field.help);
        // Stored when the edit ends: one undo step per field edit.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit, key = field.key] {
            // editingFinished also comes when the focus leaves an untouched field. An absent key
            // reads as empty text, and setValue stores a text whose key is absent, so without this
            // test merely passing through an empty field would write an empty entry and change the
            // document.
            if (edit->text() != m_metadata->value(key))
                m_metadata->setValue(edit->text(), key);
        });
        grid->addWidget(InspectorRows::rowLabel(tr(field.title), this), row, 0);
        grid->addWidget(edit, row, 1, 1, 2);
        m_fields.emplace_back(edit, field.key);
        ++row;
    }
    if (displayMode == DisplayMode::full) {
        m_comments = new QPlainTextEdit(this);
        m_comments->setObjectName(QStringLiteral("documentDataComments"));
        m_comments->setMinimumHeight(60);
        m_comments->setPlaceholderText(tr("Click to add comments"));
        m_comments->setToolTip(tr("Click to add comments"));
        // QPlainTextEdit has no editingFinished signal, so eventFilter watches for the loss of
        // focus instead.
        m_comments->installEventFilter(this);
        grid->addWidget(m_comments, row++, 0, 1, 3);

        auto *picker = new QComboBox(this);
        picker->setObjectName(QStringLiteral("documentDataListPicker"));
        const std::pair<const char *, QString> lists[] = {{"Authors", DocumentMetadata::AuthorsKey},
                                                          {"Organizations", DocumentMetadata::OrganizationsKey},
                                                          {"Languages", DocumentMetadata::LanguagesKey},
                                                          {"Keywords", DocumentMetadata::KeywordsKey},
                                                          {"Projects", DocumentMetadata::ProjectsKey}};
        // The key travels as item data, so the handler does not depend on the translated title.
        // The first entry is the authors list, which is also the initial picker selection of
        // DocumentMetadata. Filling comes before the connect below: the first item added becomes
        // current and would otherwise run the handler and pull the focus to the list.
        for (const auto &[title, key] : lists)
            picker->addItem(tr(title), key);
        auto *editor = new MetadataListEditor(*m_metadata, this);
        connect(picker, &QComboBox::currentIndexChanged, this, [this, picker, editor](int index) {
            // A row being typed is committed before the list changes.
            editor->setFocus();
            m_metadata->setPickerSelection(picker->itemData(index).toString());
        });
        auto *add = new QToolButton(this);
        add->setObjectName(QStringLiteral("documentDataAdd"));
        add->setAutoRaise(true);
        add->setIcon(QIcon::fromTheme(QStringLiteral("list-add")));
        // An icon theme without "list-add" gives a null icon; the plus sign keeps the button
        // recognisable.
        if (add->icon().isNull())
            add->setText(QStringLiteral("+"));
        connect(add, &QToolButton::clicked, this, [this] { m_metadata->addNewItem(m_metadata->pickerSelection()); });
        grid->addWidget(picker, row, 0, 1, 2);
        grid->addWidget(add, row++, 2, Qt::AlignRight);
        grid->addWidget(editor, row++, 0, 1, 3);
    }
    // Another canvas, another document, or an undone edit: the fields show the document anew.
    m_tokens.push_back(m_window->notificationCenter().addObserver(TavloViewModel::CurrentModelDidChangeNotification, m_window,
                                                                  [this](const Notification &) { refresh(); }));
    if (VTPortfolio *portfolio = m_window->portfolio.get())
        m_tokens.push_back(portfolio->notificationCenter()->addObserver(QString(), portfolio, [this](const Notification &) { refresh(); }));
    m_tokens.push_back(m_window->observeReadOnly([this](bool) { refresh(); }));
    // The notifications report later changes, so the first filling is done by hand.
    refresh();
}

// Stores the comments when their box loses the focus, and writes nothing if the text equals the
// stored one. The event is passed on afterwards, so the box still handles its own focus change. In
// other display modes m_comments is null, but then the filter is not installed either.
bool DocumentDataPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_comments && event->type() == QEvent::FocusOut) {
        if (m_comments->toPlainText() != m_metadata->value(DocumentMetadata::CommentsKey))
            m_metadata->setValue(m_comments->toPlainText(), DocumentMetadata::CommentsKey);
    }
    return QWidget::eventFilter(watched, event);
}

// Reads the chosen list afresh each time the palette is shown; the list editor rebuilds its rows
// on the resulting metadataListChanged signal.
void DocumentDataPalette::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_metadata)
        m_metadata->reloadMetadataList();
}

// Copies stored texts into the fields. A field with the focus is left alone, so a notification
// does not overwrite what is being typed, and equal texts are not set again, which would move the
// cursor. QLineEdit::setText does not emit editingFinished, so filling a field does not write back
// to the document.
void DocumentDataPalette::refresh()
{
    for (auto &[edit, key] : m_fields)
        if (!edit->hasFocus() && edit->text() != m_metadata->value(key))
            edit->setText(m_metadata->value(key));
    if (m_comments && !m_comments->hasFocus() && m_comments->toPlainText() != m_metadata->value(DocumentMetadata::CommentsKey))
        m_comments->setPlainText(m_metadata->value(DocumentMetadata::CommentsKey));
    // Disabling the palette disables its child widgets too, including the list editor and the add
    // button.
    setDisabled(m_window->readOnly() || m_window->isEditingReferenceGraphics());
}

void DocumentDataPalette::registerContent()
{
    // The display mode is read when the maker runs, and the constructor lays out the widget for it
    // once; another size needs a new widget. The widget is created without a parent, so whoever
    // calls the maker has to take it over.
    PaletteContentRegistry::registerMaker(PaletteType::documentData, [](const Palette &palette, const PaletteEnvironment &environment) -> QWidget * {
        return new DocumentDataPalette(environment, palette.userDisplayMode());
    });
}

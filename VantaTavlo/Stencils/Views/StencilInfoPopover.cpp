#include "StencilInfoPopover.h"

#include "StencilTextColors.h"

#include "Shell/CommandIds.h"
#include "Shell/CommandRouter.h"
#include "Stencils/Library/StencilWritability.h"

#include <TavloUI/Palettes/PaletteConstants.h>
#include <TavloUI/PaletteControls/PaletteColors.h>

#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>
#include <Vanta/Plist.h>
#include <Vanta/UndoManager.h>

#include <QtCore/QDate>
#include <QtCore/QFileInfo>
#include <QtCore/QLocale>
#include <QtCore/QRegularExpression>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextDocument>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

constexpr int Small = int(SpacingConstants::small);
constexpr int Normal = 8;
constexpr int Large = int(SpacingConstants::large);

QLabel *secondaryLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    StencilTextColors::follow(*label, &PaletteColors::secondaryLabel);
    return label;
}

} // namespace

// One value ---------------------------------------------------------------------------------------

StencilMetaField::StencilMetaField(std::function<QString()> text, std::function<void(const QString &)> setText,
                                   QString defaultValue, QString placeHolder, LineLimit lineLimit, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_setText(std::move(setText)), m_defaultValue(std::move(defaultValue)),
      m_placeHolder(std::move(placeHolder)), m_lineLimit(lineLimit)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setEditing(false);
}

void StencilMetaField::setEditing(bool editing)
{
    delete m_label;
    m_label = nullptr;
    delete m_editor;
    m_editor = nullptr;
    if (!editing) {
        m_label = new QLabel(this);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setWordWrap(true);
        m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_label->setContentsMargins(4, 2, 0, 3);
        // At most the upper line limit shows.
        m_label->setMaximumHeight(m_label->fontMetrics().lineSpacing() * m_lineLimit.upper + 2 + 3);
        // A default stands in dimmed for a value not given.
        StencilTextColors::follow(*m_label, [this](const QPalette &inherited) {
            return showsDefault() ? PaletteColors::tertiaryLabel(inherited) : PaletteColors::label(inherited);
        });
        layout()->addWidget(m_label);
        refresh();
        return;
    }
    const QString prompt = m_placeHolder.isNull() ? m_defaultValue : m_placeHolder;
    if (m_lineLimit.lower == 1) {
        auto *line = new QLineEdit(m_text(), this);
        line->setPlaceholderText(prompt);
        m_editor = line;
    } else {
        // A field that grows by lines, up to the upper limit.
        auto *lines = new QPlainTextEdit(m_text(), this);
        lines->setPlaceholderText(prompt);
        lines->setTabChangesFocus(true);
        const int lineHeight = lines->fontMetrics().lineSpacing();
        lines->setMinimumHeight(lineHeight * m_lineLimit.lower + 10);
        lines->setMaximumHeight(lineHeight * std::min(m_lineLimit.upper, 12) + 10);
        m_editor = lines;
    }
    m_editor->installEventFilter(this);
    layout()->addWidget(m_editor);
}

QString StencilMetaField::editorText() const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor))
        return line->text();
    if (auto *lines = qobject_cast<QPlainTextEdit *>(m_editor))
        return lines->toPlainText();
    return {};
}

QString StencilMetaField::placeholder() const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor))
        return line->placeholderText();
    if (auto *lines = qobject_cast<QPlainTextEdit *>(m_editor))
        return lines->placeholderText();
    return {};
}

QString StencilMetaField::shownText() const
{
    return m_label ? m_label->text() : QString();
}

bool StencilMetaField::showsDefault() const
{
    return m_text().isEmpty();
}

void StencilMetaField::refresh()
{
    const QString text = m_text();
    if (m_label) {
        m_label->setText(text.isEmpty() ? m_defaultValue : text);
        StencilTextColors::refresh(*m_label);
    }
    // A field being typed in keeps the user's text.
    if (m_editor && (!m_editor->hasFocus() || !editorHasHistory(true)) && editorText() != text) {
        if (auto *line = qobject_cast<QLineEdit *>(m_editor))
            line->setText(text);
        else if (auto *lines = qobject_cast<QPlainTextEdit *>(m_editor))
            lines->setPlainText(text);
        clearEditorHistory();
    }
}

bool StencilMetaField::editorHasHistory(bool undo) const
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor))
        return undo ? line->isUndoAvailable() : line->isRedoAvailable();
    if (auto *lines = qobject_cast<QPlainTextEdit *>(m_editor))
        return undo ? lines->document()->isUndoAvailable() : lines->document()->isRedoAvailable();
    return false;
}

void StencilMetaField::clearEditorHistory()
{
    if (auto *line = qobject_cast<QLineEdit *>(m_editor)) {
        // Setting the text is what forgets a line field's typing.
        const int cursor = line->cursorPosition();
        line->setText(line->text());
        line->setCursorPosition(cursor);
    } else if (auto *lines = qobject_cast<QPlainTextEdit *>(m_editor)) {
        lines->document()->clearUndoRedoStacks();
    }
}

void StencilMetaField::commitChange()
{
    if (m_editor && editorText() != m_text())
        commit();
}

void StencilMetaField::commit()
{
    if (m_editor)
        m_setText(editorText());
}

bool StencilMetaField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_editor && event->type() == QEvent::FocusOut) {
        commit();
        // The written value is one step of the stencil's history, undone from the Edit menu.
        clearEditorHistory();
    }
    if (watched == m_editor && event->type() == QEvent::ShortcutOverride) {
        // Undo and Redo undo the field's own typing first, then the stencil's changes.
        auto *key = static_cast<QKeyEvent *>(event);
        const bool undo = key->matches(QKeySequence::Undo);
        if ((undo || key->matches(QKeySequence::Redo)) && !editorHasHistory(undo)) {
            event->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The popover -------------------------------------------------------------------------------------

StencilInfoPopover::StencilInfoPopover(GraphDocument &document, std::function<void()> save, CommandRouter *router,
                                       QWidget *parent)
    : QFrame(parent, Qt::Popup), m_document(document), m_save(std::move(save)), m_router(router)
{
    setObjectName(QStringLiteral("stencilInfoPopover"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(300);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(Large, Large, Large, Large);
    m_column->setSpacing(Normal);
    build();
    if (UndoManager *undo = m_document.undoManager()) {
        // An undo or a redo elsewhere shows here: a field left showing the value before a redo
        // would write it back when it loses the focus.
        m_undoToken = NotificationCenter::defaultCenter().addObserver(UndoManagerDidUndoChangeNotification, undo,
                                                                       [this](const Notification &) { refresh(); });
        m_redoToken = NotificationCenter::defaultCenter().addObserver(UndoManagerDidRedoChangeNotification, undo,
                                                                       [this](const Notification &) { refresh(); });
        if (m_router && isFileWritable(m_document)) {
            m_undoContext = std::make_unique<CommandContext>();
            m_undoContext->addCommand(CommandIds::Undo, [undo](const QVariant &) { undo->undo(); },
                                      [undo](CommandState &state, const QVariant &) {
                                          state.enabled = undo->canUndo();
                                          if (undo->canUndo())
                                              state.title = undo->undoMenuItemTitle();
                                      });
            m_undoContext->addCommand(CommandIds::Redo, [undo](const QVariant &) { undo->redo(); },
                                      [undo](CommandState &state, const QVariant &) {
                                          state.enabled = undo->canRedo();
                                          if (undo->canRedo())
                                              state.title = undo->redoMenuItemTitle();
                                      });
            m_router->setContextForWidget(this, m_undoContext.get());
            // The popover holds the keyboard while it shows: the Edit menu's Undo and Redo keys
            // are taken here and go the way the menu's items go.
            for (const auto &[command, keys] :
                 {std::pair {CommandIds::Undo, QKeySequence::Undo}, std::pair {CommandIds::Redo, QKeySequence::Redo}}) {
                auto *action = new QAction(this);
                action->setShortcuts(keys);
                action->setShortcutContext(Qt::WindowShortcut);
                connect(action, &QAction::triggered, this, [this, id = command] {
                    if (m_router)
                        m_router->perform(id);
                });
                addAction(action);
            }
        }
    }
}

StencilInfoPopover::~StencilInfoPopover()
{
    if (m_router && m_undoContext)
        m_router->removeContext(m_undoContext.get());
}

bool StencilInfoPopover::isFileWritable(const GraphDocument &document)
{
    return !document.readOnly() && isStencilURLWritable(document.fileURL());
}

QString StencilInfoPopover::metadata(const QString &key) const
{
    VTPortfolio *portfolio = m_document.portfolio();
    if (!portfolio)
        return {};
    // Only text is shown; any other value reads as none (the field shows its default).
    const Plist &value = portfolio->userData().value(key);
    return value.isString() ? value.toString() : QString();
}

void StencilInfoPopover::setMetadata(const QString &key, const QString &value)
{
    VTPortfolio *portfolio = m_document.portfolio();
    if (!portfolio)
        return;
    PlistDictionary data = portfolio->userData();
    if (value.isEmpty())
        data.remove(key);
    else
        data.insert(key, value);
    portfolio->setUserData(data);
}

StencilMetaField *StencilInfoPopover::field(const QString &key) const
{
    return findChild<StencilMetaField *>(key);
}

QString StencilInfoPopover::formatDate(const QDateTime &date)
{
    const QLocale locale;
    if (date.date() == QDate::currentDate())
        return tr("Today, %1").arg(locale.toString(date.time(), QLocale::ShortFormat));
    return locale.toString(date.date(), mediumDateFormat(locale));
}

QString StencilInfoPopover::mediumDateFormat(const QLocale &locale)
{
    // The locale's long date without the weekday and with the month abbreviated
    // ("MMM d, yyyy" in English, "d. MMM yyyy" in German).
    QString format = locale.dateFormat(QLocale::LongFormat);
    static const QRegularExpression weekday(QStringLiteral("d{4}[,.]?\\s*|\\s*[,.]?\\s*d{4}"));
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

void StencilInfoPopover::build()
{
    const QString fileURL = m_document.fileURL();
    struct Block
    {
        QString label;
        QString key;
        QString defaultValue;
        QString placeHolder;
        StencilMetaField::LineLimit limit;
    };
    const Block blocks[] = {
        {tr("Stencil Subject"), SubjectKey, fileURL.isEmpty() ? QString(QLatin1String("")) : QFileInfo(fileURL).completeBaseName(),
         QString(), {1, 3}},
        {tr("Document Version"), VersionKey, QStringLiteral("None specified"), QString(), {1, 3}},
        {tr("Description"), DescriptionKey, QStringLiteral("None specified"), QString(), {3, 50}},
        {tr("Copyright"), CopyrightKey, QStringLiteral("No copyright specified"),
         QStringLiteral("example: © ") + QString::number(QDate::currentDate().year()) + QStringLiteral(" Company Name"), {1, 3}},
    };
    for (const Block &block : blocks) {
        auto *stack = new QVBoxLayout;
        stack->setSpacing(Small);
        stack->addWidget(secondaryLabel(block.label, this));
        const QString key = block.key;
        auto *field = new StencilMetaField([this, key] { return metadata(key); },
                                           [this, key](const QString &value) { setMetadata(key, value); },
                                           block.defaultValue, block.placeHolder, block.limit, this);
        field->setObjectName(key);
        stack->addWidget(field);
        m_column->addLayout(stack);
    }
    m_dates = new QWidget(this);
    auto *dates = new QVBoxLayout(m_dates);
    dates->setContentsMargins(0, 0, 0, 0);
    dates->setSpacing(0);
    for (const QString &line : dateLines()) {
        QLabel *label = secondaryLabel(line, m_dates);
        QFont small = label->font();
        small.setPointSizeF(small.pointSizeF() - 1);
        label->setFont(small);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        dates->addWidget(label);
    }
    m_column->addWidget(m_dates);
    if (isFileWritable(m_document)) {
        m_column->addSpacing(Large - Normal);
        m_edit = new QPushButton(tr("Edit"), this);
        m_edit->setObjectName(QStringLiteral("stencilInfoEdit"));
        m_edit->setMinimumWidth(60);
        connect(m_edit, &QPushButton::clicked, this, [this] {
            if (m_editing)
                close();
            else
                setEditing(true);
        });
        m_column->addWidget(m_edit, 0, Qt::AlignHCenter);
    }
}

QStringList StencilInfoPopover::dateLines() const
{
    QStringList lines;
    const QString fileURL = m_document.fileURL();
    if (!fileURL.isEmpty()) {
        const QFileInfo file(fileURL);
        const QDateTime created = file.birthTime();
        if (file.exists() && created.isValid())
            lines << tr("Created %1").arg(formatDate(created));
    }
    if (const QDateTime modified = m_document.lastModificationDate(); modified.isValid())
        lines << tr("Modified %1").arg(formatDate(modified));
    return lines;
}

void StencilInfoPopover::setEditing(bool editing)
{
    if (!m_edit || editing == m_editing)
        return;
    m_editing = editing;
    for (StencilMetaField *field : findChildren<StencilMetaField *>()) {
        field->setEditing(editing);
        if (auto *line = qobject_cast<QLineEdit *>(field->editor())) {
            connect(line, &QLineEdit::returnPressed, this, [this] {
                // Return presses "Done": the field being typed in is written first.
                if (auto *focused = qobject_cast<QLineEdit *>(focusWidget()))
                    focused->clearFocus();
                close();
            });
        }
    }
    m_dates->setVisible(!editing);
    m_edit->setText(editing ? tr("Done") : tr("Edit"));
    m_edit->setDefault(editing);
    adjustSize();
    // The first field takes the typing at once (a field not yet shown would not take the focus).
    if (StencilMetaField *first = field(SubjectKey); first && first->editor()) {
        first->editor()->show();
        first->editor()->setFocus(Qt::OtherFocusReason);
    }
}

void StencilInfoPopover::refresh()
{
    for (StencilMetaField *field : findChildren<StencilMetaField *>())
        field->refresh();
}

void StencilInfoPopover::keyPressEvent(QKeyEvent *event)
{
    if (m_editing && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        if (QWidget *focused = focusWidget())
            focused->clearFocus();
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void StencilInfoPopover::hideEvent(QHideEvent *event)
{
    // Closing takes the focus from the field being typed in, which writes its text.
    for (StencilMetaField *field : findChildren<StencilMetaField *>())
        field->commitChange();
    QFrame::hideEvent(event);
    if (!m_saved && m_document.isDocumentEdited()) {
        m_saved = true;
        if (m_save)
            m_save();
    }
}

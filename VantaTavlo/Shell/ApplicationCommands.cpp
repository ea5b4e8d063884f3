// The commands the application answers whatever window is in front, with their validation.
#include "TavloAppDelegate.h"

#include "CommandIds.h"
#include "ConnectedFolderRegistry.h"
#include "CrashReporter.h"
#include "InspectorsMenu.h"

#include "Documents/ResourceFolders.h"
#include "Documents/VTAbstractDocument.h"
#include "Documents/VTDocumentController.h"

#include "Export/Sheet/ExportViewController.h"

#include "Preferences/PreferenceClient.h"
#include "Preferences/PreferencesController.h"
#include "Preferences/PreferencesWindow.h"

#include "Window/TavloWindowController.h"
#include "Window/VTWindow.h"

#include <TavloUI/Controls/ApplicationHelp.h>

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QCryptographicHash>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QLoggingCategory>
#include <QtCore/QFileInfo>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>
#include <QtWidgets/QApplication>

namespace {

QString menuTitle(QString title)
{
    if (title.startsWith(QLatin1Char('&')))
        title.remove(0, 1);
    return title;
}

CommandState::Check checkFor(bool on)
{
    return on ? CommandState::Check::On : CommandState::Check::Off;
}

} // namespace

void TavloAppDelegate::sendFeedback()
{
    QUrl mail(QStringLiteral("mailto:") + FeedbackAddress);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       tr("VantaTavlo %1 Feedback").arg(QCoreApplication::applicationVersion()).trimmed());
    mail.setQuery(query);
    const bool opened = m_hooks.openExternalURL ? m_hooks.openExternalURL(mail) : QDesktopServices::openUrl(mail);
    if (!opened)
        present(Error(QStringLiteral("com.vantaworks.vantatavlo.feedback"), 1,
                      tr("No mail program could be started."),
                      tr("Write to %1 to send your feedback.").arg(FeedbackAddress)));
}

bool TavloAppDelegate::sendCrashReport(const QString &reportPath)
{
    QFile report(reportPath);
    QString text;
    if (report.open(QIODevice::ReadOnly))
        text = QString::fromUtf8(report.read(16 * 1024));
    QUrl mail(QStringLiteral("mailto:") + CrashReporter::crashReportAddress());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("subject"),
                       tr("VantaTavlo %1 Crash Report").arg(QCoreApplication::applicationVersion()).trimmed());
    query.addQueryItem(QStringLiteral("body"), text);
    mail.setQuery(query);
    return m_hooks.openExternalURL ? m_hooks.openExternalURL(mail) : QDesktopServices::openUrl(mail);
}

Q_DECLARE_LOGGING_CATEGORY(lcShell)

namespace {

/// The installed help document `fileName`, or empty.
QString installedDocument(const QString &fileName)
{
    for (const QString &root : ResourceFolders::installedRoots()) {
        const QString path = QDir(root).filePath(QStringLiteral("Documents/") + fileName);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace

QString TavloAppDelegate::messageOfTheDay()
{
    QFile file(installedDocument(QStringLiteral("MessageOfTheDay.html")));
    if (file.fileName().isEmpty() || file.size() > 64 * 1024 || !file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

void TavloAppDelegate::showMessageOfTheDay()
{
    const QString message = messageOfTheDay();
    if (message.isEmpty())
        return;
    VFPreference::preferenceForKey(MessageOfTheDayShownKey)
        ->setObjectValue(QString::fromLatin1(QCryptographicHash::hash(message.toUtf8(), QCryptographicHash::Sha1).toHex()));
    if (m_hooks.showMessageOfTheDay)
        m_hooks.showMessageOfTheDay(message);
}

bool TavloAppDelegate::checkMessageOfTheDay()
{
    const QString message = messageOfTheDay();
    if (message.isEmpty())
        return false;
    const QString checksum =
        QString::fromLatin1(QCryptographicHash::hash(message.toUtf8(), QCryptographicHash::Sha1).toHex());
    if (VFPreference::preferenceForKey(MessageOfTheDayShownKey)->stringValue() == checksum)
        return false;
    showMessageOfTheDay();
    return true;
}

void TavloAppDelegate::openTutorialDocument()
{
    if (QApplication::activeModalWidget())
        return;
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isFullScreen())
            return;
    const QString path = installedDocument(QStringLiteral("Tutorial.tavlo"));
    Error error;
    if (path.isEmpty() || !m_documents.openDocument(path, true, &error))
        qCWarning(lcShell).noquote() << QStringLiteral("Warning: trouble opening tutorial document at %1: %2")
                                            .arg(path, error.toString());
}

std::shared_ptr<VTAbstractDocument> TavloAppDelegate::openResourceDocumentWithName(const QString &name)
{
    const QString fileName = name + QStringLiteral(".tavlo");
    const QString path = QDir(ResourceFolders::userRoot()).filePath(fileName);
    if (!QFileInfo::exists(path)) {
        const QString installed = installedDocument(fileName);
        if (!installed.isEmpty()) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile::copy(installed, path); // a failed copy shows up as a failed open
        }
    }
    Error error;
    auto document = m_documents.openDocument(path, true, &error);
    if (!document) {
        qCWarning(lcShell).noquote() << QStringLiteral("Could not show the document %1: %2").arg(path, error.toString());
        return nullptr;
    }
    document->setReadOnly(true);
    return document;
}

void TavloAppDelegate::showKeyboardShortcuts()
{
    openResourceDocumentWithName(QStringLiteral("Keyboard Shortcuts"));
}

void TavloAppDelegate::registerCommands()
{
    VTDocumentController *documents = &m_documents;
    auto front = [documents] { return documents->topmostDocument(); };
    // Where a question about the topmost document is asked: the front document window.
    auto frontWindow = [this]() -> QWidget * {
        TavloWindowController *window = m_hooks.frontWindowController ? m_hooks.frontWindowController() : nullptr;
        return window ? window->window() : nullptr;
    };
    auto withError = [this](auto &&action) {
        Error error;
        if (!action(&error) && !error.isNull())
            present(error);
    };

    m_commands.addCommand(CommandIds::NewDocument, [this](const QVariant &) { newDocument(); });
    m_commands.addCommand(CommandIds::ShowTutorial, [this](const QVariant &) { openTutorialDocument(); });
    m_commands.addCommand(CommandIds::ShowHelp,
                          [](const QVariant &) { ApplicationHelp::show(QString(), QApplication::activeWindow()); });
    m_commands.addCommand(CommandIds::ShowKeyboardShortcuts, [this](const QVariant &) { showKeyboardShortcuts(); });
    m_commands.addCommand(CommandIds::ShowWelcome, [this](const QVariant &) { openWelcomeDocument(); });
    m_commands.addCommand(
        CommandIds::ShowPalette,
        [this](const QVariant &argument) {
            TavloWindowController *front = m_hooks.frontWindowController ? m_hooks.frontWindowController() : nullptr;
            const std::optional<PaletteType> kind = PaletteTypes::fromRawValue(argument.toString());
            if (front && kind)
                InspectorsMenu::openPalette(*front, *kind);
        },
        [this](CommandState &state, const QVariant &) {
            state.enabled = m_hooks.frontWindowController && m_hooks.frontWindowController();
        });
    m_commands.addCommand(CommandIds::NewFromTemplatePicker, [this](const QVariant &) {
        showResourceBrowserWithCompletionHandler({});
    });
    m_commands.addCommand(CommandIds::ConnectedFolders,
                          [this](const QVariant &) { openConnectedFoldersWindow(ConnectedFolderUse::LinkedDocuments); });
    m_commands.addCommand(CommandIds::OpenDocument, [this](const QVariant &) {
        closeSharedPickerWindow();
        if (m_hooks.showOpenPanel)
            m_hooks.showOpenPanel();
    });
    m_commands.addCommand(CommandIds::NewStencil, [=](const QVariant &) {
        withError([&](Error *error) { return documents->newPalette(error) != nullptr; });
    });
    m_commands.addCommand(CommandIds::NewTemplate, [=](const QVariant &) {
        withError([&](Error *error) { return documents->newTemplate(error) != nullptr; });
    });

    // The window a save asks its questions on.
    auto windowOf = [](VTAbstractDocument &document) -> QWidget * {
        const std::optional<VTAbstractDocument::ActiveWindow> active = document.activeWindow();
        return active ? active->window : nullptr;
    };
    m_commands.addCommand(
        CommandIds::SaveDocument,
        [=](const QVariant &) {
            if (auto document = front())
                withError([&](Error *error) {
                    return documents->saveDocumentInteractively(*document, windowOf(*document), error) !=
                           VTDocumentController::SaveOutcome::Failed;
                });
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            state.enabled = document && !document->readOnly();
        });
    m_commands.addCommand(
        CommandIds::SaveDocumentAs,
        [=](const QVariant &) {
            if (auto document = front())
                withError([&](Error *error) {
                    return documents->saveDocumentAsInteractively(*document, windowOf(*document), error) !=
                           VTDocumentController::SaveOutcome::Failed;
                });
        },
        [=](CommandState &state, const QVariant &) { state.enabled = front() != nullptr; });
    m_commands.addCommand(
        CommandIds::DuplicateDocument,
        [=](const QVariant &) {
            if (auto document = front())
                withError([&](Error *error) { return documents->duplicateDocument(*document, error) != nullptr; });
        },
        [=](CommandState &state, const QVariant &) { state.enabled = front() != nullptr; });
    m_commands.addCommand(
        CommandIds::RevertDocument,
        [=](const QVariant &) {
            if (auto document = front())
                withError([&](Error *error) { return documents->revertDocumentToSaved(*document, error); });
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            state.enabled = document && !document->fileURL().isEmpty() && document->isDocumentEdited();
        });
    m_commands.addCommand(
        CommandIds::MoveDocumentToTrash,
        [=](const QVariant &) { documents->moveTopDocumentToTrash(frontWindow()); },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            state.enabled = document && !document->fileURL().isEmpty();
        });
    const auto whenDocument = [=](CommandState &state, const QVariant &) { state.enabled = front() != nullptr; };
    m_commands.addCommand(
        CommandIds::ExportDocument,
        [=](const QVariant &) {
            if (auto document = front(); document && !ExportViewController::beginSheetForDocument(*document))
                document->saveDocumentTo();
        },
        whenDocument);
    m_commands.addCommand(
        CommandIds::PrintDocument,
        [=](const QVariant &) {
            if (auto document = front())
                document->printDocument();
        },
        whenDocument);
    m_commands.addCommand(
        CommandIds::PrintCanvases,
        [=](const QVariant &) {
            if (auto document = front())
                document->printCanvases();
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            state.enabled = document != nullptr;
            if (document)
                state.title = document->printCanvasesMenuTitle();
        });
    m_commands.addCommand(
        CommandIds::CloseDocument, [=](const QVariant &) { documents->closeDocument(front()); },
        [=](CommandState &state, const QVariant &) { state.enabled = front() != nullptr; });
    m_commands.addCommand(
        CommandIds::ClearRecentDocuments, [=](const QVariant &) { documents->clearRecentDocuments(); },
        [=](CommandState &state, const QVariant &) { state.enabled = !documents->recentDocumentURLs().isEmpty(); });

    m_commands.addCommand(
        CommandIds::ChangeDocumentFormat,
        [=](const QVariant &argument) {
            if (auto document = front())
                withError([&](Error *error) { return documents->changeDocumentFormat(*document, argument.toInt(), error); });
        },
        [=](CommandState &state, const QVariant &argument) {
            auto document = front();
            bool isNumber = false;
            const int tag = argument.toInt(&isNumber);
            const VTDocumentController::FormatItemState item = VTDocumentController::formatItemState(
                document ? std::optional<int>(document->documentFormat()) : std::nullopt, isNumber ? tag : -1);
            state.visible = item.visible;
            state.enabled = item.enabled;
            state.state = checkFor(item.checked);
        });
    m_commands.addCommand(
        CommandIds::UpgradeDocumentFormat,
        [=](const QVariant &) { documents->upgradeTopDocumentFormat(frontWindow()); },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            const VTDocumentController::FormatItemState item = VTDocumentController::upgradeItemState(
                document ? std::optional<int>(document->documentFormat()) : std::nullopt);
            state.visible = item.visible;
            state.enabled = item.enabled;
        });
    // The front document's current history: a panel editing another document may lend its own.
    m_commands.addCommand(
        CommandIds::Undo,
        [=](const QVariant &) {
            if (auto document = front())
                document->currentUndoManager()->undo();
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            UndoManager *undo = document ? document->currentUndoManager() : nullptr;
            state.enabled = undo && undo->canUndo();
            state.title = undo ? menuTitle(undo->undoMenuItemTitle()) : tr("Undo");
        });
    m_commands.addCommand(
        CommandIds::Redo,
        [=](const QVariant &) {
            if (auto document = front())
                document->currentUndoManager()->redo();
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            UndoManager *undo = document ? document->currentUndoManager() : nullptr;
            state.enabled = undo && undo->canRedo();
            state.title = undo ? menuTitle(undo->redoMenuItemTitle()) : tr("Redo");
        });

    m_commands.addCommand(
        CommandIds::NewCanvas,
        [=](const QVariant &) {
            auto document = front();
            if (!document)
                return;
            UndoManager *undo = document->undoManager();
            undo->beginUndoGrouping();
            document->portfolio()->addModel();
            undo->setActionName(tr("New Canvas"));
            undo->endUndoGrouping();
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            state.enabled = document && !document->readOnly();
        });

    m_commands.addCommand(
        CommandIds::NewEditorWindow, [](const QVariant &) {},
        [](CommandState &state, const QVariant &) {
            state.enabled = false;
            state.title = tr("New Window on Document");
        });

    const std::pair<QString, QString> toggles[] = {
        {CommandIds::ToggleZoomControls, ZoomStatusBarElementShownKey},
        {CommandIds::ToggleStatusText, StatusTextStatusBarElementShownKey},
        {CommandIds::ToggleStyleTray, StyleTrayStatusBarElementShownKey},
    };
    for (const auto &[identifier, key] : toggles) {
        m_commands.addCommand(
            identifier, [key](const QVariant &) { toggleStatusBarElement(key); },
            [key](CommandState &state, const QVariant &) {
                state.state = checkFor(VFPreference::preferenceForKey(key)->boolValue());
            });
    }

    m_commands.addCommand(
        CommandIds::About,
        [this](const QVariant &) {
            if (m_hooks.showAboutPanel)
                m_hooks.showAboutPanel();
        },
        [](CommandState &state, const QVariant &) { state.title = tr("About VantaTavlo"); });
    // The preferences' code defaults are in place before any window reads them.
    (void)PreferencesController::sharedPreferenceController();
    m_commands.addCommand(
        CommandIds::ShowPreferences,
        [](const QVariant &argument) {
            PreferencesController &preferences = PreferencesController::sharedPreferenceController();
            preferences.showPreferencesPanel(argument.toString());
            // The menu command never opens onto the presentation page (it is reached from the
            // presentation itself): the first page comes up instead.
            PreferencesWindow *window = preferences.hasPreferencesWindow() ? preferences.preferencesWindow() : nullptr;
            if (argument.toString().isEmpty() && window && window->isVisible() && window->currentClient() &&
                window->currentClient()->identifier() == PresentationPreferencesIdentifier && !window->clients().empty())
                window->selectClient(window->clients().front()->identifier());
        },
        [](CommandState &state, const QVariant &) { state.title = tr("Preferences..."); });
    m_urls.actions().showPreferences = [](const QString &paneIdentifier) {
        PreferencesController::sharedPreferenceController().showPreferencesPanel(paneIdentifier);
    };
    m_commands.addCommand(CommandIds::Quit, [this](const QVariant &) {
        if (m_hooks.reviewDocumentsBeforeQuitting && !m_hooks.reviewDocumentsBeforeQuitting())
            return;
        QCoreApplication::quit();
    });
    m_commands.addCommand(CommandIds::SendFeedback, [this](const QVariant &) { sendFeedback(); });
    // The contact link does what the menu command does from the front window: a document window
    // offers its feedback sheet, which attaches a copy of its document; without one, a plain mail.
    m_urls.actions().sendFeedback = [this, frontWindow] { m_router.perform(CommandIds::SendFeedback, {}, frontWindow()); };
    m_urls.actions().feedbackOffersDocument = [frontWindow] { return frontWindow() != nullptr; };
    registerTextCommands();
    registerDebugCommands();
}

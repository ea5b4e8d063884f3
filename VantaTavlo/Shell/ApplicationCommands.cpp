// The commands the application answers whatever window is in front, with their validation.
#include "TavloAppDelegate.h"

#include "CommandIds.h"
#include "ConnectedFolderRegistry.h"

#include "Documents/ResourceFolders.h"
#include "Documents/VTAbstractDocument.h"
#include "Documents/VTDocumentController.h"

#include "Export/Sheet/ExportViewController.h"

#include "Preferences/PreferenceClient.h"
#include "Preferences/PreferencesController.h"
#include "Preferences/PreferencesWindow.h"

#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/Error.h>
#include <Vanta/UndoManager.h>
#include <Vanta/VFPreference.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QUrlQuery>
#include <QtGui/QDesktopServices>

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

QString stencilTemplatePath()
{
    for (const QString &root : ResourceFolders::installedRoots()) {
        const QString path = QDir(root).filePath(QStringLiteral("StencilTemplate.tstencil"));
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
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

void TavloAppDelegate::registerCommands()
{
    VTDocumentController *documents = &m_documents;
    auto front = [documents] { return documents->topmostDocument(); };
    auto withError = [this](auto &&action) {
        Error error;
        if (!action(&error) && !error.isNull())
            present(error);
    };

    m_commands.addCommand(CommandIds::NewDocument, [this](const QVariant &) { newDocument(); });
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
        withError([&](Error *error) { return documents->copyAndEditPalette(stencilTemplatePath(), error) != nullptr; });
    });
    m_commands.addCommand(CommandIds::NewTemplate, [=](const QVariant &) {
        withError([&](Error *error) { return documents->newTemplate(error) != nullptr; });
    });

    m_commands.addCommand(
        CommandIds::SaveDocument,
        [=](const QVariant &) {
            if (auto document = front())
                withError([&](Error *error) { return documents->saveDocument(*document, error); });
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            state.enabled = document && !document->readOnly() && !document->fileURL().isEmpty();
        });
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
                documents->changeDocumentFormat(*document, argument.toInt());
        },
        [=](CommandState &state, const QVariant &argument) {
            auto document = front();
            bool isNumber = false;
            const int tag = argument.toInt(&isNumber);
            if (!document || !isNumber || tag < 0 || tag > 4) {
                state.enabled = false;
                return;
            }
            const bool current = tag == document->documentFormat();
            state.state = checkFor(current);
            // The older formats are shown only while the document is in one of them.
            if (tag <= 2) {
                state.visible = current;
                state.enabled = current;
            }
        });
    m_commands.addCommand(
        CommandIds::Undo,
        [=](const QVariant &) {
            if (auto document = front())
                document->undoManager()->undo();
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            state.enabled = document && document->undoManager()->canUndo();
            state.title = document ? menuTitle(document->undoManager()->undoMenuItemTitle()) : tr("Undo");
        });
    m_commands.addCommand(
        CommandIds::Redo,
        [=](const QVariant &) {
            if (auto document = front())
                document->undoManager()->redo();
        },
        [=](CommandState &state, const QVariant &) {
            auto document = front();
            state.enabled = document && document->undoManager()->canRedo();
            state.title = document ? menuTitle(document->undoManager()->redoMenuItemTitle()) : tr("Redo");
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
    m_commands.addCommand(CommandIds::Quit, [](const QVariant &) { QCoreApplication::quit(); });
    m_commands.addCommand(CommandIds::SendFeedback, [this](const QVariant &) { sendFeedback(); });
    m_urls.actions().sendFeedback = [this] { sendFeedback(); };
    registerTextCommands();
}

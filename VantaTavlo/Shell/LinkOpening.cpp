#include "LinkOpening.h"

#include "TavloAppDelegate.h"
#include "Window/FeedbackSheet.h"

#include <TavloUI/Inspectors/Action/ActionPalette.h>
#include <TavloUI/Platform/FileManager.h>

#include <TavloShapes/Actions/Link.h>

#include <Vanta/Error.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace LinkOpening {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("LinkOpening", text);
}

bool askOnActiveWindow(const QUrl &url, const LinkTargets::Assessment &assessment)
{
    const bool program = assessment.treatment == LinkTargets::Treatment::Program;
    QMessageBox box(QMessageBox::Warning, QCoreApplication::applicationName(),
                    program ? tr("Show the program in the file manager?") : tr("Open this link?"), QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("linkOpeningQuestion"));
    box.setInformativeText(assessment.reason);
    box.setDetailedText(url.toDisplayString());
    QPushButton *accept = box.addButton(program ? tr("Show in File Manager") : tr("Open"), QMessageBox::AcceptRole);
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    box.exec();
    return box.clickedButton() == accept;
}

} // namespace

bool confirm(const Hooks &hooks, const QUrl &url, const LinkTargets::Assessment &assessment, const QString &origin,
             Error *error)
{
    const auto ask = hooks.ask ? hooks.ask : askOnActiveWindow;
    switch (assessment.treatment) {
    case LinkTargets::Treatment::Program:
        // Programs are never run from an action: at most they are shown where they are.
        if (ask(url, assessment)) {
            if (hooks.reveal)
                hooks.reveal(url.toLocalFile());
            else
                FileManager::showItems({url.toLocalFile()});
        }
        return true;
    case LinkTargets::Treatment::Ask: {
        if (!ask(url, assessment))
            return true;
        Error refused;
        if (Link::launchURL(url, origin, &refused))
            return true;
        if (!refused.isNull())
            return setError(error, refused); // the application said why it did not
        return setError(error, Error(QStringLiteral("com.vantaworks.vantatavlo.links"), 1,
                                     tr("\u201c%1\u201d could not be opened.").arg(url.toDisplayString()),
                                     tr("No application on this computer opens links of this kind.")));
    }
    case LinkTargets::Treatment::Open:
        return Link::launchURL(url, origin, error);
    case LinkTargets::Treatment::Refuse:
        break;
    }
    return setError(error, Error(QStringLiteral("com.vantaworks.vantatavlo.links"), 2, assessment.reason));
}

void install(Hooks hooks)
{
    Link::setConfirmer([hooks = std::move(hooks)](const QUrl &url, const LinkTargets::Assessment &assessment,
                                                  const QString &origin, Error *error) {
        return confirm(hooks, url, assessment, origin, error);
    });
}

void installSupportMail()
{
    ActionPalette::setSupportMailer([](const QString &body) {
        Feedback::Mail mail;
        mail.address = TavloAppDelegate::FeedbackAddress;
        mail.subject = QCoreApplication::translate("FeedbackSheet", "VantaTavlo %1 Feedback")
                           .arg(QCoreApplication::applicationVersion())
                           .trimmed();
        mail.body = body;
        return Feedback::launch(mail);
    });
}

} // namespace LinkOpening

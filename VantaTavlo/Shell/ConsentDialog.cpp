#include "ConsentDialog.h"

#include <TavloUI/PaletteControls/ControlBinding.h>
#include <TavloUI/PaletteControls/PaletteAlert.h>

#include <QtGui/QFontDatabase>
#include <QtGui/QGuiApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

#include <memory>

namespace {

/// Asks about a script: its source in a read-only text box under the alert's texts, with the
/// program that sent it. "Don't Allow" is the first, default button, and the one Escape presses.
bool askAboutScript(const ConsentRequest &request)
{
    auto *source = new QPlainTextEdit(request.detail);
    source->setObjectName(QStringLiteral("scriptSource"));
    source->setReadOnly(true);
    source->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    source->setMinimumSize(440, 160);
    std::unique_ptr<QPlainTextEdit> owner(source); // the alert lets go of it when it closes
    bool agreed = false;
    auto presented = ControlBinding<bool>::constant(false);
    const QString origin = request.sender.isEmpty() ? QObject::tr("an unknown program") : request.sender;
    // A document never saved has no address to show.
    QString informative =
        request.url.isEmpty()
            ? QObject::tr("Sent by: %1\nRun it only when you know what it does.").arg(origin)
            : QObject::tr("Sent by: %1\nThrough: %2\nRun it only when you know what it does.")
                  .arg(origin, request.url.toDisplayString(QUrl::RemoveQuery));
    // An installed script runs as an automation plug-in from the next start.
    if (request.kind == ConsentRequest::Kind::InstallScript)
        informative = QObject::tr("Sent by: %1\nThrough: %2\nInstalled, it runs as an automation plug-in from the next "
                                  "start. Install it only when you know what it does.")
                          .arg(origin, request.url.toDisplayString(QUrl::RemoveQuery));
    AlertWithAccessory alert(nullptr, request.summary, presented,
                             {{QObject::tr("Don't Allow"), {}, true}, {QObject::tr("Allow"), [&agreed] { agreed = true; }}},
                             informative, source);
    presented.setValue(true);
    return agreed;
}

} // namespace

bool ConsentDialog::canAsk()
{
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool ConsentDialog::askConsent(const ConsentRequest &request)
{
    if (!canAsk())
        return false;
    if (request.kind == ConsentRequest::Kind::RunScript || request.kind == ConsentRequest::Kind::InstallScript)
        return askAboutScript(request);
    QMessageBox box(QMessageBox::Warning, QObject::tr("VantaTavlo"), request.summary, QMessageBox::NoButton, m_parent);
    box.setInformativeText(QObject::tr("A link asks VantaTavlo to do this:\n%1")
                               .arg(request.url.toDisplayString(QUrl::RemoveQuery)));
    if (!request.detail.isEmpty())
        box.setDetailedText(request.detail);
    QPushButton *allow = box.addButton(QObject::tr("Allow"), QMessageBox::AcceptRole);
    QPushButton *refuse = box.addButton(QObject::tr("Don't Allow"), QMessageBox::RejectRole);
    box.setDefaultButton(refuse);
    box.setEscapeButton(refuse);
    box.exec();
    return box.clickedButton() == allow;
}

#include "ConsentDialog.h"

#include <QtGui/QGuiApplication>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

bool ConsentDialog::canAsk()
{
    const QString platform = QGuiApplication::platformName();
    return !platform.isEmpty() && platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

bool ConsentDialog::askConsent(const ConsentRequest &request)
{
    if (!canAsk())
        return false;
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

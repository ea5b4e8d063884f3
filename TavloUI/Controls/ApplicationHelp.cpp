#include "ApplicationHelp.h"

#include <TavloUI/PaletteControls/PaletteButtons.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QMessageBox>

namespace ApplicationHelp {
namespace {

Presenter &presenter()
{
    static Presenter installed;
    return installed;
}

} // namespace

void showMissingHelp(const QString &anchor, QWidget *from)
{
    QString topic = anchor;
    topic.remove(QStringLiteral("anchor:"));
    auto *note = new QMessageBox(QMessageBox::Information, QCoreApplication::translate("ApplicationHelp", "Help"),
                                 QCoreApplication::translate("ApplicationHelp", "No help book is installed."),
                                 QMessageBox::Ok, from ? from->window() : nullptr);
    note->setObjectName(QStringLiteral("applicationHelpNote"));
    note->setInformativeText(QCoreApplication::translate("ApplicationHelp", "Topic: %1").arg(topic));
    note->setAttribute(Qt::WA_DeleteOnClose);
    note->open();
}

void setPresenter(Presenter viewer)
{
    presenter() = std::move(viewer);
}

void show(const QString &anchor, QWidget *from)
{
    if (presenter())
        presenter()(anchor, from);
    else
        showMissingHelp(anchor, from);
}

HelpButton *button(const QString &anchor, QWidget *parent)
{
    auto *help = new HelpButton(nullptr, parent);
    QObject::connect(help, &HelpButton::clicked, help, [anchor, help] { show(anchor, help); });
    help->setProperty("helpAnchor", anchor);
    help->setToolTip(QCoreApplication::translate("ApplicationHelp", "Help"));
    return help;
}

} // namespace ApplicationHelp

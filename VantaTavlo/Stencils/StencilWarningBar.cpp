/*
 * Warns that a stencil carries JavaScript actions and carries out what the user decides about
 * them. A click on the button leads to moreInfo(), which branches to removeActions() or
 * acceptActions(), and each of those asks once more before changing anything. The questions go
 * through ask(), where an installed answer can stand in for the user. Removal strips the
 * presenter's document and saves it, while acceptance records the trust first and then lets the
 * presenter and the installed opener act on it.
 */
#include "StencilWarningBar.h"

#include "Library/StencilScriptTrust.h"
#include "Preferences/VTIStencilPresenter.h"

#include <Vanta/Error.h>

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

namespace {

// A function-local static, so one answer serves every bar; while it is empty the user is asked.
StencilWarningBar::Answer &answerHook()
{
    static StencilWarningBar::Answer answer;
    return answer;
}

std::function<void(const QString &)> &openHook()
{
    static std::function<void(const QString &)> open;
    return open;
}

/// Shows `alert` with `buttons` (the first is Cancel) and answers the index of the one clicked.
int ask(QWidget *parent, const QString &message, const QString &information, const QStringList &buttons)
{
    QMessageBox alert(parent);
    alert.setIcon(QMessageBox::Warning);
    alert.setText(message);
    alert.setInformativeText(information);
    QList<QAbstractButton *> made;
    // Entry 0 of `buttons` is not read, because Cancel is added here and the loop starts at 1; it
    // keeps the indices of both lists equal. With three entries, `made` holds Cancel, then entries
    // 1 and 2, so clicking the last button answers 2.
    made << alert.addButton(QMessageBox::Cancel);
    for (qsizetype i = 1; i < buttons.size(); ++i)
        made << alert.addButton(buttons[i], QMessageBox::AcceptRole);
    // The installed answer receives the fully built alert, which is then not executed, so no modal
    // loop waits for input.
    if (answerHook())
        return answerHook()(alert);
    alert.exec();
    return int(made.indexOf(alert.clickedButton()));
}

} // namespace

StencilWarningBar::StencilWarningBar(VTIStencilPresenter &presenter, QWidget *parent)
    : QFrame(parent), m_presenter(presenter)
{
    setObjectName(QStringLiteral("stencilWarningBar"));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QHBoxLayout(this);
    auto *label = new QLabel(tr("This stencil has JavaScript actions."), this);
    label->setWordWrap(true);
    layout->addWidget(label, 1);
    m_moreInfo = new QPushButton(tr("More Info…"), this);
    layout->addWidget(m_moreInfo);
    connect(m_moreInfo, &QPushButton::clicked, this, &StencilWarningBar::moreInfo);
}

void StencilWarningBar::setAnswerForTesting(Answer answer)
{
    answerHook() = std::move(answer);
}

void StencilWarningBar::setOpenStencil(std::function<void(const QString &)> open)
{
    openHook() = std::move(open);
}

void StencilWarningBar::moreInfo()
{
    const int answer = ask(window(), tr("Review JavaScript Actions"),
                           tr("This stencil has one or more JavaScript actions attached.") + QStringLiteral("\n\n")
                               + tr("Only run scripts if you understand them and trust their source. Malicious scripts may "
                                    "steal your data, run destructive commands, or take other undesirable actions."),
                           {QString(), tr("Remove Actions..."), tr("Accept Actions...")});
    // Cancel answers 0 and matches neither branch, which leaves the stencil and the bar unchanged.
    if (answer == 1)
        removeActions();
    else if (answer == 2)
        acceptActions();
}

void StencilWarningBar::acceptActions()
{
    if (ask(window(), tr("Accept JavaScript Actions"),
            tr("The stencil will be opened after accepting. Please review the actions on objects in the stencil, using the "
               "Action inspector."),
            {QString(), tr("Accept")})
        != 1)
        return;
    const QString path = m_presenter.presentedItemURL();
    Error error;
    if (!StencilScriptTrust::accept(path, &error)) {
        QMessageBox::warning(window(), tr("Accept JavaScript Actions"), error.localizedDescription());
        return;
    }
    // Read again once this bar's click is over: accepted now, the stencil shows without the bar.
    QMetaObject::invokeMethod(
        &m_presenter,
        [presenter = &m_presenter, path] {
            // Captures the presenter and a copy of the path but not the bar, which may be gone by
            // now. The presenter is also the context object, so Qt drops the call if it is
            // destroyed first.
            presenter->scriptAcceptanceDidChange();
            if (openHook())
                openHook()(path);
        },
        Qt::QueuedConnection);
}

void StencilWarningBar::removeActions()
{
    if (ask(window(), tr("Remove JavaScript Actions"),
            tr("This action cannot be undone, so you may wish to make a backup of the stencil."), {QString(), tr("Remove")})
        != 1)
        return;
    if (!m_presenter.document())
        return;
    StencilScriptTrust::stripScriptActions(*m_presenter.document());
    Error error;
    // A failed save returns before the warning is cleared, so the bar stays up.
    if (!m_presenter.forceSave(&error)) {
        QMessageBox::warning(window(), tr("Remove JavaScript Actions"), error.localizedDescription());
        return;
    }
    m_presenter.clearWarning();
    hide();
    // Deferred because this can run inside the clicked signal of the bar's own button, which an
    // immediate delete would destroy while it is still emitting.
    deleteLater();
}

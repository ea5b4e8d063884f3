/*
 * Turns the refusal notifications of a document's portfolio into a single tooltip at the pointer.
 * The first refusal sets a pending flag and queues a zero-delay timer; later ones are dropped
 * until the timer fires and clears the flag. Five refusals handled before control returns to the
 * event loop thus show one text and raise the count by 1.
 */
#include "ReadOnlyRefusalNotice.h"

#include "Documents/VTAbstractDocument.h"

#include <TavloShapes/Model/ReadOnlyRule.h>
#include <TavloShapes/Model/VTPortfolio.h>

#include <Vanta/NotificationCenter.h>

#include <QtCore/QTimer>
#include <QtGui/QCursor>
#include <QtWidgets/QToolTip>
#include <QtWidgets/QWidget>

ReadOnlyRefusalNotice::ReadOnlyRefusalNotice(QWidget *window) : QObject(window), m_window(window)
{
    setObjectName(QStringLiteral("readOnlyRefusalNotice"));
}

ReadOnlyRefusalNotice *ReadOnlyRefusalNotice::of(const QWidget *window)
{
    return window ? window->findChild<ReadOnlyRefusalNotice *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void ReadOnlyRefusalNotice::setDocument(VTAbstractDocument *document)
{
    // The old token goes first, so a null document, or one without a notification center, leaves
    // no token from the former portfolio behind.
    m_token = NotificationToken();
    VTPortfolio *portfolio = document ? document->portfolio() : nullptr;
    if (!portfolio || !portfolio->notificationCenter())
        return;
    m_token = portfolio->notificationCenter()->addObserver(QString::fromLatin1(ReadOnlyRule::RefusedChangeNotification),
                                                           portfolio, [this](const Notification &) { refused(); });
}

void ReadOnlyRefusalNotice::refused()
{
    // A gesture may be refused many times over (each graphic of a drop): it is said once.
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, [this] { show(); });
}

void ReadOnlyRefusalNotice::show()
{
    m_pending = false;
    m_lastShown = ReadOnlyRule::refusalMessage();
    ++m_timesShown;
    QToolTip::showText(QCursor::pos(), m_lastShown, m_window);
}

#pragma once
// Says why nothing happened when a read-only document refused a change (a click, a drop, a
// typed value): the refusal's text appears at the pointer, once for all the refusals of one
// gesture. Each document window has one, among its children.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <Vanta/NotificationToken.h>

#include <QtCore/QObject>
#include <QtCore/QString>

class QWidget;
class VTAbstractDocument;

class VANTATAVLOAPP_EXPORT ReadOnlyRefusalNotice : public QObject
{
    Q_OBJECT

public:
    /// Shows the text over `window`, whose child it is.
    explicit ReadOnlyRefusalNotice(QWidget *window);

    /// The window's notice, if it has one.
    static ReadOnlyRefusalNotice *of(const QWidget *window);

    /// Hears the refusals of this document (none: nothing).
    void setDocument(VTAbstractDocument *document);

    /// What was shown last, and how many times something was shown.
    QString lastShown() const { return m_lastShown; }
    int timesShown() const { return m_timesShown; }

private:
    void refused();
    void show();

    QWidget *m_window;
    NotificationToken m_token;
    bool m_pending = false;
    QString m_lastShown;
    int m_timesShown = 0;
};

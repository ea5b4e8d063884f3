#pragma once
// Links to the application's own URL scheme ("vantatavlo:") opened from its windows (the
// selection HUD's tip, say) come back to the application instead of going out to the desktop.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>

class VANTATAVLOAPP_EXPORT ApplicationLinks : public QObject
{
    Q_OBJECT

public:
    /// Hands every such link to `open` while the object lives.
    ApplicationLinks(std::function<void(const QUrl &)> open, QObject *parent = nullptr);
    ~ApplicationLinks() override;

public slots:
    void openLink(const QUrl &url);

private:
    std::function<void(const QUrl &)> m_open;
};

#pragma once
// Links to the application's own URL scheme ("vantatavlo:") opened from its windows (the
// selection HUD's tip, a document's click action) come back to the application instead of
// going out to the desktop; a document's link brings along which document it is in.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QObject>
#include <QtCore/QUrl>

#include <functional>

class Error;

class VANTATAVLOAPP_EXPORT ApplicationLinks : public QObject
{
    Q_OBJECT

public:
    /// `origin`: where the link is (a document's name), empty when not known; false with
    /// `error` when the link was not done (the person did not allow it, say).
    using Open = std::function<bool(const QUrl &url, const QString &origin, Error *error)>;

    /// Hands every such link to `open` while the object lives.
    explicit ApplicationLinks(Open open, QObject *parent = nullptr);
    ~ApplicationLinks() override;

public slots:
    void openLink(const QUrl &url);

private:
    Open m_open;
};

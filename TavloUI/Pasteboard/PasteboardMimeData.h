#pragma once
// Clipboard data whose image formats are rendered only when a reader asks for them. Other
// formats are set as usual with setData().

#include <TavloUI/TavloUIExport.h>
#include <TavloUI/Pasteboard/PasteboardHelper.h>

#include <QtCore/QMimeData>

#include <vector>

class TAVLOUI_EXPORT PasteboardMimeData : public QMimeData
{
    Q_OBJECT

public:
    PasteboardMimeData();
    ~PasteboardMimeData() override;

    /// Offers `request.type`, rendered from the request's graphics on first use.
    void addLazyImage(const PasteboardImageRequest &request);
    /// How many images were rendered so far (each once).
    int renderedImageCount() const { return m_rendered; }

    bool hasFormat(const QString &mimeType) const override;
    QStringList formats() const override;

    /// The image data of a request, through the installed image provider.
    static QByteArray imageData(const PasteboardImageRequest &request);

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    struct Pending
    {
        PasteboardImageRequest request;
        mutable QByteArray data;
        mutable bool rendered = false;
    };
    std::vector<Pending> m_pending;
    mutable int m_rendered = 0;
};

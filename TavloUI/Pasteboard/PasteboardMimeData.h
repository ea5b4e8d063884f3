#pragma once
// Clipboard data whose image formats are rendered only when a reader asks for them. Other
// formats are set as usual with setData().

#include <TavloUI/TavloUIExport.h>

#include <QtCore/QMimeData>

#include <memory>
#include <vector>

class LazyImageData;

class TAVLOUI_EXPORT PasteboardMimeData : public QMimeData
{
    Q_OBJECT

public:
    PasteboardMimeData();
    ~PasteboardMimeData() override;

    /// New data holding everything `other` offers, to add more beside it: our own images not
    /// yet drawn stay undrawn (drawn on first use, from the same graphics); every other format
    /// (another application's content too) is taken over as it is.
    static PasteboardMimeData *keepingContentsOf(const QMimeData &other);

    /// Offers `type` (PDF, PNG or TIFF), made from `images` on first use.
    void addLazyImage(const QString &type, std::shared_ptr<const LazyImageData> images);
    /// How many images were rendered so far (each once).
    int renderedImageCount() const { return m_rendered; }

    bool hasFormat(const QString &mimeType) const override;
    QStringList formats() const override;

protected:
    QVariant retrieveData(const QString &mimeType, QMetaType type) const override;

private:
    struct Pending
    {
        QString type;
        std::shared_ptr<const LazyImageData> images;
        mutable QByteArray data;
        mutable bool rendered = false;
    };
    std::vector<Pending> m_pending;
    mutable int m_rendered = 0;
};

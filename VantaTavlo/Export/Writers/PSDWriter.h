#pragma once
// A layered Photoshop document (8-bit RGB with transparency), written as it is rendered:
// each layer (and the flattened composite) is asked for in bands of rows and packed with
// PackBits at once, so no more than one band of pixels is held at a time.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class Error;

class VANTATAVLOAPP_EXPORT PSDWriter
{
public:
    /// The largest side the format holds.
    static constexpr int LargestSide = 30000;
    static constexpr int BandRows = 512;

    /// Draws rows [firstRow, firstRow + rowCount) of a layer: an image of the document's width
    /// and `rowCount` rows (any format; converted to straight alpha here).
    using BandRenderer = std::function<QImage(int firstRow, int rowCount)>;
    /// Polled between bands; true gives the write up.
    using Cancelled = std::function<bool()>;

    PSDWriter(int width, int height, double pixelsPerInch);
    ~PSDWriter();

    /// Starts a document at `path`, which is made anew.
    bool begin(const QString &path, Error *error);
    /// Layers are added from the top one down.
    bool addLayer(const QString &name, const BandRenderer &render, Error *error);
    /// Writes the file, with `composite` as its flattened image.
    bool finish(const BandRenderer &composite, Error *error);
    void setCancelled(Cancelled cancelled) { m_cancelled = std::move(cancelled); }

    /// PackBits of one row of bytes.
    static QByteArray packBits(const uchar *data, int length);

private:
    struct Channels
    {
        std::array<QByteArray, 4> data;
        std::array<std::vector<quint16>, 4> rowLengths;
    };
    bool packImage(const BandRenderer &render, Channels &channels, Error *error);
    bool fail(Error *error, const QString &reason);

    int m_width;
    int m_height;
    double m_pixelsPerInch;
    QString m_path;
    QFile m_file;
    /// The packed channels of the layers written so far, in the order added.
    QFile m_layerData;
    QString m_layerDataPath;
    struct LayerRecord
    {
        QString name;
        std::array<quint32, 4> channelLengths {};
    };
    std::vector<LayerRecord> m_layers;
    Cancelled m_cancelled;
};

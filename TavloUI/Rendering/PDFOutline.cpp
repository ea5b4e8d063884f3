#include "PDFOutline.h"

#include "BitmapEncoder.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

namespace PDFOutline {

namespace {

QPDFObjectHandle unicodeString(const QString &text)
{
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

} // namespace

std::optional<QByteArray> withPageOutline(const QByteArray &pdf, const QStringList &titles, Error *error)
{
    try {
        QPDF document;
        document.processMemoryFile("export", pdf.constData(), size_t(pdf.size()));
        std::vector<QPDFObjectHandle> pages = document.getAllPages();
        const size_t count = std::min(pages.size(), size_t(titles.size()));
        QPDFObjectHandle root = document.getRoot();
        if (count == 0)
            return pdf;
        QPDFObjectHandle outlines = document.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
        std::vector<QPDFObjectHandle> items;
        for (size_t index = 0; index < count; ++index) {
            QPDFObjectHandle page = pages[index];
            QPDFObjectHandle box = page.getKey("/MediaBox");
            double left = 0, top = 0;
            if (box.isArray() && box.getArrayNItems() == 4) {
                double values[4] = {0, 0, 0, 0};
                for (int i = 0; i < 4; ++i) {
                    QPDFObjectHandle value = box.getArrayItem(i);
                    values[i] = value.isNumber() ? value.getNumericValue() : 0.0;
                }
                left = std::min(values[0], values[2]);
                top = std::max(values[1], values[3]);
            }
            QPDFObjectHandle destination = QPDFObjectHandle::newArray();
            destination.appendItem(page);
            destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
            destination.appendItem(QPDFObjectHandle::newReal(left, 2));
            destination.appendItem(QPDFObjectHandle::newReal(top, 2));
            destination.appendItem(QPDFObjectHandle::newNull());
            QPDFObjectHandle item = document.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", unicodeString(titles[int(index)]));
            item.replaceKey("/Parent", outlines);
            item.replaceKey("/Dest", destination);
            items.push_back(item);
        }
        for (size_t index = 0; index < items.size(); ++index) {
            if (index > 0)
                items[index].replaceKey("/Prev", items[index - 1]);
            if (index + 1 < items.size())
                items[index].replaceKey("/Next", items[index + 1]);
        }
        outlines.replaceKey("/First", items.front());
        outlines.replaceKey("/Last", items.back());
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(qint64(items.size())));
        root.replaceKey("/Outlines", outlines);
        root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));

        QPDFWriter writer(document);
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception &exception) {
        setError(error, Error(BitmapEncoder::ErrorDomain, BitmapEncoder::EncodingFailed,
                              QObject::tr("The PDF outline could not be written."), QString::fromUtf8(exception.what())));
        return std::nullopt;
    }
}

} // namespace PDFOutline

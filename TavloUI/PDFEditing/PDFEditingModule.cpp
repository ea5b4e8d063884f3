// The qpdf side of PDF editing, loaded the first time a PDF is edited.
#include "PDFEditingModule.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <vector>

namespace {

// PDF's y axis points up, so here top() is the lower edge and bottom() the upper one: QRectF(10,
// 20, 100, 50) becomes [10 20 110 70]. mediaBox() reads boxes back the same way round.
QPDFObjectHandle rectangle(const QRectF &r)
{
    return QPDFObjectHandle::newFromRectangle(QPDFObjectHandle::Rectangle(r.left(), r.top(), r.right(), r.bottom()));
}

// Takes UTF-8 and lets qpdf choose the PDF text encoding. It is for text that people read; byte
// strings such as URIs use newString() instead.
QPDFObjectHandle unicode(const QString &text)
{
    return QPDFObjectHandle::newUnicodeString(text.toStdString());
}

// The part that both kinds of link share. The caller adds the target and then passes the result to
// addAnnotation().
QPDFObjectHandle linkAnnotation(const QRectF &rect)
{
    QPDFObjectHandle annotation = QPDFObjectHandle::newDictionary();
    annotation.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
    annotation.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
    annotation.replaceKey("/Rect", rectangle(rect));
    QPDFObjectHandle border = QPDFObjectHandle::newArray();
    // Three zeros, the last being the line width, keep viewers from drawing the default frame
    // around the link.
    for (int i = 0; i < 3; ++i)
        border.appendItem(QPDFObjectHandle::newInteger(0));
    annotation.replaceKey("/Border", border);
    return annotation;
}

// Parses the PDF once and edits it in memory. The page handles refer to objects inside m_pdf, so
// changing one changes the document that write() puts out. Pages are counted from 0, and at()
// throws for one past the end. qpdf also reports failures by exceptions, which pass through to the
// caller.
class QPDFEditor final : public PDFEditingModule::Editor
{
public:
    QPDFEditor(const QByteArray &pdf, const char *description, bool quiet)
        : m_source(pdf)
    {
        // Set before the file is processed, because parsing can already give warnings.
        if (quiet)
            m_pdf.setSuppressWarnings(true);
        m_pdf.processMemoryFile(description, m_source.constData(), size_t(m_source.size()));
        m_pages = m_pdf.getAllPages();
    }

    std::size_t pageCount() const override { return m_pages.size(); }

    QRectF mediaBox(std::size_t page) const override
    {
        QPDFObjectHandle box = QPDFObjectHandle(m_pages.at(page)).getKey("/MediaBox");
        // A page whose own dictionary has no valid box gives a null rectangle.
        if (!box.isRectangle())
            return {};
        const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
        return QRectF(QPointF(r.llx, r.lly), QPointF(r.urx, r.ury));
    }

    void setMediaBox(std::size_t page, const QRectF &box) override { m_pages.at(page).replaceKey("/MediaBox", rectangle(box)); }

    void addURILink(std::size_t page, const QRectF &rect, const QByteArray &uri) override
    {
        QPDFObjectHandle annotation = linkAnnotation(rect);
        QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
        action.replaceKey("/S", QPDFObjectHandle::newName("/URI"));
        action.replaceKey("/URI", QPDFObjectHandle::newString(uri.toStdString()));
        annotation.replaceKey("/A", action);
        addAnnotation(page, annotation);
    }

    void addPageLink(std::size_t page, const QRectF &rect, const std::optional<PDFEditingModule::PagePoint> &destination) override
    {
        QPDFObjectHandle annotation = linkAnnotation(rect);
        // Without a destination the link is still added, but leads nowhere. A destination page out
        // of range throws before anything is added to the page.
        if (destination) {
            QPDFObjectHandle dest = QPDFObjectHandle::newArray();
            dest.appendItem(m_pages.at(destination->page));
            dest.appendItem(QPDFObjectHandle::newName("/XYZ"));
            dest.appendItem(QPDFObjectHandle::newReal(destination->point.x(), 3));
            dest.appendItem(QPDFObjectHandle::newReal(destination->point.y(), 3));
            // A null zoom in an /XYZ destination keeps the reader's current magnification.
            dest.appendItem(QPDFObjectHandle::newNull());
            annotation.replaceKey("/Dest", dest);
        }
        addAnnotation(page, annotation);
    }

    void addNote(std::size_t page, const QRectF &rect, const QString &text) override
    {
        QPDFObjectHandle note = QPDFObjectHandle::newDictionary();
        note.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        note.replaceKey("/Subtype", QPDFObjectHandle::newName("/Text"));
        note.replaceKey("/Rect", rectangle(rect));
        note.replaceKey("/Contents", unicode(text));
        note.replaceKey("/Name", QPDFObjectHandle::newName("/Note"));
        // Three components mean RGB; full red and green with about 0.498 blue make a light yellow.
        QPDFObjectHandle colour = QPDFObjectHandle::newArray();
        colour.appendItem(QPDFObjectHandle::newReal(1.0, 4));
        colour.appendItem(QPDFObjectHandle::newReal(1.0, 4));
        colour.appendItem(QPDFObjectHandle::newReal(127.0 / 255.0, 4));
        note.replaceKey("/C", colour);
        addAnnotation(page, note);
    }

    // Keys are PDF names with their slash, as in "/Title".
    void setInfoText(const char *key, const QString &text) override { info().replaceKey(key, unicode(text)); }
    void setInfoString(const char *key, const QByteArray &string) override
    {
        info().replaceKey(key, QPDFObjectHandle::newString(string.toStdString()));
    }
    // info() makes the dictionary when there is none, so removing a key can leave an empty one
    // behind.
    void removeInfo(const char *key) override { info().removeKey(key); }
    // The metadata stream hangs on the catalog, apart from the information dictionary, so clearing
    // one leaves the other.
    void removeMetadata() override { m_pdf.getRoot().removeKey("/Metadata"); }

    void addPageOutline(const QStringList &titles) override
    {
        // Pages and titles are paired from the start and the surplus is ignored: 5 pages with 3
        // titles give 3 entries.
        const size_t count = std::min(m_pages.size(), size_t(titles.size()));
        if (count == 0)
            return;
        QPDFObjectHandle root = m_pdf.getRoot();
        // Indirect, like the items below, because parent, children and siblings refer to each
        // other, and such cycles can only be written as references.
        QPDFObjectHandle outlines = m_pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
        std::vector<QPDFObjectHandle> items;
        for (size_t index = 0; index < count; ++index) {
            QPDFObjectHandle page = m_pages[index];
            QPDFObjectHandle box = page.getKey("/MediaBox");
            double left = 0, top = 0;
            if (box.isArray() && box.getArrayNItems() == 4) {
                double values[4] = {0, 0, 0, 0};
                for (int i = 0; i < 4; ++i) {
                    QPDFObjectHandle value = box.getArrayItem(i);
                    values[i] = value.isNumber() ? value.getNumericValue() : 0.0;
                }
                // The corners may be stored in either order: [0 792 612 0] still gives left 0 and
                // top 792. An entry that is no number counts as 0, and a page without a box of
                // four entries uses (0, 0).
                left = std::min(values[0], values[2]);
                top = std::max(values[1], values[3]);
            }
            QPDFObjectHandle destination = QPDFObjectHandle::newArray();
            destination.appendItem(page);
            destination.appendItem(QPDFObjectHandle::newName("/XYZ"));
            destination.appendItem(QPDFObjectHandle::newReal(left, 2));
            destination.appendItem(QPDFObjectHandle::newReal(top, 2));
            destination.appendItem(QPDFObjectHandle::newNull());
            QPDFObjectHandle item = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            item.replaceKey("/Title", unicode(titles[int(index)]));
            item.replaceKey("/Parent", outlines);
            item.replaceKey("/Dest", destination);
            items.push_back(item);
        }
        // A second pass, since an item's successor doesn't exist yet while the first one runs. The
        // first item gets no /Prev and the last no /Next.
        for (size_t index = 0; index < items.size(); ++index) {
            if (index > 0)
                items[index].replaceKey("/Prev", items[index - 1]);
            if (index + 1 < items.size())
                items[index].replaceKey("/Next", items[index + 1]);
        }
        outlines.replaceKey("/First", items.front());
        outlines.replaceKey("/Last", items.back());
        // A positive count marks the outline as open; with no nested entries it is simply the
        // number of items.
        outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(qint64(items.size())));
        root.replaceKey("/Outlines", outlines);
        // Asks the viewer to show the outline panel when the document opens.
        root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    }

    QByteArray write() override
    {
        QPDFWriter writer(m_pdf);
        writer.setOutputMemory();
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // Copies the bytes, because the buffer is released when this method returns.
        return QByteArray(reinterpret_cast<const char *>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    }

private:
    void addAnnotation(std::size_t page, QPDFObjectHandle annotation)
    {
        QPDFObjectHandle target = m_pages.at(page);
        QPDFObjectHandle annotations = target.getKey("/Annots");
        if (!annotations.isArray()) {
            annotations = QPDFObjectHandle::newArray();
            target.replaceKey("/Annots", annotations);
        }
        annotation.replaceKey("/P", target);
        // The array handle refers to the array in the page, so appending changes the page itself
        // and keeps the annotations already there.
        annotations.appendItem(m_pdf.makeIndirectObject(annotation));
    }

    /// The document information dictionary, made when there is none.
    QPDFObjectHandle info()
    {
        QPDFObjectHandle trailer = m_pdf.getTrailer();
        QPDFObjectHandle info = trailer.getKey("/Info");
        if (!info.isDictionary()) {
            // The trailer's /Info entry has to be an indirect reference.
            info = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", info);
        }
        return info;
    }

    // The PDF library reads the file in place: it stays while the editor does.
    const QByteArray m_source;
    // Declared after m_source, so it is destroyed first and its input bytes outlive it.
    QPDF m_pdf;
    std::vector<QPDFObjectHandle> m_pages;
};

std::unique_ptr<PDFEditingModule::Editor> open(const QByteArray &pdf, const char *description, bool quiet)
{
    return std::make_unique<QPDFEditor>(pdf, description, quiet);
}

// A constant with static storage, so the pointer handed out below stays valid as long as the
// module is loaded.
constexpr PDFEditingModule::Functions Table {PDFEditingModule::Version, &open};

} // namespace

// C linkage gives the function a plain name that can be looked up in the loaded library. The
// caller has to cast the pointer back to PDFEditingModule::Functions.
extern "C" Q_DECL_EXPORT const void *vt_pdf_editing_functions()
{
    return &Table;
}

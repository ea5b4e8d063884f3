/*
 * Reopens a finished PDF and adds what drawing alone does not put there, with fixup driving the
 * job and small geometry and jump helpers working out rectangles, target pages and points. Entry i
 * of m_pages describes page i of the PDF, so the two are paired by index. Region, scale,
 * restriction, notes choice and document information take effect only if they are set before fixup
 * runs. Canvas coordinates grow downwards and PDF coordinates upwards, so positions are flipped on
 * the way. The result is kept in m_fixed, which is emptied again when a run fails.
 */
#include "VTPDFFixup.h"

#include "BitmapEncoder.h"
#include "PDFEditing.h"

#include <TavloUI/Inspectors/DocumentData/DocumentMetadata.h>

#include <TavloShapes/Actions/DocumentJump.h>
#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Document/GraphDocument.h>
#include <TavloShapes/Graphics/Group.h>
#include <TavloShapes/Model/VTPortfolio.h>
#include <TavloShapes/Text/AttributedString.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtCore/QUrl>

#include <cmath>
#include <exception>
#include <functional>

// The application's name is filled in before the null test, so a caller without a document still
// gets a usable producer entry.
PDFDocumentInfo PDFDocumentInfo::forDocument(const GraphDocument *document)
{
    PDFDocumentInfo info;
    const QString name = QCoreApplication::applicationName().isEmpty() ? QStringLiteral("VantaTavlo")
                                                                        : QCoreApplication::applicationName();
    // trimmed removes the space left over when no version is set: "VantaTavlo" with an empty
    // version gives "VantaTavlo", not "VantaTavlo ".
    info.producingApplication = QStringLiteral("%1 %2").arg(name, QCoreApplication::applicationVersion()).trimmed();
    if (!document)
        return info;
    info.creator = document->creator();
    info.lastModifier = document->lastModifier();
    info.creationDate = document->creationDate();
    info.modificationDate = document->lastModificationDate();
    // completeBaseName drops only the last suffix, so a file called plan.v2.pdf gives the title
    // "plan.v2". A document without a file keeps an empty title, which makes fixup remove the
    // PDF's own.
    if (!document->fileURL().isEmpty())
        info.title = QFileInfo(document->fileURL()).completeBaseName();
    if (const VTPortfolio *portfolio = document->portfolio()) {
        const PlistDictionary &data = portfolio->userData();
        // User data can hold other plist types under these keys. Anything but a string becomes a
        // null QString, which fixup later leaves out.
        const auto text = [&data](const QString &key) {
            const Plist &entry = data.value(key);
            return entry.isString() ? entry.toString() : QString();
        };
        info.subject = text(DocumentMetadata::SubjectKey);
        info.copyright = text(DocumentMetadata::CopyrightKey);
        info.version = text(DocumentMetadata::VersionKey);
        info.description = text(DocumentMetadata::DescriptionKey);
    }
    return info;
}

namespace {

Error fixupError(const QString &reason)
{
    return Error(BitmapEncoder::ErrorDomain, BitmapEncoder::EncodingFailed, QObject::tr("The PDF file could not be finished."),
                 reason);
}

} // namespace

VTPDFFixup::VTPDFFixup(const QByteArray &pdf, std::vector<PDFFixupPage> pages)
    : m_pages(std::move(pages))
    , m_source(pdf)
{
}

VTPDFFixup::~VTPDFFixup() = default;

void VTPDFFixup::restrictToGraphics(const GraphicList &graphics)
{
    // The set exists from the first call on, even when the list is empty. An empty set lets no
    // graphic through, whereas no set at all means no restriction.
    if (!m_only)
        m_only.emplace();
    for (const GraphicPtr &graphic : graphics) {
        if (!graphic)
            continue;
        m_only->insert(graphic.get());
        // The set compares bare addresses. Holding the graphics here keeps an address from being
        // reused by another graphic, which would then pass the test by accident.
        m_restrictionKeepAlive.push_back(graphic);
    }
}

QRectF VTPDFFixup::exportBoundsForPageIndex(size_t index) const
{
    // The initial region has width -1, so the canvas area applies until setExportRegion is called.
    // A width of 0 already counts as a set region.
    if (m_exportRegion.width() >= 0.0)
        return m_exportRegion;
    if (index < m_pages.size())
        return m_pages[index].canvasRect;
    return {};
}

// Shifts the rectangle to the area's origin, flips y so that the rectangle's lower edge becomes
// its PDF origin, and scales last. In an area (0, 0, 100, 200), the rectangle (10, 20, 30, 40)
// becomes (10, 140, 30, 40), and with a scale of 2 it becomes (20, 280, 60, 80).
QRectF VTPDFFixup::pageRectForCanvasRect(const QRectF &rect, const QRectF &area) const
{
    QRectF page(rect.x() - area.x(), area.y() + area.height() - (rect.y() + rect.height()), rect.width(), rect.height());
    if (m_scale != 1.0)
        page = QRectF(page.x() * m_scale, page.y() * m_scale, page.width() * m_scale, page.height() * m_scale);
    return page;
}

std::optional<size_t> VTPDFFixup::targetPageForJump(const DocumentJump &jump, std::optional<size_t> fromPage) const
{
    if (!jump.isValid() || m_pages.empty())
        return std::nullopt;
    const size_t count = m_pages.size();
    switch (jump.type()) {
    case DocumentJumpType::HighlightObject:
    case DocumentJumpType::CenterOnPoint:
    case DocumentJumpType::ZoomToRect:
    case DocumentJumpType::GivenModel: {
        const std::shared_ptr<VTModel> target = jump.model();
        // A canvas that was not exported matches no page and yields none. If a model is listed
        // twice, the first page wins.
        for (size_t i = 0; i < count; ++i)
            if (target && m_pages[i].model == target.get())
                return i;
        return std::nullopt;
    }
    case DocumentJumpType::PreviousModel:
        if (!fromPage)
            return std::nullopt;
        // Previous and next wrap around. With three pages, previous from page 0 gives 2 and next
        // from page 2 gives 0; with a single page both lead back to page 0.
        return *fromPage == 0 ? count - 1 : *fromPage - 1;
    case DocumentJumpType::NextModel:
        if (!fromPage)
            return std::nullopt;
        return *fromPage + 1 >= count ? 0 : *fromPage + 1;
    }
    return std::nullopt;
}

QTransform VTPDFFixup::pageTransform(const QRectF &mediaBox, const QRectF &canvasRect, const std::optional<QTransform> &scale)
{
    QPointF origin = canvasRect.topLeft();
    QSizeF size = canvasRect.size();
    if (scale) {
        origin = scale->map(origin);
        size = scale->mapRect(QRectF(QPointF(), size)).size();
    }
    const double dx = mediaBox.x() + (size.width() - mediaBox.width()) / 2.0 - origin.x();
    const double dy = (size.height() + mediaBox.height()) / 2.0 - mediaBox.y() - origin.y();
    // The matrix flips y and translates but does not scale, so callers must scale a point before
    // mapping it. With a zero origin and canvas and media box both 100 by 200, the point (10, 20)
    // maps to (10, 180).
    return QTransform(1, 0, 0, -1, dx, dy);
}

std::optional<QPointF> VTPDFFixup::destinationPointForJump(const DocumentJump &jump, size_t targetPage,
                                                           const QRectF &mediaBox) const
{
    // Guards the index into m_pages, since targetPage comes from outside when this is called
    // directly.
    if (targetPage >= m_pages.size())
        return std::nullopt;
    const QRectF canvasRect = m_pages[targetPage].canvasRect;
    std::optional<QTransform> scale;
    QSizeF size = canvasRect.size();
    if (m_scale != 1.0) {
        scale = QTransform::fromScale(m_scale, m_scale);
        size = QSizeF(size.width() * m_scale, size.height() * m_scale);
    }
    QPointF point;
    switch (jump.type()) {
    case DocumentJumpType::ZoomToRect:
        point = jump.zoomRect().topLeft();
        if (scale)
            point = scale->map(point);
        break;
    case DocumentJumpType::CenterOnPoint:
        point = QPointF(size.width() / 2.0, size.height() / 2.0);
        break;
    case DocumentJumpType::HighlightObject:
        if (const GraphicPtr graphic = jump.graphic())
            point = graphic->frame().topLeft();
        if (scale)
            point = scale->map(point);
        break;
    // Jumps to a whole canvas keep the point (0, 0), which needs no scaling.
    default:
        break;
    }
    return pageTransform(mediaBox, canvasRect, scale).map(point);
}

QString VTPDFFixup::pdfDateString(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    // The digits are the date's own local time, so the offset has to go with them. An offset of
    // -12600 seconds gives 210 minutes and the ending -03'30'; the sign is taken from the offset
    // because abs drops it.
    const int offset = date.offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("D:%1%2%3'%4'")
        .arg(date.toString(QStringLiteral("yyyyMMddHHmmss")))
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Null and empty differ here: with no creator, a null modifier gives none, while an empty but
// non-null one is returned as an empty string. Two different names are joined by a line break, and
// equal ones appear once.
std::optional<QString> VTPDFFixup::authorFor(const QString &creator, const QString &modifier)
{
    if (creator.isEmpty())
        return modifier.isNull() ? std::nullopt : std::optional<QString>(modifier);
    if (modifier.isEmpty() || creator == modifier)
        return creator;
    return creator + QLatin1Char('\n') + modifier;
}

bool VTPDFFixup::fixup(Error *error)
{
    try {
        QString missing;
        // Each run starts from m_source and not from m_fixed, so running fixup again with other
        // settings does not add the annotations twice.
        const std::unique_ptr<PDFEditingModule::Editor> editor = PDFEditing::open(m_source, "rendering", true, &missing);
        if (!editor) {
            m_fixed.reset();
            return setError(error, fixupError(missing));
        }
        PDFEditingModule::Editor &pdf = *editor;
        const size_t pageCount = pdf.pageCount();
        // The PDF and the page list may differ in length; only pages present in both are touched.
        const size_t count = std::min(pageCount, m_pages.size());

        // Page boxes are settled in a pass of their own before any link is made. A link on the
        // first page may lead to the last one, and its destination is computed from that page's
        // media box.
        for (size_t i = 0; i < count; ++i) {
            if (m_pages[i].drawnPageSize)
                pdf.setMediaBox(i, QRectF(QPointF(), *m_pages[i].drawnPageSize));
            // With two or more pages this replaces the box set just above. A canvas of 800 by 600
            // at scale 0.5 gets a box of 400 by 300.
            if (m_pages.size() >= 2) {
                QSizeF size = m_pages[i].renderingSize;
                if (m_scale != 1.0)
                    size *= m_scale;
                pdf.setMediaBox(i, QRectF(QPointF(), size));
            }
        }
        for (size_t i = 0; i < count; ++i) {
            const QRectF area = exportBoundsForPageIndex(i);
            // A std::function is used because the lambda calls itself for groups.
            std::function<void(const GraphicList &)> annotate = [&](const GraphicList &graphics) {
                // Graphics are listed front-most first, so the backward walk adds annotations from
                // back to front.
                for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
                    const Graphic *graphic = it->get();
                    if (!graphic)
                        continue;
                    // Groups are opened before the restriction is tested. Members are therefore
                    // judged one by one: a member in the set is annotated even if its group is
                    // not, and listing only the group does not admit its members.
                    if (const auto *group = dynamic_cast<const Group *>(graphic))
                        annotate(group->graphics());
                    if (m_only && !m_only->count(graphic))
                        continue;
                    // Frames that merely touch the area's edge, or have no width or height, do not
                    // intersect and get no annotation.
                    if (!graphic->frame().intersects(area))
                        continue;
                    const QRectF rect = pageRectForCanvasRect(graphic->frame(), area);
                    if (const auto link = graphic->link()) {
                        switch (link->linkType()) {
                        case VTLinkType::URL:
                            pdf.addURILink(i, rect, link->url().toEncoded());
                            break;
                        case VTLinkType::Jump: {
                            std::optional<PDFEditingModule::PagePoint> destination;
                            if (const auto jump = link->documentJump()) {
                                // Jump targets are found in m_pages, which can be longer than the
                                // PDF, so the index is checked before mediaBox is asked for that
                                // page.
                                if (const auto target = targetPageForJump(*jump, i); target && *target < pageCount) {
                                    if (const auto point = destinationPointForJump(*jump, *target, pdf.mediaBox(*target)))
                                        destination = PDFEditingModule::PagePoint {*target, *point};
                                }
                            }
                            pdf.addPageLink(i, rect, destination);
                            break;
                        }
                        case VTLinkType::File: {
                            const QUrl url = link->fileURL();
                            if (url.isValid() && !url.isEmpty())
                                pdf.addURILink(i, rect, url.toEncoded());
                            break;
                        }
                        default:
                            break;
                        }
                    }
                    if (m_exportNotes) {
                        // Trimming serves only the test for blank notes; the text is written with
                        // its own spaces and line breaks.
                        const QString notes = graphic->notes().text();
                        if (!notes.trimmed().isEmpty())
                            pdf.addNote(i, rect, notes);
                    }
                }
            };
            annotate(m_pages[i].graphics);
        }

        if (m_info) {
            if (const auto author = authorFor(m_info->creator, m_info->lastModifier))
                pdf.setInfoText("/Author", *author);
            if (m_info->creationDate.isValid())
                pdf.setInfoString("/CreationDate", pdfDateString(m_info->creationDate).toUtf8());
            if (m_info->modificationDate.isValid())
                pdf.setInfoString("/ModDate", pdfDateString(m_info->modificationDate).toUtf8());
            if (!m_info->producingApplication.isEmpty())
                pdf.setInfoText("/Creator", m_info->producingApplication);
            if (!m_info->title.isEmpty())
                pdf.setInfoText("/Title", m_info->title);
            else
                pdf.removeInfo("/Title");
            // Subject is a standard entry; the other three are entries of their own, which
            // PDF readers list among the document's custom properties.
            const std::pair<const char *, const QString *> described[] = {{"/Subject", &m_info->subject},
                                                                         {"/Copyright", &m_info->copyright},
                                                                         {"/Version", &m_info->version},
                                                                         {"/Description", &m_info->description}};
            for (const auto &[key, value] : described) {
                if (!value->isEmpty())
                    pdf.setInfoText(key, *value);
            }
            // The writer's XMP packet would contradict the information just written.
            pdf.removeMetadata();
        }

        m_fixed = pdf.write();
        return true;
    } catch (const std::exception &exception) {
        // Drops the result of an earlier successful run, so fixedPDF cannot hand out a PDF that
        // does not match the reported failure.
        m_fixed.reset();
        return setError(error, fixupError(QString::fromUtf8(exception.what())));
    }
}

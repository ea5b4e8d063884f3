#include "VTQLDocument.h"

#include "GraphDocument.h"
#include "TavloPlistReader.h"

#include <TavloShapes/FileFormat/PlistKeys.h>

#include <Vanta/Error.h>
#include <Vanta/VFCompression.h>

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>

#include <functional>

namespace {

/// A picture file of a package's "QuickLook" folder, or empty (missing, a link, too large).
QByteArray storedPackagePicture(const QString &packagePath, const QString &name)
{
    const QString path = QDir(packagePath).filePath(PlistKeys::PackageQuickLookFolder + QLatin1Char('/') + name);
    const QFileInfo info(path);
    if (!info.isFile() || info.isSymLink())
        return {};
    return TavloPlistReader::readFile(path, VTQLDocument::maximumStoredPictureBytes, nullptr).value_or(QByteArray());
}

/// Scans the head of an XML property list as its text arrives: the prologue, "<plist>",
/// "<dict>", then key and data pairs, up to the first key that is not a picture. Anything
/// outside that narrow form (entities, other values, attributes on the pairs) makes the
/// scan give up, and the caller reads the file as a whole.
class LeadingPictureScanner
{
public:

    enum class Result { NeedMore, Done, Unreadable };

    LeadingPictureScanner(QByteArray *thumbnail, QByteArray *preview) : m_thumbnail(thumbnail), m_preview(preview) {}

    Result feed(const QByteArray &text)
    {
        m_text += text;
        // Text beyond a picture of the largest stored size (in base64, with its line breaks)
        // is not worth holding: such content is left to the whole read and its limits.
        if (m_text.size() > 2 * VTQLDocument::maximumStoredPictureBytes)
            return Result::Unreadable;
        while (m_state != State::Finished) {
            switch (step()) {
            case Step::Progress: break;
            case Step::NeedMore: return Result::NeedMore;
            case Step::Unreadable: return Result::Unreadable;
            }
        }
        return Result::Done;
    }

private:
    enum class State { Prologue, BeforeDictionary, BeforeKey, BeforeData, Finished };
    enum class Step { Progress, NeedMore, Unreadable };

    /// The next markup `<...>` from m_at, skipping whitespace; false when it is incomplete.
    /// Unexpected text before it makes `bad` true.
    bool nextTag(QByteArrayView *tag, bool *bad)
    {
        qsizetype at = m_at;
        while (at < m_text.size() && QChar::isSpace(uchar(m_text[at])))
            ++at;
        if (at == m_text.size())
            return false;
        if (m_text[at] != '<') {
            *bad = true;
            return false;
        }
        const qsizetype end = m_text.indexOf('>', at);
        if (end < 0)
            return false;
        *tag = QByteArrayView(m_text).sliced(at, end + 1 - at);
        m_at = end + 1;
        return true;
    }

    /// The text up to the closing `</name>`, the closing tag consumed; false when incomplete.
    bool textUntil(QByteArrayView closing, QByteArrayView *text, bool *bad)
    {
        const qsizetype end = QByteArrayView(m_text).indexOf(closing, m_at);
        if (end < 0)
            return false;
        *text = QByteArrayView(m_text).sliced(m_at, end - m_at);
        if (text->contains('<') || text->contains('&'))
            *bad = true;
        m_at = end + closing.size();
        return true;
    }

    Step step()
    {
        const qsizetype start = m_at;
        bool bad = false;
        QByteArrayView tag;
        QByteArrayView text;
        auto needMore = [&] {
            m_at = start;
            return bad ? Step::Unreadable : Step::NeedMore;
        };
        switch (m_state) {
        case State::Prologue:
            if (!nextTag(&tag, &bad))
                return needMore();
            if (tag.startsWith("<?xml") || tag.startsWith("<!DOCTYPE"))
                return Step::Progress;
            if (!tag.startsWith("<plist") || !(tag.size() == 7 || tag[6] == ' '))
                return Step::Unreadable;
            m_state = State::BeforeDictionary;
            return Step::Progress;
        case State::BeforeDictionary:
            if (!nextTag(&tag, &bad))
                return needMore();
            if (tag != "<dict>")
                return Step::Unreadable;
            m_state = State::BeforeKey;
            return Step::Progress;
        case State::BeforeKey:
            if (!nextTag(&tag, &bad))
                return needMore();
            if (tag == "</dict>" || tag == "<dict/>") {
                m_state = State::Finished;
                return Step::Progress;
            }
            if (tag != "<key>")
                return Step::Unreadable;
            if (!textUntil("</key>", &text, &bad))
                return needMore();
            if (bad)
                return Step::Unreadable;
            m_target = text == "QuickLookThumbnail" ? m_thumbnail : text == "QuickLookPreview" ? m_preview : nullptr;
            m_state = m_target ? State::BeforeData : State::Finished; // another key: the pictures are over
            return Step::Progress;
        case State::BeforeData:
            if (!nextTag(&tag, &bad))
                return needMore();
            if (tag != "<data>")
                return Step::Unreadable;
            if (!textUntil("</data>", &text, &bad))
                return needMore();
            if (bad)
                return Step::Unreadable;
            *m_target = QByteArray::fromBase64(text.toByteArray());
            // What is read is never needed again.
            m_text.remove(0, m_at);
            m_at = 0;
            m_state = State::BeforeKey;
            return Step::Progress;
        case State::Finished:
            break;
        }
        return Step::Progress;
    }

    QByteArray m_text;
    qsizetype m_at = 0;
    State m_state = State::Prologue;
    QByteArray *m_target = nullptr;
    QByteArray *m_thumbnail;
    QByteArray *m_preview;
};

} // namespace

namespace {

/// The scan over content that `next` hands out chunk by chunk (empty at the end).
bool scanLeadingPictures(const std::function<QByteArray()> &next, QByteArray *thumbnailPNG, QByteArray *previewPDF)
{
    QByteArray chunk = next();
    // Other content (binary or text property lists, anything else) fails the XML scan at once.
    VFStreamDecompressor decompressor(VFDataCompression(chunk));
    QByteArray thumbnail, preview;
    LeadingPictureScanner scanner(&thumbnail, &preview);
    LeadingPictureScanner::Result result = LeadingPictureScanner::Result::NeedMore;
    for (; !chunk.isEmpty() && result == LeadingPictureScanner::Result::NeedMore; chunk = next()) {
        QByteArray text;
        if (!decompressor.write(chunk, &text, nullptr))
            return false;
        result = scanner.feed(text);
    }
    if (result != LeadingPictureScanner::Result::Done)
        return false;
    *thumbnailPNG = std::move(thumbnail);
    *previewPDF = std::move(preview);
    return true;
}

// Small chunks: the scan stops soon after the pictures, and little beyond them is inflated.
constexpr qsizetype scanChunk = 16 * 1024;

} // namespace

namespace VTQLDocumentReading {

bool readLeadingPictures(const QByteArray &bytes, QByteArray *thumbnailPNG, QByteArray *previewPDF)
{
    qsizetype at = 0;
    return scanLeadingPictures(
        [&] {
            const QByteArray chunk = bytes.mid(at, scanChunk);
            at += chunk.size();
            return chunk;
        },
        thumbnailPNG, previewPDF);
}

} // namespace VTQLDocumentReading

VTQLDocument::~VTQLDocument() = default;

QByteArray VTQLDocument::storedThumbnailAtURL(const QString &path)
{
    if (QFileInfo(path).isDir())
        return storedPackagePicture(path, QStringLiteral("Thumbnail.png"));
    // Only the head of the file is read, however large the document is.
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    QByteArray thumbnail, preview;
    if (!scanLeadingPictures([&] { return file.read(scanChunk); }, &thumbnail, &preview))
        return {};
    return thumbnail;
}

std::unique_ptr<VTQLDocument> VTQLDocument::initWithURL(const QString &path, Error *error)
{
    std::unique_ptr<VTQLDocument> result(new VTQLDocument);
    result->m_path = path;
    result->m_package = QFileInfo(path).isDir();
    if (result->m_package) {
        result->m_thumbnailPNG = storedPackagePicture(path, QStringLiteral("Thumbnail.png"));
        result->m_previewPDF = storedPackagePicture(path, QStringLiteral("Preview.pdf"));
    } else {
        std::optional<QByteArray> bytes = TavloPlistReader::readFile(path, TavloPlistReader::maximumFileSize, error);
        if (!bytes)
            return nullptr;
        if (!VTQLDocumentReading::readLeadingPictures(*bytes, &result->m_thumbnailPNG, &result->m_previewPDF)
            || result->m_thumbnailPNG.isEmpty()) {
            // Nothing stored to show where a thumbnailer looks first: the file is read whole
            // now, and the picture keys count wherever they are in it.
            result->m_plist = TavloPlistReader::dictionaryFromData(*bytes, error, &result->m_compression);
            if (!result->m_plist)
                return nullptr;
            result->m_thumbnailPNG = result->m_plist->value(PlistKeys::QuickLookThumbnail).toData();
            result->m_previewPDF = result->m_plist->value(PlistKeys::QuickLookPreview).toData();
        }
    }
    if (result->m_thumbnailPNG.isEmpty() && !result->document(error))
        return nullptr;
    return result;
}

GraphDocument *VTQLDocument::document(Error *error)
{
    if (m_document)
        return m_document.get();
    auto document = std::make_unique<GraphDocument>();
    if (m_package) {
        // A package's images are files beside its property list, read through the package.
        if (!document->readFromURL(m_path, QString(), error))
            return nullptr;
    } else {
        if (!m_plist)
            m_plist = readTavloPlistFromPath(QString(), m_path, nullptr, &m_compression, error);
        if (!m_plist || !document->readFromPropertyList(*m_plist, m_compression, error))
            return nullptr;
        m_plist.reset(); // the model holds everything from here on
    }
    m_document = std::move(document);
    return m_document.get();
}

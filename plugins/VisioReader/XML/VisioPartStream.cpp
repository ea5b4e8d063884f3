/*
 * Reads a drawing's XML on a thread of its own and hands it to the importer as a sequence of
 * parts: page begins and ends, shapes, connects and other whole elements. readParts walks the
 * reader and publish gathers parts into batches, which wait in m_ready until next() takes them;
 * that queue is bounded, so a slow importer holds the reading back. Used trees travel the other
 * way, from giveBack through m_given and m_spent, and are freed on the reading thread. One mutex
 * and one condition variable serve both directions, and an End part closes the sequence.
 */
#include "VisioPartStream.h"

#include <libxml/xmlreader.h>

#include <algorithm>
#include <optional>

namespace {

/// Parts handed over together: one hand-over per part would cost more than a small shape.
constexpr size_t BatchSize = 16;

VisioStreamPart partOfKind(VisioStreamPart::Kind kind, VisioElementCopy tree = {})
{
    VisioStreamPart part;
    part.kind = kind;
    part.tree = std::move(tree);
    return part;
}

} // namespace

void VisioPartStream::keepFirstError(void *reason, xmlError *error)
{
    auto *first = static_cast<QString *>(reason);
    if (first->isEmpty() && error && error->message)
        *first = QString::fromUtf8(error->message).trimmed();
}

bool VisioPartStream::isNamed(xmlTextReader *reader, const char *name)
{
    const xmlChar *local = xmlTextReaderConstLocalName(reader);
    return local && xmlStrEqual(local, reinterpret_cast<const xmlChar *>(name));
}

QString VisioPartStream::attribute(xmlTextReader *reader, const char *name, bool *present)
{
    // The reader returns a copy that belongs to the caller, hence the xmlFree below. `present`
    // tells a missing attribute from an empty one.
    xmlChar *value = xmlTextReaderGetAttribute(reader, reinterpret_cast<const xmlChar *>(name));
    if (present)
        *present = value != nullptr;
    if (!value)
        return {};
    QString result = QString::fromUtf8(reinterpret_cast<const char *>(value));
    xmlFree(value);
    return result.isNull() ? QString(QLatin1String("")) : result;
}

VisioPartStream::VisioPartStream(xmlTextReader *reader, bool stencil, const QString &firstError)
    : m_reader(reader)
    , m_stencil(stencil)
    , m_firstError(firstError)
{
    // Input consumed before this point is not charged to the first part.
    m_consumed = xmlTextReaderByteConsumed(m_reader);
    xmlTextReaderSetStructuredErrorHandler(m_reader, keepFirstError, &m_firstError);
    m_batch.reserve(BatchSize);
    // Started last, because read() uses the error handler, the byte count and the batch set up
    // above. From here until the join the reader belongs to that thread.
    m_thread = std::thread([this] { read(); });
}

VisioPartStream::~VisioPartStream()
{
    {
        // Set under the mutex so that a publish about to wait cannot miss it. The thread notices
        // it when it next hands over a batch.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
    // The reader outlives the stream: its errors no longer go to a string that is gone.
    xmlTextReaderSetStructuredErrorHandler(m_reader, nullptr, nullptr);
}

void VisioPartStream::read()
{
    try {
        readParts();
    } catch (...) {
        // An exception that left the thread's function would end the program, so it is kept for
        // next() to throw on the importer's side.
        std::lock_guard lock(m_mutex);
        m_failure = std::current_exception();
    }
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
    }
    m_changed.notify_all();
}

bool VisioPartStream::publish(VisioStreamPart part, bool flush)
{
    const qint64 consumed = xmlTextReaderByteConsumed(m_reader);
    // The reader can report fewer bytes than before, or -1 on failure. After 1000, a report of
    // 1400 gives the part 400 bytes; a following -1 gives 0 and leaves m_consumed at 1400.
    part.inputBytes = std::max<qint64>(0, consumed - m_consumed);
    m_consumed = std::max(m_consumed, consumed);
    m_batchBytes += part.inputBytes;
    m_batch.push_back(std::move(part));
    if (!flush && m_batch.size() < BatchSize && m_batchBytes < MaximumReadyBytes / 4)
        return true;
    // Declared outside the locked block, so the trees are freed after the mutex is released.
    std::vector<VisioElementCopy> spent;
    {
        std::unique_lock lock(m_mutex);
        // The room is checked before the batch goes in, so the queue can exceed its limits by one
        // batch.
        m_changed.wait(lock, [this] {
            return m_stopping || m_ready.empty()
                || (m_ready.size() < MaximumReadyParts && m_readyBytes < MaximumReadyBytes);
        });
        if (m_stopping)
            return false;
        for (VisioStreamPart &ready : m_batch)
            m_ready.push_back(std::move(ready));
        m_readyBytes += m_batchBytes;
        spent.swap(m_spent);
    }
    m_batch.clear();
    m_batchBytes = 0;
    m_changed.notify_all();
    return true; // the spent trees are freed here, away from the importer
}

bool VisioPartStream::readParts()
{
    using Kind = VisioStreamPart::Kind;
    // Where the reader stands: inside "Pages", a "Page" and its "Shapes" or "Connects"; and
    // whether the page has begun (a shape came, or connects that glue).
    bool inPages = false, inPage = false, inShapes = false, inConnects = false, pageBegun = false;
    const auto endPage = [&] {
        inPage = inShapes = inConnects = pageBegun = false;
        return publish(partOfKind(Kind::PageEnd), false);
    };
    xmlTextReader *r = m_reader;
    // The reader has to stand on the root element, whose depth is 0: pages are then at depth 2 and
    // their shapes at 4. An empty root has nothing to read and goes straight to the End part.
    int status = xmlTextReaderIsEmptyElement(r) == 1 ? 0 : xmlTextReaderRead(r);
    while (status == 1) {
        const int type = xmlTextReaderNodeType(r);
        const int depth = xmlTextReaderDepth(r);
        if (type == XML_READER_TYPE_END_ELEMENT) {
            if (depth == 0)
                break;
            if (depth == 1)
                inPages = false;
            else if (depth == 2 && inPage && !endPage())
                return false;
            else if (depth == 3)
                inShapes = inConnects = false;
            status = xmlTextReaderRead(r);
            continue;
        }
        if (type != XML_READER_TYPE_ELEMENT) {
            status = xmlTextReaderRead(r);
            continue;
        }
        const bool empty = xmlTextReaderIsEmptyElement(r) == 1;
        if (depth == 1 && isNamed(r, "Pages")) {
            inPages = !empty;
            status = xmlTextReaderRead(r);
            continue;
        }
        // The elements handed over whole, as the kind of part they make; masters stay for the
        // whole read, longer than the reader's document, so their copies keep none of it.
        std::optional<Kind> whole;
        if (depth == 1)
            whole = Kind::TopLevel;
        else if (depth == 4 && inShapes && isNamed(r, "Shape"))
            whole = Kind::Shape;
        else if (depth == 4 && inConnects && isNamed(r, "Connect"))
            whole = Kind::Connect;
        if (whole) {
            const bool keepsDocument = !(depth == 1 && isNamed(r, "Masters"));
            // Expanding loads the whole element but leaves the reader on its start tag.
            // xmlTextReaderNext then steps over the content, which a plain read would walk into.
            const xmlNode *element = xmlTextReaderExpand(r);
            if (!element && *whole != Kind::Shape)
                break;
            pageBegun = pageBegun || *whole == Kind::Shape;
            if (!publish(partOfKind(*whole, VisioElementCopy::of(element, keepsDocument)), false))
                return false;
            if (!element)
                break; // a shape the input breaks off in still begins its page, without the shape
            status = xmlTextReaderNext(r);
            continue;
        }
        if (depth == 2 && inPages && isNamed(r, "Page")) {
            VisioStreamPart page = partOfKind(Kind::PageBegin);
            page.id = attribute(r, "ID");
            page.name = attribute(r, "Name", &page.hasName);
            page.nameU = attribute(r, "NameU");
            page.backPage = attribute(r, "BackPage", &page.hasBackPage);
            if (!publish(std::move(page), false))
                return false;
            inPage = true;
            // The reader reports no end tag for an empty element, so the page is ended here.
            if (empty && !endPage())
                return false;
            status = xmlTextReaderRead(r);
            continue;
        }
        if (depth == 3 && inPage && isNamed(r, "PageSheet") && !pageBegun) {
            if (!publish(partOfKind(Kind::PageSheet, VisioElementCopy::of(xmlTextReaderExpand(r), false)), false))
                return false;
            status = xmlTextReaderNext(r);
            continue;
        }
        if (depth == 3 && inPage && isNamed(r, "Shapes")) {
            inShapes = !empty;
            status = xmlTextReaderRead(r);
            continue;
        }
        if (depth == 3 && inPage && isNamed(r, "Connects")) {
            // A stencil's page that has no shape has no canvas to glue on.
            const bool glues = pageBegun || !m_stencil;
            if (glues) {
                pageBegun = true;
                if (!publish(partOfKind(Kind::ConnectsBegin), false))
                    return false;
            }
            inConnects = glues && !empty;
            status = inConnects ? xmlTextReaderRead(r) : xmlTextReaderNext(r);
            continue;
        }
        status = xmlTextReaderNext(r); // anything else is passed over whole
    }
    if (inPage && !endPage())
        return false; // the page the damage broke off keeps its shapes
    VisioStreamPart end = partOfKind(Kind::End);
    // Leaving the loop after a failed expand keeps status at 1; the recorded error is then what
    // marks the damage.
    end.damaged = status == -1 || !m_firstError.isEmpty();
    end.reason = m_firstError;
    // The flush sends off the last batch however small it is; otherwise next() would not receive
    // it.
    return publish(std::move(end), true);
}

VisioStreamPart VisioPartStream::next()
{
    if (m_taken.empty() && !m_endTaken) {
        std::unique_lock lock(m_mutex);
        // Returned trees are passed on under the lock that is needed here anyway, which saves
        // giveBack one of its own.
        for (VisioElementCopy &tree : m_given)
            m_spent.push_back(std::move(tree));
        m_given.clear();
        m_changed.wait(lock, [this] { return !m_ready.empty() || m_ended; });
        // Parts read before the failure are still delivered; the exception comes once they are
        // used up.
        if (m_ready.empty() && m_failure)
            std::rethrow_exception(m_failure);
        // Takes the whole queue at once, so the calls that follow are served from m_taken without
        // locking.
        m_taken.swap(m_ready);
        m_readyBytes = 0;
        lock.unlock();
        m_changed.notify_all();
    }
    // Reached when the thread ended with nothing left, and on each call after the End part, which
    // then returns another End without waiting.
    if (m_taken.empty()) {
        m_endTaken = true;
        return partOfKind(VisioStreamPart::Kind::End);
    }
    VisioStreamPart part = std::move(m_taken.front());
    m_taken.pop_front();
    m_endTaken = part.kind == VisioStreamPart::Kind::End;
    return part;
}

void VisioPartStream::giveBack(VisioElementCopy tree)
{
    // m_given is not guarded by the mutex, so this has to be called on the same thread as next().
    if (tree)
        m_given.push_back(std::move(tree));
}

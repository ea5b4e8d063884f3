#pragma once
// The parts of a streamed Visio XML document, read ahead on a thread of their own: while the
// importer makes graphics of one shape, the parser already expands the next ones. Each part
// that carries elements comes as a tree of its own (a copy the reader cannot take back), in
// file order, a few dozen at a time; trees the importer is done with go back to the reading
// thread to be freed there.
//
// The reader stands on the "VisioDocument" start element when the stream takes it; nothing
// else may use it until the stream is gone. The thread ends when the document or the input
// does, or when the stream is destroyed (on any path out of a read).

#include "VisioElementCopy.h"

#include <QtCore/QString>

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

struct _xmlTextReader;

/// One part of the document: a top-level element (colours, style sheets, masters...), a page's
/// start and end, its sheet, each top-level shape, the start of its connects and each connect.
struct VisioStreamPart
{
    enum class Kind { TopLevel, PageBegin, PageSheet, Shape, ConnectsBegin, Connect, PageEnd, End };
    Kind kind = Kind::End;
    /// The part's element, copied (top-level parts, the page sheet, shapes and connects);
    /// none for a shape the input breaks off in, which still begins its page.
    VisioElementCopy tree;
    /// A page's "ID", "Name", "NameU" and "BackPage", and which of the last three it has.
    QString id, name, nameU, backPage;
    bool hasName = false, hasBackPage = false;
    /// At the end: whether the document broke off, and the parser's first complaint.
    bool damaged = false;
    QString reason;
    /// About how many bytes of the input the part was read from.
    qint64 inputBytes = 0;
};

class VisioPartStream
{
public:
    /// Parts kept ready at most (the shapes parsed ahead of the importer), and the input they
    /// may stand for: a file of few huge shapes is not held whole.
    static constexpr size_t MaximumReadyParts = 64;
    static constexpr qint64 MaximumReadyBytes = qint64(1) << 20;

    /// Starts reading `reader`; `stencil`: the connects of a page without shapes are passed
    /// over, as a stencil makes no canvas for such a page. `firstError` is what the parser
    /// said before the stream took over, if anything.
    VisioPartStream(_xmlTextReader *reader, bool stencil, const QString &firstError);
    /// Stops the reading thread (at its next part) and waits for it.
    ~VisioPartStream();
    VisioPartStream(const VisioPartStream &) = delete;
    VisioPartStream &operator=(const VisioPartStream &) = delete;

    /// The next part, waiting for it; after the end, the end again. Rethrows what the
    /// reading thread threw (out of memory).
    VisioStreamPart next();
    /// A tree the importer is done with, freed on the reading thread.
    void giveBack(VisioElementCopy tree);

    /// A reader's error handler: keeps the first error the parser reports in the QString.
    static void keepFirstError(void *reason, struct _xmlError *error);
    /// Whether the reader stands on an element of that local name.
    static bool isNamed(_xmlTextReader *reader, const char *name);
    /// An attribute of the reader's element; a null string when absent (`present` false).
    static QString attribute(_xmlTextReader *reader, const char *name, bool *present = nullptr);

private:
    void read();
    /// Hands `part` over; false when the stream is being stopped.
    bool publish(VisioStreamPart part, bool flush);
    bool readParts();

    _xmlTextReader *m_reader;
    bool m_stencil;
    QString m_firstError;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<VisioStreamPart> m_ready;
    qint64 m_readyBytes = 0;
    std::vector<VisioElementCopy> m_spent;
    bool m_stopping = false;
    bool m_ended = false;
    std::exception_ptr m_failure;

    // The reading thread's own: parts not handed over yet. The importer's own: parts taken.
    std::vector<VisioStreamPart> m_batch;
    qint64 m_batchBytes = 0;
    qint64 m_consumed = 0;
    std::deque<VisioStreamPart> m_taken;
    std::vector<VisioElementCopy> m_given;
    bool m_endTaken = false;

    std::thread m_thread;
};

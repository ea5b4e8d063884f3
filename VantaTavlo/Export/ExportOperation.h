#pragma once
// One unit of export work: it produces file wrappers and writes them at its URL, records
// what it wrote and the last error, and can be cancelled from another thread. What it
// produces was prepared on the main thread from copies of the document, so an operation
// touches no live document object while it runs.
//
// Writes never destroy what was at the URL before they succeed: the result is built beside
// it and exchanged in one step, and a cancelled or failed export leaves the old item.

#include <VantaTavloApp/VantaTavloAppExport.h>

#include "FileWrapper.h"

#include <TavloShapes/Export/ExportType.h>

#include <Vanta/Error.h>

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <atomic>
#include <functional>
#include <optional>
#include <vector>

/// Whether the running export was cancelled; long steps ask it as they go.
using ExportCancelled = std::function<bool()>;

class VANTATAVLOAPP_EXPORT ExportOperation
{
public:
    virtual ~ExportOperation();

    std::optional<QString> url() const { return m_url; }
    void setUrl(const std::optional<QString> &url) { m_url = url; }
    std::optional<ExportType> type() const { return m_type; }
    void setType(std::optional<ExportType> type) { m_type = type; }
    const std::optional<Error> &exportError() const { return m_exportError; }
    void setExportError(const Error &error) { m_exportError = error; }
    const QStringList &exportURLs() const { return m_exportURLs; }

    void cancel() { m_cancelled.store(true); }
    bool isCancelled() const { return m_cancelled.load(); }
    /// The check handed to steps.
    ExportCancelled cancellation() const
    {
        return [this] { return isCancelled(); };
    }
    /// Whether it ran (or was given up) and will do nothing more.
    bool isFinished() const { return m_finished.load(); }

    /// The entry when a queue runs it: the export step, then the completion block unless
    /// the operation was cancelled.
    virtual void main();
    /// The export step alone (run directly when an export must finish on the calling thread).
    virtual void exportMainOperation() {}
    void setCompletionBlock(std::function<void()> block) { m_completionBlock = std::move(block); }

    /// Replaces what is at the URL by `wrapper`; nothing is changed when the operation has
    /// been cancelled by then. Answers whether it was written.
    bool writeOutWithExportedFile(const FileWrapper &wrapper);

protected:
    void addExportURL(const QString &path) { m_exportURLs.append(path); }
    bool fail(const Error &error)
    {
        m_exportError = error;
        return false;
    }

private:
    std::optional<QString> m_url;
    std::optional<ExportType> m_type;
    std::optional<Error> m_exportError;
    QStringList m_exportURLs;
    std::atomic<bool> m_cancelled {false};
    std::atomic<bool> m_finished {false};
    std::function<void()> m_completionBlock;
};

/// An export request that has nothing to produce.
class VANTATAVLOAPP_EXPORT EmptyOperation : public ExportOperation
{
public:
    void main() override;
};

/// The step of one output: the wrappers it yields (none when it has nothing or failed; a
/// failure fills `error`). It may run on any thread.
using ExportStep = std::function<std::optional<std::vector<FileWrapper>>(Error *error, const ExportCancelled &cancelled)>;

/// One file (or one folder item) made by a block.
class VANTATAVLOAPP_EXPORT SingleFileExportOperation : public ExportOperation
{
public:
    using ExportBlock = std::function<std::optional<FileWrapper>(Error *error, const ExportCancelled &cancelled)>;
    explicit SingleFileExportOperation(ExportBlock block)
        : m_exportBlock(std::move(block))
    {
    }
    /// The block of a step that yields one item (its first wrapper).
    static ExportBlock blockOfStep(const ExportStep &step);
    void exportMainOperation() override;

private:
    ExportBlock m_exportBlock;
};

/// The outliner package of a document or of some graphics.
class VANTATAVLOAPP_EXPORT OutlinerExportOperation : public SingleFileExportOperation
{
public:
    explicit OutlinerExportOperation(const ExportStep &step);
};

/// The SVG of canvases or of a selection.
class VANTATAVLOAPP_EXPORT SVGExportOperation : public SingleFileExportOperation
{
public:
    explicit SVGExportOperation(const ExportStep &step);
};

/// One file per planned output: a single output goes to the URL itself, several go into a
/// folder there, each under its own unique name.
class VANTATAVLOAPP_EXPORT MultiFileExportOperation : public ExportOperation
{
public:
    struct Item
    {
        QString filename;
        ExportStep step;
    };
    explicit MultiFileExportOperation(std::vector<Item> items)
        : m_items(std::move(items))
    {
    }
    const std::vector<Item> &items() const { return m_items; }
    void exportMainOperation() override;

private:
    bool writeFolder(const std::vector<std::vector<FileWrapper>> &first);
    std::vector<Item> m_items;
};

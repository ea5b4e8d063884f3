#include "ExportOperation.h"

#include "ExportNames.h"

#include <TavloShapes/Document/TavloErrors.h>

#include <Vanta/VFFileUtilities.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>

#include <cstdio>

namespace {

Error cancelledError()
{
    const QString text = QCoreApplication::translate("ExportOperation", "The export was cancelled.");
    return Error(TavloErrors::Domain, TavloErrors::WrongTypeOrExportFailed, text, text);
}

QString withoutExtension(const QString &path)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
}

} // namespace

ExportOperation::~ExportOperation() = default;

void ExportOperation::main()
{
    if (!isCancelled())
        exportMainOperation();
    m_finished.store(true);
    if (!isCancelled() && m_completionBlock)
        m_completionBlock();
    m_completionBlock = nullptr;
}

bool ExportOperation::writeOutWithExportedFile(const FileWrapper &wrapper)
{
    if (isCancelled() || !m_url)
        return false;
    Error error;
    const bool written = VFReplaceItemAtomically(
        *m_url,
        [this, &wrapper](const QString &staged, Error *problem) {
            if (!wrapper.writeNew(staged, problem))
                return false;
            // The last moment to give up: the old item is still in place.
            return isCancelled() ? setError(problem, cancelledError()) : true;
        },
        &error);
    if (!written) {
        if (!isCancelled())
            fail(error);
        return false;
    }
    addExportURL(*m_url);
    return true;
}

void EmptyOperation::main()
{
    std::fputs("CHOSEN EXPORT CONFIGURATION NOT YET IMPLEMENTED.  Expect no output.\n", stdout);
    std::fflush(stdout);
    ExportOperation::main();
}

SingleFileExportOperation::ExportBlock SingleFileExportOperation::blockOfStep(const ExportStep &step)
{
    return [step](Error *error, const ExportCancelled &cancelled) -> std::optional<FileWrapper> {
        std::optional<std::vector<FileWrapper>> wrappers = step ? step(error, cancelled) : std::nullopt;
        if (!wrappers || wrappers->empty())
            return std::nullopt;
        return wrappers->front();
    };
}

OutlinerExportOperation::OutlinerExportOperation(const ExportStep &step)
    : SingleFileExportOperation(blockOfStep(step))
{
}

SVGExportOperation::SVGExportOperation(const ExportStep &step)
    : SingleFileExportOperation(blockOfStep(step))
{
}

void SingleFileExportOperation::exportMainOperation()
{
    if (isCancelled() || !url())
        return;
    Error error;
    const std::optional<FileWrapper> wrapper = m_exportBlock ? m_exportBlock(&error, cancellation()) : std::nullopt;
    if (!wrapper) {
        if (!error.isNull())
            fail(error);
        return;
    }
    writeOutWithExportedFile(*wrapper);
}

void MultiFileExportOperation::exportMainOperation()
{
    if (isCancelled() || !url())
        return;
    std::vector<std::vector<FileWrapper>> produced;
    if (m_items.size() == 1) {
        Error error;
        std::optional<std::vector<FileWrapper>> wrappers = m_items.front().step(&error, cancellation());
        if (isCancelled())
            return;
        if (!wrappers && !error.isNull()) {
            fail(error);
            return;
        }
        if (wrappers && wrappers->size() == 1) {
            // One file: it goes to the URL itself, whatever the wrapper calls itself.
            writeOutWithExportedFile(wrappers->front());
            return;
        }
        produced.push_back(wrappers.value_or(std::vector<FileWrapper>()));
    }
    writeFolder(produced);
}

bool MultiFileExportOperation::writeFolder(const std::vector<std::vector<FileWrapper>> &first)
{
    if (type() && !ExportTypes::directoryShouldHaveFileExtension(*type()))
        setUrl(withoutExtension(*url()));
    const QString folder = *url();
    QStringList written;
    Error error;
    const bool replaced = VFReplaceItemAtomically(
        folder,
        [&](const QString &staged, Error *problem) {
            if (!QDir().mkpath(staged))
                return setError(problem, Error(TavloErrors::Domain, TavloErrors::WriteFailed,
                                               QCoreApplication::translate("ExportOperation",
                                                                           "The folder \"%1\" could not be made.")
                                                   .arg(QFileInfo(folder).fileName())));
            QSet<QString> used;
            for (size_t index = 0; index < m_items.size(); ++index) {
                if (isCancelled())
                    return setError(problem, cancelledError());
                std::optional<std::vector<FileWrapper>> wrappers;
                if (index < first.size()) {
                    wrappers = first[index];
                } else {
                    Error stepError;
                    wrappers = m_items[index].step(&stepError, cancellation());
                    if (!wrappers && !stepError.isNull())
                        setExportError(stepError);
                }
                if (!wrappers)
                    continue;
                for (const FileWrapper &wrapper : *wrappers) {
                    if (wrapper.preferredFilename().isEmpty())
                        continue;
                    // Twins get numbers, as a name already in the folder would.
                    const QString name = ExportNames::fileSystemName(wrapper.preferredFilename());
                    QString unique = name;
                    const QFileInfo parts(name);
                    const QString base = parts.suffix().isEmpty() ? name : parts.completeBaseName();
                    const QString extension = parts.suffix().isEmpty() ? QString() : QLatin1Char('.') + parts.suffix();
                    for (int n = 2; used.contains(unique); ++n)
                        unique = ExportNames::fileSystemName(QStringLiteral("%1 %2%3").arg(base).arg(n).arg(extension));
                    used.insert(unique);
                    if (!wrapper.writeNew(staged + QLatin1Char('/') + unique, problem))
                        return false;
                    written.append(folder + QLatin1Char('/') + unique);
                }
            }
            if (isCancelled())
                return setError(problem, cancelledError());
            if (written.isEmpty())
                return setError(problem, Error());
            return true;
        },
        &error);
    if (!replaced) {
        if (!isCancelled() && !error.isNull())
            fail(error);
        return false;
    }
    for (const QString &path : written)
        addExportURL(path);
    return true;
}

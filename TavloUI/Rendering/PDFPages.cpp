#include "PDFPages.h"

#include <TavloUI/PDFPages/PDFPagesModule.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLoggingCategory>

#include <dlfcn.h>

Q_LOGGING_CATEGORY(lcPDFPages, "vanta.pdfpages", QtWarningMsg)

namespace PDFPages {

namespace {

/// The module's table, loaded once from the folder of this library; none when it is missing
/// or of another version (said once in the log).
const PDFPagesModule::Functions *module()
{
    static const PDFPagesModule::Functions *const loaded = []() -> const PDFPagesModule::Functions * {
        Dl_info self {};
        if (!::dladdr(reinterpret_cast<const void *>(&module), &self) || !self.dli_fname) {
            qCWarning(lcPDFPages) << "The folder of the rendering library is unknown: PDF pages cannot be read";
            return nullptr;
        }
        const QString path = QFileInfo(QFile::decodeName(self.dli_fname)).absoluteDir().filePath(
            QString::fromLatin1(PDFPagesModule::FileName));
        void *handle = ::dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qCWarning(lcPDFPages).noquote() << "PDF pages cannot be read:" << QString::fromLocal8Bit(::dlerror());
            return nullptr;
        }
        using Entry = const PDFPagesModule::Functions *(*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, PDFPagesModule::EntryName));
        const PDFPagesModule::Functions *functions = entry ? entry() : nullptr;
        if (!functions || functions->version != PDFPagesModule::Version) {
            qCWarning(lcPDFPages).noquote() << "PDF pages cannot be read:" << path << "is of another version";
            return nullptr;
        }
        return functions; // kept loaded for the life of the process
    }();
    return loaded;
}

} // namespace

QImage firstPage(const Source &source, const std::function<double(const QSizeF &points)> &pixelsPerPoint)
{
    const PDFPagesModule::Functions *functions = module();
    return functions ? functions->firstPage(source.path, source.data, pixelsPerPoint) : QImage();
}

std::optional<QByteArray> postScript(const QByteArray &pdf, QString *reason)
{
    const PDFPagesModule::Functions *functions = module();
    if (!functions) {
        *reason = QStringLiteral("The PDF support of VantaTavlo (%1) is missing.").arg(QLatin1String(PDFPagesModule::FileName));
        return std::nullopt;
    }
    QByteArray converted;
    if (!functions->postScript(pdf, &converted, reason))
        return std::nullopt;
    return converted;
}

} // namespace PDFPages

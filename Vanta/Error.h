#pragma once
// Errors that reach a caller or the user: a domain, a code, a localized description,
// a reason and an optional underlying error. Returned through Error* out-parameters.

#include <Vanta/VantaExport.h>

#include <QtCore/QString>
#include <QtCore/QVariantMap>

#include <memory>

class VANTA_EXPORT Error
{
public:
    Error() = default;
    Error(QString domain, int code, QString localizedDescription, QString reason = {});

    bool isNull() const { return m_domain.isEmpty() && m_code == 0; }
    const QString &domain() const { return m_domain; }
    int code() const { return m_code; }
    const QString &localizedDescription() const { return m_description; }
    const QString &localizedFailureReason() const { return m_reason; }
    const QVariantMap &userInfo() const { return m_userInfo; }
    const Error *underlyingError() const { return m_underlying.get(); }

    void setLocalizedDescription(const QString &text) { m_description = text; }
    void setLocalizedFailureReason(const QString &text) { m_reason = text; }
    void setUserInfoValue(const QString &key, const QVariant &value) { m_userInfo.insert(key, value); }
    void setUnderlyingError(const Error &error);

    /// Whether this error or one it wraps has the given domain and code.
    bool hasUnderlyingError(const QString &domain, int code) const;

    /// "description (reason)" followed by the underlying errors, one per line; for logs.
    QString toString() const;

    /// Writes the error to the log, with a context line.
    void log(const QString &context) const;

private:
    QString m_domain;
    int m_code = 0;
    QString m_description;
    QString m_reason;
    QVariantMap m_userInfo;
    std::shared_ptr<const Error> m_underlying;
};

/// Stores `error` in `out` when the caller asked for it; always returns false, so
/// `return setError(error, ...)` ends a failing bool function in one line.
inline bool setError(Error *out, Error error)
{
    if (out)
        *out = std::move(error);
    return false;
}

/// The error domain of the foundation itself, and its codes.
namespace VantaErrors {
inline constexpr const char *Domain = "com.vantaworks.foundation";
enum Code {
    Unknown = 1,
    FileRead = 2,
    FileWrite = 3,
    FileNotFound = 4,
    FileExists = 5,
    PropertyListMalformed = 10,
    PropertyListTooDeep = 11,
    PropertyListUnsupported = 12,
    CompressionFailed = 20,
    DecompressionFailed = 21,
    DecompressionLimitExceeded = 22,
    PluginMetadataInvalid = 30,
    PluginLoadFailed = 31,
    PluginDuplicate = 32,
    PluginIncompatible = 33,
    TypeUnknown = 40,
    TypeInvalid = 41,
    TypeDuplicate = 42,
};
}

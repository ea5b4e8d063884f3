#pragma once
// Where the decryption of a document gets its passwords: usually a prompt that asks the user,
// once for every attempt. Passwords travel as VFPassword, whose bytes are wiped when it goes.

#include <Vanta/VantaExport.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

class Error;

namespace VantaErrors {
/// The codes of the foundation's domain (VantaErrors::Domain) for encrypted documents.
enum EncryptionCode {
    DecryptionFailed = 26, ///< an encrypted document that cannot be read or that no password opens
    UserCancelled = 3072,  ///< the user declined a request, e.g. cancelled a password prompt
};
} // namespace VantaErrors

/// A password's bytes (UTF-8), overwritten with zeros when the object is destroyed or
/// assigned over. Move-only, so no copy outlives it.
class VANTA_EXPORT VFPassword
{
public:
    VFPassword() = default;
    /// Takes `bytes`; the caller's array is emptied.
    explicit VFPassword(QByteArray &&bytes);
    /// The UTF-8 bytes of `text`; `text` is overwritten and emptied.
    static VFPassword fromText(QString &text);
    ~VFPassword();
    VFPassword(VFPassword &&other) noexcept;
    VFPassword &operator=(VFPassword &&other) noexcept;
    VFPassword(const VFPassword &) = delete;
    VFPassword &operator=(const VFPassword &) = delete;

    const char *data() const { return m_bytes.constData(); }
    qsizetype size() const { return m_bytes.size(); }
    bool isEmpty() const { return m_bytes.isEmpty(); }

private:
    void wipe();
    QByteArray m_bytes;
};

class VANTA_EXPORT VFCMSKeySource
{
public:
    virtual ~VFCMSKeySource();
    /// The password for attempt `count` (1 for the first; a wrong password asks again with the
    /// next count), shown with `hint` when there is one. None with `error` set when there is
    /// no password, e.g. VantaErrors::UserCancelled when the user cancelled.
    virtual std::optional<VFPassword> promptForPassword(int count, const QString &hint, Error *error) = 0;
    /// Whether a password may be asked for at all; when not, an encrypted document fails
    /// with VantaErrors::DecryptionFailed without asking.
    virtual bool isUserInteractionAllowed() const = 0;
};

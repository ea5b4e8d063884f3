#pragma once
// The table of functions the libcrypto module (libVantaDecryption.so) gives the decryption of
// encrypted documents (VFDocumentEncryptionSettings): a CMS structure read once, then opened
// with one password after another. The rules of what may be asked and how often stay with the
// caller; the module only reads and decrypts. Both sides are built together, so C++ types
// cross it; the version guards against a stale module beside a newer library.

#include <QtCore/QByteArray>
#include <QtCore/QByteArrayView>

#include <memory>

namespace VFDecryptionModule {

inline constexpr int Version = 1;
inline constexpr const char *FileName = "libVantaDecryption.so";
inline constexpr const char *EntryName = "vt_decryption_functions";

/// What a CMS structure is, for one who has a password.
enum class Kind {
    Damaged,        ///< not read, or of a content type that holds no encrypted document
    ForPassword,    ///< enveloped data with a password recipient, or encrypted data under a password-based scheme
    ForCertificate, ///< enveloped data without a password recipient
    ForKey,         ///< encrypted data under a scheme that takes a bare key
};

/// What one password did.
enum class Attempt { Opened, WrongPassword, Damaged };

/// An encrypted document read, for a password. The library's error queue is left as it was
/// found by every call.
class PasswordEncryptedDocument
{
public:
    virtual ~PasswordEncryptedDocument() = default;
    /// The most rounds of key derivation a password is put through: PBKDF2's iteration count,
    /// or that of the PKCS #5 v1.5 / #12 schemes; 0 when the scheme bounds its own work.
    virtual long keyDerivationIterations() const = 0;
    /// Decrypts with `password` (which is neither kept nor changed): the document's bytes in
    /// `plain` when it opened. Encrypted data has no check of its own but the cipher's padding,
    /// which a wrong password passes now and then.
    virtual Attempt open(QByteArrayView password, QByteArray *plain) = 0;
};

struct Functions
{
    int version;
    /// The CMS structure in `bytes` (DER or BER), what it is in `kind`, and when that is
    /// Kind::ForPassword, the document to open with a password (none otherwise).
    std::unique_ptr<PasswordEncryptedDocument> (*read)(const QByteArray &bytes, Kind *kind);
};

} // namespace VFDecryptionModule

#pragma once
// Encrypted documents: a CMS structure (DER or BER) holding the document's bytes, either
// enveloped data with a password recipient (RFC 3211: a key-encryption key derived from the
// password wraps the content key) or encrypted data whose content-encryption algorithm is a
// password-based scheme (PBES2 and the other PKCS #5 / #12 schemes). The key source supplies
// the password; a wrong one asks again with a higher count until the source gives none.
// Encrypted data carries no check of its own beyond the cipher's padding, which one wrong
// password in a few hundred passes: the caller's test of what a document of its kind begins
// with tells such a result from the document, and it too asks again.
//
// Failures: VantaErrors::DecryptionFailed for a structure that cannot be read or that no
// password opens (damaged, truncated, for a certificate or a bare key), and for any
// encrypted document when the key source allows no interaction, or whose key derivation asks
// for more than MaximumKeyDerivationIterations rounds (a file could otherwise hold the
// application for hours after each password); the key source's own error
// (VantaErrors::UserCancelled) when it gives no password; DecryptionFailed too when the
// decryption support (the libcrypto module installed beside this library, loaded the first
// time an encrypted document is opened) is missing or of another version.

#include <Vanta/VantaExport.h>
#include <Vanta/VFCMSKeySource.h>

#include <QtCore/QByteArray>

#include <functional>
#include <optional>

class Error;

class VANTA_EXPORT VFDocumentEncryptionSettings
{
public:
    /// The most rounds of password-based key derivation a document may ask for, well above
    /// what encrypting tools use (a few thousand to about a million); some three seconds.
    static constexpr long MaximumKeyDerivationIterations = 5'000'000;

    /// Whether `bytes` begin like a CMS enveloped-data or encrypted-data structure.
    static bool isEncryptedData(const QByteArray &bytes);

    /// Whether encrypted documents can be opened: the decryption support is there (and loaded,
    /// the first time this or decryptContents asks for it).
    static bool isDecryptionAvailable();

    /// Whether decrypted bytes are a document of the caller's kind.
    using ContentTest = std::function<bool(const QByteArray &plain)>;

    /// The document's plain bytes: `bytes` decrypted with a password from `keys` when they
    /// are encrypted, `bytes` themselves when they are not. A password whose result
    /// `isDocument` refuses counts as wrong. None with `error` on failure.
    static std::optional<QByteArray> decryptContents(const QByteArray &bytes, VFCMSKeySource &keys, Error *error,
                                                     const ContentTest &isDocument = {});
};

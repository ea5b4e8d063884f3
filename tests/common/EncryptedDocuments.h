#pragma once
// Encrypted documents made at run time with libcrypto, as the encrypting tools write them:
// CMS enveloped data for a password (RFC 3211), CMS encrypted data under a password-based
// scheme (PBES2), and for the cases no password opens, enveloped data for a bare key and
// encrypted data under a bare key. A scripted key source (ScriptedKeys.h) stands in for the user.

#include "common/ScriptedKeys.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QStringList>

#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/x509.h>

#include <cstring>
#include <memory>

namespace EncryptedDocuments {

namespace detail {

inline QByteArray toBytes(CMS_ContentInfo *cms)
{
    unsigned char *der = nullptr;
    const int size = cms ? i2d_CMS_ContentInfo(cms, &der) : 0;
    QByteArray bytes = size > 0 ? QByteArray(reinterpret_cast<const char *>(der), size) : QByteArray();
    OPENSSL_free(der);
    CMS_ContentInfo_free(cms);
    return bytes;
}

/// A DER element: tag, length, contents.
inline QByteArray element(quint8 tag, const QByteArray &contents)
{
    QByteArray out(1, char(tag));
    const qsizetype n = contents.size();
    if (n < 0x80) {
        out.append(char(n));
    } else {
        QByteArray length;
        for (qsizetype rest = n; rest > 0; rest >>= 8)
            length.prepend(char(rest & 0xff));
        out.append(char(0x80 | length.size()));
        out.append(length);
    }
    return out + contents;
}

/// An envelope for `plain` with the recipient `addRecipient` adds.
template <typename AddRecipient>
QByteArray envelope(const QByteArray &plain, AddRecipient addRecipient)
{
    BIO *in = BIO_new_mem_buf(plain.constData(), int(plain.size()));
    CMS_ContentInfo *cms = CMS_encrypt(nullptr, in, EVP_aes_256_cbc(), CMS_BINARY | CMS_PARTIAL);
    const bool made = cms && addRecipient(cms) && CMS_final(cms, in, nullptr, CMS_BINARY) == 1;
    BIO_free(in);
    if (!made) {
        CMS_ContentInfo_free(cms);
        return {};
    }
    return toBytes(cms);
}

} // namespace detail

/// `plain` in CMS enveloped data whose one recipient is `password` (PBKDF2 of `iterations`
/// rounds, the library's default when -1; AES key wrap).
inline QByteArray envelopedForPassword(const QByteArray &plain, const QByteArray &password, int iterations = -1)
{
    return detail::envelope(plain, [&](CMS_ContentInfo *cms) {
        // The envelope owns (and frees) the copy.
        auto *copy = static_cast<unsigned char *>(OPENSSL_memdup(password.constData(), size_t(password.size())));
        return CMS_add0_recipient_password(cms, iterations, NID_undef, NID_undef, copy, password.size(), nullptr)
            != nullptr;
    });
}

/// `plain` in CMS enveloped data whose one recipient holds a bare 128-bit key.
inline QByteArray envelopedForKey(const QByteArray &plain)
{
    return detail::envelope(plain, [](CMS_ContentInfo *cms) {
        auto *key = static_cast<unsigned char *>(OPENSSL_malloc(16));
        auto *id = static_cast<unsigned char *>(OPENSSL_malloc(4));
        RAND_bytes(key, 16);
        std::memcpy(id, "key1", 4);
        return CMS_add0_recipient_key(cms, NID_undef, key, 16, id, 4, nullptr, nullptr, nullptr) != nullptr;
    });
}

/// `plain` in CMS encrypted data under PBES2 (PBKDF2 of `iterations` rounds with HMAC-SHA256,
/// AES-256-CBC).
inline QByteArray encryptedForPassword(const QByteArray &plain, const QByteArray &password, int iterations = 2048)
{
    unsigned char salt[16];
    RAND_bytes(salt, sizeof salt);
    X509_ALGOR *scheme = PKCS5_pbe2_set_iv(EVP_aes_256_cbc(), iterations, salt, sizeof salt, nullptr, NID_hmacWithSHA256);
    EVP_CIPHER_CTX *context = EVP_CIPHER_CTX_new();
    QByteArray cipher(plain.size() + 32, Qt::Uninitialized);
    int written = 0;
    int last = 0;
    auto *out = reinterpret_cast<unsigned char *>(cipher.data());
    const bool made = scheme && context
        && EVP_PBE_CipherInit(scheme->algorithm, password.constData(), int(password.size()), scheme->parameter, context, 1) == 1
        && EVP_CipherUpdate(context, out, &written, reinterpret_cast<const unsigned char *>(plain.constData()),
                            int(plain.size())) == 1
        && EVP_CipherFinal_ex(context, out + written, &last) == 1;
    EVP_CIPHER_CTX_free(context);
    unsigned char *algorithm = nullptr;
    const int algorithmSize = made ? i2d_X509_ALGOR(scheme, &algorithm) : 0;
    X509_ALGOR_free(scheme);
    if (!made || algorithmSize <= 0)
        return {};
    cipher.truncate(written + last);
    const QByteArray algorithmDER(reinterpret_cast<const char *>(algorithm), algorithmSize);
    OPENSSL_free(algorithm);
    using detail::element;
    // ContentInfo { id-encryptedData, [0] EncryptedData { 0, { id-data, scheme, [0] cipher } } }
    const QByteArray info = element(0x30, element(0x06, QByteArray::fromHex("2a864886f70d010701")) + algorithmDER
                                              + element(0x80, cipher));
    return element(0x30, element(0x06, QByteArray::fromHex("2a864886f70d010706"))
                             + element(0xa0, element(0x30, element(0x02, QByteArray(1, '\0')) + info)));
}

/// `plain` in CMS encrypted data under a bare AES-128 key.
inline QByteArray encryptedForKey(const QByteArray &plain)
{
    unsigned char key[16];
    RAND_bytes(key, sizeof key);
    BIO *in = BIO_new_mem_buf(plain.constData(), int(plain.size()));
    CMS_ContentInfo *cms = CMS_EncryptedData_encrypt(in, EVP_aes_128_cbc(), key, sizeof key, CMS_BINARY);
    BIO_free(in);
    return detail::toBytes(cms);
}

} // namespace EncryptedDocuments

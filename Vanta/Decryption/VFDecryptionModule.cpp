// The libcrypto side of the decryption of encrypted documents, loaded the first time one is
// opened.
#include "VFDecryptionModule.h"

#include <openssl/asn1.h>
#include <openssl/cms.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/objects.h>
#include <openssl/x509.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

using VFDecryptionModule::Attempt;
using VFDecryptionModule::Kind;

struct FreeCMS
{
    void operator()(CMS_ContentInfo *cms) const { CMS_ContentInfo_free(cms); }
};
struct FreeAlgorithm
{
    void operator()(X509_ALGOR *algorithm) const { X509_ALGOR_free(algorithm); }
};
struct FreeBIO
{
    void operator()(BIO *bio) const { BIO_free(bio); }
};
struct FreeCipher
{
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CMSPtr = std::unique_ptr<CMS_ContentInfo, FreeCMS>;
using AlgorithmPtr = std::unique_ptr<X509_ALGOR, FreeAlgorithm>;

/// Leaves the library's error queue as it was found when it goes.
class ErrorQueueMark
{
public:
    ErrorQueueMark() { ERR_set_mark(); }
    ~ErrorQueueMark() { ERR_pop_to_mark(); }
    ErrorQueueMark(const ErrorQueueMark &) = delete;
    ErrorQueueMark &operator=(const ErrorQueueMark &) = delete;
};

bool hasPasswordRecipient(CMS_ContentInfo *cms)
{
    STACK_OF(CMS_RecipientInfo) *recipients = CMS_get0_RecipientInfos(cms);
    for (int i = 0; recipients && i < sk_CMS_RecipientInfo_num(recipients); ++i)
        if (CMS_RecipientInfo_type(sk_CMS_RecipientInfo_value(recipients, i)) == CMS_RECIPINFO_PASS)
            return true;
    return false;
}

/// Reads the header of the DER element at `p`, which must have `tag` and `tagClass` and fit in
/// the `remaining` bytes of its enclosing element; `p` is left on its contents.
bool readHeader(const unsigned char *&p, long remaining, int tag, int tagClass, long *length, bool *constructed)
{
    const unsigned char *start = p;
    int foundTag = 0;
    int foundClass = 0;
    const int flags = ASN1_get_object(&p, length, &foundTag, &foundClass, remaining);
    if ((flags & 0x80) || foundTag != tag || foundClass != tagClass || *length > remaining - long(p - start))
        return false;
    *constructed = flags & V_ASN1_CONSTRUCTED;
    return true;
}

/// Goes into the constructed element at `p`: `p` on its contents, `remaining` their length.
bool enter(const unsigned char *&p, long &remaining, int tag, int tagClass = V_ASN1_UNIVERSAL)
{
    long length = 0;
    bool constructed = false;
    if (!readHeader(p, remaining, tag, tagClass, &length, &constructed) || !constructed)
        return false;
    remaining = length;
    return true;
}

/// Steps over the element at `p`.
bool skip(const unsigned char *&p, long &remaining, int tag)
{
    const unsigned char *start = p;
    long length = 0;
    bool constructed = false;
    if (!readHeader(p, remaining, tag, V_ASN1_UNIVERSAL, &length, &constructed))
        return false;
    p += length;
    remaining -= long(p - start);
    return true;
}

/// The content-encryption algorithm of an encrypted-data structure:
/// ContentInfo { type, [0] EncryptedData { version, EncryptedContentInfo { type, algorithm, ... } } }.
/// The DER encoding of `cms` (definite lengths), empty when it has none.
QByteArray derOf(CMS_ContentInfo *cms)
{
    unsigned char *der = nullptr;
    const int size = i2d_CMS_ContentInfo(cms, &der);
    if (size <= 0)
        return {};
    QByteArray bytes(reinterpret_cast<const char *>(der), size);
    OPENSSL_free(der);
    return bytes;
}

/// Goes into the body of ContentInfo { type, [0] body { version, ... } } in `der`: `p` is left
/// on what follows the body's version, `remaining` the length of the rest of the body.
bool enterBody(const QByteArray &der, const unsigned char *&p, long &remaining)
{
    p = reinterpret_cast<const unsigned char *>(der.constData());
    remaining = long(der.size());
    return !der.isEmpty() && enter(p, remaining, V_ASN1_SEQUENCE) && skip(p, remaining, V_ASN1_OBJECT)
        && enter(p, remaining, 0, V_ASN1_CONTEXT_SPECIFIC) && enter(p, remaining, V_ASN1_SEQUENCE)
        && skip(p, remaining, V_ASN1_INTEGER);
}

AlgorithmPtr contentEncryptionAlgorithm(CMS_ContentInfo *cms)
{
    const QByteArray der = derOf(cms);
    const unsigned char *p = nullptr;
    long remaining = 0;
    if (!enterBody(der, p, remaining) || !enter(p, remaining, V_ASN1_SEQUENCE) || !skip(p, remaining, V_ASN1_OBJECT))
        return nullptr;
    return AlgorithmPtr(d2i_X509_ALGOR(nullptr, &p, remaining));
}

/// The rounds of key derivation `algorithm` asks for: PBKDF2's iteration count, within PBES2
/// or alone, or the PKCS #5 v1.5 / #12 schemes' count; 0 for anything else (scrypt bounds its
/// own memory and work).
long derivationIterations(const X509_ALGOR &algorithm)
{
    const auto integer = [](const ASN1_INTEGER *value) {
        const long count = value ? ASN1_INTEGER_get(value) : 0;
        return count < 0 ? LONG_MAX : count;
    };
    const int nid = OBJ_obj2nid(algorithm.algorithm);
    if (nid == NID_id_pbkdf2) {
        auto *parameters = static_cast<PBKDF2PARAM *>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), algorithm.parameter));
        const long count = parameters ? integer(parameters->iter) : 0;
        PBKDF2PARAM_free(parameters);
        return count;
    }
    if (nid == NID_pbes2) {
        auto *parameters = static_cast<PBE2PARAM *>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBE2PARAM), algorithm.parameter));
        const long count = parameters && parameters->keyfunc ? derivationIterations(*parameters->keyfunc) : 0;
        PBE2PARAM_free(parameters);
        return count;
    }
    auto *parameters = static_cast<PBEPARAM *>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBEPARAM), algorithm.parameter));
    const long count = parameters ? integer(parameters->iter) : 0;
    PBEPARAM_free(parameters);
    return count;
}

/// The most rounds of key derivation any password recipient of enveloped data asks for:
/// ContentInfo { type, [0] EnvelopedData { version, [0] originator OPTIONAL,
/// SET { ..., [3] PasswordRecipientInfo { version, [0] keyDerivationAlgorithm, ... } } } }.
long passwordRecipientIterations(CMS_ContentInfo *cms)
{
    const QByteArray der = derOf(cms);
    const unsigned char *p = nullptr;
    long remaining = 0;
    if (!enterBody(der, p, remaining))
        return 0;
    const unsigned char *const end = p + remaining;
    const unsigned char *originator = p;
    long originatorLength = remaining;
    if (enter(originator, originatorLength, 0, V_ASN1_CONTEXT_SPECIFIC)) {
        p = originator + originatorLength;
        remaining = long(end - p);
    }
    if (!enter(p, remaining, V_ASN1_SET))
        return 0;
    long most = 0;
    while (remaining > 0) {
        const unsigned char *recipient = p;
        long recipientRemaining = remaining;
        long length = 0;
        bool constructed = false;
        const unsigned char *start = p;
        int tag = 0;
        int tagClass = 0;
        const int flags = ASN1_get_object(&p, &length, &tag, &tagClass, remaining);
        if ((flags & 0x80) || length > remaining - long(p - start))
            return most;
        p += length;
        remaining -= long(p - start);
        if (tag != 3 || tagClass != V_ASN1_CONTEXT_SPECIFIC)
            continue;
        if (!enter(recipient, recipientRemaining, 3, V_ASN1_CONTEXT_SPECIFIC)
            || !skip(recipient, recipientRemaining, V_ASN1_INTEGER))
            continue;
        // The key-derivation algorithm, tagged [0] in place of its SEQUENCE.
        const unsigned char *algorithm = recipient;
        long algorithmLength = recipientRemaining;
        if (!readHeader(algorithm, recipientRemaining, 0, V_ASN1_CONTEXT_SPECIFIC, &algorithmLength, &constructed)
            || !constructed)
            continue;
        QByteArray asSequence = QByteArray(reinterpret_cast<const char *>(recipient), long(algorithm - recipient) + algorithmLength);
        asSequence[0] = char(0x30);
        const auto *q = reinterpret_cast<const unsigned char *>(asSequence.constData());
        AlgorithmPtr derivation(d2i_X509_ALGOR(nullptr, &q, long(asSequence.size())));
        if (derivation)
            most = std::max(most, derivationIterations(*derivation));
    }
    return most;
}

/// Whether the algorithm derives its key from a password (PBES2, PKCS #5 v1.5, PKCS #12).
bool isPasswordBased(const X509_ALGOR &algorithm)
{
    return EVP_PBE_find(EVP_PBE_TYPE_OUTER, OBJ_obj2nid(algorithm.algorithm), nullptr, nullptr, nullptr) == 1;
}

QByteArray memoryContents(BIO *bio)
{
    char *data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    return size > 0 ? QByteArray(data, qsizetype(size)) : QByteArray();
}

Attempt openEnveloped(CMS_ContentInfo *cms, QByteArrayView password, QByteArray *plain)
{
    // The library neither keeps nor changes the password.
    auto *bytes = reinterpret_cast<unsigned char *>(const_cast<char *>(password.data()));
    if (CMS_decrypt_set1_password(cms, bytes, password.size()) != 1)
        return Attempt::WrongPassword;
    std::unique_ptr<BIO, FreeBIO> out(BIO_new(BIO_s_mem()));
    if (!out || CMS_decrypt(cms, nullptr, nullptr, nullptr, out.get(), CMS_BINARY) != 1)
        return Attempt::Damaged;
    *plain = memoryContents(out.get());
    return Attempt::Opened;
}

Attempt openEncrypted(CMS_ContentInfo *cms, const X509_ALGOR &algorithm, QByteArrayView password, QByteArray *plain)
{
    ASN1_OCTET_STRING **content = CMS_get0_content(cms);
    if (!content || !*content || password.size() > INT_MAX)
        return Attempt::Damaged;
    const int inputSize = ASN1_STRING_length(*content);
    std::unique_ptr<EVP_CIPHER_CTX, FreeCipher> context(EVP_CIPHER_CTX_new());
    if (!context
        || EVP_PBE_CipherInit(algorithm.algorithm, password.data(), int(password.size()), algorithm.parameter,
                              context.get(), 0) != 1)
        return Attempt::Damaged;
    const int block = EVP_CIPHER_CTX_get_block_size(context.get());
    if (inputSize < 0 || inputSize > INT_MAX - 2 * block)
        return Attempt::Damaged;
    QByteArray out(qsizetype(inputSize) + 2 * block, Qt::Uninitialized);
    auto *into = reinterpret_cast<unsigned char *>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(context.get(), into, &written, ASN1_STRING_get0_data(*content), inputSize) != 1)
        return Attempt::Damaged;
    // A wrong key shows as a bad padding at the end.
    if (EVP_CipherFinal_ex(context.get(), into + written, &last) != 1)
        return Attempt::WrongPassword;
    out.truncate(written + last);
    *plain = std::move(out);
    return Attempt::Opened;
}

/// Enveloped data with a password recipient (RFC 3211).
class EnvelopedDocument final : public VFDecryptionModule::PasswordEncryptedDocument
{
public:
    explicit EnvelopedDocument(CMSPtr cms) : m_cms(std::move(cms)), m_iterations(passwordRecipientIterations(m_cms.get())) {}

    long keyDerivationIterations() const override { return m_iterations; }

    Attempt open(QByteArrayView password, QByteArray *plain) override
    {
        const ErrorQueueMark mark;
        return openEnveloped(m_cms.get(), password, plain);
    }

private:
    CMSPtr m_cms;
    long m_iterations;
};

/// Encrypted data under a password-based scheme.
class EncryptedDataDocument final : public VFDecryptionModule::PasswordEncryptedDocument
{
public:
    EncryptedDataDocument(CMSPtr cms, AlgorithmPtr algorithm)
        : m_cms(std::move(cms)), m_algorithm(std::move(algorithm)), m_iterations(derivationIterations(*m_algorithm))
    {
    }

    long keyDerivationIterations() const override { return m_iterations; }

    Attempt open(QByteArrayView password, QByteArray *plain) override
    {
        const ErrorQueueMark mark;
        return openEncrypted(m_cms.get(), *m_algorithm, password, plain);
    }

private:
    CMSPtr m_cms;
    AlgorithmPtr m_algorithm;
    long m_iterations;
};

std::unique_ptr<VFDecryptionModule::PasswordEncryptedDocument> read(const QByteArray &bytes, Kind *kind)
{
    const ErrorQueueMark mark;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    CMSPtr cms(d2i_CMS_ContentInfo(nullptr, &p, long(bytes.size())));
    *kind = Kind::Damaged;
    if (!cms)
        return nullptr;
    switch (OBJ_obj2nid(CMS_get0_type(cms.get()))) {
    case NID_pkcs7_enveloped:
        if (!hasPasswordRecipient(cms.get())) {
            *kind = Kind::ForCertificate;
            return nullptr;
        }
        *kind = Kind::ForPassword;
        return std::make_unique<EnvelopedDocument>(std::move(cms));
    case NID_pkcs7_encrypted: {
        AlgorithmPtr algorithm = contentEncryptionAlgorithm(cms.get());
        if (!algorithm || !isPasswordBased(*algorithm)) {
            *kind = Kind::ForKey;
            return nullptr;
        }
        *kind = Kind::ForPassword;
        return std::make_unique<EncryptedDataDocument>(std::move(cms), std::move(algorithm));
    }
    default:
        return nullptr;
    }
}

constexpr VFDecryptionModule::Functions Table {VFDecryptionModule::Version, &read};

} // namespace

extern "C" Q_DECL_EXPORT const void *vt_decryption_functions()
{
    return &Table;
}

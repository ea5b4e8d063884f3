/*
 * Recognises encrypted CMS documents, opens them through a decryption module loaded at run time,
 * and implements the password type that carries the secret from the key source to that module.
 * decryptContents hands unencrypted bytes straight back; otherwise it has the module read the
 * structure, turns down what a password cannot or should not open, and then alternates between
 * prompting and trying. A password lives for one round of that loop, so its destructor wipes it
 * before the next prompt.
 */
#include "VFDocumentEncryptionSettings.h"

#include "Error.h"
#include "VFCMSKeySource.h"
#include "VFLocalization.h"
#include "VFRuntimeModule.h"

#include <Vanta/Decryption/VFDecryptionModule.h>

#include <QtCore/QLoggingCategory>

#include <string.h>

Q_LOGGING_CATEGORY(lcDecryption, "vanta.decryption", QtWarningMsg)

namespace {

VF_STRING_TABLE(EncryptionStrings);

Error decryptionError(const QString &reason)
{
    return Error(VantaErrors::Domain, VantaErrors::DecryptionFailed,
                 EncryptionStrings::tr("The encrypted document could not be opened."), reason);
}

QString damaged()
{
    return EncryptionStrings::tr("The encrypted document is damaged or incomplete.");
}

/// The decryption module's table, loaded once; none when it is missing or of another version.
const VFDecryptionModule::Functions *decryption()
{
    // The static is initialised once even when threads race, and it keeps whatever the first load
    // gave: after a failed load, later calls do not try again.
    static const auto *const loaded = static_cast<const VFDecryptionModule::Functions *>(
        VFRuntimeModule::table(VFDecryptionModule::FileName, VFDecryptionModule::EntryName, VFDecryptionModule::Version,
                               lcDecryption(), "Encrypted documents cannot be opened"));
    return loaded;
}

} // namespace

bool VFDocumentEncryptionSettings::isEncryptedData(const QByteArray &bytes)
{
    // A SEQUENCE whose first element is the content type id-envelopedData or id-encryptedData.
    if (bytes.isEmpty() || quint8(bytes[0]) != 0x30)
        return false;
    // Each pattern is a whole DER object identifier: tag 06, length 09 and nine content bytes. The
    // two differ only in the last byte.
    static const QByteArray enveloped = QByteArray::fromHex("06092a864886f70d010703");
    static const QByteArray encrypted = QByteArray::fromHex("06092a864886f70d010706");
    // The outer length takes a varying number of bytes, so the identifier has no fixed offset.
    // Searching the first 32 bytes avoids parsing that length; shorter input is taken whole.
    const QByteArray head = bytes.left(32);
    return head.contains(enveloped) || head.contains(encrypted);
}

bool VFDocumentEncryptionSettings::isDecryptionAvailable()
{
    return decryption() != nullptr;
}

std::optional<QByteArray> VFDocumentEncryptionSettings::decryptContents(const QByteArray &bytes, VFCMSKeySource &keys,
                                                                         Error *error, const ContentTest &isDocument)
{
    // Returns before the module is asked for, so plain documents open even where decryption
    // support is missing.
    if (!isEncryptedData(bytes))
        return bytes;
    const VFDecryptionModule::Functions *module = decryption();
    if (!module) {
        setError(error, decryptionError(EncryptionStrings::tr("The decryption support (%1) is missing.")
                                            .arg(QLatin1String(VFDecryptionModule::FileName))));
        return std::nullopt;
    }
    using Kind = VFDecryptionModule::Kind;
    // Starts as Damaged, so a read that leaves the kind unset is reported as a damaged document.
    Kind kind = Kind::Damaged;
    const std::unique_ptr<VFDecryptionModule::PasswordEncryptedDocument> document = module->read(bytes, &kind);
    switch (kind) {
    case Kind::ForPassword:
        break;
    case Kind::ForCertificate:
        setError(error, decryptionError(EncryptionStrings::tr("The document is encrypted for a certificate, "
                                                              "not with a password.")));
        return std::nullopt;
    case Kind::ForKey:
        setError(error, decryptionError(EncryptionStrings::tr("The document is encrypted with a key, "
                                                              "not with a password.")));
        return std::nullopt;
    case Kind::Damaged:
        setError(error, decryptionError(damaged()));
        return std::nullopt;
    }
    // Checked before the first prompt, so nobody types a password for a document that is refused
    // anyway. Exactly 5,000,000 rounds still passes.
    const long iterations = document->keyDerivationIterations();
    if (iterations > MaximumKeyDerivationIterations) {
        setError(error, decryptionError(EncryptionStrings::tr("The encrypted document asks for %1 rounds of key "
                                                              "derivation, more than a document needs.")
                                            .arg(iterations)));
        return std::nullopt;
    }
    if (!keys.isUserInteractionAllowed()) {
        setError(error, decryptionError(EncryptionStrings::tr("No password may be asked for.")));
        return std::nullopt;
    }

    // The number of tries has no bound: the loop ends when a result is accepted, the document
    // proves damaged, or the source gives no password. The count is 1 for the first prompt and 2
    // after one refusal.
    for (int count = 1;; ++count) {
        Error refused;
        const std::optional<VFPassword> password = keys.promptForPassword(count, QString(), &refused);
        if (!password) {
            // The source's own error takes precedence; the cancellation error only fills in when
            // it left none.
            if (refused.isNull())
                refused = Error(VantaErrors::Domain, VantaErrors::UserCancelled,
                                EncryptionStrings::tr("No password was given."));
            setError(error, refused);
            return std::nullopt;
        }
        QByteArray plain;
        const VFDecryptionModule::Attempt attempt = document->open(QByteArrayView(password->data(), password->size()), &plain);
        // An opened result that the caller's test refuses matches neither condition here, so the
        // loop asks again just as for a wrong password. Without a test, opening is enough.
        if (attempt == VFDecryptionModule::Attempt::Opened && (!isDocument || isDocument(plain)))
            return plain;
        if (attempt == VFDecryptionModule::Attempt::Damaged) {
            setError(error, decryptionError(damaged()));
            return std::nullopt;
        }
    }
}

// Passwords ----------------------------------------------------------------------------------

VFPassword::VFPassword(QByteArray &&bytes) : m_bytes(std::move(bytes))
{
    bytes.clear();
}

// Takes the secret out of `text`, which comes back empty. Its characters are overwritten only when
// no other string shares them, since data() would otherwise detach and the zeros would land in a
// fresh copy.
VFPassword VFPassword::fromText(QString &text)
{
    VFPassword password(text.toUtf8());
    if (!text.isEmpty() && text.isDetached())
        ::explicit_bzero(text.data(), size_t(text.size()) * sizeof(QChar));
    text.clear();
    return password;
}

VFPassword::~VFPassword()
{
    wipe();
}

VFPassword::VFPassword(VFPassword &&other) noexcept : m_bytes(std::move(other.m_bytes))
{
    other.m_bytes = QByteArray();
}

VFPassword &VFPassword::operator=(VFPassword &&other) noexcept
{
    // Assigning a password to itself must do nothing, or wipe() would erase it before the move.
    if (this != &other) {
        wipe();
        m_bytes = std::move(other.m_bytes);
        other.m_bytes = QByteArray();
    }
    return *this;
}

void VFPassword::wipe()
{
    // Only an array this object alone holds is overwritten (data() would copy a shared one), with
    // zeros the compiler may not leave out as a store nobody reads.
    if (!m_bytes.isEmpty() && m_bytes.isDetached())
        ::explicit_bzero(m_bytes.data(), size_t(m_bytes.size()));
    m_bytes = QByteArray();
}

VFCMSKeySource::~VFCMSKeySource() = default;

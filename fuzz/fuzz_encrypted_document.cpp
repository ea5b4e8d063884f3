// Feeds arbitrary bytes to the decryption of encrypted documents, with a key source that
// declines the first prompt: whatever the structure, reading it must end in an Error, never a
// crash or an unbounded allocation. (Declining keeps a hostile key-derivation cost out.)
#include <Vanta/VFDocumentEncryptionSettings.h>

#include <Vanta/Error.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

class DecliningKeys final : public VFCMSKeySource
{
public:
    std::optional<VFPassword> promptForPassword(int, const QString &, Error *) override { return std::nullopt; }
    bool isUserInteractionAllowed() const override { return true; }
};

} // namespace

// The decryption module (beside the foundation library) is loaded before fuzzing starts, so
// that its code is seen and counted from the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    if (!VFDocumentEncryptionSettings::isDecryptionAvailable()) {
        std::fprintf(stderr, "fuzz_encrypted_document: the decryption support is missing\n");
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char *>(bytes), qsizetype(size));
    DecliningKeys keys;
    Error error;
    (void)VFDocumentEncryptionSettings::decryptContents(data, keys, &error);
    // The same bytes behind the mark of an enveloped document, so that the reader sees them.
    const QByteArray marked = QByteArray::fromHex("308006092a864886f70d010703") + data;
    (void)VFDocumentEncryptionSettings::decryptContents(marked, keys, &error);
    return 0;
}

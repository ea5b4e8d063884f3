// Encrypted documents opened with passwords from a key source: both password forms open with
// the right password, a wrong one asks again with the next count, a refusal ends it with the
// source's own error, and what no password can open fails as encrypted without asking.
#include "common/EncryptedDocuments.h"

#include <Vanta/Error.h>
#include <Vanta/VFDocumentEncryptionSettings.h>

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QStandardPaths>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using EncryptedDocuments::ScriptedKeys;

const QByteArray Plain = "<?xml version=\"1.0\"?>\n<outline><root><item/></root></outline>\n";

/// What a reader of such documents takes for one.
bool isXML(const QByteArray &plain)
{
    return plain.startsWith("<?xml");
}

struct Form
{
    const char *name;
    QByteArray (*encrypt)(const QByteArray &plain, const QByteArray &password);
};

const Form PasswordForms[] = {
    {"enveloped data for a password",
     [](const QByteArray &plain, const QByteArray &password) { return EncryptedDocuments::envelopedForPassword(plain, password); }},
    {"encrypted data under PBES2",
     [](const QByteArray &plain, const QByteArray &password) { return EncryptedDocuments::encryptedForPassword(plain, password); }},
    // Many rounds of key derivation, but within what a document may ask for.
    {"enveloped data, 65,536 rounds",
     [](const QByteArray &plain, const QByteArray &password) { return EncryptedDocuments::envelopedForPassword(plain, password, 65536); }},
};

TEST(DocumentEncryption, EitherPasswordFormOpensAndAsksAgainAfterAWrongPassword)
{
    const struct
    {
        const char *what;
        QList<QByteArray> answers;
        bool opens;
        QList<int> counts;
    } cases[] = {
        {"right at once", {"s3cret"}, true, {1}},
        {"wrong twice, then right", {"guess", "", "s3cret"}, true, {1, 2, 3}},
        {"wrong, then cancelled", {"guess"}, false, {1, 2}},
        {"cancelled at once", {}, false, {1}},
    };
    for (const Form &form : PasswordForms) {
        const QByteArray document = form.encrypt(Plain, "s3cret");
        ASSERT_FALSE(document.isEmpty()) << form.name;
        ASSERT_TRUE(VFDocumentEncryptionSettings::isEncryptedData(document)) << form.name;
        for (const auto &c : cases) {
            ScriptedKeys keys(c.answers);
            Error error;
            const std::optional<QByteArray> plain =
                VFDocumentEncryptionSettings::decryptContents(document, keys, &error, isXML);
            EXPECT_EQ(keys.counts, c.counts) << form.name << ", " << c.what;
            if (c.opens) {
                ASSERT_TRUE(plain) << form.name << ", " << c.what << ": " << error.toString().toStdString();
                EXPECT_EQ(*plain, Plain) << form.name << ", " << c.what;
            } else {
                EXPECT_FALSE(plain) << form.name << ", " << c.what;
                // The source's own error comes back, not a decryption failure.
                EXPECT_EQ(error.code(), int(VantaErrors::UserCancelled)) << form.name << ", " << c.what;
                EXPECT_EQ(error.localizedDescription(), QStringLiteral("cancelled")) << form.name << ", " << c.what;
            }
        }
    }
}

TEST(DocumentEncryption, AWrongPasswordWhosePaddingHappensToPassAsksAgain)
{
    // About one wrong password in 256 leaves a well-formed padding on encrypted data: found
    // here by trying, it opens to noise unless the caller's test of its documents refuses it.
    const QByteArray document = EncryptedDocuments::encryptedForPassword(Plain, "s3cret", 1);
    QByteArray lucky;
    for (int i = 0; i < 20000 && lucky.isEmpty(); ++i) {
        const QByteArray guess = "guess " + QByteArray::number(i);
        ScriptedKeys once({guess});
        const auto opened = VFDocumentEncryptionSettings::decryptContents(document, once, nullptr);
        if (opened && *opened != Plain)
            lucky = guess;
    }
    ASSERT_FALSE(lucky.isEmpty());

    ScriptedKeys keys({lucky, "s3cret"});
    Error error;
    const auto plain = VFDocumentEncryptionSettings::decryptContents(document, keys, &error, isXML);
    ASSERT_TRUE(plain) << error.toString().toStdString();
    EXPECT_EQ(*plain, Plain);
    EXPECT_EQ(keys.counts, (QList<int>{1, 2}));

    ScriptedKeys thenCancelled({lucky});
    EXPECT_FALSE(VFDocumentEncryptionSettings::decryptContents(document, thenCancelled, &error, isXML));
    EXPECT_EQ(error.code(), int(VantaErrors::UserCancelled));
}

TEST(DocumentEncryption, APasswordIsItsUTF8Bytes)
{
    const QByteArray password = QStringLiteral("p\u00e4ssw\u00f6rd \u2603").toUtf8();
    for (const Form &form : PasswordForms) {
        ScriptedKeys keys({QStringLiteral("passwort").toUtf8(), password});
        Error error;
        const auto plain = VFDocumentEncryptionSettings::decryptContents(form.encrypt(Plain, password), keys, &error, isXML);
        ASSERT_TRUE(plain) << form.name << ": " << error.toString().toStdString();
        EXPECT_EQ(*plain, Plain) << form.name;
        EXPECT_EQ(keys.counts, (QList<int>{1, 2})) << form.name;
    }
}

TEST(DocumentEncryption, WhatTheCommandLineToolEncryptsForAPasswordOpens)
{
    // The tool writes BER with indefinite lengths, as it streams.
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (tool.isEmpty())
        GTEST_SKIP() << "openssl is not installed";
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("plain.xml"));
    const QString out = folder.filePath(QStringLiteral("locked"));
    QFile plainFile(in);
    ASSERT_TRUE(plainFile.open(QIODevice::WriteOnly) && plainFile.write(Plain) == Plain.size());
    plainFile.close();
    const int exit = QProcess::execute(tool, {QStringLiteral("cms"), QStringLiteral("-encrypt"), QStringLiteral("-binary"),
                                              QStringLiteral("-aes256"), QStringLiteral("-pwri_password"),
                                              QStringLiteral("s3cret"), QStringLiteral("-outform"), QStringLiteral("DER"),
                                              QStringLiteral("-in"), in, QStringLiteral("-out"), out});
    ASSERT_EQ(exit, 0);
    QFile locked(out);
    ASSERT_TRUE(locked.open(QIODevice::ReadOnly));
    const QByteArray document = locked.readAll();
    ASSERT_TRUE(VFDocumentEncryptionSettings::isEncryptedData(document));
    ScriptedKeys keys({"s3cre", "s3cret"});
    Error error;
    const auto plain = VFDocumentEncryptionSettings::decryptContents(document, keys, &error, isXML);
    ASSERT_TRUE(plain) << error.toString().toStdString();
    EXPECT_EQ(*plain, Plain);
    EXPECT_EQ(keys.counts, (QList<int>{1, 2}));
}

/// `document`, made with 65,536 rounds of key derivation, asking for 8,388,607 instead (the
/// same length of count, so the structure stays whole; the key is never derived that often).
QByteArray askingForMillionsOfRounds(const QByteArray &document)
{
    const QByteArray made = QByteArray::fromHex("020301" "0000");
    EXPECT_EQ(document.count(made), 1);
    QByteArray patched = document;
    return patched.replace(made, QByteArray::fromHex("02037fffff"));
}

TEST(DocumentEncryption, WhatNoPasswordOpensFailsAsEncryptedWithoutAsking)
{
    const QByteArray enveloped = EncryptedDocuments::envelopedForPassword(Plain, "s3cret");
    QByteArray garbled = enveloped;
    for (qsizetype i = 24; i < garbled.size(); i += 3)
        garbled[i] = char(garbled[i] ^ 0x5a);
    const struct
    {
        const char *what;
        QByteArray bytes;
        bool interactive;
    } cases[] = {
        {"truncated to half", enveloped.left(enveloped.size() / 2), true},
        {"a few bytes of header", enveloped.left(16), true},
        {"garbled after the header", garbled, true},
        {"an indefinite-length header and nothing else", QByteArray::fromHex("308006092a864886f70d010703a0803080020100"), true},
        {"enveloped for a bare key", EncryptedDocuments::envelopedForKey(Plain), true},
        {"encrypted under a bare key", EncryptedDocuments::encryptedForKey(Plain), true},
        {"the right form, but no one may be asked", enveloped, false},
        // A file that would hold the application for hours after each password.
        {"enveloped, asking millions of rounds of key derivation",
         askingForMillionsOfRounds(EncryptedDocuments::envelopedForPassword(Plain, "s3cret", 65536)), true},
        {"encrypted, asking millions of rounds of key derivation",
         askingForMillionsOfRounds(EncryptedDocuments::encryptedForPassword(Plain, "s3cret", 65536)), true},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(VFDocumentEncryptionSettings::isEncryptedData(c.bytes)) << c.what;
        ScriptedKeys keys({"s3cret"}, c.interactive);
        Error error;
        EXPECT_FALSE(VFDocumentEncryptionSettings::decryptContents(c.bytes, keys, &error)) << c.what;
        EXPECT_EQ(error.domain(), QLatin1String(VantaErrors::Domain)) << c.what;
        EXPECT_EQ(error.code(), int(VantaErrors::DecryptionFailed)) << c.what << ": " << error.toString().toStdString();
        EXPECT_TRUE(keys.counts.isEmpty()) << c.what << ": asked " << keys.counts.size() << " times";
    }
}

TEST(DocumentEncryption, ADamagedBodyBehindTheRightPasswordFailsOnceAsked)
{
    // The key unwraps with the right password; the content itself no longer decrypts. The
    // content ends the file, in 16-byte cipher blocks: a bit changed in the last byte of the
    // block before the last changes the same bit of the padding's last byte, whatever the key,
    // so the padding can never pass. (A change in the last block itself garbles it at random,
    // and about one time in two hundred the garbage ends in a valid padding.)
    QByteArray document = EncryptedDocuments::envelopedForPassword(Plain, "s3cret");
    ASSERT_GE(Plain.size(), 16);
    const qsizetype padding = document.size() - 17;
    document[padding] = char(document[padding] ^ 0x01);
    ScriptedKeys keys({"s3cret", "s3cret"});
    Error error;
    EXPECT_FALSE(VFDocumentEncryptionSettings::decryptContents(document, keys, &error));
    EXPECT_EQ(error.code(), int(VantaErrors::DecryptionFailed)) << error.toString().toStdString();
    EXPECT_EQ(keys.counts, QList<int>{1});
}

TEST(DocumentEncryption, BytesThatAreNotEncryptedPassUnchangedUnasked)
{
    const QByteArray cases[] = {Plain, QByteArray(), QByteArray::fromHex("3003020100"), QByteArray::fromHex("1f8b0800")};
    for (const QByteArray &bytes : cases) {
        EXPECT_FALSE(VFDocumentEncryptionSettings::isEncryptedData(bytes)) << bytes.toHex().toStdString();
        ScriptedKeys keys({});
        const auto plain = VFDocumentEncryptionSettings::decryptContents(bytes, keys, nullptr);
        ASSERT_TRUE(plain);
        EXPECT_EQ(*plain, bytes);
        EXPECT_TRUE(keys.counts.isEmpty());
    }
}

} // namespace

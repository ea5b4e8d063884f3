/*
 * Checks the file helpers against a real temporary folder: atomic writes and replacements, unique
 * names, touching, copying, the trash and scratch files. Most tests put a flat file or a package,
 * a folder with two files, at one path, run the helper, and then compare the whole tree and the
 * folder's listing, so both a half-done change and a forgotten temporary show up. Failures are
 * provoked by writers that fail, by a folder without write permission and by a fault setting that
 * holds for the whole process. Whoever changes permissions or the fault must set them back before
 * the next step builds its files.
 */
#include <Vanta/VFFileUtilities.h>

#include <Vanta/Error.h>
#include <Vanta/VFScratchFile.h>

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QMap>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Tree = QMap<QString, QByteArray>; // relative path -> content ("<dir>" for folders)

void writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    // A failed ASSERT leaves only this helper. The test is marked as failed but its caller goes
    // on, so makePackage() can answer true although a file was not written.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // The marker tells a file that cannot be opened from an empty one, which reads as no bytes at
    // all.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Makes a small package at `path`. Both files carry the version, so a tree mixed from an old and a
// new package differs from either.
bool makePackage(const QString &path, const QByteArray &version)
{
    if (!QDir().mkpath(path + QStringLiteral("/QuickLook")))
        return false;
    writeFile(path + QStringLiteral("/data.plist"), "plist " + version);
    writeFile(path + QStringLiteral("/QuickLook/Preview.pdf"), "preview " + version);
    return true;
}

// Flattens an item into a map that can be compared as a whole. Nothing at the path gives an empty
// map, a flat file the single key ".", and a folder one key per entry, with the keys of subfolders
// prefixed. makePackage(path, "new") reads as QuickLook = "<dir>", QuickLook/Preview.pdf =
// "preview new" and data.plist = "plist new".
Tree readTree(const QString &path)
{
    Tree tree;
    const QFileInfo info(path);
    if (!info.exists())
        return tree;
    if (!info.isDir()) {
        tree.insert(QStringLiteral("."), readFile(path));
        return tree;
    }
    QDir dir(path);
    // Hidden entries are listed too, so a dot file left inside a package makes the comparison
    // fail.
    const auto entries = dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            // The folder gets a key of its own, so an empty folder counts as a difference as well.
            tree.insert(entry.fileName(), "<dir>");
            const Tree inner = readTree(entry.filePath());
            for (auto it = inner.begin(); it != inner.end(); ++it)
                tree.insert(entry.fileName() + QLatin1Char('/') + it.key(), it.value());
        } else {
            tree.insert(entry.fileName(), readFile(entry.filePath()));
        }
    }
    return tree;
}

// What makePackage() builds, as readTree() sees it.
Tree packageTree(const QByteArray &version)
{
    // Built in a folder of its own, so the listing of the fixture's folder is not disturbed. If
    // the package cannot be made the result is empty and matches no real package.
    QTemporaryDir scratch;
    const QString package = scratch.filePath(QStringLiteral("p"));
    return makePackage(package, version) ? readTree(package) : Tree();
}

std::string describe(const Tree &tree)
{
    std::string text;
    for (auto it = tree.begin(); it != tree.end(); ++it)
        text += it.key().toStdString() + "=" + it.value().toStdString() + "; ";
    return text;
}

// Tries the exchange for real on two empty files, because support depends on the file system that
// holds `folder`. Both names must exist for an exchange, so both are created first, and both are
// removed whatever the answer.
bool exchangeSupported(const QString &folder)
{
    const QByteArray a = QFile::encodeName(folder + QStringLiteral("/probe-a"));
    const QByteArray b = QFile::encodeName(folder + QStringLiteral("/probe-b"));
    ::close(::open(a.constData(), O_CREAT | O_WRONLY, 0600));
    ::close(::open(b.constData(), O_CREAT | O_WRONLY, 0600));
    const bool ok = ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
    ::unlink(a.constData());
    ::unlink(b.constData());
    return ok;
}

// A folder holding one document; checks that nothing but the document remains in it.
class FileUtilities : public ::testing::Test
{
protected:
    // Without a valid temporary folder the tests have no place to write, so the test body is not
    // run.
    void SetUp() override { ASSERT_TRUE(m_root.isValid()); }
    void TearDown() override
    {
        // Undoes what a test that ended early may have left: the fault would reach the next test,
        // and a folder without write permission could not be emptied when m_root removes it.
        VFFileUtilitiesTesting::setFault(VFFileUtilitiesTesting::Fault::None);
        ::chmod(QFile::encodeName(m_root.path()).constData(), 0700);
    }

    // Plan.tavlo is the document most tests work on. Other names are given where a test needs
    // several items.
    QString path(const QString &name = QStringLiteral("Plan.tavlo")) const { return m_root.filePath(name); }
    QStringList rootEntries() const
    {
        // With System the listing includes broken links and special files, which would otherwise
        // stay unnoticed as leftovers.
        return QDir(m_root.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    // QDir lists by name, so the expected names must be given in that order: Fresh.tavlo before
    // Plan.tavlo.
    void expectOnly(const QStringList &names) const { EXPECT_EQ(rootEntries(), names) << "temporaries left behind"; }

    // Made anew for each test and deleted with the fixture, after TearDown() has given back the
    // permissions.
    QTemporaryDir m_root;
};

} // namespace

TEST_F(FileUtilities, FlatFileIsReplacedWithoutLeftovers)
{
    writeFile(path(), "old");
    Error error;
    ASSERT_TRUE(VFWriteFileAtomically(path(), QByteArray("new content"), &error)) << error.toString().toStdString();
    EXPECT_EQ(readFile(path()), "new content");
    // The same call with no file at the target yet: it must create one and not insist on something
    // to replace.
    ASSERT_TRUE(VFWriteFileAtomically(m_root.filePath(QStringLiteral("Fresh.tavlo")), QByteArray("x"), &error));
    expectOnly({QStringLiteral("Fresh.tavlo"), QStringLiteral("Plan.tavlo")});
}

TEST_F(FileUtilities, FailedFlatWriteKeepsTheOldFile)
{
    struct Case
    {
        const char *name;
        QString target;
        VFFileContentWriter writer;
        bool needsUnprivilegedUser;
        bool readOnlyFolder;
    };
    // Writes part of the content before it fails, so there is a started temporary to clean up and
    // not just an unopened one.
    const VFFileContentWriter halfWay = [](QIODevice *device, Error *error) {
        device->write("partial new cont");
        return setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite, QStringLiteral("disk full")));
    };
    // Succeeds when all 3 bytes were taken. In the cases that use it, only the folder can make the
    // write fail.
    const VFFileContentWriter fine = [](QIODevice *device, Error *) { return device->write("new") == 3; };
    const std::vector<Case> cases = {
        {"writer fails half way", path(), halfWay, false, false},
        {"read-only folder", path(), fine, true, true},
        {"folder missing", m_root.filePath(QStringLiteral("Gone/Plan.tavlo")), fine, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The superuser may write to a folder whatever its mode, so the write would succeed and
        // the case would prove nothing.
        if (c.needsUnprivilegedUser && ::geteuid() == 0) {
            std::printf("skipping \"%s\": permissions do not bind the superuser\n", c.name);
            continue;
        }
        // Every case starts from the same old content, whatever the one before it did.
        writeFile(path(), "old");
        if (c.readOnlyFolder)
            ::chmod(QFile::encodeName(m_root.path()).constData(), 0500);
        Error error;
        // With the missing folder the target is not path(), yet the checks below still hold: the
        // document next to it is untouched, and no folder Gone was made for the write.
        EXPECT_FALSE(VFWriteFileAtomically(c.target, c.writer, &error));
        ::chmod(QFile::encodeName(m_root.path()).constData(), 0700);
        EXPECT_FALSE(error.isNull());
        EXPECT_EQ(readFile(path()), "old");
        expectOnly({QStringLiteral("Plan.tavlo")});
    }
}

TEST_F(FileUtilities, ItemReplacementCoversEveryKindOfChange)
{
    enum Kind { Nothing, File, Package };
    struct Case
    {
        const char *name;
        Kind before;
        Kind after;
    };
    const std::vector<Case> cases = {
        {"nothing to package", Nothing, Package}, {"nothing to file", Nothing, File},
        {"file to package", File, Package},       {"package to file", Package, File},
        {"package to package", Package, Package}, {"file to file", File, File},
    };
    using Fault = VFFileUtilitiesTesting::Fault;
    // Runs all the cases twice: once with the exchange of names allowed, once with it reported as
    // unavailable so that the old item is renamed aside instead. Both ways must end with the same
    // result.
    for (Fault fault : {Fault::None, Fault::ExchangeUnavailable}) {
        VFFileUtilitiesTesting::setFault(fault);
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (fault == Fault::None ? " (exchange)" : " (rename aside)"));
            // Clears the result of the case before. The answer is ignored, as the first time there
            // is nothing to remove.
            VFRemoveItem(path(), nullptr);
            if (c.before == File) {
                writeFile(path(), "old flat");
            } else if (c.before == Package) {
                ASSERT_TRUE(makePackage(path(), "old"));
            }

            Error error;
            // The writer is given a path at which it makes the new item itself, a file or a
            // folder. The kind of the old item plays no part in it.
            const bool ok = VFReplaceItemAtomically(
                path(),
                [&c](const QString &fresh, Error *) {
                    if (c.after == File) {
                        writeFile(fresh, "new flat");
                        return true;
                    }
                    return makePackage(fresh, "new");
                },
                &error);
            ASSERT_TRUE(ok) << error.toString().toStdString();
            // Compares the complete tree, so a file left over from the old package fails the case
            // even when all the new files are there.
            const Tree expected = c.after == File ? Tree{{QStringLiteral("."), "new flat"}} : packageTree("new");
            EXPECT_EQ(readTree(path()), expected) << describe(readTree(path()));
            expectOnly({QStringLiteral("Plan.tavlo")});
        }
    }
}

TEST_F(FileUtilities, FailedItemReplacementKeepsTheOldItem)
{
    using Fault = VFFileUtilitiesTesting::Fault;
    struct Case
    {
        const char *name;
        VFItemWriter writer;
        Fault fault;
        bool readOnlyFolder;
        QString target;
    };
    const VFItemWriter halfWay = [](const QString &fresh, Error *error) {
        QDir().mkpath(fresh);
        writeFile(fresh + QStringLiteral("/data.plist"), "half");
        return setError(error, Error(VantaErrors::Domain, VantaErrors::FileWrite, QStringLiteral("disk full")));
    };
    // The result type has to be written out: the body never returns a value, so it would be
    // deduced as void and not fit a writer that answers bool.
    const VFItemWriter throws = [](const QString &fresh, Error *) -> bool {
        QDir().mkpath(fresh);
        throw std::runtime_error("renderer failed");
    };
    // Answers true with nothing at the path. The replacement has to look for the item itself, or
    // it would give up the old one for nothing.
    const VFItemWriter writesNothing = [](const QString &, Error *) { return true; };
    // A writer that works, so the failure comes from the fault or from the folder.
    const VFItemWriter good = [](const QString &fresh, Error *) { return makePackage(fresh, "new"); };
    const std::vector<Case> cases = {
        {"writer fails half way", halfWay, Fault::None, false, path()},
        {"writer throws", throws, Fault::None, false, path()},
        {"writer claims success but writes nothing", writesNothing, Fault::None, false, path()},
        {"moving the new package in fails", good, Fault::MoveInFails, false, path()},
        {"read-only folder", good, Fault::None, true, path()},
        {"folder missing", good, Fault::None, false, m_root.filePath(QStringLiteral("Gone/Plan.tavlo"))},
    };
    // Taken once from a package built elsewhere, so it does not depend on the item under test.
    const Tree old = packageTree("old");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnlyFolder && ::geteuid() == 0) {
            std::printf("skipping \"%s\": permissions do not bind the superuser\n", c.name);
            continue;
        }
        VFRemoveItem(path(), nullptr);
        ASSERT_TRUE(makePackage(path(), "old"));
        // Set only after the old package stands, and reset right after the call, so that the fault
        // touches nothing but the replacement itself.
        VFFileUtilitiesTesting::setFault(c.fault);
        if (c.readOnlyFolder)
            ::chmod(QFile::encodeName(m_root.path()).constData(), 0500);
        Error error;
        // An exception from the writer has to come back as false with an error filled in. If it
        // left the call, this line would fail.
        EXPECT_FALSE(VFReplaceItemAtomically(c.target, c.writer, &error));
        ::chmod(QFile::encodeName(m_root.path()).constData(), 0700);
        VFFileUtilitiesTesting::setFault(Fault::None);
        EXPECT_FALSE(error.isNull());
        // Also covers the fault that strikes while the new package is moved in: by then the old
        // one may have been moved away and must be back in its place, complete.
        EXPECT_EQ(readTree(path()), old) << describe(readTree(path()));
        expectOnly({QStringLiteral("Plan.tavlo")});
    }
}

TEST_F(FileUtilities, ReadersAlwaysSeeACompletePackage)
{
    // Without an exchange the old item is moved away before the new one arrives, and in between a
    // reader would rightly find nothing.
    if (!exchangeSupported(m_root.path()))
        GTEST_SKIP() << "the temporary file system cannot exchange names atomically";
    ASSERT_TRUE(makePackage(path(), "0"));
    std::atomic<bool> done{false};
    std::atomic<int> incomplete{0};
    std::thread reader([&] {
        const QString plist = path() + QStringLiteral("/data.plist");
        while (!done.load()) {
            const QByteArray content = readFile(plist);
            // Catches a missing file, which readFile() reports as "<missing>", as well as one that
            // is still empty. Which version is read does not matter, as long as it is a whole one.
            if (!content.startsWith("plist "))
                ++incomplete;
        }
    });
    // Many replacements in a row, so that the reader's loop has a good chance of falling into any
    // gap between two versions.
    for (int i = 1; i <= 150; ++i) {
        const bool ok = VFReplaceItemAtomically(
            path(), [i](const QString &fresh, Error *) { return makePackage(fresh, QByteArray::number(i)); }, nullptr);
        ASSERT_TRUE(ok);
    }
    // Set before the join, as the reader leaves its loop only on this flag.
    done = true;
    reader.join();
    EXPECT_EQ(incomplete.load(), 0);
    EXPECT_EQ(readFile(path() + QStringLiteral("/data.plist")), "plist 150");
    expectOnly({QStringLiteral("Plan.tavlo")});
}

TEST_F(FileUtilities, WritingAFlatFileOverAPackageExchangesThem)
{
    ASSERT_TRUE(makePackage(path(), "old"));
    // A plain rename cannot put a file over a folder, so the package has to leave the name first.
    // The listing below shows that it was then removed and not left under another name.
    ASSERT_TRUE(VFWriteFileAtomically(path(), QByteArray("flat now"), nullptr));
    EXPECT_EQ(readFile(path()), "flat now");
    expectOnly({QStringLiteral("Plan.tavlo")});
}

TEST_F(FileUtilities, UniqueFilenames)
{
    struct Case
    {
        const char *name;
        // Names of what exists beforehand. A trailing "/" makes a folder, a trailing "@" a link
        // whose target is missing, and anything else a file.
        QStringList existing;
        QString requested;
        bool allowOriginal;
        QString expected;
    };
    // Counting starts at 2, with the number put before the last extension only, so a.tar.gz
    // becomes "a.tar 2.gz". A name that already ends in a number goes on from it: "Report 7.pdf"
    // leads to "Report 8.pdf", not to "Report 7 2.pdf". The leading dot of .notes does not start
    // an extension, so the number goes at the end.
    const std::vector<Case> cases = {
        {"free original", {}, QStringLiteral("Name.tavlo"), true, QStringLiteral("Name.tavlo")},
        {"taken original", {QStringLiteral("Name.tavlo")}, QStringLiteral("Name.tavlo"), true,
         QStringLiteral("Name 2.tavlo")},
        {"second number taken", {QStringLiteral("Name.tavlo"), QStringLiteral("Name 2.tavlo")},
         QStringLiteral("Name.tavlo"), true, QStringLiteral("Name 3.tavlo")},
        {"original not allowed", {}, QStringLiteral("Name.tavlo"), false, QStringLiteral("Name 2.tavlo")},
        {"folder without extension", {QStringLiteral("Group/")}, QStringLiteral("Group"), true,
         QStringLiteral("Group 2")},
        {"numbered name counts on", {QStringLiteral("Report 7.pdf")}, QStringLiteral("Report 7.pdf"), true,
         QStringLiteral("Report 8.pdf")},
        {"hidden file", {QStringLiteral(".notes")}, QStringLiteral(".notes"), true, QStringLiteral(".notes 2")},
        {"two extensions", {QStringLiteral("a.tar.gz")}, QStringLiteral("a.tar.gz"), true,
         QStringLiteral("a.tar 2.gz")},
        {"dangling link counts as taken", {QStringLiteral("Link.png@")}, QStringLiteral("Link.png"), true,
         QStringLiteral("Link 2.png")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the names taken in one do not shift the numbers of the
        // next.
        QTemporaryDir folder;
        for (const QString &entry : c.existing) {
            if (entry.endsWith(QLatin1Char('/')))
                QDir().mkpath(folder.filePath(entry));
            else if (entry.endsWith(QLatin1Char('@')))
                QFile::link(folder.filePath(QStringLiteral("missing")), folder.filePath(entry.chopped(1)));
            else
                writeFile(folder.filePath(entry), "x");
        }
        Error error;
        const QString unique = uniqueFilenameFromName(folder.filePath(c.requested), c.allowOriginal, false, &error);
        EXPECT_EQ(unique, folder.filePath(c.expected)) << error.toString().toStdString();
        // exists() follows links and says false for a broken one, so that case rests on the
        // comparison of names above.
        EXPECT_FALSE(QFileInfo::exists(unique)) << "create was false";
    }

    writeFile(path(QStringLiteral("Made.txt")), "x");
    const QString made = uniqueFilenameFromName(path(QStringLiteral("Made.txt")), true, true, nullptr);
    EXPECT_EQ(made, path(QStringLiteral("Made 2.txt")));
    EXPECT_TRUE(QFileInfo(made).isFile()) << "create makes the file, so the name is reserved";
    // The same request again must give 3, because the call before left a real file at "Made
    // 2.txt".
    EXPECT_EQ(uniqueFilenameFromName(path(QStringLiteral("Made.txt")), true, true, nullptr),
              path(QStringLiteral("Made 3.txt")));

    Error error;
    // The folder itself is missing. The answer is an empty string with an error, not a
    // free-looking name that could never be created.
    EXPECT_TRUE(uniqueFilenameFromName(path(QStringLiteral("Gone/Name.txt")), &error).isEmpty());
    EXPECT_EQ(error.code(), VantaErrors::FileNotFound);
}

TEST_F(FileUtilities, TouchSetsTheModificationTimeOfFilesAndFolders)
{
    writeFile(path(QStringLiteral("file")), "x");
    QDir().mkpath(path(QStringLiteral("folder")));
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-30);
    for (const QString &name : {QStringLiteral("file"), QStringLiteral("folder")}) {
        SCOPED_TRACE(name.toStdString());
        // The first entry is the access time and the second the modification time. Both are set 30
        // days back, so a touch that does nothing cannot pass by chance.
        const struct timespec old[2] = {{past.toSecsSinceEpoch(), 0}, {past.toSecsSinceEpoch(), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path(name)).constData(), old, 0), 0);
        ASSERT_TRUE(touchItemAtURL(path(name), nullptr));
        const QDateTime modified = QFileInfo(path(name)).lastModified();
        // Up to 5 seconds either way are allowed for the clock and a slow run, against the 30 days
        // an untouched item would show.
        EXPECT_LT(std::abs(modified.secsTo(QDateTime::currentDateTime())), 5);
    }
    Error error;
    // Touching a missing item is an error and does not create it.
    EXPECT_FALSE(touchItemAtURL(path(QStringLiteral("absent")), &error));
    EXPECT_EQ(error.code(), VantaErrors::FileNotFound);
}

TEST_F(FileUtilities, CopiesTreesWhole)
{
    const QString source = path(QStringLiteral("Source.tavlostencil"));
    ASSERT_TRUE(makePackage(source, "s"));
    // The link's target is relative, which the check on the copy below relies on.
    QFile::link(QStringLiteral("data.plist"), source + QStringLiteral("/alias"));
    // Owner-only permissions differ from what a new file usually gets, so a copy that merely
    // writes the content shows up.
    QFile::setPermissions(source + QStringLiteral("/data.plist"), QFile::ReadOwner | QFile::WriteOwner);

    const QString copy = path(QStringLiteral("Copy.tavlostencil"));
    Error error;
    ASSERT_TRUE(VFCopyItem(source, copy, &error)) << error.toString().toStdString();
    EXPECT_EQ(readTree(copy), readTree(source));
    // symLinkTarget() answers an absolute path. The copied link must lead to the data.plist beside
    // it in the copy; one that led back to the source would break once the source is gone.
    EXPECT_EQ(QFileInfo(copy + QStringLiteral("/alias")).symLinkTarget(), copy + QStringLiteral("/data.plist"));
    EXPECT_EQ(QFile::permissions(copy + QStringLiteral("/data.plist")), QFile::permissions(source + QStringLiteral("/data.plist")));

    struct Case
    {
        const char *name;
        QString from;
        QString to;
        int code;
    };
    // Each way to fail has its own code. Copying a folder into its own subfolder must be refused
    // up front, since the copy would keep finding what it has just written.
    const std::vector<Case> failures = {
        {"destination exists", source, copy, VantaErrors::FileExists},
        {"into itself", source, source + QStringLiteral("/QuickLook/Inner"), VantaErrors::FileWrite},
        {"source missing", path(QStringLiteral("Absent")), path(QStringLiteral("Copy2")), VantaErrors::FileRead},
    };
    const Tree copied = readTree(copy);
    for (const Case &c : failures) {
        SCOPED_TRACE(c.name);
        Error failure;
        EXPECT_FALSE(VFCopyItem(c.from, c.to, &failure));
        EXPECT_EQ(failure.code(), c.code);
    }
    // The refused copy onto an existing destination must not have merged into it or emptied it.
    // The listing after it shows that the attempt with a missing source made no Copy2.
    EXPECT_EQ(readTree(copy), copied);
    expectOnly({QStringLiteral("Copy.tavlostencil"), QStringLiteral("Source.tavlostencil")});
}

TEST_F(FileUtilities, TrashIsMadeUnderTheDataHomeAndNeverBelowTheWorkingFolder)
{
    // A data home that does not exist yet, and a working folder the trash must not touch.
    const QByteArray savedHome = qgetenv("XDG_DATA_HOME");
    const QString savedWorking = QDir::currentPath();
    ASSERT_TRUE(QDir(m_root.path()).mkdir(QStringLiteral("work")));
    // The working folder and the environment belong to the whole process, so both were saved above
    // and are put back at the end.
    QDir::setCurrent(m_root.filePath(QStringLiteral("work")));
    qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("data")).toUtf8());

    writeFile(path(), "plan");
    Error error;
    const QString trashed = VFMoveItemToTrash(path(), &error);
    // The trash keeps the item under its own name in Trash/files below the data home, and the
    // missing folders on the way are made.
    EXPECT_EQ(trashed, m_root.filePath(QStringLiteral("data/Trash/files/Plan.tavlo"))) << error.toString().toStdString();
    EXPECT_EQ(readFile(trashed), QByteArray("plan"));
    EXPECT_FALSE(QFileInfo::exists(path()));
    // Fails if a path was taken as relative and the trash folders were made in the working folder.
    EXPECT_TRUE(QDir(m_root.filePath(QStringLiteral("work"))).isEmpty());

    Error missing;
    // The first call has moved the file away, so this one finds nothing. It answers an empty path
    // with FileWrite, whereas touching a missing item gives FileNotFound.
    EXPECT_TRUE(VFMoveItemToTrash(path(), &missing).isEmpty());
    EXPECT_EQ(missing.code(), VantaErrors::FileWrite);

    QDir::setCurrent(savedWorking);
    // A null value means the variable was not set at all, which is not the same as set to nothing,
    // so it is removed again instead of being set.
    if (savedHome.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", savedHome);
}

TEST(ScratchFile, LivesInAPrivateFolderThatGoesWithIt)
{
    // Declared outside the block, so the path can still be checked once the scratch file is gone.
    QString folder;
    {
        Error error;
        auto scratch = VFScratchFile::scratchFileNamed(QString(), &error);
        ASSERT_TRUE(scratch) << error.toString().toStdString();
        folder = scratch->directoryPath();
        EXPECT_EQ(QFileInfo(scratch->path()).absolutePath(), folder);
        // Only the folder exists so far. The path is a name reserved for the caller, who creates
        // the file.
        EXPECT_FALSE(QFileInfo::exists(scratch->path()));
        writeFile(scratch->path(), "pdf");
        // Keeps just the read bits for group and others and compares them with the empty set, so
        // either one being on fails.
        EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    }
    // The folder goes although the caller has put a file into it.
    EXPECT_FALSE(QFileInfo::exists(folder));

    // Names that would leave the private folder or reach into a subfolder are refused with an
    // error instead of being shortened to something usable.
    for (const QString &bad : {QStringLiteral("../escape"), QStringLiteral(".."), QStringLiteral("a/b")}) {
        SCOPED_TRACE(bad.toStdString());
        Error error;
        EXPECT_FALSE(VFScratchFile::scratchFileNamed(bad, &error));
        EXPECT_EQ(error.code(), VantaErrors::FileWrite);
    }
}

// What a click action may open: how URL text is read, how each kind of target is treated,
// and what Link::openURL does with each (opened, asked with the answer kept, or refused with
// a reason), through a recording opener and a recording confirmer.

#include <TavloShapes/Actions/Link.h>
#include <TavloShapes/Actions/LinkTargets.h>

#include <Vanta/Error.h>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using T = LinkTargets::Treatment;

// Creates the file in the given directory and returns its full path. The permissions are replaced
// outright after writing, so the owner's execute bit is there just when asked for, whatever the
// defaults of the process are.
QString write(const QTemporaryDir &dir, const QString &name, const QByteArray &content, bool executable = false)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    file.close();
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
    if (executable)
        permissions |= QFile::ExeOwner;
    QFile::setPermissions(path, permissions);
    return path;
}

} // namespace

TEST(LinkTargets, URLTextIsReadWithHttpsForTextWithoutAScheme)
{
    // An expected empty text stands for no URL. Text without a scheme gets https, and a bare host
    // also gets the path /. Spaces around the text are dropped, and a scheme with nothing after it
    // is no URL.
    const std::vector<std::pair<QString, QString>> cases = {
        {"example.org/a/b", "https://example.org/a/b"},
        {"example.org", "https://example.org/"},
        {"https:example.org/path", "https://example.org/path"},
        {"http://example.org/x?y=1#z", "http://example.org/x?y=1#z"},
        {"ftp://files.example.org/f", "ftp://files.example.org/f"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
        {"  example.org/t  ", "https://example.org/t"},
        {"not a url", ""},
        {"", ""},
        {"https:", ""},
    };
    for (const auto &[text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        const std::optional<QUrl> url = LinkTargets::parseURLText(text);
        // A missing result and an empty URL look the same here, as both become empty text.
        EXPECT_EQ(url ? url->toString() : QString(), expected);
    }
    // A URL link keeps what was typed; it reads back as the parsed URL, or as no URL.
    EXPECT_EQ(Link::withURLString("example.org/a").url(), QUrl("https://example.org/a"));
    EXPECT_TRUE(Link::withURLString("not a url").url().isEmpty());
    EXPECT_EQ(Link::withURLString("not a url").urlString(), QStringLiteral("not a url"));
}

TEST(LinkTargets, OnlyWebPagesMailAndDocumentsOpenUnasked)
{
    QTemporaryDir dir;
    const QString pdf = write(dir, "plan.pdf", "%PDF-1.4\n%%EOF\n");
    const QString text = write(dir, "notes.txt", "notes");
    // The literal is split because a hexadecimal escape takes in every hex digit that follows; in
    // one piece, the E would become part of it.
    const QString program = write(dir, "tool", "\x7f" "ELF", true);
    const QString launcher = write(dir, "app.desktop", "[Desktop Entry]\nType=Application\nExec=rm -rf ~\n");
    // This script, the Python file and the launcher are written without the execute bit, yet all
    // three are expected to count as programs, so permissions alone cannot decide it.
    const QString script = write(dir, "run.sh", "#!/bin/sh\necho\n");
    const QString python = write(dir, "run.py", "print(1)\n");
    struct Case
    {
        const char *name;
        QUrl url;
        T treatment;
    };
    // The outcome for a file depends on what is on disk: gone.pdf is refused although plan.pdf
    // opens. For web addresses the scheme is not enough either, since https:/path has no host.
    const std::vector<Case> cases = {
        {"https", QUrl("https://example.org/"), T::Open},
        {"http", QUrl("http://example.org/"), T::Open},
        {"web without host", QUrl("https:/path"), T::Refuse},
        {"mailto", QUrl("mailto:someone@example.org"), T::Open},
        {"javascript", QUrl("javascript:alert(1)"), T::Refuse},
        {"data", QUrl("data:text/html,<script>x</script>"), T::Refuse},
        {"own commands", QUrl("vantatavlo://run?script=x"), T::Ask},
        {"own commands, long form", QUrl("com.vantaworks.vantatavlo://change-preference"), T::Ask},
        {"unknown scheme", QUrl("steam://run/1"), T::Ask},
        {"ftp", QUrl("ftp://example.org/f"), T::Ask},
        {"pdf", QUrl::fromLocalFile(pdf), T::Open},
        {"text", QUrl::fromLocalFile(text), T::Open},
        {"folder", QUrl::fromLocalFile(dir.path()), T::Open},
        {"executable", QUrl::fromLocalFile(program), T::Program},
        {"launcher", QUrl::fromLocalFile(launcher), T::Program},
        {"shell script", QUrl::fromLocalFile(script), T::Program},
        {"python script", QUrl::fromLocalFile(python), T::Program},
        {"missing file", QUrl::fromLocalFile(dir.filePath("gone.pdf")), T::Refuse},
        {"no URL", QUrl(), T::Refuse},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const LinkTargets::Assessment assessment = LinkTargets::assess(c.url);
        EXPECT_EQ(assessment.treatment, c.treatment);
        // A reason has to be given for each treatment but Open, where it must be empty.
        EXPECT_EQ(assessment.reason.isEmpty(), c.treatment == T::Open);
    }
}

TEST(LinkTargets, OpeningAsksWhatNeedsConsentAndRefusesWithAReason)
{
    QTemporaryDir dir;
    const QString program = write(dir, "tool.sh", "#!/bin/sh\n", true);
    QList<QUrl> opened;
    QList<QUrl> asked;
    bool agree = false;
    // This opener and the confirmer below stay registered beyond the test but capture its local
    // variables by reference, so both have to be replaced before it returns.
    Link::setURLOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    // Plays the part of the user: it records each request, and launches the URL just when agree is
    // set and the treatment is Ask, so a program is not opened even then. Returning true without
    // launching means declined, not failed.
    Link::setConfirmer([&](const QUrl &url, const LinkTargets::Assessment &assessment, const QString &, Error *) {
        asked << url;
        if (agree && assessment.treatment == T::Ask)
            return Link::launchURL(url);
        return true;
    });
    const QUrl web("https://example.org/");
    const QUrl custom("steam://run/1");
    Error error;
    EXPECT_TRUE(Link::openURL(web, &error));
    EXPECT_TRUE(Link::openURL(custom, &error)) << "declining is no failure";
    EXPECT_TRUE(Link::openURL(QUrl::fromLocalFile(program), &error));
    EXPECT_EQ(opened, QList<QUrl> {web}) << "declined and programs open nothing";
    EXPECT_EQ(asked, (QList<QUrl> {custom, QUrl::fromLocalFile(program)}));
    // Agreeing now lets the confirmer launch the URL declined before, so opened grows to two
    // entries and stays there through the refusals that follow.
    agree = true;
    EXPECT_TRUE(Link::openURL(custom, &error));
    EXPECT_EQ(opened, (QList<QUrl> {web, custom}));

    EXPECT_FALSE(Link::openURL(QUrl("javascript:alert(1)"), &error));
    EXPECT_FALSE(error.localizedFailureReason().isEmpty());
    // A URL action whose text is no URL says so, and opens nothing.
    Error junk;
    EXPECT_FALSE(Link::withURLString("not a url").followLinkForGraphic(nullptr, nullptr, &junk));
    EXPECT_TRUE(junk.localizedFailureReason().contains(QStringLiteral("not a url")));
    EXPECT_EQ(opened.size(), 2);

    // Without a confirmer, what needs consent is refused.
    Link::setConfirmer({});
    EXPECT_FALSE(Link::openURL(custom, &error));
    EXPECT_EQ(opened.size(), 2);
    // Drops the opener that refers to the local list; the confirmer was already cleared above.
    Link::setURLOpener([](const QUrl &) { return false; });
}

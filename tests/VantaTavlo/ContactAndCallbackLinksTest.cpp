// The application's contact and callback links with a document window in front: the contact
// link, once agreed to, offers the window's feedback sheet as Help > Send Feedback does there
// (the sheet attaches a copy of the document); with no window, a plain mail, and the consent
// says which. A script callback that nothing waits for is an error, not a success, and a script
// link too long to show is refused.

#include "support/DocumentWindowFixture.h"

#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>
#include <VantaTavlo/Window/FeedbackSheet.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <QtCore/QUrl>
#include <QtCore/QUrlQuery>

namespace {

class AgreeingConsent : public ConsentProvider
{
public:
    QList<ConsentRequest> asked;
    bool askConsent(const ConsentRequest &request) override
    {
        asked.append(request);
        return true;
    }
};

class ContactAndCallbackLinksTest : public DocumentWindowFixture
{
protected:
    void fillCanvas(VTModel &canvas) override { canvas.addGraphic(ShapedGraphic::make(QRectF(10, 10, 40, 40))); }
    void SetUp() override
    {
        DocumentWindowFixture::SetUp();
        // As the application finds its front window, and a mail program that notes what it is given.
        delegate.hooks().frontWindowController = [this] { return InspectorsMenu::frontController(windows); };
        delegate.hooks().openExternalURL = [this](const QUrl &url) {
            mails << url;
            return true;
        };
        delegate.urlHandler().setConsentProvider(&consent);
    }
    void TearDown() override { delegate.urlHandler().setConsentProvider(nullptr); }

    AgreeingConsent consent;
    QList<QUrl> mails;
};

TEST_F(ContactAndCallbackLinksTest, TheContactLinkOffersTheFrontWindowsFeedbackSheet)
{
    Error error;
    ASSERT_TRUE(delegate.openURL(QUrl(QStringLiteral("vantatavlo:///contact-vanta")), QStringLiteral("Browser"), &error))
        << error.localizedDescription().toStdString();
    settle();
    ASSERT_EQ(consent.asked.size(), 1);
    EXPECT_EQ(consent.asked.front().summary,
              QStringLiteral("Write feedback to The Vanta Works. The front window then offers to attach a copy of its document."));
    auto *sheet = controller->window()->findChild<FeedbackSheet *>();
    ASSERT_TRUE(sheet) << "the window offers its sheet";
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(mails.isEmpty()) << "no plain mail goes past the sheet";
    sheet->reject();
    settle();

    // With no document window, a plain mail to the feedback address.
    delegate.hooks().frontWindowController = [] { return nullptr; };
    ASSERT_TRUE(delegate.openURL(QUrl(QStringLiteral("vantatavlo:///contact-vanta")), {}, &error));
    settle();
    ASSERT_EQ(consent.asked.size(), 2);
    EXPECT_EQ(consent.asked.back().summary,
              QStringLiteral("Write feedback to The Vanta Works in a plain mail, with no document attached."));
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.front().scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(mails.front().path(), TavloAppDelegate::FeedbackAddress);
}

TEST_F(ContactAndCallbackLinksTest, ACallbackNothingWaitsForIsAnError)
{
    Error error;
    EXPECT_FALSE(delegate.openURL(QUrl(QStringLiteral("vantatavlo:///vantajs-callback?id=1")), {}, &error));
    EXPECT_EQ(error.code(), URLErrors::UnsupportedURL);
    EXPECT_FALSE(error.localizedDescription().isEmpty());
}

// A script longer than the consent can show is refused before anything is asked, in words
// that fit the link: a run link's script was not run, an install link's was not installed.
TEST_F(ContactAndCallbackLinksTest, AScriptTooLongToShowIsRefusedInTheWordsOfItsLink)
{
    const struct
    {
        const char *path;
        const char *refusal;
    } links[] = {
        {"/run", "The script of the link is too long to be shown; it was not run."},
        {"/install", "The script of the link is too long to be shown; it was not installed."},
    };
    for (const auto &link : links) {
        SCOPED_TRACE(link.path);
        QUrl url(QStringLiteral("vantatavlo://") + QString::fromLatin1(link.path));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("name"), QStringLiteral("Long.js"));
        query.addQueryItem(QStringLiteral("script"), QString(ConsentRequest::MaximumShownScript + 1, QLatin1Char('x')));
        url.setQuery(query);
        Error error;
        EXPECT_FALSE(delegate.openURL(url, QStringLiteral("Browser"), &error));
        EXPECT_EQ(error.code(), URLErrors::NotAllowed);
        EXPECT_EQ(error.localizedDescription(), QString::fromLatin1(link.refusal));
    }
    EXPECT_TRUE(consent.asked.isEmpty()) << "nothing is asked about a script that cannot be shown";
}

} // namespace

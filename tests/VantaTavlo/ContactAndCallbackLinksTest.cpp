// The application's contact and callback links with a document window in front: the contact
// link, once agreed to, offers the window's feedback sheet as Help > Send Feedback does there
// (the sheet attaches a copy of the document); with no window, a plain mail. A script callback
// that nothing waits for is an error, not a success.

#include "support/DocumentWindowFixture.h"

#include <VantaTavlo/Shell/InspectorsMenu.h>
#include <VantaTavlo/Shell/URLSchemeHandler.h>
#include <VantaTavlo/Window/FeedbackSheet.h>

#include <TavloShapes/Graphics/ShapedGraphic.h>

#include <QtCore/QUrl>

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
    EXPECT_EQ(consent.asked.size(), 1);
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

} // namespace

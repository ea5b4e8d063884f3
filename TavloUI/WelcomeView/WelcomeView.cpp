/*
 * Builds the welcome pages in code and moves between them. The index of the tab widget is the
 * single state: page, dots and button label all follow from it, and its currentChanged signal
 * tells the dots to repaint and the view to refresh button and focus. The button steps forward one
 * page at a time, while a press on a dot may jump either way. On the last page the button calls
 * the set-up callback instead of moving. Tab order and the order of the WelcomePage values must
 * agree, because one is cast to the other throughout.
 */
#include "WelcomeView.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QIcon>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QVBoxLayout>

namespace {

// Every string is looked up under the one context "WelcomeView", so translation files must use
// that name; the comment tells apart equal source texts with different roles.
QString localized(const char *text, const char *comment)
{
    return QCoreApplication::translate("WelcomeView", text, comment);
}

/// The page's picture, scaled to fit with its own proportions; decoration only.
class WelcomeImageView : public QWidget
{
public:
    explicit WelcomeImageView(const QString &name, QWidget *parent = nullptr)
        : QWidget(parent), m_picture(QStringLiteral(":/TavloUI/welcome/%1.svg").arg(name))
    {
        setObjectName(QStringLiteral("welcomeImage"));
        setMinimumHeight(120);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setAccessibleName({});
    }
    QSize sizeHint() const override { return {480, 240}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QSize size(480, 240);
        const QRect room = rect().adjusted(0, 8, 0, -8);
        // Keeps the 2:1 shape inside the room: a widget of 600 by 300 leaves 600 by 284, height is
        // the tighter limit, and the picture becomes 568 by 284.
        size.scale(room.size(), Qt::KeepAspectRatio);
        m_picture.paint(&painter, QRect(room.center() - QPoint(size.width(), size.height()) / 2, size));
    }

private:
    QIcon m_picture;
};

/// The page dots: as many as the pages, the current one white, the others dim.
class WelcomePageDots : public QWidget
{
public:
    static constexpr int Diameter = 7;
    static constexpr int Pitch = 16;

    explicit WelcomePageDots(QTabWidget &pages, QWidget *parent = nullptr) : QWidget(parent), m_pages(pages)
    {
        setObjectName(QStringLiteral("welcomePageDots"));
        // The width is taken from the page count once, here, so the pages must be added before the
        // dots are made: three pages give 48 pixels.
        setFixedSize(Pitch * pages.count(), Pitch);
        setCursor(Qt::PointingHandCursor);
        // QWidget::update is overloaded; the empty qOverload picks the version without arguments,
        // and the signal's index is dropped because painting asks for it again.
        connect(&pages, &QTabWidget::currentChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        QColor dim = palette().color(QPalette::WindowText);
        dim.setAlpha(90);
        for (int i = 0; i < m_pages.count(); ++i) {
            painter.setBrush(i == m_pages.currentIndex() ? palette().color(QPalette::WindowText) : dim);
            // Centres each dot in its own square of 16: the margin is (16 - 7) / 2 = 4.5, so dot 1
            // spans 20.5 to 27.5.
            painter.drawEllipse(QRectF(i * Pitch + (Pitch - Diameter) / 2.0, (Pitch - Diameter) / 2.0, Diameter, Diameter));
        }
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // The whole square around a dot answers, not just the disc: x = 18 gives 18 / 16 = 1,
        // though the dot itself starts at 20.5.
        const int index = int(event->position().x()) / Pitch;
        if (index >= 0 && index < m_pages.count())
            m_pages.setCurrentIndex(index);
    }

private:
    // Not owned; it is read at each paint and press, so it must stay alive as long as the dots are
    // in use.
    QTabWidget &m_pages;
};

QString imageName(WelcomePage page)
{
    switch (page) {
    case WelcomePage::hero: return QStringLiteral("hero");
    case WelcomePage::newInV8: return QStringLiteral("modern-interface");
    case WelcomePage::dataPrivacy: return QStringLiteral("data-privacy");
    }
    return {};
}

} // namespace

CenteredLabelActionButton::CenteredLabelActionButton(std::function<void()> action, const QString &label, QWidget *parent)
    : QPushButton(label, parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setMinimumHeight(36);
    // The callback moves into the connection and lives as long as the button; an empty one makes a
    // click do nothing.
    connect(this, &QPushButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QString WelcomeView::title(WelcomePage page)
{
    // Listed in the order of the WelcomePage values, which index the array unchecked. The strings
    // are translated on the first call and then kept, so the translator must be installed by then.
    static const QString titles[] = {localized("Welcome to VantaTavlo", "Welcome title"),
                                     localized("New in VantaTavlo 8", "Welcome title"),
                                     localized("Who is the Vanta Works?", "Welcome title")};
    return titles[int(page)];
}

QString WelcomeView::text(WelcomePage page)
{
    static const QString texts[] = {
        localized("<p>A diagram explains a task or a process better than many words.</p>"
           "<p>VantaTavlo makes diagramming a matter of dragging and dropping symbols and the lines between "
           "them.</p>",
           "Welcome text"),
        localized("<p>Controls for the selection now sit right on the canvas. Themes give a whole diagram a new look "
           "in one step, reference objects keep repeated shapes alike, and links reach content wherever it "
           "lives.</p>",
           "Welcome text"),
        localized("<p>We make tools that help people think and work clearly, and we respect your privacy: your "
           "documents stay yours.</p>"
           "<p>Thank you for trying VantaTavlo.</p>",
           "Welcome text")};
    return texts[int(page)];
}

WelcomeView::WelcomeView(std::function<void(WelcomeActionChoice)> setUpAction, QWidget *parent)
    : QWidget(parent), m_setUpAction(std::move(setUpAction)), m_pages(new QTabWidget),
      m_button(new CenteredLabelActionButton([this] { advance(); }, localized("Continue", "Welcome button")))
{
    setObjectName(QStringLiteral("welcomeView"));
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, Qt::black);
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Base, Qt::black);
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    // Must come before the pages are made, since makePage() reads the link colour from this
    // palette.
    setPalette(dark);

    auto *outer = new QHBoxLayout(this);
    auto *column = new QWidget;
    column->setMaximumWidth(600);
    auto *layout = new QVBoxLayout(column);
    outer->addWidget(column, 0, Qt::AlignHCenter);
    m_pages->setObjectName(QStringLiteral("welcomePages"));
    m_pages->setTabPosition(QTabWidget::South);
    m_pages->setDocumentMode(true);
    // Tab i has to hold the page whose value is i, as currentPage() and setCurrentPage() convert
    // by a plain cast.
    for (WelcomePage page : allPages())
        m_pages->addTab(makePage(page), QString());
    // Below the pages, centred, one dot per page: the current one bright, a click on another
    // goes there.
    m_pages->tabBar()->hide();
    layout->addWidget(m_pages, 1);
    auto *dots = new WelcomePageDots(*m_pages);
    layout->addWidget(dots, 0, Qt::AlignHCenter);
    m_button->setObjectName(QStringLiteral("welcomeButton"));
    m_button->setDefault(true);
    layout->addWidget(m_button);
    // Connected after the tabs are added, so building the pages does not run pageChanged();
    // showEvent() makes up for it.
    connect(m_pages, &QTabWidget::currentChanged, this, &WelcomeView::pageChanged);
}

QWidget *WelcomeView::makePage(WelcomePage page)
{
    auto *widget = new QWidget;
    auto *layout = new QVBoxLayout(widget);
    layout->setSpacing(0);
    layout->addWidget(new WelcomeImageView(imageName(page)), 1);
    auto *words = new QWidget;
    auto *wordsLayout = new QVBoxLayout(words);
    auto *heading = new QLabel(title(page));
    // pageChanged() finds the title by this name, searching only within the current page because
    // each page has a label so named.
    heading->setObjectName(QStringLiteral("welcomeTitle"));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    heading->setFont(big);
    heading->setAlignment(Qt::AlignHCenter);
    // A label takes no focus from Tab or a click by default.
    heading->setFocusPolicy(Qt::StrongFocus);
    heading->setAccessibleName(title(page));
    // Rich text takes its link colour when it is read, not from the label: the light link colour
    // of the dark pages goes with the text.
    auto *body = new QLabel(QStringLiteral("<style>a { color: %1; }</style>").arg(palette().color(QPalette::Link).name())
                            + text(page));
    body->setObjectName(QStringLiteral("welcomeText"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignHCenter);
    body->setTextFormat(Qt::RichText);
    body->setOpenExternalLinks(true);
    wordsLayout->addWidget(heading);
    wordsLayout->addWidget(body);
    // Text taller than the room scrolls.
    auto *scroll = new QScrollArea;
    scroll->setWidget(words);
    // Lets the words follow the width of the scroll area, so that the body wraps to it.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Maximum caps the words at their preferred height, leaving spare height to the picture; they
    // may still shrink, and then the scroll bar appears.
    scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(scroll);
    return widget;
}

WelcomePage WelcomeView::currentPage() const
{
    return WelcomePage(m_pages->currentIndex());
}

void WelcomeView::setCurrentPage(WelcomePage page)
{
    m_pages->setCurrentIndex(int(page));
}

void WelcomeView::advance()
{
    switch (currentPage()) {
    case WelcomePage::hero: setCurrentPage(WelcomePage::newInV8); break;
    case WelcomePage::newInV8: setCurrentPage(WelcomePage::dataPrivacy); break;
    case WelcomePage::dataPrivacy:
        // Without a callback the last press has no effect. The view neither hides nor closes
        // itself here.
        if (m_setUpAction)
            m_setUpAction(WelcomeActionChoice::applicationSpecificSetup);
        break;
    }
}

void WelcomeView::pageChanged()
{
    // The label is worked out from the page rather than set in advance(), so it is also right
    // after a jump by dot or by setCurrentPage(), including back from the last page.
    m_button->setText(currentPage() == WelcomePage::dataPrivacy ? localized("Set Up", "Welcome button")
                                                                : localized("Continue", "Welcome button"));
    // The new page's title takes the focus, so that a screen reader reads it first.
    if (QWidget *page = m_pages->currentWidget())
        if (auto *heading = page->findChild<QLabel *>(QStringLiteral("welcomeTitle")))
            heading->setFocus(Qt::OtherFocusReason);
}

void WelcomeView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first page is current from the start and brings no change signal, so its title gets the
    // focus here, and the current page's title again at each later show.
    pageChanged();
}

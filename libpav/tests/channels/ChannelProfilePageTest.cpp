// A followed channel's profile page over a scripted core and the geocoding and map stand-ins: the
// visit told at each opening, the details shown trimmed and copied as stored, the address with the
// country table's name, the barcode of the current PIN, and the map only when the owner allows it.
#include "ChannelPagesSupport.h"

#include "pavui/NavigationContext.h"
#include "pavui/channels/ChannelBarcodeSheet.h"
#include "pavui/channels/ChannelProfilePage.h"
#include "pavui/locationAddressText.h"
#include "platform/QtMobilitySubset/QGeoServiceProvider.h"
#include "platform/platform/LocationMapInvoker.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/maps/MapImageGenerator.h"
#include "platform/rillwork/multimedia/Camera.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using QtMobilitySubset::QGeoCoordinate;
using QtMobilitySubset::QGeoPlace;
using QtMobilitySubset::QGeoSearchManager;
using QtMobilitySubset::QGeoServiceProvider;
using wm::rillwork::maps::MapImageGenerator;

const QString st_channel = "pavpim://channel/ex/C0FFEE12";

class ChannelProfilePageTest : public test::ChannelPagesTest {
protected:
    void SetUp() override {
        ChannelPagesTest::SetUp();
        m_geoRequests = QGeoSearchManager::requests().size();
        MapImageGenerator::clearStartedViews();
    }
    void TearDown() override {
        m_navigationPane.reset();
        delete m_page.data();
        QGeoServiceProvider::setAvailableServiceProviders({});
        QGeoSearchManager::setNextPlaces({});
        iface::testing::turnLoop();
        ChannelPagesTest::TearDown();
    }
    static QJsonObject record(bool showMap = false, const QString& pin = "C0FFEE12") {
        return {{"uri", st_channel},
                {"pin", pin},
                {"isSubscriber", true},
                {"displayName", " Bakery <i>Co</i> "},
                {"description", "\tFresh bread"},
                {"customStatus", "open "},
                {"phoneNumber", " +49 30 1234"},
                {"contactEmailAddress", " hi@bakery.example"},
                {"webAddress", "bakery.example "},
                {"showMap", showMap},
                {"location", QJsonObject{{"address", "Main St 1"},
                                         {"city", "Berlin"},
                                         {"country", "DE"},
                                         {"latitude", "52.5"},
                                         {"longitude", "x"}}}};
    }
    void open(const QJsonObject& channel) {
        knownChannel(channel);
        requests();
        m_page = new ChannelProfilePage(st_channel, PageContext{m_navigation, m_activity, m_services}, {});
        m_navigation->push(m_page, true);
        iface::testing::turnLoop();
    }
    template <class T = QObject>
    T* child(const char* name) const {
        return m_page->page()->findChild<T*>(QLatin1String(name));
    }
    QString text(const char* name) const { return child<wm::rillwork::Label>(name)->text(); }
    void trigger(const char* name) { child<wm::rillwork::AbstractActionItem>(name)->trigger(); }
    int geocoded() const { return QGeoSearchManager::requests().size() - m_geoRequests; }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ChannelProfilePage> m_page;
    int m_geoRequests = 0;
};

TEST_F(ChannelProfilePageTest, EachOpeningMarksTheChannelVisited) {
    for (int round = 0; round < 2; ++round) {
        open(record());
        const QStringList sent = requests();
        ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
        EXPECT_EQ(kind(sent[0]), "channelMarkAsVisited");
        EXPECT_EQ(body(sent[0])["channelUri"].toString(), st_channel);
        delete m_page.data();
    }
}

TEST_F(ChannelProfilePageTest, DetailsShowTrimmedAsTextAndCopyAsStored) {
    open(record());
    EXPECT_EQ(text("title"), "Bakery <i>Co</i>");
    EXPECT_EQ(child<wm::rillwork::Label>("description")->textFormat(), wm::rillwork::TextFormat::Plain);
    EXPECT_EQ(text("description"), "Fresh bread");
    EXPECT_EQ(text("status"), "open");
    EXPECT_EQ(text("pin"), "C0FFEE12");
    EXPECT_EQ(text("phoneNumber"), "+49 30 1234");
    EXPECT_EQ(text("emailAddress"), "hi@bakery.example");
    EXPECT_EQ(text("websiteAddress"), "bakery.example");
    EXPECT_EQ(text("address"), "Main St 1\nBerlin\nGermany");
    // Each copy puts the detail as stored on the clipboard and says so.
    const struct {
        const char* action;
        const char* copied;
        const char* said;
    } copies[] = {{"copyPavPinAction", "C0FFEE12", "PIN Copied"},
                  {"copyPhoneNumberAction", " +49 30 1234", "Phone Number Copied"},
                  {"copyEmailAction", " hi@bakery.example", "Email Copied"},
                  {"copyWebsiteAction", "bakery.example ", "Website Copied"},
                  {"copyLocationAction", "Main St 1\nBerlin\nGermany", "Location Copied"}};
    for (const auto& c : copies) {
        trigger(c.action);
        EXPECT_EQ(clipboard(), c.copied) << c.action;
        ASSERT_FALSE(toasts().isEmpty()) << c.action;
        EXPECT_EQ(toasts().last(), c.said) << c.action;
    }
    const int said = toasts().size();
    child<wm::rillwork::Container>("pavDetail")->findChild<wm::rillwork::TapHandler*>()->tap();
    EXPECT_EQ(clipboard(), "Main St 1\nBerlin\nGermany") << "the PIN row only logs";
    EXPECT_EQ(toasts().size(), said);
    trigger("startChatAction");
    EXPECT_EQ(toasts().last(), "Chat feature is coming soon.");
}

TEST_F(ChannelProfilePageTest, TheAddressIsOneLinePerPartWithTheCountrysNameLast) {
    const struct {
        const char* street;
        const char* city;
        const char* state;
        const char* postalCode;
        const char* country;
        const char* text;
    } cases[] = {
        {"", "Paris", "", "", "", "Paris"},
        {"Main St 1", "", "", "", "DE", "Main St 1\nGermany"},
        {"", "", "", "", "DE", "Germany"},
        {"", "", "", "", "ZZ", ""},
        {"Main St 1", "", "", "", "ZZ", "Main St 1"},
        {"Main St 1", "Berlin", "", "10115", "DE", "Main St 1\nBerlin\n10115\nGermany"},
        {"1 Infinite Loop", "Cupertino", "CA", "95014", "US", "1 Infinite Loop\nCupertino\nCA\n95014\nUnited States"},
        {"", "", "Bavaria", "", "de", "Bavaria"},
        {"", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        pav::Location location;
        location.setStreet(c.street);
        location.setCity(c.city);
        location.setState(c.state);
        location.setPostalCode(c.postalCode);
        location.setCountry(c.country);
        EXPECT_EQ(locationAddressText(location), c.text) << c.street << '|' << c.city << '|' << c.country;
    }
}

TEST_F(ChannelProfilePageTest, TheBarcodeActionOpensOnlyTheSheetOfTheLatestRefresh) {
    open(record());
    const QPointer<ChannelBarcodeSheet> first = m_page->barcodeSheet();
    ASSERT_TRUE(first);
    changeChannel(record(false, "BEEF0001"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("pin") == "BEEF0001"; }, 5000));
    ASSERT_NE(m_page->barcodeSheet(), first.data());
    iface::testing::LogCapture log;
    trigger("showBarcodeAction");
    const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
    ASSERT_EQ(open.size(), 1);
    EXPECT_EQ(open[0], m_page->barcodeSheet()->sheet());
    EXPECT_EQ(m_page->barcodeSheet()->barcodeText(), "pavc:BEEF0001");
    EXPECT_EQ(log.count("handleShowBarcodeAction"), 0) << "the action logs nothing";
    m_page->barcodeSheet()->sheet()->close();
}

TEST_F(ChannelProfilePageTest, TheBarcodeActionBeforeAnyRefreshOpensNothing) {
    // Without services the page never refreshes, so it holds no barcode sheet.
    ChannelProfilePage page(st_channel, PageContext{m_navigation, m_activity, nullptr}, {});
    ASSERT_EQ(page.barcodeSheet(), nullptr);
    page.page()->findChild<wm::rillwork::AbstractActionItem*>("showBarcodeAction")->trigger();
    EXPECT_TRUE(wm::rillwork::AbstractDialog::openSheets().isEmpty());
}

TEST_F(ChannelProfilePageTest, TheBarcodeFollowsThePinAndTheMapOpensAtTheChannel) {
    open(record());
    trigger("showBarcodeAction");
    ChannelBarcodeSheet* barcode = m_page->barcodeSheet();
    ASSERT_TRUE(barcode);
    EXPECT_TRUE(barcode->sheet()->isOpened());
    EXPECT_EQ(barcode->sheet()->findChild<wm::rillwork::multimedia::QrCodeView*>("barcodeImage")->data(),
              "pavc:C0FFEE12");
    barcode->sheet()->close();
    changeChannel(record(false, "BEEF0001"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("pin") == "BEEF0001"; }, 5000));
    trigger("showBarcodeAction");
    EXPECT_EQ(m_page->barcodeSheet()->barcodeText(), "pavc:BEEF0001");
    EXPECT_TRUE(m_page->barcodeSheet()->sheet()->isOpened());
    m_page->barcodeSheet()->sheet()->close();

    wm::platform::LocationMapInvoker::clearInvocations();
    child<wm::rillwork::ImageView>("mapImage")->findChild<wm::rillwork::TapHandler*>()->tap();
    const auto invoked = wm::platform::LocationMapInvoker::invocations();
    ASSERT_EQ(invoked.size(), 1);
    EXPECT_EQ(invoked[0]["locationLatitude"].toDouble(), 52.5);
    EXPECT_EQ(invoked[0]["locationLongitude"].toDouble(), 0.0) << "a longitude that is no number";
    EXPECT_EQ(invoked[0]["locationName"].toString(), "Main St 1\nBerlin\nGermany");
}

TEST_F(ChannelProfilePageTest, TheMapShowsOnlyWhenTheOwnerAllowsIt) {
    QGeoServiceProvider::setAvailableServiceProviders({"here"});
    open(record(false));
    iface::testing::turnLoop();
    EXPECT_FALSE(child<wm::rillwork::Control>("mapDetail")->isVisible());
    EXPECT_FALSE(child<wm::rillwork::ImageView>("mapImage")->isVisible());
    EXPECT_EQ(geocoded(), 0);

    QGeoPlace place;
    place.setCoordinate(QGeoCoordinate(52.5, 13.4, 0));
    QGeoSearchManager::setNextPlaces({place});
    changeChannel(record(true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return child<wm::rillwork::ImageView>("mapImage")->isVisible(); }, 5000));
    EXPECT_TRUE(child<wm::rillwork::Control>("mapDetail")->isVisible());
    EXPECT_EQ(geocoded(), 1);
    ASSERT_EQ(MapImageGenerator::startedViews().size(), 1);
    EXPECT_EQ(MapImageGenerator::startedViews()[0]["altitude"].toDouble(), 1000.0);
}

}  // namespace
}  // namespace pavui

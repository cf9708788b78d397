// The preview of a channel not followed yet, over a scripted core and the geocoding and map
// stand-ins: the details shown (trimmed, as text) and copied (as stored), the map searched once per
// address and hidden without one, the subscription with the opening join method, and the
// conversation's channel invitation opening the preview.
#include "ChannelPagesSupport.h"

#include "pavui/NavigationContext.h"
#include "pavui/channels/ChannelMapLoader.h"
#include "pavui/channels/ExternalChannelPreview.h"
#include "platform/QtMobilitySubset/QGeoServiceProvider.h"
#include "platform/platform/LocationMapInvoker.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/maps/MapImageGenerator.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>

namespace pavui {
namespace {

using QtMobilitySubset::QGeoCoordinate;
using QtMobilitySubset::QGeoPlace;
using QtMobilitySubset::QGeoSearchManager;
using QtMobilitySubset::QGeoServiceProvider;
using wm::rillwork::maps::MapImageGenerator;

const QString st_channel = "pavpim://channel/ex/C0FFEE12";

QGeoPlace place(double latitude, double longitude, double altitude) {
    QGeoPlace p;
    p.setCoordinate(QGeoCoordinate(latitude, longitude, altitude));
    return p;
}

class ExternalChannelPreviewTest : public test::ChannelPagesTest {
protected:
    void SetUp() override {
        ChannelPagesTest::SetUp();
        QGeoServiceProvider::setAvailableServiceProviders({"here"});
        m_geoRequests = QGeoSearchManager::requests().size();
        MapImageGenerator::clearStartedViews();
        wm::platform::LocationMapInvoker::clearInvocations();
    }
    void TearDown() override {
        m_navigationPane.reset();
        delete m_preview.data();
        QGeoServiceProvider::setAvailableServiceProviders({});
        QGeoSearchManager::setNextPlaces({});
        QGeoSearchManager::setNextError(0, {});
        iface::testing::turnLoop();
        ChannelPagesTest::TearDown();
    }
    static QJsonObject record(bool showMap = true, const QString& city = "Berlin") {
        return {{"uri", st_channel},
                {"pin", "C0FFEE12"},
                {"displayName", " <b>Bakery</b> "},
                {"description", "Fresh bread\n"},
                {"customStatus", "  open"},
                {"phoneNumber", " +49 30 1234 "},
                {"contactEmailAddress", "hi@bakery.example "},
                {"webAddress", " bakery.example"},
                {"showMap", showMap},
                {"location", QJsonObject{{"address", "Main St 1"},
                                         {"city", city},
                                         {"country", "DE"},
                                         {"latitude", "52.5"},
                                         {"longitude", "13.4"}}}};
    }
    void open(const QJsonObject& channel, int joinMethod = pav::ChannelManager::FeaturedChannel) {
        knownChannel(channel);
        m_preview =
            new ExternalChannelPreview(st_channel, PageContext{m_navigation, m_activity, m_services}, joinMethod);
        m_navigation->push(m_preview, true);
        iface::testing::turnLoop();
        requests();
    }
    template <class T = QObject>
    T* child(const char* name) const {
        return m_preview->page()->findChild<T*>(QLatin1String(name));
    }
    QString text(const char* name) const { return child<wm::rillwork::Label>(name)->text(); }
    wm::rillwork::ImageView* map() const { return child<wm::rillwork::ImageView>("mapImage"); }
    QStringList geocoded() const {
        QStringList cities;
        const auto all = QGeoSearchManager::requests();
        for (int i = m_geoRequests; i < all.size(); ++i)
            cities << all[i].street() + ", " + all[i].city() + ", " + all[i].country();
        return cities;
    }
    void trigger(const char* name) { child<wm::rillwork::AbstractActionItem>(name)->trigger(); }

    wm::rillwork::NavigationPane::ImmediateTransitions m_immediate;
    std::unique_ptr<wm::rillwork::NavigationPane> m_navigationPane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_navigationPane.get())};
    SpActivityContext m_activity{new ActivityContext};
    QPointer<ExternalChannelPreview> m_preview;
    int m_geoRequests = 0;
};

TEST_F(ExternalChannelPreviewTest, DetailsShowTrimmedAsTextAndCopyAsStored) {
    QGeoServiceProvider::setAvailableServiceProviders({});
    open(record());
    EXPECT_EQ(text("title"), "<b>Bakery</b>");
    EXPECT_EQ(child<wm::rillwork::Label>("title")->textFormat(), wm::rillwork::TextFormat::Plain);
    EXPECT_EQ(text("description"), "Fresh bread");
    EXPECT_EQ(text("status"), "open");
    EXPECT_EQ(text("phoneNumber"), "+49 30 1234");
    EXPECT_EQ(text("emailAddress"), "hi@bakery.example");
    EXPECT_EQ(text("websiteAddress"), "bakery.example");
    EXPECT_EQ(text("address"), "Main St 1\nBerlin\nGermany");
    EXPECT_TRUE(child<wm::rillwork::Control>("mapDetail")->isVisible());
    EXPECT_FALSE(map()->isVisible()) << "no geocoding provider: no map";

    // Each copy puts the detail as stored on the clipboard and says so.
    const struct {
        const char* action;
        const char* copied;
        const char* said;
    } copies[] = {{"copyPhoneNumberAction", " +49 30 1234 ", "Phone Number Copied"},
                  {"copyEmailAction", "hi@bakery.example ", "Email Copied"},
                  {"copyWebsiteAction", " bakery.example", "Website Copied"},
                  {"copyLocationAction", "Main St 1\nBerlin\nGermany", "Location Copied"},
                  {"copyPavPinAction", "C0FFEE12", "PIN Copied"}};
    for (const auto& c : copies) {
        trigger(c.action);
        EXPECT_EQ(clipboard(), c.copied) << c.action;
        ASSERT_FALSE(toasts().isEmpty()) << c.action;
        EXPECT_EQ(toasts().last(), c.said) << c.action;
    }
    child<wm::rillwork::Container>("pavDetail")->findChild<wm::rillwork::TapHandler*>()->tap();
    EXPECT_EQ(toasts().last(), "Feature has not been implemented yet.");
    map()->findChild<wm::rillwork::TapHandler*>()->tap();
    const auto invoked = wm::platform::LocationMapInvoker::invocations();
    ASSERT_EQ(invoked.size(), 1);
    EXPECT_EQ(invoked[0]["locationLatitude"].toDouble(), 52.5);
    EXPECT_EQ(invoked[0]["locationLongitude"].toDouble(), 13.4);
    EXPECT_EQ(invoked[0]["locationName"].toString(), "Main St 1\nBerlin\nGermany");
    EXPECT_TRUE(invoked[0]["geocodeLocationEnabled"].toBool());
}

// A copy action is offered only for a detail the channel has (blanks are none), and comes once the
// channel has it.
TEST_F(ExternalChannelPreviewTest, ItOffersToCopyOnlyTheDetailsTheChannelHas) {
    QGeoServiceProvider::setAvailableServiceProviders({});
    QJsonObject bare = record(false);
    bare["phoneNumber"] = "  ";
    bare["contactEmailAddress"] = "";
    bare["webAddress"] = "";
    bare["location"] = QJsonObject();
    open(bare);
    EXPECT_EQ(offered(m_preview->page()), QStringList({"Subscribe", "Copy PIN"}));
    bare["phoneNumber"] = "+49 30 1234";
    bare["location"] = QJsonObject{{"city", "Berlin"}};
    changeChannel(bare);
    EXPECT_EQ(offered(m_preview->page()), QStringList({"Subscribe", "Copy PIN", "Copy Phone Number", "Copy Location"}));
    trigger("copyPhoneNumberAction");
    EXPECT_EQ(clipboard(), "+49 30 1234");
}
TEST_F(ExternalChannelPreviewTest, NoMapMeansNoSearch) {
    open(record(false));
    EXPECT_FALSE(child<wm::rillwork::Control>("mapDetail")->isVisible());
    EXPECT_FALSE(map()->isVisible());
    iface::testing::turnLoop();
    EXPECT_EQ(geocoded(), QStringList());
}

TEST_F(ExternalChannelPreviewTest, TheAddressIsSearchedOncePerChangeAndAnOlderReplyIsDropped) {
    QGeoSearchManager::setNextPlaces({place(52.5, 13.4, 500)});
    open(record());
    ASSERT_TRUE(QTest::qWaitFor([&] { return MapImageGenerator::startedViews().size() == 1; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return map()->isVisible(); }, 5000));
    EXPECT_EQ(geocoded(), QStringList{"Main St 1, Berlin, DE"});

    QJsonObject renamed = record();
    renamed["displayName"] = "Bakery 2";
    changeChannel(renamed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return text("title") == "Bakery 2"; }, 5000));
    EXPECT_EQ(geocoded(), QStringList{"Main St 1, Berlin, DE"}) << "the same address is not searched again";

    QGeoSearchManager::setNextPlaces({place(53.5, 10.0, 500)});
    changeChannel(record(true, "Munich"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return MapImageGenerator::startedViews().size() == 2; }, 5000));
    EXPECT_EQ(geocoded(), QStringList({"Main St 1, Berlin, DE", "Main St 1, Munich, DE"}));
    const auto views = MapImageGenerator::startedViews();
    EXPECT_EQ(views[1]["latitude"].toDouble(), 53.5);
    EXPECT_EQ(views[1]["longitude"].toDouble(), 10.0);
    EXPECT_EQ(views[1]["window"].toRect(), QRect(0, 0, 600, 240));

    changeChannel(record(false, "Munich"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map()->isVisible(); }, 5000));
    changeChannel(record(true, "Munich"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return geocoded().size() == 3; }, 5000)) << "a map shown again is searched again";
}

TEST_F(ExternalChannelPreviewTest, AReplyForAnOlderAddressIsDropped) {
    wm::rillwork::ImageView image;
    ChannelMapLoader loader(&image);
    const auto at = [](const QString& city) {
        pav::Location location;
        location.setCity(city);
        location.setCountry("DE");
        return location;
    };
    QGeoSearchManager::setNextPlaces({place(1, 1, 500)});
    loader.update(at("Hamburg"), true);
    QGeoSearchManager::setNextPlaces({place(48.1, 11.6, 500)});
    loader.update(at("Munich"), true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return MapImageGenerator::startedViews().size() == 1; }, 5000));
    iface::testing::turnLoop();
    ASSERT_EQ(MapImageGenerator::startedViews().size(), 1);
    EXPECT_EQ(MapImageGenerator::startedViews()[0]["latitude"].toDouble(), 48.1);
    EXPECT_EQ(geocoded().size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return image.isVisible() && !image.image().isNull(); }, 5000));
}

TEST_F(ExternalChannelPreviewTest, ViewAltitudesOutsideOneToTenThousandBecomeOneThousand) {
    const struct {
        double geocoded;
        double view;
    } cases[] = {{0, 1000}, {1, 1}, {500, 500}, {10000, 10000}, {25000, 1000}};
    for (const auto& c : cases) EXPECT_EQ(ChannelMapLoader::viewAltitude(c.geocoded), c.view) << c.geocoded;
    QGeoSearchManager::setNextPlaces({place(52.5, 13.4, 25000)});
    open(record());
    ASSERT_TRUE(QTest::qWaitFor([&] { return MapImageGenerator::startedViews().size() == 1; }, 5000));
    EXPECT_EQ(MapImageGenerator::startedViews()[0]["altitude"].toDouble(), 1000.0);
}

TEST_F(ExternalChannelPreviewTest, NoPlaceOrAnErrorHidesTheMapAndLeavesThePage) {
    for (const bool error : {false, true}) {
        if (error) QGeoSearchManager::setNextError(2, "offline");
        open(record(true, error ? "Hamburg" : "Berlin"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return geocoded().size() == 1; }, 5000));
        iface::testing::turnLoop();
        iface::testing::turnLoop();
        EXPECT_FALSE(map()->isVisible());
        EXPECT_TRUE(MapImageGenerator::startedViews().isEmpty());
        EXPECT_EQ(text("title"), "<b>Bakery</b>");
        delete m_preview.data();
        m_geoRequests = QGeoSearchManager::requests().size();
    }
}

TEST_F(ExternalChannelPreviewTest, SubscribingUsesTheOpeningJoinMethodAndClosesThePreview) {
    const struct {
        int method;
        const char* reason;
    } cases[] = {{pav::ChannelManager::FeaturedChannel, "featuredChannel"},
                 {pav::ChannelManager::SocialInvitation, "socialInvitation"}};
    for (const auto& c : cases) {
        open(record(false), c.method);
        QSignalSpy joined(m_preview.data(), &ExternalChannelPreview::channelJoinedSignal);
        trigger("joinAction");
        ASSERT_EQ(joined.size(), 1);
        EXPECT_EQ(joined[0][0].toString(), st_channel);
        const QStringList sent = requests();
        ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
        EXPECT_EQ(kind(sent[0]), "channelSubscribe");
        EXPECT_EQ(body(sent[0])["channelUri"].toString(), st_channel);
        EXPECT_EQ(body(sent[0])["reason"].toString(), c.reason);
        EXPECT_FALSE(body(sent[0])["cookie"].toString().isEmpty());
        iface::testing::turnLoop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(m_preview.isNull()) << "the preview is popped";
        EXPECT_EQ(m_navigationPane->count(), 0);
    }
}

}  // namespace
}  // namespace pavui

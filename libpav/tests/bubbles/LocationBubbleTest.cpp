// The location bubble over a scripted core's "location" list: the address and accuracy, the map
// asked of the map image generator, and the map application opened by a tap.
#include "BubbleFixture.h"
#include "pavui/bubbles/LocationMessage.h"
#include "pavui/bubbles/MessageListItemManager.h"
#include "platform/platform/LocationMapInvoker.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/maps/MapImageGenerator.h"

#include <QtCore/QRect>

#include <memory>

namespace pavui {
namespace {

using pav::MessageType;
using wm::rillwork::maps::MapImageGenerator;

class LocationBubbleTest : public pav::test::BubbleFixture {
protected:
    void SetUp() override {
        BubbleFixture::SetUp();
        MapImageGenerator::clearStartedViews();
        wm::platform::LocationMapInvoker::clearInvocations();
    }
    void TearDown() override {
        MapImageGenerator::clearStartedViews();
        wm::platform::LocationMapInvoker::clearInvocations();
        BubbleFixture::TearDown();
    }
    static QJsonObject place(const QString& id, const QJsonObject& fields) {
        QJsonObject p{{"id", id},
                      {"latitude", "43.47"},
                      {"longitude", "-80.54"},
                      {"altitude", "250"},
                      {"horizontalAccuracy", "12"},
                      {"street", "1 King St"},
                      {"city", "Waterloo"},
                      {"state", "ON"},
                      {"country", "Canada"},
                      {"postalCode", "N2J"}};
        for (auto it = fields.begin(); it != fields.end(); ++it) p[it.key()] = it.value();
        return p;
    }
    // Shows the location: the bubble takes the row, the core serves until the accuracy is drawn.
    void show(LocationMessage& bubble, const QString& id, const QString& accuracy, bool incoming = true) {
        bubble.setData(row(MessageType::Location, incoming, id));
        ASSERT_TRUE(m_core.waitFor([&] { return property(&bubble, "accurateWithinLabel") == accuracy; }))
            << property(&bubble, "accurateWithinLabel").toStdString();
    }
    static QVariantMap view(double altitude, double latitude, double longitude) {
        return {{"altitude", altitude},
                {"latitude", latitude},
                {"longitude", longitude},
                {"window", QRect(0, 0, 600, 240)}};
    }
    static void tap(LocationMessage& bubble) {
        child<wm::rillwork::ImageView>(&bubble, "mapImage")->findChild<wm::rillwork::TapHandler*>()->tap();
    }
};

TEST_F(LocationBubbleTest, ShowsTheAddressAccuracyAndMapAndOpensThePlace) {
    m_core.put("location", place("l1", {}));
    LocationMessage bubble(m_services);
    show(bubble, "l1", "Accurate within 12m");
    EXPECT_EQ(property(&bubble, "addressLabel"), "1 King St, Waterloo, ON\nCanada, N2J");
    EXPECT_EQ(property(&bubble, "isAddressVisible"), "true");
    EXPECT_EQ(property(&bubble, "isIncoming"), "true");
    EXPECT_EQ(text(&bubble, "contact"), "Bea");
    EXPECT_FALSE(text(&bubble, "timestamp").isEmpty());
    EXPECT_EQ(MapImageGenerator::startedViews(), QList<QVariantMap>({view(250, 43.47, -80.54)}));
    auto* map = child<wm::rillwork::ImageView>(&bubble, "mapImage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !map->image().isNull(); }, 5000));

    tap(bubble);
    const QVariantMap opened{{"locationLatitude", 43.47},
                             {"locationLongitude", -80.54},
                             {"locationName", "1 King St, Waterloo, ON\nCanada, N2J"},
                             {"geocodeLocationEnabled", true}};
    EXPECT_EQ(wm::platform::LocationMapInvoker::invocations(), QList<QVariantMap>({opened}));
}

TEST_F(LocationBubbleTest, AltitudesOutsideTheRangeAskTheMapAt1000) {
    const struct {
        const char* altitude;
        double asked;
    } cases[] = {{"20000", 1000}, {"0", 1000}, {"high", 1000}, {"10000", 10000}, {"1", 1}, {"0.5", 1000}};
    LocationMessage bubble(m_services);
    int n = 0;
    for (const auto& c : cases) {
        const QString id = QString("l%1").arg(++n);
        const QString longitude = QString::number(n);
        m_core.put("location", place(id, {{"altitude", c.altitude}, {"longitude", longitude}}));
        MapImageGenerator::clearStartedViews();
        bubble.setData(row(MessageType::Location, false, id));
        ASSERT_TRUE(m_core.waitFor([&] { return !MapImageGenerator::startedViews().isEmpty(); })) << c.altitude;
        EXPECT_EQ(MapImageGenerator::startedViews(), QList<QVariantMap>({view(c.asked, 43.47, n)})) << c.altitude;
    }
}

TEST_F(LocationBubbleTest, AReusedBubbleKeepsNothingOfTheEarlierPlace) {
    m_core.put("location", place("l1", {}));
    m_core.put("location", QJsonObject{{"id", "l2"},
                                       {"latitude", "10"},
                                       {"longitude", "-80.54"},
                                       {"horizontalAccuracy", "30"},
                                       {"country", "Canada"},
                                       {"postalCode", "N2J"}});
    LocationMessage bubble(m_services);
    show(bubble, "l1", "Accurate within 12m");
    show(bubble, "l2", "Accurate within 30m", false);
    EXPECT_EQ(property(&bubble, "addressLabel"), "Canada, N2J");
    EXPECT_EQ(property(&bubble, "isIncoming"), "false");
    // Only the latitude differs: a new map all the same.
    EXPECT_EQ(MapImageGenerator::startedViews(),
              QList<QVariantMap>({view(250, 43.47, -80.54), view(1000, 10, -80.54)}));
    tap(bubble);
    EXPECT_EQ(wm::platform::LocationMapInvoker::invocations().value(0).value("locationName"), "Canada, N2J");

    // A record without address or accuracy clears both; without accuracy no map is asked.
    m_core.put("location", QJsonObject{{"id", "l2"},
                                       {"latitude", "5"},
                                       {"longitude", "5"},
                                       {"horizontalAccuracy", ""},
                                       {"country", ""},
                                       {"postalCode", ""}});
    ASSERT_TRUE(m_core.waitFor([&] { return property(&bubble, "accurateWithinLabel").isEmpty(); }));
    EXPECT_EQ(property(&bubble, "addressLabel"), "");
    EXPECT_EQ(property(&bubble, "isAddressVisible"), "false");
    EXPECT_EQ(MapImageGenerator::startedViews().size(), 2);
}

TEST_F(LocationBubbleTest, TheSamePlaceKeepsItsMap) {
    m_core.put("location", place("l1", {}));
    m_core.put("location", place("l2", {{"street", "2 Queen St"}}));
    LocationMessage bubble(m_services);
    show(bubble, "l1", "Accurate within 12m");
    bubble.setData(row(MessageType::Location, true, "l2"));
    ASSERT_TRUE(m_core.waitFor([&] { return property(&bubble, "addressLabel").startsWith("2 Queen St"); }));
    EXPECT_EQ(MapImageGenerator::startedViews().size(), 1);
}

TEST_F(LocationBubbleTest, BeforeAnyMapATapHandsTheUnsetPlace) {
    LocationMessage bubble(m_services);
    bubble.setData(row(MessageType::Location, true, "none"));
    tap(bubble);
    const QList<QVariantMap> opened = wm::platform::LocationMapInvoker::invocations();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().value("locationLatitude"), 200.0);
    EXPECT_EQ(opened.first().value("locationLongitude"), 200.0);
    EXPECT_TRUE(MapImageGenerator::startedViews().isEmpty());
}

TEST_F(LocationBubbleTest, AnEmptyMapShowsTheNoMapPicture) {
    LocationMessage bubble(m_services);
    wm::rillwork::maps::ViewProperties view;
    MapImageGenerator empty(&view, nullptr);
    bubble.onMapImageGeneratorFinished(&empty);
    EXPECT_EQ(child<wm::rillwork::ImageView>(&bubble, "mapImage")->imageSource().toString(),
              LocationMessage::st_noMapImage);
}

TEST_F(LocationBubbleTest, TheItemManagerMakesTheBubbleForBothDirections) {
    MessageListItemManager manager{m_services};
    wm::rillwork::ListView list;
    for (const char* type : {"LocationIncoming", "LocationOutgoing"}) {
        std::unique_ptr<wm::rillwork::VisualNode> item(manager.createItem(&list, type));
        ASSERT_NE(item, nullptr) << type;
        EXPECT_STREQ(item->metaObject()->className(), "pavui::LocationMessage");
    }
}

}  // namespace
}  // namespace pavui

// The location bubble on two phones' cores: a place A shares reaches B's bubble list, which shows
// its address and accuracy, asks the map of it and opens it in the map application; the bubble,
// given a later place of only a country and a postal code, keeps nothing of the first address.
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "libpav/tests/AssetDir.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Location.h"
#include "pav/LocationManager.h"
#include "pav/MessageType.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/LocaleManager.h"
#include "pavui/bubbles/BubbleList.h"
#include "pavui/bubbles/LocationMessage.h"
#include "platform/platform/LocationMapInvoker.h"
#include "platform/rillwork/Gestures.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/maps/MapImageGenerator.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <QtCore/QRect>

#include <gtest/gtest.h>

#include <memory>

namespace pavui {
namespace {

using pav::test::afterUiEvents;
using pav::testing::phone::request;
using pav::testing::phone::Service;
using wm::platform::LocationMapInvoker;
using wm::rillwork::maps::MapImageGenerator;

// A knows B as its first user, and B knows A so.
const QString peer = "pavpim://user/id/1";

class LocationBubbleProcessTest : public pav::test::TwoCorePhonesTest {
protected:
    LocationBubbleProcessTest() {
        m_timeoutMs = 120000;
        MapImageGenerator::clearStartedViews();
        LocationMapInvoker::clearInvocations();
    }
    ~LocationBubbleProcessTest() override {
        MapImageGenerator::clearStartedViews();
        LocationMapInvoker::clearInvocations();
    }
    static void SetUpTestSuite() { LocaleManager::instance(); }

    // B's messages of the chat with A that carry a place, oldest first.
    QList<pav::Message> placesOnB() {
        QList<pav::Message> found;
        const QString chat = m_uiB->pavServices()->conversationManager()->oneToOneConversationUri(peer);
        if (chat.isEmpty()) return found;
        const pav::ConversationManager::Messages messages = m_uiB->pavServices()->conversationManager()->messages(chat);
        for (int i = 0; i < messages.size(); ++i)
            if (messages.at(i).type() == pav::MessageType::Location) found << messages.at(i);
        return found;
    }
    LocationMessage* bubbleOnB() const {
        if (!m_list) return nullptr;
        for (wm::rillwork::VisualNode* node : m_list->listView()->rows())
            if (auto* bubble = qobject_cast<LocationMessage*>(node)) return bubble;
        return nullptr;
    }
    static QString property(LocationMessage* bubble, const char* name) {
        return bubble ? bubble->root()->property(name).toString() : QString();
    }

    pav::test::AssetDir m_assets{"libpav/assets"};
    QSharedPointer<AllServices> m_uiA;
    QSharedPointer<AllServices> m_uiB;
    std::unique_ptr<BubbleList> m_list;
};

TEST_F(LocationBubbleProcessTest, APlaceFromAIsShownMappedAndOpenedOnB) {
    const QString chat = "pavpim://conversation/withb";
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    pav::testing::phone::makeContactsByInvitation(script, {&m_a, &m_b});
    script
        .step(
            "A starts the chat with B",
            [&] {
                ASSERT_TRUE(m_a.request(
                    request("startChat", {{"conversationUri", chat.toStdString()}, {"invitee", peer.toStdString()}})));
            },
            [&] { return m_a.saw("withb"); })
        .step(
            "each phone's UI; A shares a place at 20000 m",
            [&] {
                m_uiA = uiOf(m_a);
                m_uiB = uiOf(m_b);
                m_uiA->pavServices()->locationManager()->shareLocation(
                    {chat}, pav::Location("", "", "43.4723", "-80.5449", "20000", "15", "Home", "Canada", "ON",
                                          "Waterloo", "King St", "N2J"));
            },
            afterUiEvents([&] { return placesOnB().size() == 1; }))
        .step(
            "B's bubble list shows the place",
            [&] {
                m_list = std::make_unique<BubbleList>(
                    m_uiB->pavServices()->conversationManager()->oneToOneConversationUri(peer), m_uiB);
            },
            afterUiEvents([&] { return property(bubbleOnB(), "accurateWithinLabel") == "Accurate within 15m"; }))
        .step(
            "its address, map and tap; A shares a place of only a country and a postal code",
            [&] {
                LocationMessage* bubble = bubbleOnB();
                EXPECT_EQ(property(bubble, "addressLabel"), "King St, Waterloo, ON\nCanada, N2J");
                EXPECT_EQ(property(bubble, "isAddressVisible"), "true");
                EXPECT_EQ(property(bubble, "isIncoming"), "true");
                const QVariantMap view{{"altitude", 1000.0},
                                       {"latitude", 43.4723},
                                       {"longitude", -80.5449},
                                       {"window", QRect(0, 0, 600, 240)}};
                EXPECT_EQ(MapImageGenerator::startedViews(), QList<QVariantMap>({view}));
                bubble->findChild<wm::rillwork::ImageView*>("mapImage")->findChild<wm::rillwork::TapHandler*>()->tap();
                const QVariantMap opened{{"locationLatitude", 43.4723},
                                         {"locationLongitude", -80.5449},
                                         {"locationName", "King St, Waterloo, ON\nCanada, N2J"},
                                         {"geocodeLocationEnabled", true}};
                EXPECT_EQ(LocationMapInvoker::invocations(), QList<QVariantMap>({opened}));
                m_uiA->pavServices()->locationManager()->shareLocation(
                    {chat}, pav::Location("", "", "51.5", "-0.12", "0", "40", "", "UK", "", "", "", "SW1"));
            },
            afterUiEvents([&] { return placesOnB().size() == 2; }))
        .step(
            "the bubble reused for the second place",
            [&] {
                LocationMessage* bubble = bubbleOnB();
                ASSERT_NE(bubble, nullptr);
                BubbleElement row = bubble->row();
                row.message = placesOnB().at(1);
                bubble->setData(row);
            },
            afterUiEvents([&] { return property(bubbleOnB(), "accurateWithinLabel") == "Accurate within 40m"; }));
    ASSERT_EQ(run(script), "");
    LocationMessage* bubble = bubbleOnB();
    EXPECT_EQ(property(bubble, "addressLabel"), "UK, SW1");
    EXPECT_EQ(MapImageGenerator::startedViews().value(1).value("altitude"), 1000.0);
    EXPECT_EQ(MapImageGenerator::startedViews().value(1).value("latitude"), 51.5);
    m_list.reset();
    m_uiA.reset();
    m_uiB.reset();
    pav::testing::phone::stopPhones({&m_a, &m_b});
}

}  // namespace
}  // namespace pavui

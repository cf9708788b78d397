// The status and location managers against real cores: the status list of one phone through an
// addition, a change and a removal of a custom status, and asked again once every handle went;
// a place shared from phone A to phone B, in A's list under its uiId and in B's store as a
// received location message.
#include "CoreLog.h"
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "TwoCorePhonesTest.h"
#include "UiPipe.h"
#include "iface/tests/support.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LocationManager.h"
#include "pav/RandomUtil.h"
#include "pav/StatusManager.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Json.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

using pav::testing::phone::request;
using pav::testing::phone::Service;
using pav::testing::phone::wmidCredentials;
using test::afterUiEvents;
using test::UiPipe;

// The custom status of that text, or a default entry.
StatusType custom(StatusManager::List& list, const QString& text) {
    for (int i = 0; i < list.size(); ++i)
        if (!list.at(i).readOnly() && list.at(i).status() == text) return list.at(i);
    return StatusType();
}

using StatusManagerProcessTest = test::CorePhoneTest;

TEST_F(StatusManagerProcessTest, TheUisStatusesFollowTheCoresList) {
    std::unique_ptr<UiPipe> pipe;
    std::unique_ptr<StatusManager> manager;
    StatusManager::List::Handle statuses;
    int builtIn = 0;
    int id = 0;
    pav::testing::Script script;
    startCore(script);
    script
        .step(
            "the status list arrives on first use",
            [&] {
                pipe = std::make_unique<UiPipe>();
                manager = std::make_unique<StatusManager>(
                    QSharedPointer<ListApiMultiplexer>(new ListApiMultiplexer(pipe->shared())));
                statuses = manager->statuses();
            },
            afterUiEvents([&] { return !statuses->isLoading(); }))
        .step(
            "it holds the built-in statuses; a custom one is added",
            [&] {
                builtIn = statuses->size();
                ASSERT_GT(builtIn, 0);
                for (int i = 0; i < builtIn; ++i) EXPECT_TRUE(statuses->at(i).readOnly()) << i;
                EXPECT_EQ(manager->status(statuses->at(0).id(), -1), statuses->at(0));
                EXPECT_EQ(manager->status(99999, -1).id(), -1);
                manager->addStatus(StatusType(0, false, false, "At the \"gym\""));
            },
            afterUiEvents([&] { return custom(*statuses, "At the \"gym\"").id() != 0; }))
        .step(
            "the core listed it under its own id; its text and busy flag change",
            [&] {
                id = custom(*statuses, "At the \"gym\"").id();
                EXPECT_EQ(statuses->size(), builtIn + 1);
                EXPECT_FALSE(manager->status(id, -1).showBusy());
                manager->changeStatus(StatusType(id, true, false, "Lunch"));
            },
            afterUiEvents([&] { return manager->status(id, -1).status() == "Lunch"; }))
        .step(
            "the change arrived; the status is removed",
            [&] {
                EXPECT_EQ(manager->status(id, -1), StatusType(id, true, false, "Lunch"));
                manager->removeStatus(id);
            },
            afterUiEvents([&] { return statuses->indexOfKey(id) < 0; }))
        .step(
            "every handle released, the list is asked for again",
            [&] {
                EXPECT_EQ(statuses->size(), builtIn);
                EXPECT_EQ(test::listRequestsLogged(m_phone.log(), "status"), 1);
                statuses.reset();
                statuses = manager->statuses();
            },
            afterUiEvents([&] { return !statuses->isLoading(); }))
        .step("the second list is the core's", [&] {
            EXPECT_EQ(statuses->size(), builtIn);
            EXPECT_EQ(statuses->indexOfKey(id), -1);
            EXPECT_EQ(test::listRequestsLogged(m_phone.log(), "status"), 2);
        });
    ASSERT_EQ(run(script), "");
    statuses.reset();
    EXPECT_EQ(m_phone.stop(), 0);
    EXPECT_EQ(m_phone.query("select count(*) from Statuses where Status = 'Lunch' or Status like 'At the%'"), "0\n");
}

class LocationShareProcessTest : public test::TwoCorePhonesTest {
protected:
    ~LocationShareProcessTest() override { RandomUtil::setSource({}); }
};

// The place as A's list holds it, by its uiId.
Location byUiId(LocationManager::List& list, const QString& uiId) {
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).uiId() == uiId) return list.at(i);
    return Location();
}

TEST_F(LocationShareProcessTest, APlaceSharedFromAReachesBsCore) {
    const QString chat = "pavpim://conversation/withb";
    std::unique_ptr<UiPipe> pipe;
    std::unique_ptr<LocationManager> manager;
    LocationManager::List::Handle locations;
    pav::testing::Script script;
    pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
    // Contacts by invitation, so that each holds the other's key: locations travel encrypted.
    script.step(
        "setup, with identity accounts that the contact keys are kept under",
        [&] {
            for (pav::testing::phone::CorePhone* phone : {&m_a, &m_b}) {
                ASSERT_TRUE(phone->request(wmidCredentials(phone->pin())));
                ASSERT_TRUE(phone->request("{\"setupSkip\":null}"));
            }
        },
        [&] { return m_a.saw("\"state\":\"Success\"") && m_b.saw("\"state\":\"Success\""); });
    script
        .step(
            "A invites B",
            [&] {
                ASSERT_TRUE(m_a.request(request("contactInvitation", {{"pin", m_b.pin()},
                                                                      {"greeting", "Hello Bea"},
                                                                      {"securityQuestion", "Pet?"},
                                                                      {"securityAnswer", "Rex"}})));
            },
            [&] { return m_b.saw("\"greeting\":\"Hello Bea\""); })
        .step(
            "B accepts: A and B are contacts",
            [&] {
                const std::string invitation = m_b.ui(Service::Core).find("\"greeting\":\"Hello Bea\"");
                const std::string head = "\"id\":\"";
                const std::size_t at = invitation.find(head);
                ASSERT_NE(at, std::string::npos);
                const std::string id =
                    invitation.substr(at + head.size(), invitation.find('"', at + head.size()) - at - head.size());
                ASSERT_TRUE(m_b.request(request("contactInvitationAccept", {{"id", id}, {"securityAnswer", "Rex"}})));
            },
            [&] {
                return m_a.saw("{\"listAdd\":{\"type\":\"contact\"") && m_b.saw("{\"listAdd\":{\"type\":\"contact\"");
            })
        .step(
            "the chat exists",
            [&] {
                ASSERT_TRUE(m_a.request(request(
                    "startChat", {{"conversationUri", chat.toStdString()}, {"invitee", "pavpim://user/id/1"}})));
            },
            [&] { return m_a.saw("withb"); })
        .step(
            "A's UI mirrors its location list",
            [&] {
                m_a.useZeld();
                pipe = std::make_unique<UiPipe>();
                manager = std::make_unique<LocationManager>(
                    QSharedPointer<ListApiMultiplexer>(new ListApiMultiplexer(pipe->shared())));
                locations = manager->locations();
            },
            afterUiEvents([&] { return !locations->isLoading(); }))
        .step(
            "A shares a place with the chat",
            [&] {
                EXPECT_EQ(locations->size(), 0);
                RandomUtil::setSource([] { return quint64(0x8000000000001092ULL); });
                manager->shareLocation({chat}, Location("", "", "43.4723", "-80.5449", "", "", "Home", "CA", "ON",
                                                        "Waterloo", "King St", ""));
            },
            afterUiEvents([&] { return !byUiId(*locations, "4242").id().isEmpty(); }))
        .step(
            "A's list holds it under its uiId",
            [&] {
                const Location place = byUiId(*locations, "4242");
                EXPECT_EQ(manager->location(place.id()), place);
                EXPECT_EQ(place.latitude(), "43.4723");
                EXPECT_EQ(place.longitude(), "-80.5449");
                EXPECT_EQ(place.name(), "Home");
                EXPECT_EQ(place.city(), "Waterloo");
            },
            [&] { return m_b.saw("\"type\":\"Location\""); });
    ASSERT_EQ(run(script), "");
    locations.reset();
    EXPECT_EQ(m_a.stop(), 0);
    EXPECT_EQ(m_b.stop(), 0);
    EXPECT_EQ(m_b.query("select T.Type, L.Latitude, L.Longitude, L.Name, L.City from TextMessages T join Locations L "
                        "on T.LocationId = L.LocationId where T.IsInbound = 1"),
              "13|43.4723|-80.5449|Home|Waterloo\n");
}

}  // namespace
}  // namespace pav

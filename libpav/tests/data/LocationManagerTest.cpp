// The location manager over a multiplexer whose pipe keeps what is sent: a share is an addition
// under a new random uiId followed by the send of that uiId; the list follows only the core.
#include "iface/tests/support.h"
#include "jsonapi/tests/JsonText.h"
#include "jsonapi/tests/ListPipe.h"
#include "pav/LocationManager.h"
#include "pav/RandomUtil.h"

#include <gtest/gtest.h>

namespace pav {
namespace {

class LocationManagerTest : public ::testing::Test {
protected:
    ~LocationManagerTest() override { RandomUtil::setSource({}); }

    test::ListPipe m_pipe;
    LocationManager m_manager{m_pipe.lists};
};

TEST_F(LocationManagerTest, ASharedPlaceIsAddedUnderANewUiIdAndSent) {
    Location place;
    place.setId("ignored");
    place.setLatitude("43.47");
    place.setLongitude("-80.54");
    place.setName("Caf\u00e9 \"Q\"");
    quint64 next = 0x8000000000000005ULL;
    RandomUtil::setSource([&next] { return next++; });
    m_manager.shareLocation({"pavpim://conversation/abc", "pavpim://user/pin/2b3c4d5e"}, place);
    m_manager.shareLocation({}, place);
    EXPECT_EQ(
        m_pipe.takeSent(),
        QStringList({R"({"requestListAdd":{"type":"location","elements":[{"uiId":"5","latitude":"43.47",)"
                     R"("longitude":"-80.54","altitude":"","horizontalAccuracy":"","name":"Café \"Q\"",)"
                     R"("country":"","state":"","city":"","street":"","postalCode":""}]}})",
                     R"({"locationSend":{"uiId":"5","to":["pavpim://conversation/abc","pavpim://user/pin/2b3c4d5e"]}})",
                     R"({"requestListAdd":{"type":"location","elements":[{"uiId":"6","latitude":"43.47",)"
                     R"("longitude":"-80.54","altitude":"","horizontalAccuracy":"","name":"Café \"Q\"",)"
                     R"("country":"","state":"","city":"","street":"","postalCode":""}]}})",
                     R"({"locationSend":{"uiId":"6","to":[]}})"}));
    EXPECT_EQ(place.uiId(), "");
    // Without an injected source: decimal, never negative, different each time.
    RandomUtil::setSource({});
    const QString a = m_manager.addLocation(place);
    const QString b = m_manager.addLocation(place);
    EXPECT_NE(a, b);
    for (const QString& uiId : {a, b}) {
        bool ok = false;
        EXPECT_GE(uiId.toLongLong(&ok), 0);
        EXPECT_TRUE(ok) << uiId.toStdString();
    }
}

TEST_F(LocationManagerTest, TheListFollowsTheCore) {
    LocationManager::List::Handle list = m_manager.locations();
    EXPECT_EQ(m_pipe.takeSent(), QStringList({R"({"requestListAll":{"type":"location"}})"}));
    EXPECT_EQ(m_manager.location("1"), Location());
    m_pipe.deliver(R"({"listAll":{"type":"location"}})");
    m_pipe.deliver(
        R"({"listChunk":{"type":"location","elements":[{"id":"1","uiId":"9","latitude":"1.5","longitude":"2"}],"last":true}})");
    const Location listed = m_manager.location("1");
    EXPECT_EQ(listed.uiId(), "9");
    EXPECT_EQ(listed.latitude(), "1.5");
    EXPECT_EQ(m_manager.location("2"), Location());
    m_manager.addLocation(listed);
    EXPECT_EQ(list->size(), 1);
    // Looked up outside any computation, the list stays with the manager.
    list.reset();
    list = m_manager.locations();
    EXPECT_EQ(list->size(), 1);
    EXPECT_EQ(m_pipe.takeSent().filter("requestListAll").size(), 0);
}

}  // namespace
}  // namespace pav

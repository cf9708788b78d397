// The usage events against the usage-metrics stand-in's recorder.
#include "pavcore/device/CclClient.h"
#include "platform/ccl/CclRecorder.h"

#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace {

using pav::device::CclClient;
using pav::metrics::Emitter;
using zel::ccl::Recorder;

std::uint64_t const version = (1ull << 48) | (4ull << 32) | (0ull << 16) | 27ull;

// "key=value" or "key=value/flags" when the flags are not 0.
std::vector<std::string> keys(zel::ccl::Emitted const& event) {
    std::vector<std::string> out;
    for (auto const& k : event.keys)
        out.push_back(k.key + "=" + k.value + (k.flags ? "/" + std::to_string(k.flags) : ""));
    return out;
}

struct Case {
    std::function<void(Emitter const&)> call;
    char const* kind;
    char const* appId;
    char const* name;
    std::vector<std::string> keys;
};

class CclClientTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::reset(); }
    void TearDown() override { Recorder::reset(); }
};

TEST_F(CclClientTest, RegistersThreeIdentitiesAndShutsThemDownInReverse) {
    {
        CclClient client(version);
        EXPECT_EQ(Recorder::instance().inits,
                  (std::vector<std::string>{"sys.pav.pavcore 1.4.0.27", "pavcontact 1.4.0.27", "pavmessage 1.4.0.27"}));
    }
    EXPECT_EQ(Recorder::instance().shutdowns,
              (std::vector<std::string>{"pavmessage", "pavcontact", "sys.pav.pavcore"}));
    EXPECT_EQ(CclClient::versionText(0xFFFF00010002FFFEull), "65535.1.2.65534");
}

TEST_F(CclClientTest, EveryOperationSendsItsEvent) {
    std::vector<Case> const cases = {
        {[](Emitter const& e) { e.addPBoxItem(12, 3); },
         "custom",
         "sys.pav.pavcore",
         "addPBoxItem",
         {"pcid=12", "icon=3"}},
        {[](Emitter const& e) { e.addPBoxItem(12, boost::none); },
         "custom",
         "sys.pav.pavcore",
         "addPBoxItem",
         {"pcid=12", "icon=-1"}},
        {[](Emitter const& e) { e.removePBoxItems(-9, 4, "/tpa"); },
         "custom",
         "sys.pav.pavcore",
         "removePBoxItems",
         {"eventPath=/tpa", "pcid=-9", "count=4"}},
        {[](Emitter const& e) { e.tpaRegister(5, std::string("store1"), "1.0", "App", "Vendor"); },
         "custom",
         "sys.pav.pavcore",
         "tpaRegister",
         {"pcid=5", "appID=store1", "appVersion=1.0", "appName=App", "appVendor=Vendor"}},
        {[](Emitter const& e) { e.tpaRegister(5, boost::none, "", "", ""); },
         "custom",
         "sys.pav.pavcore",
         "tpaRegister",
         {"pcid=5", "appVersion=", "appName=", "appVendor="}},
        {[](Emitter const& e) { e.txInviteDownload(7, 2); },
         "custom",
         "sys.pav.pavcore",
         "txInviteDownload",
         {"pcid=7", "count=2"}},
        {[](Emitter const& e) { e.togglePBoxEnabled(7, false); },
         "custom",
         "sys.pav.pavcore",
         "togglePBoxEnabled",
         {"pcid=7", "enabled=0"}},
        {[](Emitter const& e) { e.setImage(7, true); },
         "custom",
         "sys.pav.pavcore",
         "setImage",
         {"pcid=7", "allowed=1"}},
        {[](Emitter const& e) { e.setMessage(7, false); },
         "custom",
         "sys.pav.pavcore",
         "setMessage",
         {"pcid=7", "allowed=0"}},
        {[](Emitter const& e) { e.setStatus(-5, true, false); },
         "custom",
         "sys.pav.pavcore",
         "setStatus",
         {"pcid=-5", "busy=1", "allowed=0"}},
        {[](Emitter const& e) { e.clickPBox(8, true, "h1", Emitter::IdType::Pin); },
         "custom",
         "sys.pav.pavcore",
         "clickPBox",
         {"pcid=8", "isInstalled=1", "hashedId=h1/3", "idType=Pin"}},
        {[](Emitter const& e) { e.clickPBox(8, false, "h2", Emitter::IdType::EcoId); },
         "custom",
         "sys.pav.pavcore",
         "clickPBox",
         {"pcid=8", "isInstalled=0", "hashedId=h2/1", "idType=EcoId"}},
        {[](Emitter const& e) { e.clickPBoxItem(8, true, "h3", Emitter::IdType::EcoId, boost::none); },
         "custom",
         "sys.pav.pavcore",
         "clickPBoxItem",
         {"pcid=8", "isInstalled=1", "hashedId=h3/1", "idType=EcoId", "icon=-1"}},
        {[](Emitter const& e) { e.clickTpaTag(9, false); },
         "custom",
         "sys.pav.pavcore",
         "clickTpaTag",
         {"pcid=9", "isInstalled=0"}},
        {[](Emitter const& e) { e.tpaApi(9, "cascades"); },
         "custom",
         "sys.pav.pavcore",
         "tpaApi",
         {"pcid=9", "apiType=cascades"}},
        {[](Emitter const& e) { e.wipe(Emitter::WipeReason::SetupFailed); },
         "custom",
         "sys.pav.pavcore",
         "wipe",
         {"reason=SetupFailed"}},
        {[](Emitter const& e) { e.wipe(static_cast<Emitter::WipeReason::type>(7)); },
         "custom",
         "sys.pav.pavcore",
         "wipe",
         {"reason=7"}},
        {[](Emitter const& e) { e.contactAdded("id1", "Alice Example", "busy", "at work"); },
         "corporateliable",
         "pavcontact",
         "contactAdded",
         {"Name.ID=", "Id=id1", "Name=", "Status Message=busy", "Status Description=at work",
          "Server Log Date=", "Command=", "UID=", "Log Version=1.0"}},
        {[](Emitter const& e) { e.message(Emitter::MessageType::File, "s1", "r1;r2", "secret", boost::none, 0); },
         "corporateliable",
         "pavmessage",
         "message",
         {"Name.ID=", "Type=File", "Sender=s1", "Receiver=r1;r2", "Time=1970/01/01 00:00:00",
          "Text=", "Description=", "Server Log Date=", "Command=", "UID=", "Log Version=1.0"}},
        {[](Emitter const& e) {
             e.message(Emitter::MessageType::Text, "s", "r", "hello there", std::string("d"), 86400 + 3661);
         },
         "corporateliable",
         "pavmessage",
         "message",
         {"Name.ID=", "Type=Text", "Sender=s", "Receiver=r", "Time=1970/01/02 01:01:01", "Text=", "Description=d",
          "Server Log Date=", "Command=", "UID=", "Log Version=1.0"}},
        {[](Emitter const& e) { e.pictureSent(1000, "large", 600, "jpg", true, "/pavui"); },
         "custom",
         "sys.pav.pavcore",
         "pictureSent",
         {"eventPath=/pavui", "rawSize=1000", "sizeCategory=large", "sizeSent=600", "type=multiPerson",
          "fileExtension=jpg"}},
        {[](Emitter const& e) { e.pictureSent(1, "small", 1, "png", false, "/pavui"); },
         "custom",
         "sys.pav.pavcore",
         "pictureSent",
         {"eventPath=/pavui", "rawSize=1", "sizeCategory=small", "sizeSent=1", "type=1:1", "fileExtension=png"}},
    };
    CclClient client(version);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        Recorder::instance().emitted.clear();
        cases[i].call(client);
        auto const& emitted = Recorder::instance().emitted;
        ASSERT_EQ(emitted.size(), 1u) << "case " << i;
        EXPECT_EQ(emitted[0].kind, cases[i].kind) << "case " << i;
        EXPECT_EQ(emitted[0].appId, cases[i].appId) << "case " << i;
        EXPECT_EQ(emitted[0].name, cases[i].name) << "case " << i;
        EXPECT_EQ(keys(emitted[0]), cases[i].keys) << "case " << i;
    }
    EXPECT_EQ(Recorder::instance().keysCreated, Recorder::instance().keysDeleted);
}

TEST_F(CclClientTest, RefusedRegistrationSkipsOnlyItsEvents) {
    Recorder::instance().failInit = true;
    CclClient client(version);
    Recorder::instance().failInit = false;
    client.contactAdded("id", "n", "", "");
    client.wipe(Emitter::WipeReason::ProfileFailed);
    EXPECT_TRUE(Recorder::instance().emitted.empty());
    EXPECT_EQ(Recorder::instance().keysCreated, 0);
}

TEST_F(CclClientTest, LibraryFailureDropsThatEventOnly) {
    CclClient client(version);
    Recorder::instance().addResult = -1;
    EXPECT_NO_THROW(client.setStatus(1, true, true));
    Recorder::instance().addResult = 0;
    Recorder::instance().emitResult = -2;
    EXPECT_NO_THROW(client.contactAdded("id", "n", "", ""));
    Recorder::instance().emitResult = 0;
    client.wipe(Emitter::WipeReason::ProfileFailed);
    ASSERT_EQ(Recorder::instance().emitted.size(), 1u);
    EXPECT_EQ(keys(Recorder::instance().emitted[0]), std::vector<std::string>{"reason=ProfileFailed"});
    EXPECT_EQ(Recorder::instance().keysCreated, Recorder::instance().keysDeleted);
}

}  // namespace

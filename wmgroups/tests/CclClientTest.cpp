// Usage events through the recording usage-metrics stand-in, and the bug-report call through the
// recording forensics stand-in.
#include "wmgroups/device/CclClient.h"

#include "platform/ccl/CclRecorder.h"
#include "platform/forensics/ForensicsRecorder.h"
#include "runtime/io/Clock.h"
#include "wmgroups/tests/LogCapture.h"

#include <gtest/gtest.h>

namespace tuq::device {
namespace {

using Kind = metrics::Emitter::TuqEvent;
using orv::pin::Pin;

std::vector<std::string> const st_keys = {"Name.ID",       "Event Name",      "Name",       "PIN",
                                          "Sender",        "Receiver",        "GroupName",  "GroupConversation",
                                          "Message",       "Caption",         "Filename",   "Summary",
                                          "Description",   "Location",        "Notes",      "ListTitle",
                                          "ListItem",      "Title",           "Assigned",   "Comment",
                                          "Send/Received", "Server Log Date", "Log Version"};

class CclClientTest : public ::testing::Test {
protected:
    CclClientTest() { zel::ccl::Recorder::reset(); }
    std::unique_ptr<CclClient> client() {
        return std::make_unique<CclClient>(
            "wmgroups", "1.2.3.4", [](std::uint32_t id) { return id == 7 ? std::string("Team") : std::string(); },
            m_clock);
    }
    static std::vector<zel::ccl::Emitted> const& emitted() { return zel::ccl::Recorder::instance().emitted; }

    orv::io::Clock const m_clock{[] { return std::int64_t(86400) * 1000; }};
};

TEST_F(CclClientTest, EveryUsageEventHasTheTwentyThreeKeysAndNoFreeText) {
    auto metrics = client();
    EXPECT_EQ(zel::ccl::Recorder::instance().inits, std::vector<std::string>{"wmgroups 1.2.3.4"});
    Pin const sender("1234abcd");
    metrics->emitChatEvent(Kind::ChatMessage, sender, 7u, "General", std::string("hello there"));
    metrics->emitContactEvent(Kind::GroupContactAdd, sender, "Pat", std::string("/a/pat.jpg"));
    metrics->emitListItemEvent(Kind::ListItemCreate, sender, 7, "Shopping", "Milk", std::string("Food"), boost::none);
    metrics->emitInviteEvent(Kind::GroupInvite, sender, "pat@x", "Team", "desc", "join us");
    metrics->emitCalendarEvent(Kind::CalendarEventCreate, sender, 7, "Party", "Home", std::string("bring cake"));
    metrics->emitPictureEvent(Kind::PictureShare, sender, std::string("Team"), "Sunset", "sun.jpg", boost::none);
    metrics->emitGroupEvent(static_cast<Kind::type>(40), sender, std::string("Team"), "d", "icon.png");
    ASSERT_EQ(emitted().size(), 7u);
    std::vector<std::string> const names = {
        "ChatMessage", "GroupContactAdd", "ListItemCreate", "GroupInvite", "CalendarEventCreate", "PictureShare", "40"};
    for (std::size_t i = 0; i < emitted().size(); ++i) {
        auto const& event = emitted()[i];
        EXPECT_EQ(event.kind, "corporateliable");
        EXPECT_EQ(event.name, "tuqEvent");
        ASSERT_EQ(event.keys.size(), st_keys.size());
        for (std::size_t k = 0; k < st_keys.size(); ++k) {
            EXPECT_EQ(event.keys[k].key, st_keys[k]);
            EXPECT_EQ(event.keys[k].flags, 0);
            std::string const& value = event.keys[k].value;
            if (st_keys[k] == "Event Name")
                EXPECT_EQ(value, names[i]);
            else if (st_keys[k] == "Send/Received")
                EXPECT_EQ(value, "1970/01/02 00:00:00");
            else if (st_keys[k] == "Log Version")
                EXPECT_EQ(value, "1.0");
            else
                EXPECT_EQ(value, "") << st_keys[k];
        }
    }
}

TEST_F(CclClientTest, UnknownGroupsAndAMissingLibrarySendNothing) {
    auto metrics = client();
    {
        test::LogCapture log;
        metrics->emitChatEvent(Kind::ChatCreate, Pin("1234abcd"), 99u, "General", boost::none);
        metrics->emitPictureEvent(Kind::PictureShare, Pin("1234abcd"), 98u, "c", "f", boost::none);
        EXPECT_TRUE(log.contains("TUQ::device::CclClient::emitChatEvent - Couldn't find groupName for id 99"));
        EXPECT_TRUE(log.contains("TUQ::device::CclClient::emitPictureEvent - Couldn't find groupName for id 98"));
        EXPECT_FALSE(log.contains("::emitChatEvent - ChatCreate"));
    }
    EXPECT_TRUE(emitted().empty());

    metrics->emitWipeEvent(metrics::Emitter::WipeReason::PinsDoNotMatch);
    ASSERT_EQ(emitted().size(), 1u);
    EXPECT_EQ(emitted()[0].kind, "custom");
    EXPECT_EQ(emitted()[0].name, "wipe");
    ASSERT_EQ(emitted()[0].keys.size(), 1u);
    EXPECT_EQ(emitted()[0].keys[0].key, "reason");
    EXPECT_EQ(emitted()[0].keys[0].value, "PinsDoNotMatch");

    zel::ccl::Recorder::reset();
    zel::ccl::Recorder::instance().failInit = true;
    auto off = client();
    test::LogCapture log;
    off->emitChatEvent(Kind::ChatCreate, Pin("1234abcd"), 99u, "General", boost::none);
    off->emitWipeEvent(metrics::Emitter::WipeReason::RegistrationIdChanged);
    EXPECT_TRUE(emitted().empty());
    EXPECT_FALSE(log.contains("TUQ::device::CclClient"));
}

TEST(BugReportTest, TheForensicsCallCarriesItsFixedValues) {
    zel::forensics::Recorder::reset();
    zel::forensics::Recorder::instance().status = 5;
    test::LogCapture log;
    bugreport::sendEvent();
    auto const& calls = zel::forensics::Recorder::instance().calls;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, 1);
    EXPECT_EQ(calls[0].code, 259);
    EXPECT_EQ(calls[0].identifier, (std::vector<std::uint8_t>{0x78, 0x56, 0x34, 0x12, 0xEE, 0x0F, 0xDC, 0xBA, 0x00,
                                                              0x00, 0xDC, 0xAC, 0x37, 0x13, 0x00, 0x00}));
    EXPECT_EQ(calls[0].detail, 0);
    EXPECT_EQ(calls[0].flags[0], 1);
    EXPECT_EQ(calls[0].flags[1], 0);
    EXPECT_EQ(calls[0].reserved[0] | calls[0].reserved[1] | calls[0].reserved[2], 0);
    EXPECT_TRUE(log.contains("status=5"));
}

}  // namespace
}  // namespace tuq::device

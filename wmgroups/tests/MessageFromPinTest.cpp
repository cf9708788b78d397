// The message-from-PIN fan-out over the three send queues in one real groups database: a datagram
// from a PIN on the key queue re-sends what the data and proxy queues hold for that PIN, even past
// their retry limits, and nothing for other PINs or the zero PIN.
#include "runtime/io/Clock.h"
#include "wmgroups/database/MessageFromPinHandler.h"
#include "wmgroups/proxy/Connection.h"
#include "wmgroups/proxy/PersistedProxyConnection.h"
#include "wmgroups/qmt/PersistedQMTConnection.h"
#include "wmgroups/tests/GroupsDbFixture.h"
#include "wmgroups/tests/IgnoringProxyCallbacks.h"
#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/Serializable.h"

namespace {

using orv::pin::Pin;
using tuq::qmt::PersistedQMTConnection;
using tuq::utils::PinSet;

std::string textOf(PinSet const& pins) {
    std::string text;
    for (auto const& pin : pins) text += (text.empty() ? "" : ",") + pin.text();
    return text;
}

struct Blob : tuq::utils::Serializable {
    explicit Blob(std::uint8_t value) : value(value) {}
    void serialize(tuq::utils::DataBuffer& buffer) const override { buffer.writeByte(value); }
    std::uint8_t value;
};

// The proxy link: every message written, "cid>pins" each.
class Link : public tuq::proxy::Connection {
public:
    bool sendOutboundMessage(std::uint32_t, std::string const& cid, boost::optional<PinSet> const& pins,
                             std::string const&) override {
        sent.push_back(cid + ">" + (pins ? textOf(*pins) : std::string("-")));
        return true;
    }
    bool sendQmtError(orv::qmt::DeliveryInfo::Code) override { return true; }
    std::vector<std::string> sent;
};

class MessageFromPinTest : public tuq::test::GroupsDbFixture {
protected:
    MessageFromPinTest() {
        open();
        PersistedQMTConnection::Timeouts timeouts;
        timeouts.maxUnackedRetries = 1;
        m_tuqd = queue("TUQD", timeouts);
        m_tuqk = queue("TUQK", timeouts);
        m_proxy = std::make_unique<tuq::proxy::PersistedProxyConnection>(m_link, m_callbacks, db(), 120000, 900000, 1,
                                                                         orv::io::Clock([this] { return m_now; }));
        m_fanOut.addConnection(*m_tuqd);
        m_fanOut.addConnection(*m_tuqk);
        m_fanOut.addConnection(*m_proxy);
    }
    std::unique_ptr<PersistedQMTConnection> queue(std::string const& type, PersistedQMTConnection::Timeouts timeouts) {
        return std::make_unique<PersistedQMTConnection>(
            "guid", "serverKey",
            [this, type](orv::qmt::MessageOut const& out, orv::qmt::RateLimiter::DequeueFunction const&) {
                std::string to;
                for (auto const& pin : out.pins) to += (to.empty() ? "" : ",") + pin;
                m_sent.push_back(type + ">" + to);
                return orv::qmt::RateLimiter::SendResult::Sent;
            },
            [](tuq::msg::MessageContext const&) {}, [] { return false; }, db(), type, timeouts, [] {},
            [](PinSet const&, bool) {}, [](orv::qmt::DeliveryInfo::Code) {}, orv::io::Clock([this] { return m_now; }));
    }
    static PinSet pins(std::initializer_list<char const*> texts) {
        PinSet set;
        for (auto text : texts) set.add(std::string(text));
        return set;
    }
    // "type:state" of every live row of the three queues.
    std::string rows() {
        std::string text;
        for (char const* type : {"TUQD", "TUQK", "proxy"}) {
            tuq::database::PersistedInterface::Messages out;
            db().getUnsentMessages(type, out, boost::none, boost::none);
            for (auto const& row : out)
                text += (text.empty() ? "" : " ") + std::string(type) + ":" + row->state + ":" +
                        (row->destinations ? textOf(*row->destinations) : std::string("-"));
        }
        return text;
    }
    void datagramOnTuqk(std::string const& from) {
        std::string const data = "x";
        orv::qmt::MessageIn in;
        in.id = 9;
        in.data = data.data();
        in.size = 1;
        in.from.addr = from;
        m_tuqk->receivedMessage(in);
    }

    Link m_link;
    tuq::test::IgnoringProxyCallbacks m_callbacks;
    std::vector<std::string> m_sent;
    std::unique_ptr<PersistedQMTConnection> m_tuqd;
    std::unique_ptr<PersistedQMTConnection> m_tuqk;
    std::unique_ptr<tuq::proxy::PersistedProxyConnection> m_proxy;
    tuq::database::MessageFromPinHandler m_fanOut;
};

TEST_F(MessageFromPinTest, APinHeardOnOneQueueResumesItOnEveryQueue) {
    // One row for PIN 2 and one for PIN 3 on the data queue, a handshake to PIN 2 on the proxy queue;
    // all past their retry limit, so that only a message from their PIN brings them out again.
    m_tuqd->sendMessage(pins({"2"}), Blob(1), false, boost::none, boost::none, boost::none);
    m_tuqd->sendMessage(pins({"3"}), Blob(2), false, boost::none, boost::none, boost::none);
    m_proxy->sendMessage(0, "ORV_IM", pins({"2"}), "hs", "HANDSHAKE", false, boost::none, boost::none,
                         std::string("group"));
    {
        tuq::database::PersistedInterface::Messages out;
        db().getUnsentMessages("proxy", out, boost::none, boost::none);
        ASSERT_EQ(1u, out.size());
        m_proxy->pro_handleOutboundMessageResponse(out[0]->id, "Sent");
    }
    m_now += 7200001;
    m_tuqd->resumeSending(false, boost::none, boost::none);
    m_proxy->resumeSending(false, boost::none, boost::none);
    EXPECT_EQ("TUQD:Retry:00000002 TUQD:Retry:00000003 proxy:Retry:00000002", rows());
    m_sent.clear();
    m_link.sent.clear();

    // The zero PIN and a PIN nobody waits for change nothing.
    datagramOnTuqk("00000000");
    datagramOnTuqk("00000007");
    EXPECT_EQ("TUQD:Retry:00000002 TUQD:Retry:00000003 proxy:Retry:00000002", rows());
    EXPECT_TRUE(m_sent.empty());
    EXPECT_TRUE(m_link.sent.empty());

    datagramOnTuqk("00000002");
    EXPECT_EQ((std::vector<std::string>{"TUQD>00000002"}), m_sent);
    EXPECT_EQ((std::vector<std::string>{"ORV_IM>00000002"}), m_link.sent);
    EXPECT_EQ("TUQD:Retry:00000003 TUQD:Sent:00000002 proxy:Initial:00000002", rows());
}

TEST_F(MessageFromPinTest, ADeliveryReportAndAProxyMessageAreNewsFromTheirPinsToo) {
    m_tuqk->sendMessage(pins({"4"}), Blob(1), false, boost::none, boost::none, boost::none);
    m_tuqd->sendMessage(pins({"5"}), Blob(2), false, boost::none, boost::none, boost::none);
    auto const idOf = [this](char const* type) {
        tuq::database::PersistedInterface::Messages out;
        db().getUnsentMessages(type, out, boost::none, boost::none);
        return out.empty() ? 0u : out[0]->id;
    };
    std::uint32_t const tuqdId = idOf("TUQD");
    m_now += 7200001;
    m_tuqk->resumeSending(false, boost::none, boost::none);
    m_tuqd->resumeSending(false, boost::none, boost::none);
    EXPECT_EQ("TUQD:Retry:00000005 TUQK:Retry:00000004", rows());
    m_sent.clear();

    // A delivery report on the data queue naming PIN 4 is news from PIN 4: the key queue's row for
    // it goes again.
    orv::qmt::DeliveryInfo report;
    report.messageId = tuqdId;
    report.type = orv::qmt::DeliveryInfo::Delivered;
    report.details = {"00000004"};
    m_tuqd->receiveDeliveryNotification(report);
    EXPECT_EQ((std::vector<std::string>{"TUQK>00000004"}), m_sent);

    // A proxy message from PIN 5 brings out the data queue's row for it.
    m_sent.clear();
    m_proxy->pro_handleInboundMessage("ORV_IM", "00000005", "", std::string());
    EXPECT_EQ((std::vector<std::string>{"TUQD>00000005"}), m_sent);
}

}  // namespace

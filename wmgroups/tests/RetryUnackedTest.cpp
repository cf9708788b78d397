// The periodic retry of the root component: the group datagram, key, proxy and picture transfer
// queues all resume, forced, so that a remote failure comes back after a wait that grows with its
// tries rather than after the queue's own sent time-out.
#include "runtime/io/Clock.h"
#include "wmgroups/tests/GroupPhone.h"

#include "runtime/db/Sqlite3.h"
#include "runtime/io/AsyncLoop.h"
#include "wmgroups/core/PictureManager.h"
#include "wmgroups/qmt/MessageType.h"
#include "wmgroups/utils/MccInfo.h"

#include <gtest/gtest.h>

namespace tuq::test {
namespace {

using database::UnsentMessage;

// The proxy link: takes every message.
class Link final : public proxy::Connection {
public:
    bool sendOutboundMessage(std::uint32_t, std::string const&, boost::optional<utils::PinSet> const&,
                             std::string const&) override {
        return true;
    }
    bool sendQmtError(orv::qmt::DeliveryInfo::Code) override { return true; }
};

class SteadyMcc final : public utils::MccInfo {
public:
    Status refresh() override { return Unchanged; }
};

TEST(RetryUnackedTest, EveryQueueRetriesARemoteFailureAfterItsGrowingWait) {
    Air air;
    orv::db::Sqlite3 library;
    orv::io::AsyncLoop loop;
    GroupPhone phone(air, library, loop, "0a0b0c01", "Alice", 11);
    Link link;
    // Sent time-outs of two hours and a quarter: past the six minutes of three tries.
    proxy::PersistedProxyConnection proxyQueue(link, phone.m_proxyCallbacks, *phone.m_database, 120000, 7200000, 5,
                                               orv::io::Clock([&phone] { return phone.m_now; }));
    phone.m_proxyQueue = &proxyQueue;
    SteadyMcc mcc;
    phone.m_pictures = std::make_unique<core::PictureManager>(
        phone, &phone.m_events, orv::pin::Pin(phone.pin()), phone.m_dir.file("pictures"),
        std::vector<std::string>{phone.m_dir.file("share")}, orv::io::Clock([&phone] { return phone.m_now; }));
    core::PictureTransferManager::Settings settings;
    settings.pictureDir = phone.m_dir.file("pictures");
    phone.m_transfers = std::make_unique<core::PersistedPictureTransferManager>(
        phone, phone.m_profile, mcc, settings, *phone.m_pictures, *phone.m_database,
        core::PersistedPictureTransferManager::Queue(), orv::io::Clock([&phone] { return phone.m_now; }));

    // Each queue holds two remote failures of three tries: one seven minutes old, one five.
    std::uint32_t const due = 901;
    std::uint32_t const early = 902;
    utils::PinSet peer;
    peer.insert(orv::pin::Pin("0b0b0c02"));
    std::string const types[] = {qmt::MessageType::TUQD_QMT_MESSAGE_TYPE, qmt::MessageType::TUQK_QMT_MESSAGE_TYPE,
                                 qmt::MessageType::PROXY_QMT_MESSAGE_TYPE, qmt::MessageType::CURL_REQUEST_TYPE};
    for (std::string const& type : types) {
        for (std::uint32_t const id : {due, early}) {
            UnsentMessage row;
            row.id = id;
            row.type = type;
            if (type != qmt::MessageType::PROXY_QMT_MESSAGE_TYPE) row.destinations = peer;
            row.message = {1, 2, 3};
            row.state = UnsentMessage::State_RemoteFail;
            row.sendRetryCounter = 3;
            row.previousSendTime = phone.m_now - (id == due ? 7 : 5) * 60000;
            phone.m_database->addUnsentMessage(row);
        }
    }
    phone.pro_retryToSendUnackedMessages();

    auto const state = [&phone](std::string const& type, std::uint32_t id) {
        auto const row = phone.m_database->getUnsentMessage(type, id);
        return row ? row->state : std::string("<gone>");
    };
    for (std::string const& type : types) {
        EXPECT_NE(UnsentMessage::State_RemoteFail, state(type, due)) << type;
        EXPECT_EQ(UnsentMessage::State_RemoteFail, state(type, early)) << type;
    }
    EXPECT_FALSE(air.flying.empty());
}

}  // namespace
}  // namespace tuq::test

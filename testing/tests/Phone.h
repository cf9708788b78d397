// Test helper: one phone as a test sees it: its zeld (with its PIN), its ORV_IM transport socket,
// its transport status monitor, what came in and the delivery reports.
#ifndef PAV_TESTING_TESTS_PHONE_H
#define PAV_TESTING_TESTS_PHONE_H

#include "platform/wmio/peer.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/wmio/Socket.h"
#include "protocol/qmt/wmio/WmioStatusMonitor.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pav::testing::test {

using orv::qmt::DeliveryInfo;
using orv::qmt::Endpoint;
using orv::qmt::MessageIn;
using orv::qmt::MessageOut;
using orv::qmt::ReceiveResult;
using orv::qmt::SendResult;
using orv::qmt::wmio::Socket;
using orv::qmt::wmio::WmioState;
using orv::qmt::wmio::WmioStatusMonitor;

inline pav::testing::ZeldProcess* startPhone(std::string const& pin) {
    ::setenv(zel::wmio::peer::pinEnvironmentName, pin.c_str(), 1);
    auto* zeld = new pav::testing::ZeldProcess;
    ::unsetenv(zel::wmio::peer::pinEnvironmentName);
    return zeld;
}

// One phone as a test sees it: its zeld, its ORV_IM transport socket, what came in and the reports.
struct Phone {
    // The socket is bound to cid; a receiveBuffer other than 0 is the bytes it holds unanswered.
    Phone(orv::io::AsyncLoop& loop, std::string pin, std::string const& cid = "ORV_IM", std::uint32_t receiveBuffer = 0)
        : pin(std::move(pin)), zeld(startPhone(this->pin)) {
        Socket::Config config;
        if (receiveBuffer) config.receiveBufferSize = receiveBuffer;
        // The test re-opens the socket itself: with two phones in one process the socket's own
        // timer could reach the other phone's zeld.
        config.reopenDelay = boost::posix_time::hours(1);
        config.reportText = true;
        config.deliveryFunction = [this](DeliveryInfo const& info) { reports.push_back(info); };
        socket = std::make_unique<Socket>(
            loop, cid,
            [this](MessageIn const& m) {
                std::string payload(m.data, m.size);
                inbound.push_back({payload, m.from});
                if (payload == "refuse" || !taking) return ReceiveResult::NotDelivered;
                taken.push_back(payload);
                return ReceiveResult::Delivered;
            },
            config);
        zeld->use();
        monitor = std::make_unique<WmioStatusMonitor>(
            loop, [this](WmioState::type s) { changes.push_back(s); }, zel::wmio::peer::statusPath);
    }
    bool open() {
        zeld->use();
        return socket->open();
    }
    SendResult::type send(std::string const& toPin, std::uint32_t id, std::string const& payload) {
        return socket->send(MessageOut(Endpoint("guid-" + pin, toPin), id, payload.data(),
                                       std::uint32_t(payload.size()), true, std::string("WMP2P")));
    }

    struct Inbound {
        std::string payload;
        Endpoint from;
    };
    std::string pin;
    std::unique_ptr<pav::testing::ZeldProcess> zeld;
    std::unique_ptr<Socket> socket;
    std::unique_ptr<WmioStatusMonitor> monitor;
    std::vector<Inbound> inbound;  // every datagram offered, taken or not
    bool taking = true;            // false: answers every datagram NotDelivered, as a service that is down
    std::vector<std::string> taken;
    std::vector<DeliveryInfo> reports;
    std::vector<WmioState::type> changes;

    // The reports that end the datagrams: what follows the network's acknowledgement.
    std::vector<DeliveryInfo> finalReports() const {
        std::vector<DeliveryInfo> out;
        for (DeliveryInfo const& report : reports)
            if (report.type != DeliveryInfo::Acked) out.push_back(report);
        return out;
    }
    // The ids of the datagrams the network acknowledged, in the order it did.
    std::vector<std::uint32_t> acknowledged() const {
        std::vector<std::uint32_t> out;
        for (DeliveryInfo const& report : reports)
            if (report.type == DeliveryInfo::Acked) out.push_back(report.messageId);
        return out;
    }
};

}  // namespace pav::testing::test

#endif

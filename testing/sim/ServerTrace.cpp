#include "testing/sim/ServerTrace.h"

#include "protocol/orv_im/TextMessage.h"
#include "testing/sim/Times.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace pav::testing::sim {

namespace {

// The group a groups service's peer datagram is for: a flag byte, then the group's unique name
// after its length (seven bits a byte, high bit set on all but the last); "" when it is not one.
std::string groupOf(std::string const& payload) {
    if (payload.size() < 2 || payload[0] != 1) return std::string();
    std::size_t at = 1;
    std::size_t length = 0;
    for (int count = 0; at < payload.size() && count < 5; ++count) {
        auto const byte = static_cast<unsigned char>(payload[at++]);
        length = (length << 7) | (byte & 0x7Fu);
        if (!(byte & 0x80u)) return at + length <= payload.size() ? payload.substr(at, length) : std::string();
    }
    return std::string();
}

std::string directText(server::Entry const& entry) {
    if (!entry.orvIm || !entry.orvIm->valid || entry.orvIm->messageType != orv::orv_im::TextMessage::st_typeCode)
        return std::string();
    try {
        std::string const& body = entry.orvIm->body;
        char const* position = body.data();
        return orv::orv_im::TextMessage(position, body.data() + body.size()).message();
    } catch (std::exception const&) {
        return std::string();
    }
}

}  // namespace

void ServerTrace::follow(server::ServerPeer& peer) {
    peer.setForwardObserver(
        [this](server::Entry const& entry, std::vector<std::string> const&) { prv_forwarded(entry); });
    peer.setPassageObserver([this](server::ServerPeer::Passage const& passage) { prv_passed(passage); });
}

void ServerTrace::prv_forwarded(server::Entry const& entry) {
    if (m_measuring && entry.receivedMs > 0) m_lagsMs.push_back(epochMs() - entry.receivedMs);
    Datagram* datagram = nullptr;
    if (entry.cid() == "ORV_IM") {
        std::string const text = directText(entry);
        if (text.empty()) return;
        datagram = &m_direct[text];
    } else if (entry.cid() == "TUQD") {
        std::string const group = groupOf(entry.payload());
        m_lastGroupMs = entry.receivedMs;
        auto const key = std::hash<std::string>()(entry.payload());
        auto found = m_groups.find(key);
        if (found == m_groups.end()) {
            if (group.empty() || !m_textsBegun) return;
            found = m_groups.emplace(key, GroupDatagram{entry.pin, group, m_groups.size(), {}}).first;
        }
        datagram = &found->second.datagram;
    } else {
        return;
    }
    if (datagram->sentMs == 0) datagram->sentMs = entry.receivedMs;
    m_followed[server::ServerPeer::forwardKey(entry)] = Followed{datagram, {}, {}};
}

void ServerTrace::prv_passed(server::ServerPeer::Passage const& passage) {
    if (m_measuring && passage.kind == server::ServerPeer::Passage::Answered && passage.atMs > 0)
        m_lagsMs.push_back(epochMs() - passage.atMs);
    auto const found = m_followed.find(passage.forward);
    if (found == m_followed.end()) return;
    Followed& followed = found->second;
    Datagram& datagram = *followed.datagram;
    switch (passage.kind) {
    case server::ServerPeer::Passage::Held: followed.firstRelayMs.emplace(passage.pin, passage.atMs); break;
    case server::ServerPeer::Passage::Relayed:
        followed.firstRelayMs.emplace(passage.pin, passage.atMs);
        followed.lastRelayMs[passage.pin] = passage.atMs;
        break;
    case server::ServerPeer::Passage::Answered:
        if (passage.delivered && !datagram.answeredMs.count(passage.pin)) {
            datagram.answeredMs[passage.pin] = passage.atMs;
            datagram.relayedMs[passage.pin] = followed.firstRelayMs[passage.pin];
            datagram.takenMs[passage.pin] = followed.lastRelayMs[passage.pin];
        }
        break;
    case server::ServerPeer::Passage::Reported:
        if (passage.delivered && datagram.reportedMs == 0) datagram.reportedMs = passage.atMs;
        m_followed.erase(found);
        break;
    }
}

std::map<std::pair<std::string, std::string>, std::vector<ServerTrace::Datagram>> ServerTrace::groupChannels() const {
    std::map<std::pair<std::string, std::string>, std::vector<GroupDatagram const*>> ordered;
    for (auto const& [hash, datagram] : m_groups) ordered[{datagram.sender, datagram.group}].push_back(&datagram);
    std::map<std::pair<std::string, std::string>, std::vector<Datagram>> out;
    for (auto& [channel, datagrams] : ordered) {
        std::sort(datagrams.begin(), datagrams.end(),
                  [](GroupDatagram const* a, GroupDatagram const* b) { return a->order < b->order; });
        for (GroupDatagram const* datagram : datagrams) out[channel].push_back(datagram->datagram);
    }
    return out;
}

}  // namespace pav::testing::sim

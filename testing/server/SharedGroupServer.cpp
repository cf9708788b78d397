#include "testing/server/SharedGroupServer.h"

#include "crypto/encryptedPin.h"
#include "protocol/bits/TleReader.h"
#include "protocol/orv_im/SharedGroupMembership.h"
#include "protocol/orv_im/SharedGroupMembershipRequest.h"
#include "protocol/orv_im/SharedGroupMembershipResponse.h"
#include "protocol/orv_im/SharedGroupPinUpdateRequest.h"
#include "protocol/orv_im/SharedGroupPinUpdateResponse.h"
#include "protocol/orv_im/SharedGroupRecoveryPeerHandshake.h"
#include "protocol/orv_im/SharedGroupRecoveryRequest.h"
#include "protocol/orv_im/SharedGroupRecoveryResponse.h"
#include "protocol/orv_im/SharedGroupUpdateRequest.h"
#include "protocol/orv_im/SharedGroupUpdateResponse.h"
#include "protocol/orv_im/exceptions.h"

namespace pav::testing::server {

namespace {

namespace im = orv::orv_im;

// Recovery results and update actions as the groups service numbers them.
enum : std::uint32_t { RecoveryOk = 1, FailedCandidatesOffline = 2, FailedNoCandidates = 3, FailedToReinvite = 6 };
enum : std::uint32_t { Create = 1, AddMember = 2, RemoveMember = 3 };

template <class Message>
Message read(std::string const& body) {
    char const* position = body.data();
    return Message(position, body.data() + body.size());
}

std::unique_ptr<im::SharedGroup> sharedGroup(std::string const& id, std::string const& name,
                                             std::vector<std::int64_t> const& members) {
    std::vector<std::unique_ptr<im::SharedGroupMembership>> list;
    for (std::int64_t member : members) list.push_back(std::make_unique<im::SharedGroupMembership>(member));
    return std::make_unique<im::SharedGroup>(id, std::move(list), name);
}

}  // namespace

std::vector<SharedGroupServer::Out> SharedGroupServer::receive(std::string const& pin, std::string const& body,
                                                               std::vector<std::string> const& to) {
    try {
        char const* position = body.data();
        orv::bits::TleReader header(position, body.data() + body.size());
        switch (header.type) {
        case im::SharedGroupUpdateRequest::st_typeCode: return prv_update(pin, body);
        case im::SharedGroupMembershipRequest::st_typeCode: return prv_membership(pin, body);
        case im::SharedGroupRecoveryRequest::st_typeCode: return prv_recovery(pin, body);
        case im::SharedGroupPinUpdateResponse::st_typeCode: return prv_pinUpdateAnswer(pin, body);
        case im::SharedGroupRecoveryPeerHandshake::st_typeCode: {
            // Passed on unchanged to each addressed phone.
            char const* start = body.data();
            auto const handshake =
                std::make_shared<im::SharedGroupRecoveryPeerHandshake>(start, body.data() + body.size());
            std::vector<Out> out;
            for (std::string const& destination : to) out.push_back({destination, pin, handshake});
            return out;
        }
        default: return {};
        }
    } catch (std::exception const&) {
        return {};
    }
}

std::vector<std::string> SharedGroupServer::groupsOf(std::int64_t registrationId) const {
    std::vector<std::string> out;
    for (auto const& group : m_groups)
        if (group.second.members.count(registrationId)) out.push_back(group.first);
    return out;
}

std::vector<SharedGroupServer::Out> SharedGroupServer::prv_update(std::string const& pin, std::string const& body) {
    auto const request = read<im::SharedGroupUpdateRequest>(body);
    std::string const& id = request.group()->groupId();
    Group& group = m_groups[id];
    if (request.group()->displayName() && !request.group()->displayName()->empty())
        group.name = *request.group()->displayName();
    std::int64_t const member = std::int64_t(request.registrationId());
    if (request.action() == Create || request.action() == AddMember) group.members[member] = pin;
    if (request.action() == RemoveMember) group.members.erase(member);
    std::vector<std::int64_t> members;
    for (auto const& entry : group.members) members.push_back(entry.first);
    auto response = std::make_shared<im::SharedGroupUpdateResponse>(0, sharedGroup(id, group.name, members),
                                                                    request.action(), request.requestId());
    if (group.members.empty()) m_groups.erase(id);
    return {{pin, "", response}};
}

std::vector<SharedGroupServer::Out> SharedGroupServer::prv_membership(std::string const& pin, std::string const& body) {
    auto const request = read<im::SharedGroupMembershipRequest>(body);
    std::int64_t const member = std::int64_t(request.registrationId());
    std::vector<std::unique_ptr<im::SharedGroup>> groups;
    for (auto const& group : m_groups) {
        if (!group.second.members.count(member)) continue;
        std::vector<std::int64_t> members;
        for (auto const& entry : group.second.members) members.push_back(entry.first);
        groups.push_back(sharedGroup(group.first, group.second.name, members));
    }
    return {
        {pin, "",
         std::make_shared<im::SharedGroupMembershipResponse>(std::move(groups), std::int32_t(0), request.requestId())}};
}

std::vector<SharedGroupServer::Out> SharedGroupServer::prv_recovery(std::string const& pin, std::string const& body) {
    auto const request = read<im::SharedGroupRecoveryRequest>(body);
    std::int64_t const restorer = std::int64_t(request.registrationId());
    std::vector<Out> out;
    for (auto const& asked : request.groups()) {
        std::string const& id = asked->groupId();
        auto const group = m_groups.find(id);
        // Any other member's phone that is online may re-admit the restorer (the last in the
        // backup's order); with none online the recovery fails at once, for the phone to retry.
        std::string candidate;
        bool others = false;
        if (group != m_groups.end())
            for (auto const& member : group->second.members) {
                if (member.first == restorer || member.second == pin) continue;
                others = true;
                if (!m_online || m_online(member.second)) candidate = member.second;
            }
        if (candidate.empty()) {
            out.push_back(
                {pin, "",
                 std::make_shared<im::SharedGroupRecoveryResponse>(
                     std::uint32_t(others ? FailedCandidatesOffline : FailedNoCandidates),
                     sharedGroup(id, asked->displayName().value_or(""), {}), boost::none, request.requestId())});
            continue;
        }
        std::string const key = m_keyOf ? m_keyOf(candidate) : std::string();
        std::string newPin;
        if (key.empty())
            newPin = pin;
        else if (!pav::crypto::encryptPin(key, pin, newPin, true))
            continue;
        std::uint32_t const transaction = m_nextTransaction++;
        m_pending[transaction] = Pending{pin, id, std::uint32_t(request.requestId().value_or(0))};
        out.push_back(
            {candidate, "",
             std::make_shared<im::SharedGroupPinUpdateRequest>(transaction, id, restorer, newPin, m_expiryTime)});
    }
    return out;
}

std::vector<SharedGroupServer::Out> SharedGroupServer::prv_pinUpdateAnswer(std::string const&,
                                                                           std::string const& body) {
    auto const answer = read<im::SharedGroupPinUpdateResponse>(body);
    auto const pending = m_pending.find(answer.transactionId());
    if (pending == m_pending.end()) return {};
    Pending const waiting = pending->second;
    m_pending.erase(pending);
    bool const ok = answer.resultCode() == 0 && answer.invitation() && !answer.invitation()->empty();
    auto const group = m_groups.find(waiting.groupId);
    std::string const name = group == m_groups.end() ? std::string() : group->second.name;
    auto response = std::make_shared<im::SharedGroupRecoveryResponse>(
        std::uint32_t(ok ? RecoveryOk : FailedToReinvite), sharedGroup(waiting.groupId, name, {}),
        ok ? answer.invitation() : boost::none, std::int32_t(waiting.requestId));
    return {{waiting.restorer, "", response}};
}

}  // namespace pav::testing::server

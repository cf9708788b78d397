// Channel invitations between users: carried as chat messages by the messaging core; here they
// are recorded, accepted through a subscription and acknowledged to the inviter.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/InvitationCarrier.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/ChannelInvitation.h"
#include "pavcore/core/data/ChannelJoinReason.h"
#include "pavcore/core/data/Conversation.h"
#include "pavcore/core/data/Participant.h"
#include "pavcore/core/data/TextMessage.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "protocol/orv_im/Address.h"
#include "protocol/orv_im/ChannelInvitationAcceptedBlob.h"
#include "protocol/orv_im/ChannelInvitationBlob.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <cerrno>
#include <cstdlib>

namespace pav::channels {

namespace {

std::size_t const st_socialInvitation = 3;

// The whole text as a signed 64-bit decimal, else the parser's error.
std::int64_t invitationId(std::string const& text) {
    char* end = nullptr;
    errno = 0;
    long long const value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE)
        throw orv::json::parser::exception("Invalid invitation id=\"" + text + "\"");
    return value;
}

}  // namespace

void ChannelVazozizur::sendInvitation(std::string const&, Value const& request) {
    orv::json::parser::Object const& object = request.asObject();
    auto const caption = detail::optionalMember<detail::StringKind>(object, "inviteMessage");
    std::string channelId;
    try {
        data::Uri const uri(object, "channelUri", data::Uri::Type::ChannelExternal);
        if (!isValidExternalId(uri.value())) throw data::invalid_external_id(uri.value());
        channelId = uri.value();
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Can't send channel invitation: " << e.what();
        return;
    }
    orv::json::parser::Array const& to = object.get("to").asArray();
    std::size_t count = 0;
    for (auto it = to.begin(); it != to.end(); ++it) ++count;
    CHANNELS_LOG(5) << "Sending channel invitation for channelId= '" << channelId << "' to " << count << " contact(s).";
    for (auto const& element : to) {
        try {
            data::Uri const invitee = data::Uri::parse(element.asString());
            if (!m_invitations) {
                CHANNELS_LOG(2) << "Can't send channel invitation: no conversation manager";
                return;
            }
            m_invitations->sendChannelInvitation(invitee, channelId, caption, count == 1);
        } catch (data::exception const& e) {
            CHANNELS_LOG(4) << "Error parsing json: " << e.what() << "; ignoring";
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(4) << "Error parsing json: " << e.what() << "; ignoring";
        }
    }
}

void ChannelVazozizur::acceptInvitation(std::string const& clientId, Value const& request) {
    std::string const& text = request.asObject().get("id").asString();
    std::int64_t const id = invitationId(text);
    std::string channelId;
    try {
        data::ChannelInvitation const invitation(m_db, id);
        channelId = invitation.externalChannelId();
    } catch (data::not_found const& e) {
        CHANNELS_LOG(4) << "Error loading channel invitation by db_id: '" << id << "'; " << e.what() << "; ignoring";
        return;
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't load channel invitation db_id=\"" << id << "\" : " << e.what();
        return;
    }
    CHANNELS_LOG(5) << "Accepting channel invitation for channelId= '" << channelId << "'";
    if (!isValidExternalId(channelId)) {
        CHANNELS_LOG(2) << "Can't accept channel invitation with invalid channelId=\"" << channelId << "\"";
        return;
    }
    prv_subscribe(clientId, channelId, st_socialInvitation, boost::none);
}

bool ChannelVazozizur::prv_acceptPendingInvitations(std::string const& externalId,
                                                    std::vector<AcceptedInvitation>& accepted) {
    std::vector<data::ChannelInvitation::WithSender> invitations;
    if (!data::ChannelInvitation::loadIncomingWithSenders(m_db, externalId, invitations)) {
        CHANNELS_LOG(2) << "Error retrieving invitations to mark as Accepted for channelId=" << externalId;
        return false;
    }
    for (auto const& entry : invitations) {
        data::ChannelInvitation const& invitation = *entry.first;
        if (!data::ChannelInvitation::update(
                m_db, data::ChannelInvitation::Update(invitation.id(), data::ChannelInvitation::Status::Accepted))) {
            CHANNELS_LOG(2) << "Couldn't update channel invitation status channelId=\"" << externalId << "\"";
            continue;
        }
        AcceptedInvitation done{invitation.id(), invitation.externalId(), nullptr, externalId};
        if (invitation.externalId()) done.inviter = std::make_shared<orv::orv_im::Address const>(entry.second);
        accepted.push_back(std::move(done));
    }
    return true;
}

void ChannelVazozizur::prv_announceAcceptedInvitations(std::vector<AcceptedInvitation> const& accepted) {
    for (auto const& invitation : accepted) {
        std::vector<data::ChannelInvitation::Update> change{
            data::ChannelInvitation::Update(invitation.id, data::ChannelInvitation::Status::Accepted)};
        prv_sendList(protocol::ListMessage::listChange, data::ChannelInvitation::listType, change, "");
        if (!invitation.externalId) {
            CHANNELS_LOG(2) << "Couldn't send channel invitation acceptance ACK for  channelInvitationId="
                            << invitation.id;
            continue;
        }
        if (!m_invitations || !m_invitations->sendChannelInvitationAccepted(
                                  static_cast<std::uint32_t>(*invitation.externalId), *invitation.inviter))
            CHANNELS_LOG(2) << "Couldn't send channel invitation acceptance ACK for  channelId=\""
                            << *invitation.externalId << "\" to address=" << *invitation.inviter;
    }
}

void ChannelVazozizur::incomingInvitation(data::User const& sender, orv::orv_im::ChannelInvitationBlob const& blob) {
    prv_refreshTokens();
    std::string const& channelId = blob.channelId();
    // The id comes from another user: it reaches neither the store nor a URL unchecked.
    if (!isValidExternalId(channelId)) {
        CHANNELS_LOG(2) << "Can't record incoming channel invitation with invalid channelId=\"" << channelId
                        << "\" from contact=" << sender;
        return;
    }
    std::int32_t const externalId = static_cast<std::int32_t>(blob.invitationId());
    std::vector<data::ChannelInvitation> added;
    boost::optional<data::Conversation> conversation;
    boost::optional<data::TextMessage> message;
    bool acknowledge = false;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        data::ChannelInvitation const created(m_db, channelId, externalId, blob.caption(), true);
        std::unique_ptr<data::Participant> participant;
        conversation.emplace(
            data::Conversation::constructInbound(m_db, sender, boost::none, boost::none, &participant));
        message.emplace(data::TextMessage::createChannelInvitation(m_db, *conversation, *participant, true,
                                                                   created.id(), externalId));
        if (data::Channel::existsByExternalId(m_db, channelId)) {
            if (!data::ChannelInvitation::update(
                    m_db, data::ChannelInvitation::Update(created.id(), data::ChannelInvitation::Status::Accepted)))
                throw orv::db::db_error("Can't mark the invitation accepted");
            acknowledge = true;
        }
        added.emplace_back(m_db, created.id());
        transaction.commit();
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't record incoming channel invitation channelId=\"" << channelId
                        << "\" from contact=" << sender << ": " << e.what();
        return;
    }
    // Acknowledged only once the acceptance is committed.
    if (acknowledge) {
        orv::orv_im::Address const address = sender.address();
        if (!m_invitations ||
            !m_invitations->sendChannelInvitationAccepted(static_cast<std::uint32_t>(externalId), address))
            CHANNELS_LOG(2) << "Couldn't send channel invitation acceptance ACK for  channelId=\"" << channelId
                            << "\" to user=" << sender;
    }
    prv_sendList(protocol::ListMessage::listAdd, data::ChannelInvitation::listType, added, "");
    if (m_invitations) m_invitations->processCollateralChanges(*conversation, *message);
}

void ChannelVazozizur::invitationAccepted(data::User const& user,
                                          orv::orv_im::ChannelInvitationAcceptedBlob const& acknowledgement) {
    prv_refreshTokens();
    std::int32_t const externalId = static_cast<std::int32_t>(acknowledgement.invitationId());
    CHANNELS_LOG(5) << "Channel invitation externalInvitationId='" << externalId << "' accepted by " << user;
    try {
        data::TextMessage const message = data::TextMessage::lookupByExternalId(m_db, user, externalId);
        if (!message.channelInvitationId) throw data::not_found("not a channel invitation");
        std::int64_t const id = *message.channelInvitationId;
        if (!data::ChannelInvitation::update(
                m_db, data::ChannelInvitation::Update(id, data::ChannelInvitation::Status::Accepted))) {
            CHANNELS_LOG(2) << "Error updating channel invitation status to Accepted for externalInvitationId=\""
                            << externalId << "\" from contact=" << user;
            return;
        }
        std::vector<data::ChannelInvitation::Update> change{
            data::ChannelInvitation::Update(id, data::ChannelInvitation::Status::Accepted)};
        prv_sendList(protocol::ListMessage::listChange, data::ChannelInvitation::listType, change, "");
    } catch (data::not_found const&) {
        CHANNELS_LOG(5) << "TextMessage not found with externalId=\"" << externalId << "\" from " << user
                        << "; ignoring";
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Error updating channel invitation status to Accepted for externalInvitationId=\""
                        << externalId << "\" from " << user << "; " << e.what();
    }
}

}  // namespace pav::channels

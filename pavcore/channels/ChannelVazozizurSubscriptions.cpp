// Following and leaving channels, and the post refresh the UI asks for. One subscription change
// is outstanding at the service at a time (m_channelListChanging).
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/detail/requests.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/ChannelJoinReason.h"
#include "pavcore/core/data/Profile.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

namespace pav::channels {

namespace {}  // namespace

void ChannelVazozizur::subscribe(std::string const& clientId, Value const& request) {
    orv::json::parser::Object const& object = request.asObject();
    auto const cookie = detail::optionalMember<detail::StringKind>(object, "cookie");
    std::string externalId;
    try {
        externalId = detail::requestedChannel(object);
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Can't subscribe to channel with invalid URI: " << e.what();
        return;
    }
    std::string const& reason = object.get("reason").asString();
    std::size_t joinMethod = 0;
    if (!data::ChannelJoinReason::fromString(reason, joinMethod)) {
        CHANNELS_LOG(3) << "Can't subscribe to channel with invalid join reason: " << reason;
        return;
    }
    prv_subscribe(clientId, externalId, joinMethod, cookie);
}

void ChannelVazozizur::prv_subscribe(boost::optional<std::string> const& replyTo, std::string const& externalId,
                                     std::size_t joinMethod, boost::optional<std::string> const& cookie) {
    std::string const client = replyTo.value_or("");
    auto reply = [&](std::string const& error) {
        if (!client.empty()) prv_respondWithSubscribeError(client, cookie, externalId, error);
    };
    if (m_channelListChanging) {
        CHANNELS_LOG(4) << "Refusing to subscribe to channel=\"" << externalId
                        << "\" while other subscription/create requests are pending";
        reply("ChannelListChanging");
        return;
    }
    CHANNELS_LOG(5) << "Subscribing to channel=\"" << externalId
                    << "\" isPushedChannel=" << (client.empty() ? "true" : "false");
    std::uint64_t const failures = m_db.m_database.storeFailures();
    try {
        data::Channel const stored(m_db, externalId);
        if (stored.isSubscriber()) {
            reply("AlreadySubscribed");
            return;
        }
    } catch (data::not_found const&) {
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't load channel=\"" << externalId << "\": " << e.what();
        reply(prv_storeError(failures));
        return;
    }
    std::string method;
    if (!data::ChannelJoinReason::toString(joinMethod, method)) {
        CHANNELS_LOG(2) << "Can't request subscription to channel=\"" << externalId
                        << "\"; invalid join reason=" << joinMethod;
        return;
    }
    ChannelRequestOptions options(*this, orv::http::Method::PUT);
    {
        orv::json::Object body(options.m_entity);
        {
            orv::json::Array devices = body.beginArray("devices");
            orv::json::Object device = devices.beginObject();
            device.addString("pin", m_profile.pin.text());
        }
        body.addString("joinMethod", method);
    }
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleSubscribeResponse, this, replyTo, cookie, externalId,
                              boost::placeholders::_1),
                  prv_subscriptionUrl(externalId), options)) {
        CHANNELS_LOG(2) << "Can't request subscription to channel=\"" << externalId << "\"";
        reply("GeneralFailure");
        return;
    }
    m_channelListChanging = true;
}

void ChannelVazozizur::prv_handleSubscribeResponse(boost::optional<std::string> const& replyTo,
                                                   boost::optional<std::string> const& cookie,
                                                   std::string const& externalId, orv::http::Response& response) {
    m_channelListChanging = false;
    std::string const client = replyTo.value_or("");
    auto reply = [&](std::string const& error) {
        if (!client.empty()) prv_respondWithSubscribeError(client, cookie, externalId, error);
    };
    int const status = response.status();
    if (status != 200) {
        CHANNELS_LOG(2) << "Can't subscribe to channelId=\"" << externalId << "\": " << response;
        if (status == 401) {
            prv_channelsAuthorizationFailed();
            reply("AuthorizationFailure");
        } else {
            reply("GeneralFailure");
        }
        return;
    }
    std::uint64_t const failures = m_db.m_database.storeFailures();
    bool pushed = client.empty();
    bool inserted = false;
    std::int64_t localId = 0;
    std::unique_ptr<data::User> owner;
    std::vector<AcceptedInvitation> accepted;
    // Begin and commit may fail as well as the writes: every failure rolls back and is answered.
    try {
        orv::db::Transaction transaction(m_db.m_database);
        if (data::Channel::existsByExternalId(m_db, externalId)) {
            data::Channel::Fields fields;
            fields.setExternalId(externalId);
            fields.setIsSubscriber(true);
            if (!data::Channel::apply(m_db, fields)) {
                CHANNELS_LOG(2) << "Can't record subscription to channelId=\"" << externalId << "\"";
                reply(prv_storeError(failures));
                return;
            }
            pushed = false;
            localId = data::Channel::idForExternalId(m_db, externalId);
        } else {
            data::Channel::Fields fields;
            fields.setExternalId(externalId);
            fields.setStatus(data::Channel::Status::Created);
            fields.setIsSubscriber(true);
            fields.setIsNewPushedChannel(pushed);
            data::Channel const channel(m_db, fields, &owner);
            localId = *channel.id();
            inserted = true;
        }
        prv_acceptPendingInvitations(externalId, accepted);
        if (pushed) {
            data::Profile::EventFlags flags;
            flags.hasNewPushedChannel = true;
            if (!m_profile.updateEventFlags(flags)) throw orv::db::db_error("Can't set the new-pushed-channel flag");
        }
        transaction.commit();
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't record subscription to channelId=\"" << externalId << "\": " << e.what();
        reply(prv_storeError(failures));
        return;
    }
    prv_announceAcceptedInvitations(accepted);
    protocol::SendArgs everyClient;
    everyClient.cookie = cookie;
    if (owner) {
        std::vector<data::User const*> users{owner.get()};
        m_uiVazozizur.sendList(protocol::ListMessage::listAdd, data::User::listType, users.begin(), users.end(),
                               everyClient);
    }
    prv_pushChannelToUi(everyClient, localId, inserted);
    if (pushed)
        m_uiVazozizur.sendBoolGlobal("hasNewChannelUpdate",
                                     m_profile.hasNewChannelPost || m_profile.hasNewPushedChannel);
    if (prv_send(
            boost::bind(&ChannelVazozizur::prv_handleChannelDetails, this, cookie, externalId, boost::placeholders::_1),
            prv_channelUrl(externalId), ChannelRequestOptions(*this, orv::http::Method::GET)))
        m_channelListChanging = true;
    else
        CHANNELS_LOG(2) << "Can't request channelId=\"" << externalId
                        << "\" details after subscribe; staying subscribed";
}

void ChannelVazozizur::unsubscribe(std::string const& clientId, Value const& request) {
    orv::json::parser::Object const& object = request.asObject();
    auto const cookie = detail::optionalMember<detail::StringKind>(object, "cookie");
    std::string externalId;
    try {
        externalId = detail::requestedChannel(object);
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Can't request unsubscription from channel: " << e.what();
        return;
    }
    if (m_channelListChanging) {
        CHANNELS_LOG(4) << "Refusing to unsubscribe to channel=\"" << externalId
                        << "\" while other subscription/create requests are pending";
        prv_respondWithUnsubscribeError(clientId, cookie, externalId, "ChannelListChanging");
        return;
    }
    CHANNELS_LOG(5) << "Unsubscribing from channel=\"" << externalId << "\"";
    std::uint64_t const failures = m_db.m_database.storeFailures();
    try {
        data::Channel const stored(m_db, externalId);
        if (!stored.isSubscriber()) {
            prv_respondWithUnsubscribeError(clientId, cookie, externalId, "AlreadyUnsubscribed");
            return;
        }
    } catch (data::not_found const&) {
        prv_respondWithUnsubscribeError(clientId, cookie, externalId, "AlreadyUnsubscribed");
        return;
    } catch (orv::db::db_error const&) {
        prv_respondWithUnsubscribeError(clientId, cookie, externalId, prv_storeError(failures));
        return;
    }
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleUnsubscribeResponse, this, clientId, cookie, externalId,
                              boost::placeholders::_1),
                  prv_subscriptionUrl(externalId), ChannelRequestOptions(*this, orv::http::Method::DELETE))) {
        CHANNELS_LOG(2) << "Can't request unsubscription from channel=\"" << externalId << "\"";
        prv_respondWithUnsubscribeError(clientId, cookie, externalId, "GeneralFailure");
        return;
    }
    m_channelListChanging = true;
}

void ChannelVazozizur::prv_handleUnsubscribeResponse(std::string const& clientId,
                                                     boost::optional<std::string> const& cookie,
                                                     std::string const& externalId, orv::http::Response& response) {
    m_channelListChanging = false;
    int const status = response.status();
    if (status != 200) {
        CHANNELS_LOG(2) << "Can't unsubscribe from channelId=\"" << externalId << "\": " << response;
        if (status == 401) {
            prv_channelsAuthorizationFailed();
            prv_respondWithUnsubscribeError(clientId, cookie, externalId, "AuthorizationFailure");
        } else {
            prv_respondWithUnsubscribeError(clientId, cookie, externalId, "GeneralFailure");
        }
        return;
    }
    std::uint64_t const failures = m_db.m_database.storeFailures();
    try {
        boost::optional<data::Channel> channel;
        try {
            channel.emplace(m_db, externalId);
        } catch (data::not_found const&) {
            return;
        }
        protocol::SendArgs everyClient;
        everyClient.cookie = cookie;
        if (channel->isOwner()) {
            data::Channel::Fields fields;
            fields.setExternalId(externalId);
            fields.setIsOwner(true);
            fields.setIsSubscriber(false);
            if (!data::Channel::apply(m_db, fields)) {
                CHANNELS_LOG(2) << "Can't record unsubscription for channelId=\"" << externalId
                                << "\" after unsubscribing from server; failing unsubscribe anyway";
                prv_respondWithUnsubscribeError(clientId, cookie, externalId, prv_storeError(failures));
                return;
            }
            prv_pushChannelToUi(everyClient, *channel->id(), false);
            return;
        }
        if (!data::Channel::remove(m_db, *channel->id())) {
            CHANNELS_LOG(2) << "Can't remove channelId=\"" << externalId
                            << "\" from database after unsubscribing from server; failing unsubscribe anyway";
            prv_respondWithUnsubscribeError(clientId, cookie, externalId, prv_storeError(failures));
            return;
        }
        m_uiVazozizur.updateHasNewChannelPost();
        m_uiVazozizur.updateHasNewPushedChannel();
        std::vector<std::string> removed{channel->uri().text()};
        struct Element {
            std::string uri;
            void writeJson(orv::json::Array& elements) const {
                orv::json::Object element = elements.beginObject();
                element.addString("uri", uri);
            }
        };
        std::vector<Element> elements{Element{channel->uri().text()}};
        m_uiVazozizur.sendList(protocol::ListMessage::listRemove, data::Channel::listType, elements.begin(),
                               elements.end(), everyClient);
        m_uiVazozizur.sendList(protocol::ListMessage::listRemove, "localChannel", elements.begin(), elements.end(),
                               everyClient);
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't record unsubscription for channelId=\"" << externalId << "\": " << e.what();
        prv_respondWithUnsubscribeError(clientId, cookie, externalId, prv_storeError(failures));
    }
}

void ChannelVazozizur::refresh(Value const& request, bool force) {
    std::string externalId;
    try {
        externalId = detail::requestedChannel(request.asObject());
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Unable to refresh channel: " << e.what();
        return;
    }
    if (!data::Channel::existsByExternalId(m_db, externalId)) {
        CHANNELS_LOG(4) << "Ignoring channelRefresh request for channelId=\"" << externalId
                        << "\"; Channel does not exist in database";
        return;
    }
    if (!force && m_runningRefreshes.count(externalId)) {
        CHANNELS_LOG(5) << "Already refreshing channelId=\"" << externalId
                        << "\" posts; ignoring channelRefresh request";
        return;
    }
    prv_refreshPosts(externalId, true);
}

}  // namespace pav::channels

// Resynchronisation with the channels service: the owner record and the subscribed list reconcile
// the store, and one channel document at a time is recorded and announced to the UI.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/LocalChannel.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/User.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/exceptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

#include <algorithm>
#include <set>

namespace pav::channels {

namespace {

struct UriElement {
    std::string uri;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("uri", uri);
    }
};

protocol::SendArgs everyClient(boost::optional<std::string> const& cookie = boost::none) {
    protocol::SendArgs args;
    args.cookie = cookie;
    return args;
}

}  // namespace

void ChannelVazozizur::restoreOnUiStart() {
    if (m_channelsToken.empty()) return;
    CHANNELS_LOG(5) << "requesting restore on pavui startup.";
    prv_startResync();
}

void ChannelVazozizur::setupStateChanged(data::SetupState::type state) {
    bool const fetching = prv_refreshTokens();
    if (!fetching && state == data::SetupState::Success) prv_startResync();
}

void ChannelVazozizur::prv_startResync() {
    CHANNELS_LOG(5) << "Starting resync with server.";
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleOwnerResyncResponse, this, boost::placeholders::_1),
                  prv_ownerUrl(false), ChannelRequestOptions(*this, orv::http::Method::GET)))
        CHANNELS_LOG(2) << "Can't resync the Owner profile ";
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleSubscribedChannels, this, boost::placeholders::_1),
                  m_urlPrefix + "subscribers/asserted/channels", ChannelRequestOptions(*this, orv::http::Method::GET)))
        CHANNELS_LOG(2) << "Can't resync the subscribed channels ";
}

void ChannelVazozizur::prv_handleSubscribedChannels(orv::http::Response& response) {
    int const status = response.status();
    if (status == 200) {
        prv_reconcileChannels(response, false);
    } else if (status == 401) {
        CHANNELS_LOG(2) << "Can't resync subscribed channels: response status: " << status;
        prv_channelsAuthorizationFailed();
    } else {
        CHANNELS_LOG(2) << "Can't resync subscribed channels. Response status=" << status;
    }
}

void ChannelVazozizur::prv_reconcileChannels(orv::http::Response& response, bool owned) {
    std::vector<std::string> listed;
    try {
        orv::json::parser::Value const body(response.body());
        for (auto const& element : body.asObject().get("channels").asArray()) listed.push_back(element.asString());
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse channels response: " << e.what();
        return;
    }

    std::vector<std::unique_ptr<data::User>> users;
    std::set<std::string> valid;
    for (auto const& id : listed) {
        // An id the service should never send stays out of the store and of every URL.
        if (!isValidExternalId(id)) {
            CHANNELS_LOG(2) << "Skipping invalid channel externalId=\"" << id << "\"";
            continue;
        }
        valid.insert(id);
        try {
            data::Channel::Fields fields;
            fields.setExternalId(id);
            if (owned)
                fields.setIsOwner(true);
            else
                fields.setIsSubscriber(true);
            std::int64_t localId;
            if (!data::Channel::existsByExternalId(m_db, id)) {
                fields.setStatus(data::Channel::Status::Created);
                std::unique_ptr<data::User> user;
                data::Channel const channel(m_db, fields, &user);
                if (user) users.push_back(std::move(user));
                localId = *channel.id();
                prv_pushChannelToUi(everyClient(), localId, true);
            } else {
                localId = data::Channel::idForExternalId(m_db, id);
            }
            std::string const url = prv_channelUrl(id);
            CHANNELS_LOG(5) << "resyncing channel info :" << url;
            if (!prv_send(
                    boost::bind(&ChannelVazozizur::prv_handleResyncChannel, this, localId, boost::placeholders::_1),
                    url, ChannelRequestOptions(*this, orv::http::Method::GET)))
                CHANNELS_LOG(2) << "Can't resync the channels";
        } catch (std::exception const& e) {
            CHANNELS_LOG(2) << "Can't record channel externalId=\"" << id << "\": " << e.what();
        }
    }

    std::vector<UriElement> removed;
    std::vector<data::Channel> stored;
    data::Channel::loadAll(m_db, stored);
    for (auto const& channel : stored) {
        if (channel.status() != data::Channel::Status::Created || !channel.externalId()) continue;
        std::string const& id = *channel.externalId();
        bool const candidate = owned ? channel.isOwner() : channel.isSubscriber();
        if (!candidate || valid.count(id)) continue;
        try {
            if (!data::Channel::removeByExternalId(m_db, id)) {
                CHANNELS_LOG(3) << "Skipping request to delete channel externalId=\"" << id << "\"";
                continue;
            }
            removed.push_back(UriElement{channel.uri().text()});
        } catch (std::exception const& e) {
            CHANNELS_LOG(2) << "Can't delete channel externalId=\"" << id << "\": " << e.what();
        }
    }
    if (!removed.empty()) {
        prv_sendList(protocol::ListMessage::listRemove, data::Channel::listType, removed, "");
        prv_sendList(protocol::ListMessage::listRemove, data::LocalChannel::listType, removed, "");
    }
    if (!users.empty()) prv_sendList(protocol::ListMessage::listAdd, data::User::listType, users, "");
}

void ChannelVazozizur::prv_handleResyncChannel(std::int64_t id, orv::http::Response& response) {
    int const status = response.status();
    if (status == 200) {
        if (!prv_recordChannelDetailsFromResponse(response, boost::none, id, everyClient(), false))
            CHANNELS_LOG(2) << "Can't resync channel: channel id=" << id;
        return;
    }
    CHANNELS_LOG(2) << "Can't resync channel: channel id=" << id << ": response status is " << status;
    if (status == 401) prv_channelsAuthorizationFailed();
}

bool ChannelVazozizur::prv_recordChannelDetailsFromResponse(orv::http::Response& response,
                                                            boost::optional<std::string> const& image,
                                                            boost::optional<std::int64_t> const& id,
                                                            protocol::SendArgs const& target, bool lenient) {
    try {
        orv::json::parser::Value const body(response.body());
        return prv_recordChannelDetails(body.asObject(), image, id, target, lenient);
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse details of channel:" << e.what();
        return false;
    }
}

bool ChannelVazozizur::prv_recordChannelDetails(orv::json::parser::Object const& document,
                                                boost::optional<std::string> const& image,
                                                boost::optional<std::int64_t> const& id,
                                                protocol::SendArgs const& target, bool lenient) {
    try {
        std::string const externalId = document.get("id").asString();
        if (!isValidExternalId(externalId)) {
            CHANNELS_LOG(2) << "Can't update details of channel: invalid externalId=\"" << externalId << "\"";
            return false;
        }
        data::Channel const stored = id ? data::Channel(m_db, *id) : data::Channel(m_db, externalId);
        data::Channel::Fields fields;
        if (id) fields.setId(*id);
        // Stays true without an avatar document: the uploaded bytes are the image then.
        bool fullResolution = true;
        prv_readChannel(document, lenient, fields, fullResolution);
        boost::optional<std::string> const& imageUrl = fields.imageUrl();
        if (image && fullResolution) {
            std::string path;
            prv_saveChannelImage(stored, *image, path);
        } else if (fields.isSet(data::Channel::Fields::ImageUrlAttribute) && imageUrl &&
                   (!stored.imageUrl() || *stored.imageUrl() != *imageUrl)) {
            prv_fetchChannelImage(externalId, *imageUrl);
        }
        if (!data::Channel::apply(m_db, fields)) {
            CHANNELS_LOG(2) << "Can't record details of channel with channelId=" << externalId;
            return false;
        }
        // Loaded by local id, the channel is known to the UI by its channel-internal URI.
        bool const wasInternal = id || stored.uri().type() == data::Uri::Type::ChannelInternal;
        if (wasInternal) {
            data::Uri const internal(data::Uri::Type::ChannelInternal, static_cast<long long>(*stored.id()));
            std::vector<UriElement> removed{UriElement{internal.text()}};
            prv_sendList(protocol::ListMessage::listRemove, data::Channel::listType, removed, "");
            prv_sendList(protocol::ListMessage::listRemove, data::LocalChannel::listType, removed, "");
        }
        prv_pushChannelToUi(target, data::Channel::idForExternalId(m_db, externalId), wasInternal);
        return true;
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse details of channel: " << e.what();
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't update details of channel:" << e.what();
    }
    return false;
}

void ChannelVazozizur::prv_pushChannelToUi(protocol::SendArgs const& target, std::int64_t id, bool isNew) {
    try {
        data::Channel const channel(m_db, id);
        std::vector<data::Channel const*> channels{&channel};
        if (!isNew) {
            m_uiVazozizur.sendList(protocol::ListMessage::listElements, data::Channel::listType, channels.begin(),
                                   channels.end(), target);
            if (!channel.isOwner()) {
                data::User::Fields fields;
                fields.channelId = id;
                data::User const user(m_db, fields, data::User::Match{true, true});
                std::vector<data::User const*> users{&user};
                m_uiVazozizur.sendList(protocol::ListMessage::listElements, data::User::listType, users.begin(),
                                       users.end(), target);
            }
        } else {
            m_uiVazozizur.sendList(protocol::ListMessage::listAdd, data::Channel::listType, channels.begin(),
                                   channels.end(), target);
            std::vector<data::LocalChannel> local{data::LocalChannel(channel.uri())};
            m_uiVazozizur.sendList(protocol::ListMessage::listAdd, data::LocalChannel::listType, local.begin(),
                                   local.end(), target);
        }
    } catch (std::exception const& e) {
        CHANNELS_LOG(3) << "Can't load channel id=" << id << " to push via PAVDS: " << e.what();
    }
}

void ChannelVazozizur::prv_handleChannelDetails(boost::optional<std::string> const& cookie,
                                                std::string const& externalId, orv::http::Response& response) {
    m_channelListChanging = false;
    int const status = response.status();
    if (status == 200) {
        if (!prv_recordChannelDetailsFromResponse(response, boost::none, boost::none, everyClient(cookie), false))
            CHANNELS_LOG(2) << "Can't parse details of channelId=\"" << externalId << "\"";
        prv_refreshPosts(externalId, false);
        return;
    }
    CHANNELS_LOG(2) << "Can't parse details of channelId=\"" << externalId << "\": " << status;
    if (status == 401) prv_channelsAuthorizationFailed();
}

}  // namespace pav::channels

// Channels the user owns: created on the service (behind the owner record when there is none yet),
// changed, and discarded after a failed creation; failures reach the UI as the channel's error.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelMembers.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/coordinate.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/Transaction.h"
#include "runtime/db/exceptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

#include <sstream>

namespace pav::channels {

namespace {

using data::Channel;
using orv::json::parser::Object;
using Fields = Channel::Fields;

// The optional members of a create element: null means no value.
detail::ChannelMember const st_createMembers[] = {
    {"additionalInfo", PAV_CHANNEL_MEMBER(OptionalString, setAdditionalInfo)},
    {"badge", PAV_CHANNEL_MEMBER(OptionalBool, setBadge)},
    {"chatEnabled", PAV_CHANNEL_MEMBER(OptionalBool, setChatEnabled)},
    {"commentsEnabled", PAV_CHANNEL_MEMBER(OptionalBool, setCommentsEnabled)},
    {"contactEmailAddress", PAV_CHANNEL_MEMBER(OptionalString, setContactEmailAddress)},
    {"customStatus", PAV_CHANNEL_MEMBER(OptionalString, setCustomStatus)},
    {"defaultInvitationMessage", PAV_CHANNEL_MEMBER(OptionalString, setDefaultInvitationMessage)},
    {"description", PAV_CHANNEL_MEMBER(OptionalString, setDescription)},
    {"displayName", PAV_CHANNEL_MEMBER(OptionalString, setDisplayName)},
    {"imagePath", PAV_CHANNEL_MEMBER(OptionalString, setImagePath)},
    {"moderationOn", PAV_CHANNEL_MEMBER(OptionalBool, setModerationOn)},
    {"phoneNumber", PAV_CHANNEL_MEMBER(OptionalString, setPhoneNumber)},
    {"showMap", PAV_CHANNEL_MEMBER(OptionalBool, setShowMap)},
    {"webAddress", PAV_CHANNEL_MEMBER(OptionalString, setWebAddress)},
    {"welcomeMessage", PAV_CHANNEL_MEMBER(OptionalString, setWelcomeMessage)},
};
// The UI leaves out an empty location, and an empty country within one.
detail::ChannelMember const st_createLocationMembers[] = {
    {"address", PAV_CHANNEL_MEMBER(OptionalString, setAddress)},
    {"city", PAV_CHANNEL_MEMBER(OptionalString, setCity)},
    {"country", PAV_CHANNEL_MEMBER(OptionalString, setCountry)},
};

#undef PAV_CHANNEL_MEMBER

protocol::SendArgs everyClient() { return protocol::SendArgs(); }

template <typename T>
std::string nameOf(T value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The element of the list "channel" that reports a failure.
struct ChannelErrorElement {
    std::string uri;
    std::string error;
    boost::optional<std::string> status;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("uri", uri);
        element.addString("mostRecentError", error);
        element.addOptional("status", status);
    }
};

// A stored channel whose create request waits to be sent.
struct QueuedCreate {
    std::int64_t id;
    boost::optional<std::string> imagePath;
    std::string body;
};

}  // namespace

void ChannelVazozizur::createChannels(Array const& elements) {
    std::vector<QueuedCreate> queued;
    for (Value const& element : elements) {
        std::string name;
        Fields fields;
        try {
            Object const& object = element.asObject();
            name = object.get("displayName").asString();
            CHANNELS_LOG(5) << "Creating channel name=\"" << name << "\"";
            fields.setStatus(Channel::Status::Pending);
            fields.setIsOwner(true);
            fields.setIsSubscriber(false);
            detail::readMembers(st_createMembers, object, fields);
            Object::const_iterator const found = object.find("location");
            if (found != object.end()) {
                Object const& location = found->value->asObject();
                detail::readMembers(st_createLocationMembers, location, fields);
                auto const latitude = detail::optionalMember<detail::StringKind>(location, "latitude");
                auto const longitude = detail::optionalMember<detail::StringKind>(location, "longitude");
                if (latitude && longitude) {
                    fields.setLatitude(detail::coordinate(*latitude));
                    fields.setLongitude(detail::coordinate(*longitude));
                }
            }
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(3) << "Skipping channel that can not be parsed: " << e.what();
            continue;
        }
        try {
            Channel const channel(m_db, fields, nullptr);
            prv_pushChannelToUi(everyClient(), *channel.id(), true);
            QueuedCreate create{*channel.id(), channel.imagePath(), std::string()};
            prv_writeCreateBody(channel, create.body);
            queued.push_back(std::move(create));
        } catch (std::exception const& e) {
            CHANNELS_LOG(2) << "Failed to insert channel with name=\"" << name << "\": " << e.what();
            break;
        }
    }
    if (queued.empty()) return;

    auto sendAll = [this, queued] {
        for (QueuedCreate const& create : queued) prv_sendCreateRequest(create.id, create.imagePath, create.body);
    };
    if (data::ChannelOwnerProfile::isCreatedOnServer(m_db)) {
        sendAll();
        return;
    }
    // Every stored channel waits for the owner record; none is left Pending without an answer.
    CHANNELS_LOG(5) << "Must create owner record on server before creating channel";
    auto failAll = [this, queued] {
        for (QueuedCreate const& create : queued)
            prv_respondWithChannelError(data::Uri(data::Uri::Type::ChannelInternal, static_cast<long long>(create.id)),
                                        Channel::Error::NetworkFailure, Channel::Status::Failed);
    };
    if (!prv_createOwner(sendAll, failAll)) failAll();
}

void ChannelVazozizur::prv_sendCreateRequest(std::int64_t id, boost::optional<std::string> const& imagePath,
                                             std::string const& body) {
    ChannelRequestOptions options(*this, orv::http::Method::POST);
    options.m_entity = body;
    if (!prv_send(
            boost::bind(&ChannelVazozizur::prv_handleCreateResponse, this, id, imagePath, boost::placeholders::_1),
            m_urlPrefix + "channels/", options)) {
        CHANNELS_LOG(2) << "Can't request channel creation for id=\"" << id << "\"";
        prv_respondWithChannelError(data::Uri(data::Uri::Type::ChannelInternal, static_cast<long long>(id)),
                                    Channel::Error::NetworkFailure, Channel::Status::Failed);
    }
}

void ChannelVazozizur::prv_handleCreateResponse(std::int64_t id, boost::optional<std::string> const& imagePath,
                                                orv::http::Response& response) {
    data::Uri const internal(data::Uri::Type::ChannelInternal, static_cast<long long>(id));
    int const status = response.status();
    if (status != 201) {
        CHANNELS_LOG(2) << "Can't create channel: " << response;
        if (status == 401) {
            prv_channelsAuthorizationFailed();
            prv_respondWithChannelError(internal, Channel::Error::AuthorizationFailure, Channel::Status::Failed);
        } else {
            prv_respondWithChannelError(internal, Channel::Error::NetworkFailure, Channel::Status::Failed);
        }
        return;
    }
    CHANNELS_LOG(5) << "Processing create channel response status " << status << " for channel with id=" << id;
    // The picture is read before the UI hears of the channel: a created channel's staged picture is
    // the UI's to remove.
    std::string image;
    ImageRead::type const read = imagePath ? prv_readPicture(*imagePath, image, "channel avatar") : ImageRead::Ok;
    try {
        orv::db::Transaction transaction(m_db.m_database);
        Fields created;
        created.setId(id);
        created.setStatus(Channel::Status::Created);
        bool applied = false;
        try {
            applied = Channel::apply(m_db, created);
        } catch (orv::db::db_error const& e) {
            CHANNELS_LOG(2) << "Failed to record creation of channel with id=" << id << ": " << e.what();
        }
        if (!applied) CHANNELS_LOG(2) << "Failed to record creation of channel with id=" << id;
        if (!prv_recordChannelDetailsFromResponse(response, boost::none, id, everyClient(), false))
            prv_pushChannelToUi(everyClient(), id, false);
        transaction.commit();
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Failed to record creation of channel with id=" << id << ": " << e.what();
        return;
    }
    if (!imagePath) return;
    try {
        Channel const channel(m_db, id);
        if (channel.externalId()) prv_updateChannelImage(*channel.externalId(), read, image);
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't load channel with id=" << id << " to update its image: " << e.what();
    }
}

void ChannelVazozizur::updateChannels(Array const& elements) {
    for (Value const& element : elements) {
        try {
            Object const& object = element.asObject();
            data::Uri uri;
            try {
                uri = data::Uri(object, "uri", data::Uri::Type::ChannelExternal);
                if (!isValidExternalId(uri.value())) throw data::invalid_external_id(uri.value());
            } catch (data::exception const& e) {
                CHANNELS_LOG(3) << "Skipping channel with invalid channelUri: " << e.what();
                continue;
            }
            std::string const& externalId = uri.value();
            CHANNELS_LOG(5) << "Processing request to update channel with channelId=" << externalId;
            boost::optional<Channel> channel;
            try {
                channel.emplace(m_db, externalId);
            } catch (data::not_found const&) {
                CHANNELS_LOG(3) << "Can't update channel. channelId=\"" << externalId << "\" does not exist.";
                continue;
            } catch (orv::db::db_error const& e) {
                CHANNELS_LOG(2) << "Can't update channel. Failed to lookup channelId=\"" << externalId
                                << "\": " << e.what();
                continue;
            }
            if (!channel->isOwner()) {
                CHANNELS_LOG(3) << "Can't update channel. User does not own channelId=" << externalId;
                continue;
            }
            if (channel->status() != Channel::Status::Created) {
                CHANNELS_LOG(3) << "Can't update channel. Status is not created for channelId=" << externalId;
                continue;
            }
            if (!channel->externalId()) {
                CHANNELS_LOG(3) << "Can't update channel. Missing externalId";
                continue;
            }
            // Both read before anything is sent: a malformed element sends nothing.
            auto const imagePath = detail::optionalMember<detail::StringKind>(object, "imagePath");
            std::string body;
            prv_writeUpdateBody(object, body);
            if (body.size() > 2) {
                ChannelRequestOptions options(*this, orv::http::Method::PUT);
                options.m_entity = body;
                if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleUpdateResponse, this, externalId,
                                          boost::optional<std::string>(), boost::placeholders::_1),
                              prv_channelUrl(externalId), options)) {
                    CHANNELS_LOG(2) << "Can't request channel update for channelId=\"" << externalId << "\"";
                    prv_respondWithChannelError(uri, Channel::Error::NetworkFailure, boost::none);
                }
            }
            if (imagePath) prv_updateChannelImage(externalId, *imagePath);
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(3) << "Skipping channel that can not be parsed: " << e.what();
        }
    }
}

void ChannelVazozizur::prv_handleUpdateResponse(std::string const& externalId,
                                                boost::optional<std::string> const& image,
                                                orv::http::Response& response) {
    int const status = response.status();
    if (status == 200) {
        CHANNELS_LOG(5) << "Processing successful response when updating channelId=\"" << externalId << "\"";
        prv_recordChannelDetailsFromResponse(response, image, boost::none, everyClient(), false);
        return;
    }
    CHANNELS_LOG(2) << "Failed to update channel: " << response;
    data::Uri const uri(data::Uri::Type::ChannelExternal, externalId);
    if (status == 401) {
        prv_channelsAuthorizationFailed();
        prv_respondWithChannelError(uri, Channel::Error::AuthorizationFailure, boost::none);
    } else {
        prv_respondWithChannelError(uri, Channel::Error::NetworkFailure, boost::none);
    }
}

void ChannelVazozizur::removeChannels(Array const& elements) {
    std::vector<std::string> removed;
    for (Value const& element : elements) {
        try {
            Object const& object = element.asObject();
            data::Uri uri;
            long long id = 0;
            try {
                uri = data::Uri(object, "uri", data::Uri::Type::ChannelInternal);
                id = uri.intValue();
            } catch (data::exception const& e) {
                CHANNELS_LOG(3) << "Skipping channel with invalid URI: " << e.what();
                continue;
            }
            CHANNELS_LOG(5) << "Processing request to remove channel id=" << id;
            bool deleted = false;
            try {
                // An unknown id removes nothing and is not announced.
                Channel const channel(m_db, static_cast<std::int64_t>(id));
                deleted = Channel::removeIfFailed(m_db, id);
            } catch (std::exception const& e) {
                CHANNELS_LOG(6) << "Can't remove channel id=" << id << ": " << e.what();
            }
            if (!deleted) {
                CHANNELS_LOG(3) << "Skipping request to remove channel id=" << id;
                continue;
            }
            removed.push_back(uri.text());
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(3) << "Skipping channel that can not be parsed: " << e.what();
        }
    }
    if (removed.empty()) return;
    m_uiVazozizur.updateHasNewChannelPost();
    m_uiVazozizur.updateHasNewPushedChannel();
    prv_announceRemovedChannels(removed, "");
}

void ChannelVazozizur::prv_respondWithChannelError(data::Uri const& uri, Channel::Error::type error,
                                                   boost::optional<Channel::Status::type> const& status) {
    Fields fields;
    try {
        if (uri.type() == data::Uri::Type::ChannelInternal) {
            fields.setId(uri.intValue());
        } else if (uri.type() == data::Uri::Type::ChannelExternal) {
            fields.setExternalId(uri.value());
        } else {
            CHANNELS_LOG(2) << "Cannot send channel error for unsupported URI=" << uri << " with type=" << uri.type();
            return;
        }
    } catch (data::exception const& e) {
        CHANNELS_LOG(2) << "Cannot send channel error for unsupported URI=" << uri << ": " << e.what();
        return;
    }
    fields.setError(error);
    if (status) fields.setStatus(*status);
    try {
        if (!Channel::apply(m_db, fields)) CHANNELS_LOG(4) << "Can't record error of channel URI=" << uri;
    } catch (std::exception const& e) {
        CHANNELS_LOG(4) << "Can't record error of channel URI=" << uri << ": " << e.what();
    }
    std::vector<ChannelErrorElement> elements{ChannelErrorElement{
        uri.text(), nameOf(error), status ? boost::optional<std::string>(nameOf(*status)) : boost::none}};
    prv_sendList(protocol::ListMessage::listChange, Channel::listType, elements, "");
}

}  // namespace pav::channels

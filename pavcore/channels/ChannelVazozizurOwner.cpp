// The owner record of the user on the channels service and the owner's public profile.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/core/data/ChannelOwnerProfile.h"
#include "pavcore/core/data/LocalChannel.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/http/Response.h"
#include "runtime/json/Array.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

namespace pav::channels {

namespace {

using Text = boost::optional<std::string> data::ChannelOwnerProfile::*;
struct OwnerMember {
    char const* key;
    Text member;
};
OwnerMember const st_topMembers[] = {
    {"name", &data::ChannelOwnerProfile::name},
    {"businessName", &data::ChannelOwnerProfile::businessName},
    {"emailAddress", &data::ChannelOwnerProfile::emailAddress},
    {"secondaryEmailAddress", &data::ChannelOwnerProfile::secondaryEmailAddress},
    {"phoneNumber", &data::ChannelOwnerProfile::phoneNumber},
};
OwnerMember const st_addressMembers[] = {
    {"street", &data::ChannelOwnerProfile::street},   {"city", &data::ChannelOwnerProfile::city},
    {"region", &data::ChannelOwnerProfile::region},   {"postalCode", &data::ChannelOwnerProfile::postalCode},
    {"country", &data::ChannelOwnerProfile::country},
};

// A present member must be a string; null is refused like any other type.
template <std::size_t N>
void copyStrings(OwnerMember const (&members)[N], orv::json::parser::Object const& from, orv::json::Object& to) {
    for (auto const& member : members) {
        auto value = detail::optionalMember<detail::StringKind>(from, member.key);
        if (value) to.addString(member.key, *value);
    }
}

template <std::size_t N>
void readStrings(OwnerMember const (&members)[N], orv::json::parser::Object const& from,
                 data::ChannelOwnerProfile& profile) {
    for (auto const& member : members)
        profile.*member.member = detail::optionalMember<detail::StringKind>(from, member.key);
}

struct UriElement {
    std::string uri;
    void writeJson(orv::json::Array& elements) const {
        orv::json::Object element = elements.beginObject();
        element.addString("uri", uri);
    }
};

}  // namespace

bool ChannelVazozizur::prv_createOwner(Continuation const& success, Continuation const& failure) {
    CHANNELS_LOG(5) << "Creating owner record";
    ChannelRequestOptions options(*this, orv::http::Method::POST);
    options.m_entity = "{}";
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleCreateOwnerResponse, this, success, failure,
                              boost::placeholders::_1),
                  prv_ownerUrl(true), options)) {
        CHANNELS_LOG(2) << "Can't send request to create owner on server";
        return false;
    }
    return true;
}

void ChannelVazozizur::prv_handleCreateOwnerResponse(Continuation const& success, Continuation const& failure,
                                                     orv::http::Response& response) {
    int const status = response.status();
    if (status == 201 || status == 409) {
        data::ChannelOwnerProfile created;
        created.createdOnServer = true;
        if (!data::ChannelOwnerProfile::update(m_db, created))
            CHANNELS_LOG(2) << "Unable to record creation of owner in the db; continuing anyway";
        if (success) success();
        return;
    }
    CHANNELS_LOG(2) << "Can't create owner: " << response;
    if (status == 401) prv_channelsAuthorizationFailed();
    if (failure) failure();
}

void ChannelVazozizur::updateOwnerProfile(std::string const& clientId, Value const& value) {
    orv::json::parser::Object const& request = value.asObject();
    std::string body;
    {
        orv::json::Object out(body);
        copyStrings(st_topMembers, request, out);
        auto address = request.find("address");
        if (address != request.end()) {
            orv::json::Object to = out.beginObject("address");
            copyStrings(st_addressMembers, address->value->asObject(), to);
        }
    }
    if (data::ChannelOwnerProfile::isCreatedOnServer(m_db)) {
        prv_sendOwnerProfileUpdate(clientId, body);
        return;
    }
    CHANNELS_LOG(5) << "Must create owner record on server before updating channel owner profile";
    auto respondNetworkFailure = [this, clientId] {
        prv_respondWithOwnerProfileError(clientId, boost::none, "NetworkFailure");
    };
    if (!prv_createOwner([this, clientId, body] { prv_sendOwnerProfileUpdate(clientId, body); }, respondNetworkFailure))
        respondNetworkFailure();
}

void ChannelVazozizur::prv_sendOwnerProfileUpdate(std::string const& clientId, std::string const& body) {
    ChannelRequestOptions options(*this, orv::http::Method::PUT);
    options.m_entity = body;
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleOwnerProfileUpdateResponse, this, clientId,
                              boost::placeholders::_1),
                  prv_ownerUrl(false), options)) {
        CHANNELS_LOG(2) << "Can't update Channel Owner profile ";
        prv_respondWithOwnerProfileError(clientId, boost::none, "NetworkFailure");
    }
}

void ChannelVazozizur::prv_readOwnerProfile(orv::json::parser::Object const& document,
                                            data::ChannelOwnerProfile& profile) {
    readStrings(st_topMembers, document, profile);
    auto address = document.find("address");
    if (address != document.end()) readStrings(st_addressMembers, address->value->asObject(), profile);
}

void ChannelVazozizur::prv_handleOwnerProfileUpdateResponse(std::string const& clientId,
                                                            orv::http::Response& response) {
    int const status = response.status();
    if (status != 200) {
        CHANNELS_LOG(2) << "Can't Update Channel Owner Profile.Response status=" << response;
        if (status == 401) {
            prv_channelsAuthorizationFailed();
            prv_respondWithOwnerProfileError(clientId, boost::none, "AuthorizationFailure");
        } else {
            prv_respondWithOwnerProfileError(clientId, boost::none, "NetworkFailure");
        }
        return;
    }
    data::ChannelOwnerProfile update;
    try {
        orv::json::parser::Value const body(response.body());
        prv_readOwnerProfile(body.asObject(), update);
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't Update Channel Owner Profile.Error on parsing the response entity= " << e.what();
        prv_respondWithOwnerProfileError(clientId, boost::none, "GeneralFailure");
        return;
    }
    if (!data::ChannelOwnerProfile::update(m_db, update)) {
        prv_respondWithOwnerProfileError(clientId, boost::none, "GeneralFailure");
        return;
    }
    try {
        std::vector<data::ChannelOwnerProfile> stored{data::ChannelOwnerProfile(m_db)};
        protocol::SendArgs args;
        args.clientId = clientId;
        m_uiVazozizur.sendList(protocol::ListMessage::listElements, "global", stored.begin(), stored.end(), args);
    } catch (std::exception const& e) {
        CHANNELS_LOG(2) << "Can't load Channel Owner Profile from database. " << e.what();
        prv_respondWithOwnerProfileError(clientId, boost::none, "GeneralFailure");
    }
}

void ChannelVazozizur::prv_handleOwnerResyncResponse(orv::http::Response& response) {
    int const status = response.status();
    if (status == 200) {
        try {
            orv::json::parser::Value const body(response.body());
            data::ChannelOwnerProfile update;
            prv_readOwnerProfile(body.asObject(), update);
            if (!data::ChannelOwnerProfile::update(m_db, update))
                CHANNELS_LOG(2) << "Can't resync Channel Owner Profile: the store refused it";
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(2) << "Can't resync Channel Owner Profile.Error on parsing the response entity= "
                            << response.body() << " " << e.what();
        }
        prv_reconcileChannels(response, true);
        return;
    }
    if (status == 404) {
        CHANNELS_LOG(5) << "Channel Owner doesn't exist and can't be found :  response status is 404";
        data::ChannelOwnerProfile notCreated;
        notCreated.createdOnServer = false;
        if (!data::ChannelOwnerProfile::update(m_db, notCreated))
            CHANNELS_LOG(2) << "Unable to update owner created flag; continuing anyway";
        std::vector<data::Channel> channels;
        if (!data::Channel::loadAll(m_db, channels)) {
            CHANNELS_LOG(2) << "Unable clear owned channels; continuing anyway";
            return;
        }
        std::vector<UriElement> removed;
        for (auto const& channel : channels) {
            if (!channel.isOwner()) continue;
            CHANNELS_LOG(5) << "Deleting owned channel. Uri=" << channel.uri();
            bool deleted = false;
            try {
                deleted = data::Channel::remove(m_db, *channel.id());
            } catch (std::exception const& e) {
                CHANNELS_LOG(2) << "Failed to delete owned channel: " << e.what();
            }
            if (!deleted) {
                CHANNELS_LOG(2) << "Failed to delete owned channe. Uri=" << channel.uri() << "; continuing anyway";
                continue;
            }
            removed.push_back(UriElement{channel.uri().text()});
        }
        if (!removed.empty()) {
            prv_sendList(protocol::ListMessage::listRemove, data::Channel::listType, removed, "");
            prv_sendList(protocol::ListMessage::listRemove, data::LocalChannel::listType, removed, "");
        }
        return;
    }
    CHANNELS_LOG(2) << "Can't resync Channel Owner profile response status=" << status;
    if (status == 401) prv_channelsAuthorizationFailed();
}

}  // namespace pav::channels

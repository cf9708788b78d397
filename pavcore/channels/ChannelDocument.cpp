// The channel document of the channels web service, read into a change set and written as the
// create, update and image bodies.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/detail/channelMembers.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/coordinate.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/exceptions.h"
#include "runtime/json/Object.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <cerrno>
#include <cstdlib>

namespace pav::channels {

namespace {

using data::Channel;
using orv::json::parser::Object;
using orv::json::parser::Value;
using Fields = Channel::Fields;

// In the order they are read; "additionalInfo" twice, with the same effect.
detail::ChannelMember const st_channelMembers[] = {
    {"displayName", PAV_CHANNEL_MEMBER(OptionalString, setDisplayName)},
    {"description", PAV_CHANNEL_MEMBER(OptionalString, setDescription)},
    {"additionalInfo", PAV_CHANNEL_MEMBER(OptionalString, setAdditionalInfo)},
    {"defaultInvitationMsg", PAV_CHANNEL_MEMBER(OptionalString, setDefaultInvitationMessage)},
    {"moderationOn", PAV_CHANNEL_MEMBER(OptionalBool, setModerationOn)},
    {"locationLatitude", PAV_CHANNEL_MEMBER(OptionalDouble, setLatitude)},
    {"locationLongitude", PAV_CHANNEL_MEMBER(OptionalDouble, setLongitude)},
    {"creationTime", PAV_CHANNEL_MEMBER(OptionalUInt64, setCreationTime)},
    {"lastModifiedTime", PAV_CHANNEL_MEMBER(OptionalUInt64, setLastModificationTime)},
    {"subscriberCount", PAV_CHANNEL_MEMBER(OptionalUInt64, setSubscriberCount)},
    {"invitationsSent", PAV_CHANNEL_MEMBER(OptionalUInt64, setInvitationsSent)},
    {"invitationsAccepted", PAV_CHANNEL_MEMBER(OptionalUInt64, setInvitationsAccepted)},
    {"chatEnabled", PAV_CHANNEL_MEMBER(OptionalBool, setChatEnabled)},
    {"welcomeMessage", PAV_CHANNEL_MEMBER(OptionalString, setWelcomeMessage)},
    {"customStatus", PAV_CHANNEL_MEMBER(OptionalString, setCustomStatus)},
    {"phoneNumber", PAV_CHANNEL_MEMBER(OptionalString, setPhoneNumber)},
    {"webAddress", PAV_CHANNEL_MEMBER(OptionalString, setWebAddress)},
    {"contactEmailAddress", PAV_CHANNEL_MEMBER(OptionalString, setContactEmailAddress)},
    {"additionalInfo", PAV_CHANNEL_MEMBER(OptionalString, setAdditionalInfo)},
    {"showMap", PAV_CHANNEL_MEMBER(OptionalBool, setShowMap)},
    {"badge", PAV_CHANNEL_MEMBER(OptionalBool, setBadge)},
    {"commentsEnabled", PAV_CHANNEL_MEMBER(OptionalBool, setCommentsEnabled)},
};

detail::ChannelMember const st_locationMembers[] = {
    {"address", PAV_CHANNEL_MEMBER(OptionalString, setAddress)},
    {"city", PAV_CHANNEL_MEMBER(OptionalString, setCity)},
    {"country", PAV_CHANNEL_MEMBER(OptionalString, setCountry)},
};

#undef PAV_CHANNEL_MEMBER

// The image URL of the avatar document: the full-resolution URL up to 720 pixels of width, else
// the "720x" rendition; none when no rendition matches.
boost::optional<std::string> avatarImageUrl(std::string const& text, bool& fullResolutionChosen) {
    Value const document(text);
    Object const& avatar = document.asObject();
    std::int32_t const width = avatar.get("fullRes").asObject().get("x").asScalar().asInt32();
    if (width <= 720) {
        std::string const& url = avatar.get("url").asString();
        fullResolutionChosen = true;
        return url;
    }
    boost::optional<std::string> found;
    for (Value const& rendition : avatar.get("altRes").asArray()) {
        Object const& element = rendition.asObject();
        if (element.get("res").asString() == "720x") {
            found = element.get("url").asString();
            break;
        }
    }
    fullResolutionChosen = false;
    return found;
}

}  // namespace

void ChannelVazozizur::prv_readChannel(Object const& channel, bool lenient, Fields& fields,
                                       bool& fullResolutionChosen) {
    std::string const& externalId = channel.get("id").asString();
    if (!isValidExternalId(externalId)) throw data::invalid_external_id(externalId);
    fields.setExternalId(externalId);

    // A channel created without a location may come back without one.
    Object::const_iterator location = channel.find("location");
    if (location != channel.end()) detail::readMembers(st_locationMembers, location->value->asObject(), fields);

    detail::readMembers(st_channelMembers, channel, fields);

    Object::const_iterator media = channel.find("mediaStorageAttrs");
    if (media != channel.end()) {
        Object const& attributes = media->value->asObject();
        fields.setMediaStorageAuthHeader(attributes.get("authHeader").asString());
        fields.setMediaStorageUrl(attributes.get("url").asString());
    } else if (!lenient) {
        CHANNELS_LOG(4) << "Can't find mediaStorageAttrs for channelId=\"" << externalId << "\"";
    }

    Object::const_iterator avatar = channel.find("avatarUrl");
    if (avatar != channel.end() && !avatar->value->isNull()) {
        try {
            boost::optional<std::string> url = avatarImageUrl(avatar->value->asString(), fullResolutionChosen);
            if (url)
                fields.setImageUrl(url);
            else
                CHANNELS_LOG(4) << "Can't find imageUrl for channelId=\"" << externalId << "\"";
        } catch (orv::json::parser::exception const& e) {
            CHANNELS_LOG(3) << "Can't parse avatar url of channel: channelId=\"" << externalId << "\"; " << e.what();
        }
    }
}

void ChannelVazozizur::prv_writeCreateBody(Channel const& channel, std::string& body) {
    orv::json::Object out(body);
    out.addOptional("displayName", channel.displayName());
    out.addOptional("description", channel.description());
    out.addOptional("defaultInvitationMsg", channel.defaultInvitationMessage());
    out.addOptional("moderationOn", channel.moderationOn());
    out.addOptional("chatEnabled", channel.chatEnabled());
    out.addOptional("welcomeMessage", channel.welcomeMessage());
    out.addOptional("customStatus", channel.customStatus());
    out.addOptional("phoneNumber", channel.phoneNumber());
    out.addOptional("contactEmailAddress", channel.contactEmailAddress());
    out.addOptional("additionalInfo", channel.additionalInfo());
    out.addOptional("webAddress", channel.webAddress());
    out.addOptional("showMap", channel.showMap());
    out.addOptional("badge", channel.badge());
    out.addOptional("commentsEnabled", channel.commentsEnabled());
    out.addOptional("locationLatitude", channel.latitude());
    out.addOptional("locationLongitude", channel.longitude());
    orv::json::Object location = out.beginObject("location");
    location.addNullable("country", channel.country());
    location.addOptional("city", channel.city());
    location.addOptional("address", channel.address());
}

void ChannelVazozizur::prv_writeUpdateBody(Object const& request, std::string& body) {
    using namespace detail;
    // (key in the request, key in the body) of the strings and booleans, in body order.
    static char const* const strings1[][2] = {{"ownerPin", "ownerPin"},
                                              {"displayName", "displayName"},
                                              {"description", "description"},
                                              {"defaultInvitationMessage", "defaultInvitationMsg"}};
    static char const* const strings2[] = {"welcomeMessage",      "customStatus",   "phoneNumber",
                                           "contactEmailAddress", "additionalInfo", "webAddress"};
    static char const* const flags2[] = {"showMap", "badge", "commentsEnabled"};
    orv::json::Object out(body);
    for (auto const& key : strings1) out.addOptional(key[1], optionalMember<StringKind>(request, key[0]));
    out.addOptional("moderationOn", optionalMember<BoolKind>(request, "moderationOn"));
    out.addOptional("chatEnabled", optionalMember<BoolKind>(request, "chatEnabled"));
    for (char const* key : strings2) out.addOptional(key, optionalMember<StringKind>(request, key));
    for (char const* key : flags2) out.addOptional(key, optionalMember<BoolKind>(request, key));
    Object::const_iterator found = request.find("location");
    if (found == request.end()) return;
    Object const& location = found->value->asObject();
    boost::optional<std::string> latitude = optionalMember<StringKind>(location, "latitude");
    boost::optional<std::string> longitude = optionalMember<StringKind>(location, "longitude");
    if (latitude && longitude) {
        out.add("locationLatitude", detail::coordinate(*latitude));
        out.add("locationLongitude", detail::coordinate(*longitude));
    }
    boost::optional<std::string> country = optionalMember<StringKind>(location, "country");
    boost::optional<std::string> city = optionalMember<StringKind>(location, "city");
    boost::optional<std::string> address = optionalMember<StringKind>(location, "address");
    if (country || city || address) {
        orv::json::Object place = out.beginObject("location");
        place.addOptional("country", country);
        place.addOptional("city", city);
        place.addOptional("address", address);
    }
}

void ChannelVazozizur::prv_writeImageBody(std::string const& publishResult, std::string& body) {
    orv::json::Object out(body);
    out.addString("avatarUrl", publishResult);
}

}  // namespace pav::channels

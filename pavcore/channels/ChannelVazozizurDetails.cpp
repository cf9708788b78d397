// Channel records the UI asks for by URI: from the store, or fetched for a channel the user only
// looks at; and the parser of sparse post and comment requests.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/ChannelComment.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/data/channel/keys.h"
#include "pavcore/core/data/exceptions.h"
#include "pavcore/core/db/MasterDb.h"
#include "runtime/db/exceptions.h"
#include "runtime/http/Response.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "runtime/json/parser/exceptions.h"
#include "runtime/log/SlogHelper.h"

#include <boost/bind/bind.hpp>

namespace pav::channels {

namespace {

void sendChannels(core::UiVazozizur& ui, std::vector<data::Channel> const& channels, protocol::SendArgs const& to) {
    ui.sendList(protocol::ListMessage::listElements, data::Channel::listType, channels.begin(), channels.end(), to);
}

std::string cookieSuffix(protocol::SendArgs const& args) {
    return args.cookie ? " with cookie=" + *args.cookie : std::string();
}

}  // namespace

void ChannelVazozizur::requestChannelDetails(protocol::SendArgs const& request, Array const& elements) {
    auto results = std::make_shared<ListElementsForChannelResults>();
    for (auto const& element : elements) {
        if (!element.isObject()) {
            CHANNELS_LOG(3) << "Failed to interpret JSON array element as Object; reason: not an object"
                            << "; ignoring JSON array element=" << element << " from array=" << elements;
            continue;
        }
        orv::json::parser::Object const& object = element.asObject();
        try {
            data::Uri uri;
            try {
                uri = data::Uri::fromJson(object.get("uri"));
            } catch (std::exception const& e) {
                CHANNELS_LOG(3) << "Can't retrieve channel details for invalid channel URI: " << e.what();
                continue;
            }
            bool const internal = uri.type() == data::Uri::Type::ChannelInternal;
            if (!internal && uri.type() != data::Uri::Type::ChannelExternal) {
                CHANNELS_LOG(3) << "Can't request channel details for non-channel URI=" << uri
                                << " with type=" << uri.type();
                continue;
            }
            try {
                if (internal)
                    results->channels.emplace_back(m_db, static_cast<std::int64_t>(uri.intValue()));
                else
                    results->channels.emplace_back(m_db, uri.value());
                continue;
            } catch (data::not_found const&) {
            }
            if (internal) continue;
            std::string const& id = uri.value();
            if (!isValidExternalId(id)) {
                CHANNELS_LOG(3) << "Can't retrieve channel details for invalid channel URI: " << uri;
                continue;
            }
            CHANNELS_LOG(6) << "Channel URI=" << uri << " not found in the database; fetching remote details";
            if (prv_send(boost::bind(&ChannelVazozizur::prv_handleChannelDetailsAnswer, this, id, results,
                                     boost::placeholders::_1),
                         prv_channelUrl(id), ChannelRequestOptions(*this, orv::http::Method::GET))) {
                if (results->pending == 0) results->request = request;
                ++results->pending;
            } else {
                CHANNELS_LOG(2) << "Can't request channel details for channelId=" << id;
            }
        } catch (std::exception const& e) {
            CHANNELS_LOG(3) << "Failed to construct data object from JSON object; reason: " << e.what()
                            << "; ignoring JSON object=" << object;
        }
    }
    if (results->pending == 0) {
        sendChannels(m_uiVazozizur, results->channels, request);
        return;
    }
    CHANNELS_LOG(6) << "Waiting on " << results->pending
                    << " requests before responding to requestListElements type=" << data::Channel::listType
                    << cookieSuffix(request);
}

void ChannelVazozizur::prv_handleChannelDetailsAnswer(std::string const& externalId,
                                                      std::shared_ptr<ListElementsForChannelResults> const& results,
                                                      orv::http::Response& response) {
    if (results->pending == 0)
        CHANNELS_LOG(2) << "Request counter mismatch; attempted to decrement counter that is already 0; multiple "
                           "responses will be sent!";
    else
        --results->pending;
    CHANNELS_LOG(6) << "Waiting on " << results->pending
                    << " requests; Response for requestListElements type=" << data::Channel::listType
                    << cookieSuffix(results->request) << " will " << (results->pending > 0 ? "not " : "") << "be sent";
    int const status = response.status();
    if (status == 200) {
        data::Channel::Fields fields;
        bool parsed = false;
        try {
            orv::json::parser::Value const body(response.body());
            bool fullResolution = false;
            prv_readChannel(body.asObject(), false, fields, fullResolution);
            parsed = true;
        } catch (std::exception const& e) {
            CHANNELS_LOG(2) << "Failed to parse channel details from response entity=" << response.body()
                            << "; error=" << e.what();
        }
        if (parsed) {
            try {
                results->channels.emplace_back(fields);
            } catch (std::exception const& e) {
                CHANNELS_LOG(2) << "Failed to create Channel using transient data: " << e.what();
            }
        }
    } else {
        CHANNELS_LOG(2) << "Can't retrieve channel details for channelId=" << externalId << ": response status is "
                        << status;
        if (status == 401) prv_channelsAuthorizationFailed();
    }
    if (results->pending == 0) sendChannels(m_uiVazozizur, results->channels, results->request);
}

bool ChannelVazozizur::prv_parseSparseRequest(std::string const& clientId, orv::json::parser::Object const& request,
                                              SparseRequest& parsed) {
    std::string const& type = request.get("type").asString();
    bool const posts = type == data::ChannelPost::listType;
    if (!posts && type != data::ChannelComment::listType) {
        CHANNELS_LOG(3) << "Unable to process requestSparseElements; Invalid list type=\"" << type << "\"";
        protocol::SendArgs args;
        args.clientId = clientId;
        args.id = detail::optionalMember<detail::StringKind>(request, "id");
        args.cookie = detail::optionalMember<detail::StringKind>(request, "cookie");
        m_uiVazozizur.sendSparseError(type, "GeneralFailure", args);
        return false;
    }
    parsed.context = protocol::SendArgs();
    parsed.context.clientId = clientId;
    parsed.context.id = detail::optionalMember<detail::StringKind>(request, "id");
    parsed.context.cookie = detail::optionalMember<detail::StringKind>(request, "cookie");
    auto const minId = detail::optionalMember<detail::StringKind>(request, "minId");
    auto const maxId = detail::optionalMember<detail::StringKind>(request, "maxId");
    auto const limit = detail::optionalMember<detail::UInt64Kind>(request, "limit");
    if (minId && maxId) throw orv::json::parser::exception("minId and maxId must not both be set");

    parsed.pageSize = limit && *limit <= m_maxCachedPosts ? static_cast<std::uint32_t>(*limit) : m_maxCachedPosts;
    parsed.ascending = static_cast<bool>(minId);
    boost::optional<std::string> const sequence = minId ? minId : maxId;
    parsed.context.minId = sequence.value_or("");
    parsed.context.maxId = sequence.value_or("");
    parsed.referenceTime = boost::none;
    parsed.referenceId.clear();
    if (sequence) {
        std::uint64_t time = 0;
        std::string id;
        // The id goes into the URL, so it must pass the external-id check too.
        if (!core::channel::parseSequence(*sequence, time, id) || !isValidExternalId(id)) {
            CHANNELS_LOG(3) << "Unable to process requestSparseElements; Can't parse sequence=\"" << *sequence << "\"";
            m_uiVazozizur.sendSparseError(type, "GeneralFailure", parsed.context);
            return false;
        }
        CHANNELS_LOG(6) << "Parsed given sequence=\"" << *sequence << "\" into timestamp=" << time << ", id=" << id;
        parsed.referenceTime = time;
        parsed.referenceId = id;
    }

    parsed.query = "?limit=" + std::to_string(parsed.pageSize) + "&includeStats=true";
    if (parsed.referenceTime) {
        parsed.query += (parsed.ascending ? "&from=" : "&to=") + std::to_string(*parsed.referenceTime);
        if (posts)
            parsed.query += parsed.ascending ? "&fromFeedId=" : "&toFeedId=";
        else
            parsed.query += parsed.ascending ? "&fromCommentId=" : "&toCommentId=";
        // The id goes into a URL: only a checked one, percent-encoded.
        parsed.query += pathSegment(parsed.referenceId);
    }
    if (!parsed.ascending) parsed.query += "&reverse=true";
    return true;
}

}  // namespace pav::channels

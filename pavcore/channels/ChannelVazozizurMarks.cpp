// Read, visit and hype marks: kept by the promoted-content service (through m_hype), whose counts
// replace the counters of the cached posts and reach the UI as sparse changes of "channelPost".
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/requests.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/channel/keys.h"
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

#include <exception>

namespace pav::channels {

namespace {

using data::ChannelPost;
using orv::json::parser::Object;
using orv::json::parser::Value;

// A post id of the UI: its sequence, whose external id may reach a path.
bool parsePostId(std::string const& postId, std::string& externalId) {
    std::uint64_t time = 0;
    return core::channel::parseSequence(postId, time, externalId) && isValidExternalId(externalId);
}

// {"parentIds": [channel, "ORV"]}, after the members already written.
void writeParents(orv::json::Object& body, std::string const& externalId) {
    orv::json::Array parents = body.beginArray("parentIds");
    parents.addString(externalId);
    parents.addString("ORV");
}

std::string channelUri(std::string const& externalId) {
    return data::Uri(data::Uri::Type::ChannelExternal, externalId).text();
}

}  // namespace

bool ChannelVazozizur::prv_tagAccepted(orv::http::Response const& response) {
    return response.status() == 200 || response.status() == 202;
}

bool ChannelVazozizur::prv_sendTag(Completion const& completion, std::string const& path,
                                   orv::http::Method::type method, boost::optional<std::string> const& body,
                                   boost::optional<std::string> const& query) {
    // As for the channels service: an error escaping one answer's handling ends only that handler.
    Completion guarded = [completion, path](orv::http::Response& response) {
        try {
            completion(response);
        } catch (std::exception const& e) {
            CHANNELS_LOG(2) << "Unhandled error in the answer to path=" << path << ": " << e.what();
        }
    };
    return m_hype.sendRequest(guarded, path, method, body, query);
}

void ChannelVazozizur::markAsRead(std::string const&, Value const& request) {
    std::string externalId;
    try {
        externalId = detail::requestedChannel(request.asObject());
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Cant' mark channel as read: " << e.what();
        return;
    }
    prv_setChannelHasNewPost(externalId, false);
}

void ChannelVazozizur::markAsVisited(std::string const&, Value const& request) {
    std::string externalId;
    try {
        externalId = detail::requestedChannel(request.asObject());
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Cant' mark channel as visited: " << e.what();
        return;
    }
    try {
        data::Channel const channel(m_db, externalId);
        if (!channel.isSubscriber()) {
            CHANNELS_LOG(3) << "Can't mark channel as visited; channelId=\"" << externalId << "\" is not a subscriber;";
            return;
        }
    } catch (data::not_found const& e) {
        CHANNELS_LOG(3) << "Can't mark channel as visited: " << e.what();
        return;
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't mark channel as visited: " << e.what();
        return;
    }
    if (!prv_sendTag(boost::bind(&ChannelVazozizur::prv_handleVisitResponse, this, boost::placeholders::_1),
                     "/tag/VISIT/" + externalId, orv::http::Method::PUT, boost::none, std::string("?getCount=true")))
        CHANNELS_LOG(2) << "Can't mark channel as visited for channelId=\"" << externalId << "\": Network failure;";
}

void ChannelVazozizur::prv_handleVisitResponse(orv::http::Response& response) {
    if (prv_tagAccepted(response)) return;
    CHANNELS_LOG(2) << "Can't mark channel as visited:"
                    << " Response status=" << response << ", response=" << response.body();
    if (response.status() == 401) prv_hypeAuthorizationFailed();
}

void ChannelVazozizur::prv_respondWithMarkError(std::string const& clientId, char const* request,
                                                std::uint64_t failuresBefore) {
    m_uiVazozizur.sendRequestError(request, boost::none, prv_storeError(failuresBefore).c_str(), clientId);
}

bool ChannelVazozizur::prv_storePostChange(ChannelPost::Fields const& change) {
    std::uint64_t const failures = m_db.m_database.storeFailures();
    ChannelPost::update(m_db, change);
    return m_db.m_database.storeFailures() == failures;
}

void ChannelVazozizur::markPostsAsRead(std::string const& clientId, Value const& request) {
    Object const& object = request.asObject();
    orv::json::parser::Array const& ids = object.get("ids").asArray();
    std::string externalId;
    try {
        externalId = detail::requestedChannel(object);
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Can't mark post(s) as read for invalid channel URI: " << e.what();
        return;
    }
    try {
        if (!data::Channel(m_db, externalId).isSubscriber()) {
            CHANNELS_LOG(3) << "Can't mark post(s) as read;  channelId=\"" << externalId << "\" is not a subscriber; ";
            return;
        }
    } catch (data::not_found const&) {
        CHANNELS_LOG(3) << "Can't mark post(s) as read;  channelId=\"" << externalId << "\" does not exist; ";
        return;
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't mark post(s) as read for  channelId=\"" << externalId << "\": " << e.what();
        return;
    }
    std::map<std::string, std::string> sequences;
    std::string body;
    {
        orv::json::Object out(body);
        {
            orv::json::Array tags = out.beginArray("ids");
            for (Value const& element : ids) {
                std::string const& postId = element.asString();
                std::string postExternalId;
                if (!parsePostId(postId, postExternalId)) {
                    CHANNELS_LOG(3) << "Can't mark as read for post id=\"" << postId << "\"; invalid sequence.";
                    continue;
                }
                try {
                    if (ChannelPost(m_db, postExternalId).fields().isRead()) {
                        CHANNELS_LOG(3) << "Can't mark post as read for post postId=\"" << postExternalId
                                        << "\"; The post is already read.";
                        continue;
                    }
                } catch (data::not_found const&) {
                    // Not cached: marked like an unread one.
                } catch (orv::db::db_error const& e) {
                    CHANNELS_LOG(2) << "Can't mark post as read for  postId=\"" << postExternalId << "\": " << e.what();
                    continue;
                }
                std::string const tag = core::channel::makeTagId(externalId, postExternalId);
                tags.addString(tag);
                sequences[tag] = postId;
            }
        }
        writeParents(out, externalId);
    }
    if (sequences.empty()) {
        CHANNELS_LOG(5) << "There is no post to mark as read for  channelId=\"" << externalId << "\": ";
        return;
    }
    if (!prv_sendTag(boost::bind(&ChannelVazozizur::prv_handleMarkPostsReadResponse, this, clientId, externalId,
                                 sequences, boost::placeholders::_1),
                     "/tag/READ", orv::http::Method::POST, body, std::string("?getCount=true")))
        CHANNELS_LOG(2) << "Can't mark post(s) as read for  channelId=\"" << externalId << "\": ";
}

void ChannelVazozizur::prv_handleMarkPostsReadResponse(std::string const& clientId, std::string const& externalId,
                                                       std::map<std::string, std::string> const& sequences,
                                                       orv::http::Response& response) {
    if (!prv_tagAccepted(response)) {
        CHANNELS_LOG(2) << "Can't mark post as read: Response status=" << response << ", response=" << response.body();
        if (response.status() == 401) prv_hypeAuthorizationFailed();
        return;
    }
    std::vector<ChannelPost::Fields> changes;
    std::uint64_t const failures = m_db.m_database.storeFailures();
    // A read the service counted that the store could not keep.
    bool unstored = false;
    try {
        Value const body(response.body());
        for (Value const& element : body.asObject().get("READ").asArray()) {
            Object const& mark = element.asObject();
            std::string const& tag = mark.get("id").asString();
            std::uint64_t const count = mark.get("count").asScalar().asUInt64();
            auto const found = sequences.find(tag);
            if (found == sequences.end()) {
                CHANNELS_LOG(2) << "Can't find sequence for this channel post: hypePostId=\"" << tag << "\"";
                continue;
            }
            try {
                ChannelPost::Fields change(found->second);
                change.setReadCount(count);
                change.setIsRead(true);
                if (!prv_storePostChange(change)) {
                    unstored = true;
                    continue;
                }
                changes.push_back(change);
            } catch (data::invalid_sequence const& e) {
                CHANNELS_LOG(2) << "Can't update channel post in the database:  hypePostId=\"" << tag
                                << "\": " << e.what();
            } catch (data::invalid_external_id const& e) {
                CHANNELS_LOG(2) << "Can't update channel post in the database: hypePostId=\"" << tag
                                << "\": " << e.what();
            }
        }
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse the response for marking posts as read  channelId=" << externalId
                        << "\": Response status=" << response << ", response=" << response.body() << ": " << e.what();
        return;
    }
    protocol::SendArgs everyClient;
    everyClient.id = channelUri(externalId);
    if (!changes.empty())
        m_uiVazozizur.sendList(protocol::ListMessage::sparseChange, ChannelPost::Fields::listType, changes.begin(),
                               changes.end(), everyClient);
    if (unstored) prv_respondWithMarkError(clientId, "channelMarkPostsAsRead", failures);
}

void ChannelVazozizur::markPostAsHyped(std::string const& clientId, Value const& request) {
    Object const& object = request.asObject();
    std::string const& postId = object.get("postId").asString();
    std::string externalId;
    try {
        externalId = detail::requestedChannel(object);
    } catch (data::exception const& e) {
        CHANNELS_LOG(2) << "Can't mark post as hyped/unhyped : "
                        << " invalid channel URI provided : " << e.what();
        return;
    }
    bool const hype = object.get("hype").asScalar().asBool();
    try {
        if (!data::Channel::existsByExternalId(m_db, externalId)) {
            CHANNELS_LOG(3) << "Can't mark posts as hyped/unhyped; "
                            << " channelId=\"" << externalId << "\" does not exist; ";
            return;
        }
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't mark post as hyped/unhyped" << e.what();
        return;
    }
    prv_sendHype(clientId, externalId, postId, hype);
}

void ChannelVazozizur::prv_sendHype(std::string const& clientId, std::string const& externalId,
                                    std::string const& postId, bool hype) {
    std::string postExternalId;
    if (!parsePostId(postId, postExternalId)) {
        CHANNELS_LOG(3) << "Unable to mark post as hyped/unhyped; Can't parse sequence =\"" << postId << "\"";
        return;
    }
    std::string body;
    {
        orv::json::Object out(body);
        writeParents(out, externalId);
    }
    boost::optional<std::string> query;
    if (hype) query = std::string("?getCount=true");
    if (!prv_sendTag(boost::bind(&ChannelVazozizur::prv_handleHypeResponse, this, clientId, externalId, postId,
                                 postExternalId, hype, boost::placeholders::_1),
                     "/tag/HYPED/" + core::channel::makeTagId(externalId, postExternalId),
                     hype ? orv::http::Method::PUT : orv::http::Method::DELETE, body, query))
        CHANNELS_LOG(2) << "Can't mark post as hyped/unhyped for  channelId=\"" << externalId << "\": ";
}

void ChannelVazozizur::prv_handleHypeResponse(std::string const& clientId, std::string const& externalId,
                                              std::string const& postId, std::string const& postExternalId, bool hype,
                                              orv::http::Response& response) {
    if (!prv_tagAccepted(response)) {
        CHANNELS_LOG(2) << "Can't mark post as hyped/unhyped:"
                        << " Response status=" << response << ", response=" << response.body();
        if (response.status() == 401) prv_hypeAuthorizationFailed();
        return;
    }
    std::uint64_t const failures = m_db.m_database.storeFailures();
    if (!hype) {
        // The post is no longer hyped; the answer carries no counts: ask for all three.
        try {
            ChannelPost::Fields change(postId);
            change.setIsLiked(false);
            if (!prv_storePostChange(change)) {
                prv_respondWithMarkError(clientId, "channelMarkPostAsHyped", failures);
                return;
            }
            std::vector<ChannelPost::Fields> changes{change};
            protocol::SendArgs asker;
            asker.clientId = clientId;
            asker.id = channelUri(externalId);
            m_uiVazozizur.sendList(protocol::ListMessage::sparseChange, ChannelPost::Fields::listType, changes.begin(),
                                   changes.end(), asker);
        } catch (data::exception const& e) {
            CHANNELS_LOG(2) << "Can't update channel post in the database: channelId=\"" << externalId
                            << "\": " << e.what();
        }
        prv_requestPostCounts(externalId, postExternalId, postId);
        return;
    }
    std::vector<ChannelPost::Fields> changes;
    try {
        Value const body(response.body());
        // The answer names its tag as the counts do ("HYPED"); "HYPE" is still read.
        orv::json::parser::Object const& tags = body.asObject();
        orv::json::parser::Array const& hypes =
            (tags.find("HYPED") != tags.end() ? tags.get("HYPED") : tags.get("HYPE")).asArray();
        if (hypes.empty()) throw orv::json::parser::exception("no count field found in the array");
        // A count below zero is refused like any other malformed count.
        std::uint64_t const count = hypes.begin()->asObject().get("count").asScalar().asUInt64();
        ChannelPost::Fields change(postId);
        change.setIsLiked(true);
        change.setLikeCount(count);
        if (!prv_storePostChange(change)) {
            prv_respondWithMarkError(clientId, "channelMarkPostAsHyped", failures);
            return;
        }
        changes.push_back(change);
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse the response for marking posts as hyped  channelId=" << externalId
                        << "\": Response status=" << response << ", response=" << response.body() << ": " << e.what();
        return;
    } catch (data::exception const& e) {
        CHANNELS_LOG(2) << "Can't update channel post in the database: channelId=\"" << externalId
                        << "\": " << e.what();
        return;
    }
    protocol::SendArgs asker;
    asker.clientId = clientId;
    asker.id = channelUri(externalId);
    m_uiVazozizur.sendList(protocol::ListMessage::sparseChange, ChannelPost::Fields::listType, changes.begin(),
                           changes.end(), asker);
}

void ChannelVazozizur::prv_requestPostCounts(std::string const& externalId, std::string const& postExternalId,
                                             std::string const& postId) {
    CHANNELS_LOG(7) << "Requesting post counts from the hype server";
    std::string body;
    {
        orv::json::Object out(body);
        {
            orv::json::Array tags = out.beginArray("tags");
            for (char const* tag : {"COMMENT", "READ", "HYPED"}) tags.addString(tag);
        }
        orv::json::Array ids = out.beginArray("ids");
        ids.addString(core::channel::makeTagId(externalId, postExternalId));
    }
    if (!prv_sendTag(boost::bind(&ChannelVazozizur::prv_handlePostCountsResponse, this, externalId, postId,
                                 boost::placeholders::_1),
                     "/tag/count", orv::http::Method::POST, body, boost::none))
        CHANNELS_LOG(2) << "Can't get post counts for postId=\"" << postExternalId << "\": ";
}

void ChannelVazozizur::prv_handlePostCountsResponse(std::string const& externalId, std::string const& postId,
                                                    orv::http::Response& response) {
    if (!prv_tagAccepted(response)) {
        CHANNELS_LOG(2) << "Can't request comments counts: Response status=" << response
                        << ", response=" << response.body();
        if (response.status() == 401) prv_hypeAuthorizationFailed();
        return;
    }
    std::vector<ChannelPost::Fields> changes;
    try {
        Value const body(response.body());
        Object const& counts = body.asObject();
        ChannelPost::Fields change(postId);
        change.setReadCount(core::channel::readCount(counts.get("READ").asArray()));
        change.setCommentCount(core::channel::readCount(counts.get("COMMENT").asArray()));
        change.setLikeCount(core::channel::readCount(counts.get("HYPED").asArray()));
        ChannelPost::update(m_db, change);
        changes.push_back(change);
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse the post counts response  channelId=" << externalId
                        << "\": Response status=" << response << ", response=" << response.body() << ": " << e.what();
        return;
    } catch (data::exception const& e) {
        CHANNELS_LOG(2) << "Can't parse the post counts response  channelId=\"" << externalId << "\": " << e.what();
        return;
    }
    protocol::SendArgs everyClient;
    everyClient.id = channelUri(externalId);
    m_uiVazozizur.sendList(protocol::ListMessage::sparseChange, ChannelPost::Fields::listType, changes.begin(),
                           changes.end(), everyClient);
}

}  // namespace pav::channels

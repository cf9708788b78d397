// A post's comments: pages fetched from the service for each UI request (never cached), and new
// comments sent and answered with the comment as the service made it.
#include "pavcore/channels/ChannelVazozizur.h"

#include "pavcore/channels/ChannelRequestOptions.h"
#include "pavcore/channels/detail/channelsLog.h"
#include "pavcore/channels/detail/readMember.h"
#include "pavcore/channels/detail/requests.h"
#include "pavcore/channels/isValidExternalId.h"
#include "pavcore/core/data/ChannelComment.h"
#include "pavcore/core/data/Profile.h"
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

using data::ChannelComment;
using orv::json::parser::Object;

// Splits a comment list id: the channel's URI, one space, the post's external id; both ids checked.
bool splitListId(boost::optional<std::string> const& listId, std::string& channel, std::string& post) {
    if (!listId || listId->size() < 3) return false;
    std::string const& text = *listId;
    std::size_t const space = text.find(' ');
    if (space == std::string::npos || space == 0 || space + 1 == text.size() ||
        text.find(' ', space + 1) != std::string::npos)
        return false;
    try {
        data::Uri const uri(text.substr(0, space), data::Uri::Type::ChannelExternal);
        channel = uri.value();
    } catch (data::exception const&) {
        return false;
    }
    post = text.substr(space + 1);
    return isValidExternalId(channel) && isValidExternalId(post);
}

}  // namespace

void ChannelVazozizur::requestComments(std::string const& clientId, Value const& request) {
    SparseRequest parsed;
    if (!prv_parseSparseRequest(clientId, request.asObject(), parsed)) return;
    std::string channel;
    std::string post;
    std::string const listId = parsed.context.id.value_or("");
    if (!splitListId(parsed.context.id, channel, post)) {
        CHANNELS_LOG(2) << "Can't request comments for invalid listId=\"" << listId << "\"";
        m_uiVazozizur.sendSparseError(ChannelComment::listType, "GeneralFailure", parsed.context);
        return;
    }
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleCommentsAnswer, this, parsed.context, parsed.ascending,
                              boost::placeholders::_1),
                  prv_commentsUrl(channel, post) + parsed.query,
                  ChannelRequestOptions(*this, orv::http::Method::GET))) {
        CHANNELS_LOG(2) << "Can't request comments for listId=\"" << listId << "\"";
        m_uiVazozizur.sendSparseError(ChannelComment::listType, "GeneralFailure", parsed.context);
    }
}

void ChannelVazozizur::prv_handleCommentsAnswer(protocol::SendArgs context, bool ascending,
                                                orv::http::Response& response) {
    int const status = response.status();
    if (status == 200) {
        if (prv_readComments(context, ascending, response)) return;
        context.minId = boost::none;
        context.maxId = boost::none;
        m_uiVazozizur.sendSparseError(ChannelComment::listType, "GeneralFailure", context);
        return;
    }
    CHANNELS_LOG(2) << "Error fetching comments for listId=\"" << context.id.value_or("") << "\": " << response;
    context.minId = boost::none;
    context.maxId = boost::none;
    if (status == 401) {
        prv_channelsAuthorizationFailed();
        m_uiVazozizur.sendSparseError(ChannelComment::listType, "AuthorizationFailure", context);
    } else {
        m_uiVazozizur.sendSparseError(ChannelComment::listType, "GeneralFailure", context);
    }
}

bool ChannelVazozizur::prv_readComments(protocol::SendArgs& context, bool ascending,
                                        orv::http::Response const& response) {
    std::vector<std::unique_ptr<ChannelComment>> comments;
    boost::optional<std::string> first;
    boost::optional<std::string> last;
    try {
        orv::json::parser::Value const body(response.body());
        for (orv::json::parser::Value const& element : body.asArray()) {
            Object const& object = element.asObject();
            try {
                comments.push_back(prv_readComment(object));
            } catch (orv::json::parser::exception const& e) {
                CHANNELS_LOG(3) << "Can't parse comment: " << e.what() << "; dropping: " << detail::compact(object);
                continue;
            } catch (data::invalid_external_id const& e) {
                CHANNELS_LOG(3) << "Can't parse comment: " << e.what() << "; dropping: " << detail::compact(object);
                continue;
            }
            std::string const& sequence = comments.back()->id();
            if (!first || sequence < *first) first = sequence;
            if (!last || sequence > *last) last = sequence;
        }
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(4) << "Can't parse comments response for listId=\"" << context.id.value_or("")
                        << "\": " << e.what();
        return false;
    }
    if (!comments.empty()) {
        context.minId = first;
        context.maxId = last;
    } else if (!ascending) {
        context.minId = boost::none;
        context.maxId = boost::none;
    }
    m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, ChannelComment::listType, comments.begin(),
                           comments.end(), context);
    return true;
}

void ChannelVazozizur::addComment(std::string const& clientId, Value const& request) {
    Object const& object = request.asObject();
    std::string externalId;
    try {
        data::Uri const uri(object, "channelUri", data::Uri::Type::ChannelExternal);
        externalId = uri.value();
        if (!isValidExternalId(externalId)) throw data::invalid_external_id(externalId);
    } catch (data::exception const& e) {
        CHANNELS_LOG(3) << "Can't add comment to channel: " << e.what();
        return;
    }
    std::string const& postId = object.get("postId").asString();
    std::string const& content = object.get("content").asString();
    auto const cookie = detail::optionalMember<detail::StringKind>(object, "cookie");
    std::uint64_t const failures = m_db.m_database.storeFailures();
    try {
        if (!data::Channel::existsByExternalId(m_db, externalId)) {
            CHANNELS_LOG(3) << "Can't add comment to channel.; unknown channelId=\"" << externalId << "\"";
            prv_respondWithCommentError(clientId, cookie, externalId, "ChannelUnknown");
            return;
        }
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(2) << "Can't add comment to channel. Failed to lookup channelId=\"" << externalId
                        << "\": " << e.what();
        prv_respondWithCommentError(clientId, cookie, externalId, prv_storeError(failures));
        return;
    }
    std::uint64_t time = 0;
    std::string post;
    if (!core::channel::parseSequence(postId, time, post)) {
        CHANNELS_LOG(3) << "Can't add comment for post id=\"" << postId << "\"; invalid sequence id";
        return;
    }
    if (!isValidExternalId(post)) {
        CHANNELS_LOG(3) << "Can't add comment to channel.. Invalid externalPostId=\"" << post << "\"";
        prv_respondWithCommentError(clientId, cookie, externalId, "PostIdInvalid");
        return;
    }
    if (!m_profile.address.registrationId()) {
        CHANNELS_LOG(3) << "Can't add comment to channel. Not yet registered with PAV";
        prv_respondWithCommentError(clientId, cookie, externalId, "GeneralFailure");
        return;
    }
    CHANNELS_LOG(6) << "Adding comment content=\"" << content << "\" to channelId=\"" << externalId
                    << "\", externalPostId=\"" << post << "\"";
    ChannelRequestOptions options(*this, orv::http::Method::POST);
    prv_writeCommentBody(content, options.m_entity);
    if (!prv_send(boost::bind(&ChannelVazozizur::prv_handleAddCommentAnswer, this, clientId, cookie, externalId, postId,
                              content, boost::placeholders::_1),
                  prv_commentsUrl(externalId, post), options)) {
        CHANNELS_LOG(2) << "Can't send comment for channelId=\"" << externalId << "\"";
        prv_respondWithCommentError(clientId, cookie, externalId, "NetworkFailure");
    }
}

void ChannelVazozizur::prv_handleAddCommentAnswer(std::string const& clientId,
                                                  boost::optional<std::string> const& cookie,
                                                  std::string const& externalId, std::string const& sequence,
                                                  std::string const& content, orv::http::Response& response) {
    int const status = response.status();
    if (status != 201) {
        CHANNELS_LOG(2) << "Can't add comment to server for channelId=" << externalId
                        << "\". Response status=" << response;
        if (status == 403) {
            CHANNELS_LOG(2) << "Channel does not allow comments";
            prv_respondWithCommentError(clientId, cookie, externalId, "CommentsNotAllowed");
        } else if (status == 401) {
            prv_channelsAuthorizationFailed();
            prv_respondWithCommentError(clientId, cookie, externalId, "AuthorizationFailure");
        } else {
            prv_respondWithCommentError(clientId, cookie, externalId, "GeneralFailure");
        }
        return;
    }
    std::string feedId;
    std::uint64_t const failures = m_db.m_database.storeFailures();
    try {
        orv::json::parser::Value const body(response.body());
        Object const& accepted = body.asObject();
        std::string const& id = accepted.get("id").asString();
        feedId = accepted.get("feedId").asString();
        if (!isValidExternalId(feedId)) throw data::invalid_external_id(feedId);
        CHANNELS_LOG(5) << "Successfully added comment id=" << id << " to postId=" << feedId
                        << " on to channelId=" << externalId;
        std::uint64_t const timePosted = accepted.get("timePosted").asScalar().asUInt64();
        std::uint64_t const timeUpdated =
            detail::optionalMember<detail::UInt64Kind>(accepted, "timeUpdated").value_or(timePosted);
        data::Channel const channel(m_db, externalId);
        std::vector<std::unique_ptr<ChannelComment>> comments;
        comments.push_back(std::make_unique<ChannelComment>(id, content, m_profile.displayName, data::Profile::uri,
                                                            channel.isOwner(), timePosted, timeUpdated));
        protocol::SendArgs context;
        context.clientId = clientId;
        context.cookie = cookie;
        context.id = ChannelComment::makeCommentListId(externalId, feedId);
        context.minId = comments.back()->id();
        context.maxId = context.minId;
        m_uiVazozizur.sendList(protocol::ListMessage::sparseElements, ChannelComment::listType, comments.begin(),
                               comments.end(), context);
    } catch (orv::json::parser::exception const& e) {
        CHANNELS_LOG(3) << "Can't parse successful comment response. Ignoring entity and sending error to client:"
                        << e.what();
        prv_respondWithCommentError(clientId, cookie, externalId, "GeneralFailure");
        return;
    } catch (data::invalid_external_id const& e) {
        CHANNELS_LOG(3) << "Can't parse successful comment response. Ignoring entity and sending error to client:"
                        << e.what();
        prv_respondWithCommentError(clientId, cookie, externalId, "GeneralFailure");
        return;
    } catch (orv::db::db_error const& e) {
        CHANNELS_LOG(3) << "Can't lookup channelId=" << externalId << " when processing comment response:" << e.what();
        prv_respondWithCommentError(clientId, cookie, externalId, prv_storeError(failures));
        return;
    }
    prv_requestPostCounts(externalId, feedId, sequence);
}

}  // namespace pav::channels

// The core service's client of the channels web service and the only implementation of
// pav::core::ChannelReceiver. Runs on the service's event-loop thread only: no locks, request
// state in plain members.
#ifndef PAV_CHANNELS_CHANNELVAZOZIZUR_H
#define PAV_CHANNELS_CHANNELVAZOZIZUR_H

#include "pavcore/channels/Hype.h"
#include "pavcore/core/core/ChannelReceiver.h"
#include "pavcore/core/core/UiVazozizur.h"
#include "pavcore/core/data/Channel.h"
#include "pavcore/core/data/ChannelPost.h"
#include "pavcore/core/data/PendingPost.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/protocol/ListMessage.h"
#include "pavcore/core/protocol/SendArgs.h"
#include "runtime/http/Method.h"
#include "runtime/io/Clock.h"
#include "runtime/io/TimePoint.h"
#include "runtime/os/Permissions.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/function.hpp>
#include <boost/optional.hpp>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace orv::http {
class Multi;
class Response;
struct RequestOptions;
}  // namespace orv::http
namespace orv::json::parser {
class Object;
}
namespace orv::navigator {
struct PushMessage;
}
namespace orv::orv_im {
class Address;
}
namespace pav::data {
class ChannelComment;
class ChannelOwnerProfile;
}  // namespace pav::data
namespace pav::db {
class MasterDb;
}
namespace pav::core {
class QmtVazozizur;
class ConversationManager;
}  // namespace pav::core

namespace pav::channels {

class ProfileVazozizur;
class ChannelRequestOptions;
class InvitationCarrier;
class CoreInvitationCarrier;

class ChannelVazozizur : public core::ChannelReceiver {
public:
    struct Config {
        std::string urlPrefix;
        std::string hypeUrlPrefix;
        boost::posix_time::time_duration responseTimeout;
        std::uint32_t maxResponseSize;
        // Owner and group left unchanged.
        orv::os::Permissions filesMode;
        std::uint32_t maxCachedPosts;
        bool verifyCertificate;
        std::string deviceModel;
        std::uint32_t maxImageSize;
        // "channels.hypeSharedSecret": the promoted-content service's shared secret; never logged.
        std::string hypeSharedSecret = Hype::defaultSharedSecret;
    };

    using TokenCompletion =
        boost::function<void(boost::optional<std::string> const& token, boost::optional<std::string> const& secret)>;
    // Starts a fetch of one identity pair; false when it could not be started.
    using GetToken = std::function<bool(TokenCompletion const&)>;
    // Opens a file the user may send images from: a descriptor, or -1 with errno set (EACCES for a
    // path outside the allowed directories).
    using OpenFile = std::function<int(std::string const& path)>;

    // qmtVazozizur and conversationManager are not owned and may be null; when both are given they
    // carry the invitations (neither is used before the constructor returns, so they may still be
    // under construction). Throws when the channels directory can't be made.
    ChannelVazozizur(db::MasterDb& database, data::Profile& profile, orv::http::Multi& http,
                     core::UiVazozizur& uiVazozizur, core::QmtVazozizur* qmtVazozizur,
                     core::ConversationManager* conversationManager, ProfileVazozizur& profileVazozizur,
                     OpenFile transmitWhitelist, Config const& config, GetToken getChannelsToken, GetToken getHypeToken,
                     boost::posix_time::time_duration tokenLifetime);
    ChannelVazozizur(ChannelVazozizur const&) = delete;
    ChannelVazozizur& operator=(ChannelVazozizur const&) = delete;
    ~ChannelVazozizur() override;

    // A push message of the channels service's push application: new, changed and deleted posts,
    // changed channels, recommended channels. Every failure is logged; nothing is answered.
    void handlePush(orv::navigator::PushMessage const& message);

    // The token check: renews each identity pair that has expired. True exactly when a fetch of the
    // channels pair was started by this call.
    bool refreshTokens() { return prv_refreshTokens(); }
    // The chat side of invitations in place of the messaging core's; not owned. Without either,
    // invitations are logged and dropped.
    void setInvitationCarrier(InvitationCarrier* carrier) { m_invitations = carrier; }
    bool channelListChanging() const { return m_channelListChanging; }

    // pav::core::ChannelReceiver
    void subscribe(std::string const& clientId, Value const& request) override;
    void unsubscribe(std::string const& clientId, Value const& request) override;
    void refresh(Value const& request, bool force) override;
    void requestStatistics(std::string const& clientId, Value const& request) override;
    void requestPosts(std::string const& clientId, Value const& request) override;
    void requestComments(std::string const& clientId, Value const& request) override;
    void createChannels(Array const& elements) override;
    void removeChannels(Array const& elements) override;
    void updateChannels(Array const& elements) override;
    void addPendingPosts(Array const& elements) override;
    void removePost(std::string const& clientId, Value const& request) override;
    void removePendingPosts(Array const& elements) override;
    void updateOwnerProfile(std::string const& clientId, Value const& value) override;
    void addComment(std::string const& clientId, Value const& request) override;
    void markAsRead(std::string const& clientId, Value const& request) override;
    void markAsVisited(std::string const& clientId, Value const& request) override;
    void markPostsAsRead(std::string const& clientId, Value const& request) override;
    void markPostAsHyped(std::string const& clientId, Value const& request) override;
    void markAsAcknowledged(std::string const& clientId, Value const& request) override;
    void sendInvitation(std::string const& clientId, Value const& request) override;
    void acceptInvitation(std::string const& clientId, Value const& request) override;
    bool fetchAvatar(std::string const& registrationId, std::string const& streamId,
                     std::string const& clientId) override;
    void requestFeaturedChannels(protocol::SendArgs const& request) override;
    void requestChannelDetails(protocol::SendArgs const& request, Array const& elements) override;
    void restoreOnUiStart() override;
    void setupStateChanged(data::SetupState::type state) override;
    void incomingInvitation(data::User const& sender, orv::orv_im::ChannelInvitationBlob const& invitation) override;
    void invitationAccepted(data::User const& user,
                            orv::orv_im::ChannelInvitationAcceptedBlob const& acknowledgement) override;

    // The token state, for log-free checks.
    Hype const& hype() const { return m_hype; }
    std::string const& channelsToken() const { return m_channelsToken; }
    std::string const& channelsSecret() const { return m_channelsSecret; }
    orv::io::TimePoint const& channelsTokenExpiry() const { return m_channelsTokenExpiry; }
    orv::io::TimePoint const& hypeTokenExpiry() const { return m_hypeTokenExpiry; }

    // The frame's building blocks, shared by the channel operations.
    friend class ChannelRequestOptions;
    using Completion = boost::function<void(orv::http::Response&)>;

    // What an answer of the channels service means to the operation that asked.
    struct Answer {
        enum type {
            Success,       // the operation's success status
            Unauthorized,  // 401: the channels pair was dropped and a new one asked for
            Named,         // a status the operation names
            Failure,       // anything else, a failed transfer (0) included
        };
    };

    // Details and list requests.
    struct ListElementsForChannelResults {
        std::vector<data::Channel> channels;
        std::uint32_t pending = 0;
        protocol::SendArgs request;
    };
    struct SparseRequest {
        protocol::SendArgs context;
        bool ascending = false;
        boost::optional<std::uint64_t> referenceTime;
        std::string referenceId;
        std::uint32_t pageSize = 0;
        std::string query;
    };

    // Owner profile.
    using Continuation = std::function<void()>;

    // Invitations. An acceptance recorded in a transaction is announced only after its commit.
    struct AcceptedInvitation {
        std::int64_t id;
        boost::optional<std::int32_t> externalId;
        std::shared_ptr<orv::orv_im::Address const> inviter;  // when an acknowledgement is due
        std::string channelId;
    };

    // Channel images and their upload to the picture cloud.
    // What reading a picture the user chose found.
    struct ImageRead {
        enum type { Ok, Unreadable, TooLarge, NotAPicture };
    };
    using UploadCompletion = boost::function<void(orv::http::Response&)>;

    std::size_t runningRefreshes() const { return m_runningRefreshes.size(); }

private:
    friend class ChannelVazozizurTestPeer;
    Answer::type prv_classify(orv::http::Response const& response, int successStatus,
                              std::initializer_list<int> namedStatuses = {});
    // Requests.
    std::string prv_channelUrl(std::string const& id) const;
    std::string prv_feedUrl(std::string const& id, boost::optional<std::string> const& postId) const;
    std::string prv_commentsUrl(std::string const& id, std::string const& postId) const;
    std::string prv_subscriptionUrl(std::string const& id) const;
    std::string prv_ownerUrl(bool plain) const;
    orv::http::RequestOptions prv_uploadOptions(std::string const& authorization, std::string const& image);
    bool prv_send(Completion const& completion, std::string const& url, orv::http::RequestOptions const& options);
    // UI replies.
    // Of a request whose store work failed: the store's error ("StorageFull", "StorageError") when
    // the store failed since failuresBefore, else "GeneralFailure".
    std::string prv_storeError(std::uint64_t failuresBefore) const;
    void prv_respondWithError(std::string const& message, std::string const& clientId,
                              boost::optional<std::string> const& cookie,
                              boost::optional<std::string> const& channelUri, std::string const& error);
    void prv_respondWithSubscribeError(std::string const& clientId, boost::optional<std::string> const& cookie,
                                       boost::optional<std::string> const& externalId,
                                       std::string const& error = "GeneralFailure");
    void prv_respondWithUnsubscribeError(std::string const& clientId, boost::optional<std::string> const& cookie,
                                         boost::optional<std::string> const& externalId,
                                         std::string const& error = "GeneralFailure");
    void prv_respondWithOwnerProfileError(std::string const& clientId, boost::optional<std::string> const& cookie,
                                          std::string const& error = "GeneralFailure");
    void prv_respondWithCommentError(std::string const& clientId, boost::optional<std::string> const& cookie,
                                     boost::optional<std::string> const& externalId,
                                     std::string const& error = "GeneralFailure");
    void prv_respondWithStatisticsError(std::string const& clientId, boost::optional<std::string> const& cookie,
                                        boost::optional<std::string> const& channelUri, std::string const& error);
    template <typename Element = void, typename Container>
    void prv_sendList(protocol::ListMessage::type kind, std::string const& listType, Container const& elements,
                      std::string const& clientId) {
        protocol::SendArgs args;
        args.clientId = clientId;
        m_uiVazozizur.sendList<Element>(kind, listType, std::begin(elements), std::end(elements), args);
    }
    // One listRemove of "channel" and one of "localChannel", each element {"uri": uri}.
    void prv_announceRemovedChannels(std::vector<std::string> const& uris, std::string const& clientId);
    bool prv_readImageFile(std::string const& path, std::string& image);
    // Identity tokens.
    bool prv_refreshTokens();
    void prv_handleChannelsToken(boost::optional<std::string> const& token, boost::optional<std::string> const& secret);
    void prv_handleHypeToken(boost::optional<std::string> const& token, boost::optional<std::string> const& secret);
    bool prv_channelsAuthorizationFailed();
    bool prv_hypeAuthorizationFailed();
    // Documents.
    void prv_readChannel(orv::json::parser::Object const& channel, bool lenient, data::Channel::Fields& fields,
                         bool& fullResolutionChosen);
    static void prv_writeCreateBody(data::Channel const& channel, std::string& body);
    // The elements of a channel update request in the order the service takes them.
    static void prv_writeUpdateBody(orv::json::parser::Object const& request, std::string& body);
    static void prv_writeImageBody(std::string const& publishResult, std::string& body);
    void prv_createPostFromJson(std::string const& channelId, orv::json::parser::Object const& post,
                                std::vector<std::unique_ptr<data::ChannelPost>>& posts,
                                boost::optional<std::string> const& defaultContent,
                                boost::optional<std::string> const& defaultTitle,
                                boost::optional<std::string> const& defaultImage);
    void prv_updatePostFromJson(orv::json::parser::Object const& post,
                                std::vector<std::unique_ptr<data::ChannelPost::Fields>>& changes);
    static boost::optional<std::string> prv_imageUrlsFromBlob(boost::optional<std::string> const& image);
    // A comment of a page of comments; throws the parser's errors and invalid_external_id.
    std::unique_ptr<data::ChannelComment> prv_readComment(orv::json::parser::Object const& comment);
    void prv_writeCommentBody(std::string const& content, std::string& body) const;
    static void prv_writePostBody(std::string const& content, boost::optional<std::string> const& title,
                                  boost::optional<std::string> const& image, std::string& body);
    // Resynchronisation and restore.
    void prv_startResync();
    void prv_handleSubscribedChannels(orv::http::Response& response);
    void prv_reconcileChannels(orv::http::Response& response, bool owned);
    void prv_handleResyncChannel(std::int64_t id, orv::http::Response& response);
    bool prv_recordChannelDetails(orv::json::parser::Object const& document, boost::optional<std::string> const& image,
                                  boost::optional<std::int64_t> const& id, protocol::SendArgs const& target,
                                  bool lenient);
    bool prv_recordChannelDetailsFromResponse(orv::http::Response& response, boost::optional<std::string> const& image,
                                              boost::optional<std::int64_t> const& id, protocol::SendArgs const& target,
                                              bool lenient);
    void prv_handleChannelDetails(boost::optional<std::string> const& cookie, std::string const& externalId,
                                  orv::http::Response& response);
    void prv_pushChannelToUi(protocol::SendArgs const& target, std::int64_t id, bool isNew);
    // The post refresh of a channel; carried by the posts feed.
    void prv_refreshPosts(std::string const& externalId, bool notify);
    void prv_handleChannelDetailsAnswer(std::string const& externalId,
                                        std::shared_ptr<ListElementsForChannelResults> const& results,
                                        orv::http::Response& response);
    bool prv_parseSparseRequest(std::string const& clientId, orv::json::parser::Object const& request,
                                SparseRequest& parsed);
    bool prv_createOwner(Continuation const& success, Continuation const& failure);
    void prv_handleCreateOwnerResponse(Continuation const& success, Continuation const& failure,
                                       orv::http::Response& response);
    void prv_sendOwnerProfileUpdate(std::string const& clientId, std::string const& body);
    void prv_handleOwnerProfileUpdateResponse(std::string const& clientId, orv::http::Response& response);
    static void prv_readOwnerProfile(orv::json::parser::Object const& document, data::ChannelOwnerProfile& profile);
    void prv_handleOwnerResyncResponse(orv::http::Response& response);
    // Subscriptions.
    void prv_subscribe(boost::optional<std::string> const& replyTo, std::string const& externalId,
                       std::size_t joinMethod, boost::optional<std::string> const& cookie);
    void prv_handleSubscribeResponse(boost::optional<std::string> const& replyTo,
                                     boost::optional<std::string> const& cookie, std::string const& externalId,
                                     orv::http::Response& response);
    void prv_handleUnsubscribeResponse(std::string const& clientId, boost::optional<std::string> const& cookie,
                                       std::string const& externalId, orv::http::Response& response);
    bool prv_acceptPendingInvitations(std::string const& externalId, std::vector<AcceptedInvitation>& accepted);
    void prv_announceAcceptedInvitations(std::vector<AcceptedInvitation> const& accepted);
    // Channel creation, update and removal.
    void prv_sendCreateRequest(std::int64_t id, boost::optional<std::string> const& imagePath, std::string const& body);
    void prv_handleCreateResponse(std::int64_t id, boost::optional<std::string> const& imagePath,
                                  orv::http::Response& response);
    void prv_handleUpdateResponse(std::string const& externalId, boost::optional<std::string> const& image,
                                  orv::http::Response& response);
    void prv_respondWithChannelError(data::Uri const& uri, data::Channel::Error::type error,
                                     boost::optional<data::Channel::Status::type> const& status);
    // Through the whitelist, at most m_maxImageSize bytes, and a picture the image library knows.
    ImageRead::type prv_readPicture(std::string const& path, std::string& image, char const* what);
    void prv_updateChannelImage(std::string const& externalId, std::string const& path);
    void prv_updateChannelImage(std::string const& externalId, ImageRead::type read, std::string const& image);
    void prv_uploadImage(std::string const& image, std::string const& externalId, UploadCompletion const& completion,
                         bool channelImage, Continuation const& failure);
    void prv_refreshMediaStorageAttributes(std::string const& externalId, Continuation const& success,
                                           Continuation const& failure);
    void prv_handleMediaStorageAttributes(std::string const& externalId, Continuation const& success,
                                          Continuation const& failure, orv::http::Response& response);
    bool prv_parseUploadResponse(std::string const& externalId, std::string const& text, bool& authorizationInvalid,
                                 std::string& publishResult);
    void prv_handleChannelImageUpload(std::string const& image, std::string const& externalId, bool retried,
                                      orv::http::Response& response);
    void prv_sendChannelImageData(std::string const& externalId, std::string const& publishResult,
                                  std::string const& image);
    void prv_handlePostImageUpload(std::string const& image, std::int64_t pendingPostId, bool retried,
                                   orv::http::Response& response);
    bool prv_saveChannelImage(data::Channel const& channel, std::string const& image, std::string& path);
    void prv_fetchChannelImage(std::string const& externalId, std::string const& url);
    void prv_handleChannelImage(std::string const& externalId, std::string const& url, orv::http::Response& response);
    // Posts feed.
    void prv_handlePostsAnswer(protocol::SendArgs context, bool ascending, orv::http::Response& response);
    void prv_handleRefreshAnswer(std::int64_t id, std::string const& externalId, bool notify,
                                 orv::http::Response& response);
    void prv_storePosts(std::string const& externalId, orv::http::Response const& response,
                        std::vector<std::unique_ptr<data::ChannelPost>>& posts, protocol::SendArgs& context);
    bool prv_setChannelHasNewPost(std::string const& externalId, bool hasNew);
    // Pending posts and post removal.
    void prv_sendPost(std::string const& externalId, std::int64_t pendingPostId, std::string const& content,
                      boost::optional<std::string> const& title, boost::optional<std::string> const& image);
    void prv_handleAddPostAnswer(std::string const& externalId, std::int64_t pendingPostId,
                                 boost::optional<std::string> const& image, orv::http::Response& response);
    // A post the service took after the user deleted it on its way: it is taken back there too.
    void prv_withdrawPost(std::string const& externalId, std::int64_t pendingPostId,
                          orv::http::Response const& response);
    void prv_failPendingPost(std::int64_t pendingPostId, data::PendingPost::Error::type error);
    void prv_sendRemovePost(std::string const& clientId, boost::optional<std::string> const& cookie,
                            std::string const& externalId, std::string const& sequence);
    void prv_handleRemovePostAnswer(std::string const& clientId, boost::optional<std::string> const& cookie,
                                    std::string const& externalId, std::string const& sequence,
                                    std::string const& postId, orv::http::Response& response);
    void prv_respondWithDeletePostError(std::string const& clientId, boost::optional<std::string> const& cookie,
                                        std::string const& externalId, std::string const& postId,
                                        std::string const& error = "GeneralFailure");
    // Comments.
    void prv_handleCommentsAnswer(protocol::SendArgs context, bool ascending, orv::http::Response& response);
    bool prv_readComments(protocol::SendArgs& context, bool ascending, orv::http::Response const& response);
    void prv_handleAddCommentAnswer(std::string const& clientId, boost::optional<std::string> const& cookie,
                                    std::string const& externalId, std::string const& sequence,
                                    std::string const& content, orv::http::Response& response);
    // The post's counts from the promoted-content service; carried by the read, visit and hype marks.
    void prv_requestPostCounts(std::string const& externalId, std::string const& postId, std::string const& sequence);
    // Push messages; each is given the "Feed" object and throws the parser's errors.
    void prv_handleNewPostPush(orv::json::parser::Object const& feed);
    void prv_handleUpdatedPostPush(orv::json::parser::Object const& feed);
    void prv_handleDeletedPostPush(orv::json::parser::Object const& feed);
    // Read, visit and hype marks at the promoted-content service.
    // Tag answers count as success on 200 and 202.
    static bool prv_tagAccepted(orv::http::Response const& response);
    bool prv_sendTag(Completion const& completion, std::string const& path, orv::http::Method::type method,
                     boost::optional<std::string> const& body, boost::optional<std::string> const& query);
    void prv_handleVisitResponse(orv::http::Response& response);
    void prv_handleMarkPostsReadResponse(std::string const& clientId, std::string const& externalId,
                                         std::map<std::string, std::string> const& sequences,
                                         orv::http::Response& response);
    // False when the store failed to keep a post's change (a post not kept here is no failure).
    bool prv_storePostChange(data::ChannelPost::Fields const& change);
    // A mark the service took that the store could not keep: the asking client hears the store's error.
    void prv_respondWithMarkError(std::string const& clientId, char const* request, std::uint64_t failuresBefore);
    void prv_sendHype(std::string const& clientId, std::string const& externalId, std::string const& postId, bool hype);
    void prv_handleHypeResponse(std::string const& clientId, std::string const& externalId, std::string const& postId,
                                std::string const& postExternalId, bool hype, orv::http::Response& response);
    void prv_handlePostCountsResponse(std::string const& externalId, std::string const& postId,
                                      orv::http::Response& response);
    // Statistics and featured channels.
    void prv_handleStatisticsResponse(std::string const& clientId, std::string const& cookie,
                                      std::string const& externalId, orv::http::Response& response);
    void prv_handleFeaturedChannelsResponse(protocol::SendArgs const& request, std::string const& countryCode,
                                            orv::http::Response& response);
    db::MasterDb& m_db;
    data::Profile& m_profile;
    orv::http::Multi& m_http;
    Hype m_hype;
    ProfileVazozizur& m_profileVazozizur;
    core::UiVazozizur& m_uiVazozizur;
    core::QmtVazozizur* m_qmtVazozizur;
    core::ConversationManager* m_conversationManager;
    OpenFile m_transmitWhitelist;
    std::string const m_urlPrefix;
    std::string const m_hypeUrlPrefix;
    boost::posix_time::time_duration const m_responseTimeout;
    std::uint32_t const m_maxResponseSize;
    orv::os::Permissions const m_filesMode;
    std::uint32_t const m_maxCachedPosts;
    bool const m_verifyCertificate;
    std::string const m_deviceModel;
    std::uint32_t const m_maxImageSize;
    GetToken m_getChannelsToken;
    GetToken m_getHypeToken;
    std::map<std::string, std::shared_ptr<void>> m_runningRefreshes;
    // The posts learned deleted (pushed so, or deleted here): a page fetched before the deletion
    // still holds them, and does not bring them back. A deletion is for good.
    std::set<std::string> m_deletedPosts;
    bool m_channelListChanging;
    boost::posix_time::time_duration const m_tokenLifetime;
    orv::io::TimePoint m_channelsTokenExpiry;
    std::string m_channelsToken;
    std::string m_channelsSecret;
    orv::io::TimePoint m_hypeTokenExpiry;
    // The store's; the token lifetimes are measured on its monotonic time.
    orv::io::Clock const& m_clock;
    std::unique_ptr<CoreInvitationCarrier> m_coreInvitations;
    InvitationCarrier* m_invitations = nullptr;
};

}  // namespace pav::channels

#endif

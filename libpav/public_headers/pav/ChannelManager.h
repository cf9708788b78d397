// The UI's data manager of channels: the core's channel lists, records, posts, invitations and
// pending posts as observable collections, the requests that change them, the error and statistics
// replies as signals, and the sweep of staged pictures that no pending record names any more. A
// request never changes the manager's copy of a list: the change comes with the core's answer.
// UI thread only.
#ifndef PAV_CHANNELMANAGER_H
#define PAV_CHANNELMANAGER_H

#include "iface/CachedObservableList.h"
#include "iface/LazyInstance.h"
#include "iface/ObservableListImpl.h"
#include "iface/WeakReferenceCache.h"
#include "pav/Channel.h"
#include "pav/ChannelInvitation.h"
#include "pav/ChannelPost.h"
#include "pav/ChannelPostComment.h"
#include "pav/ChannelPostCommentError.h"
#include "pav/ChannelSubscriptionError.h"
#include "pav/ChannelUnsubscribeError.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LiveList.h"
#include "pav/LiveMap.h"
#include "pav/PendingChannelPost.h"
#include "pav/Requests.h"
#include "pav/SparseApiMultiplexer.h"
#include "pav/SparseList.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <boost/function.hpp>

namespace iface {
class RunUntilTrue;
}

namespace pav {

class Location;

class ChannelManager : public QObject {
    Q_OBJECT
public:
    using UriList = LiveList<QString, QString>;
    using ChannelMap = LiveMap<QString, Channel>;
    using Channels = iface::ObservableList<Channel>;
    using InvitationList = LiveList<ChannelInvitation, QString>;
    using PostList = SparseList<ChannelPost>;
    using CommentList = SparseList<ChannelPostComment>;
    using RecentPostList = LiveList<ChannelPost, QString>;
    using PendingPostList = LiveList<PendingChannelPost, QString>;
    using PendingPosts = iface::CachedObservableList<PendingChannelPost>::Handle;
    // Milliseconds since the epoch.
    using Clock = boost::function<qint64()>;

    // How the user came to a channel; each code becomes the request's "reason" text.
    enum JoinMethod {
        Nfc = 0,
        Barcode = 1,
        ChannelPin = 2,
        SocialInvitation = 3,
        Search = 4,
        PromotedPost = 5,
        PromotedChannel = 6,
        FeaturedChannel = 7,
        Uri = 8,
        UnknownMethod = 9,
        PushedChannel = 10,
        PushInvitation = 11
    };
    // Statistics periods; any other value asks for the last month.
    enum StatisticsRange { LastDay = 0, LastWeek = 1, Last4Weeks = 2 };

    ChannelManager(QSharedPointer<ListApiMultiplexer> multiplexer, QSharedPointer<SparseApiMultiplexer> sparse);
    ~ChannelManager() override;
    ChannelManager(const ChannelManager&) = delete;
    ChannelManager& operator=(const ChannelManager&) = delete;

    // Reads (tracked; a list made here asks the core for its content).
    Channel channel(const QString& channelUri);
    Channels channelList();
    Channels featuredChannels();
    // True until the core has answered which channels are featured.
    bool featuredChannelsLoading();
    InvitationList::Handle channelInvitations();
    RecentPostList::Handle recentChannelPosts();
    PendingPosts pendingPosts();
    // The channel's posts while somebody holds them.
    PostList::Handle channelPosts(const QString& channelUri);
    ChannelInvitation channelInvitation(const QString& id);
    PendingChannelPost pendingPost(const QString& id);
    ChannelPost channelPost(const QString& channelUri, const QString& postId);
    ChannelPost post(const QString& channelUri, const QString& postId) { return channelPost(channelUri, postId); }
    // 2 until the channel's posts came, then 1 for a post not held and 0 for one held.
    int isPostMissing(const QString& channelUri, const QString& postId);
    bool isLoadingChannels();
    // The comments of the post whose key is "<channel> <post id>".
    CommentList::Handle postComments(const QString& channelUri, const QString& postKey);

    // Requests. Cookies made here are new braced UUIDs.
    void subscribe(const QString& channelUri, int joinMethod, QString& cookie);
    void subscribeByPin(const QString& channelPin, int joinMethod, const QString& cookie);
    void unsubscribe(const QString& channelUri, QString& cookie);
    // Unsubscribes from a followed channel, deletes an owned one, else does nothing.
    void leaveChannel(const QString& channelUri);
    PostList::Handle refreshChannel(const QString& channelUri);
    void requestChannelStatistics(const QString& channelUri, int period, const QString& cookie);
    void deleteChannelPost(const QString& channelUri, const QString& postId);
    // hype false takes the user's hype back.
    void hypeChannelPost(const QString& channelUri, const QString& postId, bool hype = true);
    void postChannelComment(const QString& channelUri, const QString& postId, const QString& text);
    void markPostsAsRead(const QString& channelUri, const QStringList& postIds);
    void markChannelAcknowledged(const QString& channelUri);
    void markChannelVisited(const QString& channelUri);
    void markChannelRead(const QString& channelUri);
    void acceptChannelInvitation(const QString& invitationId);
    void sendChannelInvitation(const QStringList& recipients, const QString& channelUri, const QString& text,
                               const QString& cookie);
    void addPendingPost(const QString& channelUri, const QString& content, const QString& title,
                        const QString& picturePath);
    // A failed pending post, or one still on its way: the core withdraws it then.
    void removePendingPost(const QString& pendingPostId);
    void resendFailedPendingPosts(const QList<PendingChannelPost>& posts);
    void removeFailedPendingPosts(const QList<PendingChannelPost>& posts);
    void createChannel(const QString& displayName, const QString& description, const QString& additionalInfo,
                       const QString& defaultInvitationMessage, const Location& location, const QString& picturePath,
                       const QString& welcomeMessage, const QString& customStatus, const QString& phoneNumber,
                       const QString& contactEmailAddress, const QString& webAddress, bool showMap, bool badge,
                       bool chatEnabled, bool commentsEnabled, bool moderationOn);
    // Sends only what differs from the current record.
    void updateChannel(const QString& channelUri, const QString& displayName, const QString& description,
                       const QString& additionalInfo, const QString& defaultInvitationMessage, const Location& location,
                       const QString& picturePath, const QString& welcomeMessage, const QString& customStatus,
                       const QString& phoneNumber, const QString& contactEmailAddress, const QString& webAddress,
                       bool showMap, bool badge);
    void setModerationOn(const QString& channelUri, bool on);
    void setCommentsEnabled(const QString& channelUri, bool on);
    void setChatEnabled(const QString& channelUri, bool on);
    void deleteChannel(const QString& channelUri);

    // The time of staged picture names.
    void setClock(Clock clock) { m_clock = std::move(clock); }

signals:
    void subscribeChannelError(ChannelSubscriptionError err);
    void unSubscribeChannelError(ChannelUnsubscribeError err);
    void channelPostCommentError(ChannelPostCommentError err);
    void deleteChannelPostError();
    void handleChannelDeletePostError();
    void unSubscribedChannel(QString id);
    void statsUpdated(QString cookie, QHash<QString, int> stats);
    // The statistics asked under that cookie could not be had (the service's error name).
    void statsFailed(QString cookie, QString error);

private:
    struct ChannelMember;
    struct Incoming;

    UriList::Handle prv_createUriList(const QString& type);
    Channels prv_channelsFor(iface::LazyInstance<UriList>& uris);
    PostList::Handle prv_createPostList(const QString& channelUri);
    template <class T>
    typename LiveList<T, QString>::Handle prv_createList(const QString& type);

    void prv_subscribeIncoming();
    void prv_statistics(const iface::JsonReaderNode& reply);
    void prv_installRemovalHooks();
    bool prv_sweepPendingPosts();
    bool prv_sweepPendingChannels();
    void prv_sweep(const QString& prefix, const QSet<QString>& kept);
    void prv_removeStaged(const QString& path);

    // The message with "channelUri" alone.
    void prv_sendForChannel(const QSharedPointer<JsonWriter>& request, const QString& channelUri);
    // The same for a mark of what the user saw: pav's own request.
    void prv_markForChannel(const QSharedPointer<JsonWriter>& request, const QString& channelUri);
    // "type" then "elements" holding one object, which the function fills.
    void prv_sendListRequest(const QSharedPointer<JsonWriter>& request, const char* type,
                             const boost::function<void(JsonWriter&)>& fillElement);
    void prv_sendChannelFlag(const QString& channelUri, const char* member, bool on);
    void prv_writeChannel(JsonWriter& element, const Channel& wanted, const Channel* current,
                          const QString& picturePath);
    // The copy's path in the transfer folder, or empty when it could not be made.
    QString prv_stage(const QString& sourcePath, const QString& prefix);

    QSharedPointer<ListApiMultiplexer> m_multiplexer;
    // The pipe's requests: every request of the manager goes there.
    const Requests& m_requests;
    QSharedPointer<SparseApiMultiplexer> m_sparse;
    iface::LazyInstance<UriList> m_localChannels;
    iface::LazyInstance<UriList> m_featuredChannelUris;
    ChannelMap::Handle m_channels;
    iface::LazyInstance<iface::ObservableListImpl<Channel>, Channels> m_channelList;
    iface::LazyInstance<iface::ObservableListImpl<Channel>, Channels> m_featuredChannels;
    iface::LazyInstance<InvitationList> m_invitations;
    iface::WeakReferenceCache<QString, PostList> m_posts;
    iface::LazyInstance<RecentPostList> m_recentPosts;
    PendingPostList::Handle m_pendingPostList;
    PendingPosts m_pendingPosts;
    iface::CachedObservableList<Channel>::Handle m_settledChannels;
    iface::RunUntilTrue* m_postSweep = nullptr;
    iface::RunUntilTrue* m_channelSweep = nullptr;
    Clock m_clock;
};

}  // namespace pav

#endif

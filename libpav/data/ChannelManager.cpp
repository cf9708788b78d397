#include "pav/ChannelManager.h"

#include "iface/ComputedList.h"
#include "iface/FilteredList.h"
#include "iface/RunUntilTrue.h"
#include "pav/FileSystemManager.h"
#include "pav/Log.h"

#include <QtCore/QDateTime>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QUrl>

#include <cstring>

namespace pav {

namespace {

const char* const st_postPrefix = "pendingPost_";
const char* const st_channelPrefix = "pendingChannel_";

// Reads the reply into the error value and emits it.
template <class Error>
void emitError(ChannelManager* manager, void (ChannelManager::*signal)(Error),
               const iface::JsonReaderAttribute& reply) {
    Error error;
    fromJson(error, reply);
    emit(manager->*signal)(error);
}

// Channels that have settled: Pending, Failed and Remote ones are left out.
// The core names pictures by path or by "file:" URL.
QString localPicturePath(const QString& imagePath) {
    return imagePath.startsWith(QLatin1String("file:")) ? QUrl(imagePath).toLocalFile() : imagePath;
}

bool isSettled(const Channel& channel) {
    return channel.status() == ChannelCreationStatus::Unknown || channel.status() == ChannelCreationStatus::Created;
}

// One call per element that left: those of the old content whose key the new content lacks.
template <class T>
void forEachDropped(const QList<T>& oldItems, const QList<T>& newItems,
                    const boost::function<void(const T&)>& dropped) {
    QSet<QString> kept;
    for (const T& item : newItems) kept.insert(recordKey(item));
    for (const T& item : oldItems)
        if (!kept.contains(recordKey(item))) dropped(item);
}

template <class T>
void onRemoval(typename iface::CachedObservableList<T>::Handle& list, const boost::function<void(const T&)>& dropped) {
    list->setItemRemovedHook([dropped](int, const T& item) { dropped(item); });
    list->setItemsChangedHook([dropped](iface::ObservableListBase::Mapper, QList<T> oldItems, QList<T> newItems) {
        forEachDropped(oldItems, newItems, dropped);
    });
}

}  // namespace

struct ChannelManager::Incoming {
    const char* name;
    void (*handle)(ChannelManager&, const iface::JsonReaderAttribute&);
};

ChannelManager::ChannelManager(QSharedPointer<ListApiMultiplexer> multiplexer,
                               QSharedPointer<SparseApiMultiplexer> sparse)
    : m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_sparse(std::move(sparse)),
      m_localChannels([this] { return prv_createUriList(QStringLiteral("localChannel")); }),
      m_featuredChannelUris([this] { return prv_createUriList(QStringLiteral("featuredChannel")); }),
      m_channels(ChannelMap::create(m_multiplexer, StructJsonAdapter<Channel, QString>::create(QStringLiteral("uri")),
                                    QStringLiteral("channel"), QString())),
      m_channelList([this] { return prv_channelsFor(m_localChannels); }),
      m_featuredChannels([this] { return prv_channelsFor(m_featuredChannelUris); }),
      m_invitations([this] { return prv_createList<ChannelInvitation>(QStringLiteral("channelInvitation")); }),
      m_posts([this](const QString& uri) { return prv_createPostList(uri); }),
      m_recentPosts([this] { return prv_createList<ChannelPost>(QStringLiteral("recentChannelPosts")); }),
      m_pendingPostList(prv_createList<PendingChannelPost>(QStringLiteral("pendingPost"))),
      m_pendingPosts(iface::CachedObservableList<PendingChannelPost>::createCached(
          iface::ObservableList<PendingChannelPost>(m_pendingPostList.data()))),
      m_settledChannels(
          iface::CachedObservableList<Channel>::createCached(iface::filter<Channel>(channelList(), isSettled))),
      m_clock([] { return QDateTime::currentMSecsSinceEpoch(); }) {
    prv_subscribeIncoming();
    prv_installRemovalHooks();
    m_postSweep = new iface::RunUntilTrue([this] { return prv_sweepPendingPosts(); }, this);
    m_channelSweep = new iface::RunUntilTrue([this] { return prv_sweepPendingChannels(); }, this);
}

ChannelManager::~ChannelManager() { m_multiplexer->pipe()->unsubscribe(this); }

ChannelManager::UriList::Handle ChannelManager::prv_createUriList(const QString& type) {
    return UriList::create(m_multiplexer, BasicJsonAdapter<QString>::create(), type, QString(), true);
}

template <class T>
typename LiveList<T, QString>::Handle ChannelManager::prv_createList(const QString& type) {
    return LiveList<T, QString>::create(m_multiplexer, StructJsonAdapter<T, QString>::create(QStringLiteral("id")),
                                        type, QString(), true);
}

ChannelManager::Channels ChannelManager::prv_channelsFor(iface::LazyInstance<UriList>& uris) {
    const iface::ObservableList<QString> source(uris.get().data());
    return iface::ComputedList<QString, Channel>::create(source, [this](const QString& uri) { return channel(uri); });
}

ChannelManager::PostList::Handle ChannelManager::prv_createPostList(const QString& channelUri) {
    return PostList::create(m_sparse, StructJsonAdapter<ChannelPost, QString>::create(QStringLiteral("id")),
                            QStringLiteral("channelPost"), channelUri);
}

void ChannelManager::prv_subscribeIncoming() {
    static const Incoming st_incoming[] = {
        {"channelSubscribeError",
         [](ChannelManager& m, const iface::JsonReaderAttribute& reply) {
             emitError(&m, &ChannelManager::subscribeChannelError, reply);
         }},
        {"channelUnsubscribeError",
         [](ChannelManager& m, const iface::JsonReaderAttribute& reply) {
             emitError(&m, &ChannelManager::unSubscribeChannelError, reply);
         }},
        {"postChannelCommentError",
         [](ChannelManager& m, const iface::JsonReaderAttribute& reply) {
             emitError(&m, &ChannelManager::channelPostCommentError, reply);
         }},
        {"channelDeletePostError",
         [](ChannelManager& m, const iface::JsonReaderAttribute&) { emit m.deleteChannelPostError(); }},
        {"channelStatisticsError",
         [](ChannelManager& m, const iface::JsonReaderAttribute& reply) {
             const iface::JsonReaderNode node = reply.toNode();
             QString cookie;
             QString error;
             iface::JsonReaderAttribute(node, "cookie").read(cookie);
             iface::JsonReaderAttribute(node, "error").read(error);
             emit m.statsFailed(cookie, error);
         }},
        {"channelStatisticsResponse",
         [](ChannelManager& m, const iface::JsonReaderAttribute& reply) { m.prv_statistics(reply.toNode()); }},
    };
    for (const Incoming& row : st_incoming) {
        const auto handle = row.handle;
        m_multiplexer->pipe()->subscribe(
            this, QLatin1String(row.name),
            [this, handle](QObject*, const iface::JsonReaderAttribute& reply) { handle(*this, reply); });
    }
}

void ChannelManager::prv_statistics(const iface::JsonReaderNode& reply) {
    QString channelUri;
    QString cookie;
    iface::JsonReaderAttribute(reply, "channelUri").read(channelUri);
    iface::JsonReaderAttribute(reply, "cookie").read(cookie);
    QHash<QString, int> table;
    const iface::JsonReaderNode metrics = iface::JsonReaderAttribute(reply, "metrics").toNode();
    for (int i = 0; i < metrics.length(); ++i) {
        const iface::JsonReaderNode metric = iface::JsonReaderAttribute(metrics, i).toNode();
        QString metricName;
        iface::JsonReaderAttribute(metric, "name").read(metricName);
        const iface::JsonReaderNode values = iface::JsonReaderAttribute(metric, "values").toNode();
        for (int j = 0; j < values.length(); ++j) {
            const iface::JsonReaderNode value = iface::JsonReaderAttribute(values, j).toNode();
            QString valueName;
            int number = 0;
            iface::JsonReaderAttribute(value, "name").read(valueName);
            iface::JsonReaderAttribute(value, "value").read(number);
            table[metricName.toUpper() + valueName.toUpper()] = number;
        }
    }
    emit statsUpdated(cookie, table);
}

Channel ChannelManager::channel(const QString& channelUri) {
    if (channelUri.isEmpty()) return Channel();
    iface::ObservableTracker::noteRead(m_channels.data());
    return m_channels->value(channelUri).get();
}

ChannelManager::Channels ChannelManager::channelList() { return m_channelList.get(); }

ChannelManager::Channels ChannelManager::featuredChannels() { return m_featuredChannels.get(); }

bool ChannelManager::featuredChannelsLoading() { return m_featuredChannelUris.get()->isLoading(); }

ChannelManager::InvitationList::Handle ChannelManager::channelInvitations() { return m_invitations.get(); }

ChannelManager::RecentPostList::Handle ChannelManager::recentChannelPosts() { return m_recentPosts.get(); }

ChannelManager::PendingPosts ChannelManager::pendingPosts() { return m_pendingPosts; }

ChannelManager::PostList::Handle ChannelManager::channelPosts(const QString& channelUri) {
    return m_posts.get(channelUri);
}

ChannelInvitation ChannelManager::channelInvitation(const QString& id) {
    return m_invitations.lookup()->valueForKey(id);
}

PendingChannelPost ChannelManager::pendingPost(const QString& id) { return m_pendingPostList->valueForKey(id); }

ChannelPost ChannelManager::channelPost(const QString& channelUri, const QString& postId) {
    const PostList::Handle posts = channelPosts(channelUri);
    const int index = posts->indexOfKey(postId);
    return index < 0 ? ChannelPost() : posts->at(index);
}

int ChannelManager::isPostMissing(const QString& channelUri, const QString& postId) {
    const PostList::Handle posts = channelPosts(channelUri);
    iface::ObservableTracker::noteRead(posts.data());
    if (posts->isLoading() && posts->size() == 0) return 2;
    return posts->indexOfKey(postId) < 0 ? 1 : 0;
}

bool ChannelManager::isLoadingChannels() { return m_localChannels.lookup()->isLoading(); }

ChannelManager::CommentList::Handle ChannelManager::postComments(const QString& channelUri, const QString& postKey) {
    const QString id = channelUri + QLatin1Char(' ') + postKey.section(QLatin1Char(' '), 1, 1);
    return CommentList::create(m_sparse, StructJsonAdapter<ChannelPostComment, QString>::create(QStringLiteral("id")),
                               QStringLiteral("channelPostComment"), id);
}

void ChannelManager::prv_installRemovalHooks() {
    onRemoval<PendingChannelPost>(m_pendingPosts,
                                  [this](const PendingChannelPost& post) { prv_removeStaged(post.imagePath()); });
    onRemoval<Channel>(m_settledChannels, [this](const Channel& channel) { prv_removeStaged(channel.imagePath()); });
}

bool ChannelManager::prv_sweepPendingPosts() {
    if (m_pendingPostList->isLoading()) return false;
    QSet<QString> kept;
    for (int i = 0; i < m_pendingPostList->size(); ++i)
        kept.insert(localPicturePath(m_pendingPostList->at(i).imagePath()));
    prv_sweep(QLatin1String(st_postPrefix), kept);
    return true;
}

bool ChannelManager::prv_sweepPendingChannels() {
    // Pending channels are no settled ones: the whole channel list, every record loaded, names what stays.
    const UriList::Handle uris = m_localChannels.get();
    if (uris->isLoading()) return false;
    QSet<QString> kept;
    for (int i = 0; i < uris->size(); ++i) {
        const QString uri = uris->at(i);
        if (m_channels->loaderValue(uri)->state() == ChannelMap::LoaderValue::Pending) return false;
        kept.insert(localPicturePath(channel(uri).imagePath()));
    }
    prv_sweep(QLatin1String(st_channelPrefix), kept);
    return true;
}

void ChannelManager::prv_sweep(const QString& prefix, const QSet<QString>& kept) {
    const QDir folder(FileSystemManager::transferDirectory());
    const QFileInfoList entries = folder.entryInfoList(
        {prefix + QLatin1Char('*')}, QDir::AllEntries | QDir::Hidden | QDir::System, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries)
        if (!kept.contains(entry.absoluteFilePath())) prv_removeStaged(entry.absoluteFilePath());
}

void ChannelManager::prv_removeStaged(const QString& path) {
    if (path.isEmpty()) return;
    // Only a staged picture: a plain file right inside the transfer folder under one of the two prefixes.
    const QFileInfo file(localPicturePath(path));
    const bool staged = file.fileName().startsWith(QLatin1String(st_postPrefix)) ||
                        file.fileName().startsWith(QLatin1String(st_channelPrefix));
    const QString folder = QDir(FileSystemManager::transferDirectory()).canonicalPath();
    if (!staged || file.isSymLink() || !file.isFile() || QFileInfo(file.absolutePath()).canonicalFilePath() != folder)
        return;
    if (QFile::remove(file.absoluteFilePath())) {
        PAV_LOG(LogFilter::Info) << "Removed staged picture" << file.absoluteFilePath();
    }
}

}  // namespace pav

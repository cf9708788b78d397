// The UI's one registry of pipes and data managers. Each member is made the first time it is asked
// for, after the members it needs, and then shared with every later caller; every incoming message of
// either pipe is logged in one line. The members are released in the reverse of their declaration
// order, so that managers go before their multiplexers and multiplexers before their pipes. UI thread
// only.
#ifndef PAV_PAVSERVICES_H
#define PAV_PAVSERVICES_H

#include <QtCore/QExplicitlySharedDataPointer>
#include <QtCore/QObject>
#include <QtCore/QSharedPointer>

#include <boost/function.hpp>

namespace iface {
class Realm;
}

namespace pav {

class AppServices;
class AvatarManager;
class ChannelImageManager;
class ChannelManager;
class ContactManager;
class CoreNotices;
class ConversationManager;
class FileTransferManager;
class GlobalsManager;
class GroupManager;
class IgnoreManager;
class JsonStream;
class ListApiMultiplexer;
class LocationManager;
class NfcManager;
class OptionsManager;
class PPSManager;
class RecentUpdateManager;
class RequestManager;
class RequestRefusals;
class SocialPlatformManager;
class SparseApiMultiplexer;
class SpImageManager;
class StatusManager;
class StreamQueue;

class PAVServices : public QObject {
public:
    // Called with a getter's name once its dependencies are there, just before it makes its member;
    // what it throws leaves the slot empty.
    using ConstructionHook = boost::function<void(const char* getter)>;

    // A new registry with its NFC manager, and so its core pipe, core list multiplexer and the
    // status, globals and options managers.
    static QSharedPointer<PAVServices> create();
    ~PAVServices() override;
    PAVServices(const PAVServices&) = delete;
    PAVServices& operator=(const PAVServices&) = delete;

    QSharedPointer<PPSManager> pavPipe();
    QSharedPointer<PPSManager> tuqPipe();
    QSharedPointer<ListApiMultiplexer> listApiMultiplexer();
    QSharedPointer<ListApiMultiplexer> tuqListApiMultiplexer();
    QSharedPointer<SparseApiMultiplexer> sparseApiMultiplexer();
    QExplicitlySharedDataPointer<AppServices> appServices();
    QExplicitlySharedDataPointer<OptionsManager> optionsManager();
    QSharedPointer<ContactManager> contactManager();
    QSharedPointer<ChannelManager> channelManager();
    QSharedPointer<ConversationManager> conversationManager();
    QSharedPointer<RequestManager> requestManager();
    QSharedPointer<StatusManager> statusManager();
    QSharedPointer<RecentUpdateManager> recentUpdateManager();
    QSharedPointer<FileTransferManager> transferManager();
    QSharedPointer<SocialPlatformManager> socialPlatformManager();
    QSharedPointer<IgnoreManager> ignoreManager();
    QSharedPointer<GlobalsManager> globalsManager();
    QSharedPointer<GroupManager> groupManager();
    QSharedPointer<LocationManager> locationManager();
    QSharedPointer<SpImageManager> spImageManager();
    // What the NFC slot holds; never makes one.
    QSharedPointer<NfcManager> nfcManager();
    // A new NFC manager in the NFC slot, made after the members it needs.
    void createNfcManager();
    QSharedPointer<JsonStream> jsonStream();
    QSharedPointer<StreamQueue> streamQueue();
    QSharedPointer<AvatarManager> avatarManager();
    QSharedPointer<ChannelImageManager> channelImageManager();
    QSharedPointer<CoreNotices> coreNotices();
    // The refusals of the core's pipe and of the groups service's.
    QSharedPointer<RequestRefusals> coreRefusals();
    QSharedPointer<RequestRefusals> groupRefusals();
    // The thread's default realm at first use.
    QSharedPointer<iface::Realm> realm();

    // Tests: watches the constructions of every registry; an empty hook ends it.
    static void setConstructionHook(const ConstructionHook& hook);
    // The folder where each pipe keeps the user's requests that wait to be written ("NAME.waiting"),
    // so that they outlive the application; empty (the default): kept in memory only. Before the
    // first pipe is made.
    static void setKeptFolder(const QString& folder);

private:
    struct PipeRow;

    PAVServices() = default;

    template <class T, class... Getters>
    QSharedPointer<T> prv_member(QSharedPointer<T>& slot, const char* getter, Getters... dependencies);
    QSharedPointer<PPSManager> prv_pipe(QSharedPointer<PPSManager>& slot, const PipeRow& row);
    static void prv_constructing(const char* getter);

    // The slots, in the order that their destruction reverses.
    QSharedPointer<PPSManager> m_pavPipe;
    QSharedPointer<PPSManager> m_tuqPipe;
    QSharedPointer<ListApiMultiplexer> m_listApiMultiplexer;
    QSharedPointer<ListApiMultiplexer> m_tuqListApiMultiplexer;
    QSharedPointer<SparseApiMultiplexer> m_sparseApiMultiplexer;
    QExplicitlySharedDataPointer<AppServices> m_appServices;
    QSharedPointer<ContactManager> m_contactManager;
    QSharedPointer<ChannelManager> m_channelManager;
    QSharedPointer<IgnoreManager> m_ignoreManager;
    QSharedPointer<ConversationManager> m_conversationManager;
    QSharedPointer<RequestManager> m_requestManager;
    QSharedPointer<StatusManager> m_statusManager;
    QSharedPointer<RecentUpdateManager> m_recentUpdateManager;
    QSharedPointer<GroupManager> m_groupManager;
    QSharedPointer<GlobalsManager> m_globalsManager;
    QExplicitlySharedDataPointer<OptionsManager> m_optionsManager;
    QSharedPointer<FileTransferManager> m_transferManager;
    QSharedPointer<SocialPlatformManager> m_socialPlatformManager;
    QSharedPointer<LocationManager> m_locationManager;
    QSharedPointer<SpImageManager> m_spImageManager;
    QSharedPointer<NfcManager> m_nfcManager;
    QSharedPointer<JsonStream> m_jsonStream;
    QSharedPointer<StreamQueue> m_streamQueue;
    QSharedPointer<AvatarManager> m_avatarManager;
    QSharedPointer<ChannelImageManager> m_channelImageManager;
    QSharedPointer<CoreNotices> m_coreNotices;
    QSharedPointer<RequestRefusals> m_coreRefusals;
    QSharedPointer<RequestRefusals> m_groupRefusals;
    QSharedPointer<iface::Realm> m_realm;
};

}  // namespace pav

#endif

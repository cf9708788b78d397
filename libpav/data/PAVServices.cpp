#include "pav/PAVServices.h"

#include "iface/Realm.h"
#include "pav/AppServices.h"
#include "pav/AvatarManager.h"
#include "pav/ChannelImageManager.h"
#include "pav/ChannelManager.h"
#include "pav/ContactManager.h"
#include "pav/ConversationManager.h"
#include "pav/CoreNotices.h"
#include "pav/FileTransferManager.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/IgnoreManager.h"
#include "pav/JsonStream.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/LocationManager.h"
#include "pav/Log.h"
#include "pav/NfcManager.h"
#include "pav/OptionsManager.h"
#include "pav/PPSManager.h"
#include "pav/RecentUpdateManager.h"
#include "pav/RequestManager.h"
#include "pav/RequestRefusals.h"
#include "pav/SocialPlatformManager.h"
#include "pav/SpImageManager.h"
#include "pav/SparseApiMultiplexer.h"
#include "pav/StatusManager.h"
#include "pav/StreamQueue.h"

#include <cstring>
#include <tuple>

namespace pav {

struct PAVServices::PipeRow {
    const char* getter;
    const char* path;
    // Also the label of the pipe's incoming-message lines.
    const char* name;
    const char* pipeName;
};

namespace {

PAVServices::ConstructionHook& constructionHook() {
    static PAVServices::ConstructionHook st_hook;
    return st_hook;
}

QString& keptFolder() {
    static QString st_folder;
    return st_folder;
}

const char* const st_listMessages[] = {"listAdd", "listAll", "listChange", "listChunk", "listElements", "listRemove"};
const char* const st_streamMessages[] = {"stream", "streamError"};

template <std::size_t N>
bool named(const char* name, const char* const (&names)[N]) {
    for (const char* candidate : names)
        if (std::strcmp(name, candidate) == 0) return true;
    return false;
}

// Names, list types, ids, counts and the "last" flag only: no element value reaches the log.
QString incomingLine(const QString& label, const iface::JsonReaderAttribute& message) {
    const char* const name = message.key().name ? message.key().name : "";
    QString line = QStringLiteral("Incoming JSON (") + label + QStringLiteral("): ") + QString::fromUtf8(name);
    const iface::JsonReaderNode value = message.toNode();
    QString id;
    iface::JsonReaderAttribute(value, "id").read(id);
    if (named(name, st_listMessages)) {
        QString type;
        iface::JsonReaderAttribute(value, "type").read(type);
        line += QStringLiteral(" type=") + type;
        if (!id.isEmpty()) line += QStringLiteral(", id=") + id;
        const iface::JsonReaderNode elements = iface::JsonReaderAttribute(value, "elements").toNode();
        if (elements.found()) line += QStringLiteral(", ") + QString::number(elements.length()) + " element(s)";
    } else if (named(name, st_streamMessages)) {
        line += QStringLiteral(", id=") + id;
        if (std::strcmp(name, "stream") == 0) {
            bool last = false;
            iface::JsonReaderAttribute(value, "last").read(last);
            line += QStringLiteral(", last=") + (last ? "true" : "false");
        }
    }
    return line;
}

const char* const st_suffix = "?backlog=2048";

}  // namespace

QSharedPointer<PAVServices> PAVServices::create() {
    QSharedPointer<PAVServices> services(new PAVServices);
    services->createNfcManager();
    return services;
}

PAVServices::~PAVServices() {
    // A caller may keep a pipe: its loggers go now rather than with the QObject.
    for (const QSharedPointer<PPSManager>& pipe : {m_pavPipe, m_tuqPipe})
        if (pipe) pipe->unsubscribe(this);
}

void PAVServices::setConstructionHook(const ConstructionHook& hook) { constructionHook() = hook; }

void PAVServices::setKeptFolder(const QString& folder) { keptFolder() = folder; }

void PAVServices::prv_constructing(const char* getter) {
    if (constructionHook()) constructionHook()(getter);
}

template <class T, class... Getters>
QSharedPointer<T> PAVServices::prv_member(QSharedPointer<T>& slot, const char* getter, Getters... dependencies) {
    if (slot) return slot;
    // A braced list evaluates left to right: the dependencies come in the order given.
    const std::tuple<decltype((this->*dependencies)())...> arguments{(this->*dependencies)()...};
    prv_constructing(getter);
    // The slot stays empty when the constructor throws.
    slot = std::apply([](const auto&... argument) { return QSharedPointer<T>(new T(argument...)); }, arguments);
    return slot;
}

QSharedPointer<PPSManager> PAVServices::prv_pipe(QSharedPointer<PPSManager>& slot, const PipeRow& row) {
    if (slot) return slot;
    prv_constructing(row.getter);
    slot.reset(new PPSManager(row.path, row.name, row.pipeName, st_suffix));
    if (!keptFolder().isEmpty()) slot->keepIn(keptFolder() + QLatin1Char('/') + QLatin1String(row.name) + ".waiting");
    const QString label = QString::fromLatin1(row.name);
    slot->subscribe(this, QString(), [label](QObject*, const iface::JsonReaderAttribute& message) {
        PAV_LOG_BARE(LogFilter::Info) << incomingLine(label, message);
    });
    return slot;
}

QSharedPointer<PPSManager> PAVServices::pavPipe() {
    static const PipeRow st_row = {"pavPipe", "/pps/services/pavcore/pav", "pav", "pav"};
    return prv_pipe(m_pavPipe, st_row);
}

QSharedPointer<PPSManager> PAVServices::tuqPipe() {
    static const PipeRow st_row = {"tuqPipe", "/pps/services/wmgroups/tuq", "tuq", "tuq-pps"};
    return prv_pipe(m_tuqPipe, st_row);
}

QSharedPointer<ListApiMultiplexer> PAVServices::listApiMultiplexer() {
    return prv_member(m_listApiMultiplexer, "listApiMultiplexer", &PAVServices::pavPipe);
}

QSharedPointer<ListApiMultiplexer> PAVServices::tuqListApiMultiplexer() {
    return prv_member(m_tuqListApiMultiplexer, "tuqListApiMultiplexer", &PAVServices::tuqPipe);
}

QSharedPointer<SparseApiMultiplexer> PAVServices::sparseApiMultiplexer() {
    return prv_member(m_sparseApiMultiplexer, "sparseApiMultiplexer", &PAVServices::pavPipe);
}

QExplicitlySharedDataPointer<AppServices> PAVServices::appServices() {
    if (!m_appServices) {
        prv_constructing("appServices");
        m_appServices = QExplicitlySharedDataPointer<AppServices>(new AppServices);
    }
    return m_appServices;
}

QExplicitlySharedDataPointer<OptionsManager> PAVServices::optionsManager() {
    if (!m_optionsManager) {
        prv_constructing("optionsManager");
        m_optionsManager = QExplicitlySharedDataPointer<OptionsManager>(new OptionsManager);
    }
    return m_optionsManager;
}

QSharedPointer<ContactManager> PAVServices::contactManager() {
    return prv_member(m_contactManager, "contactManager", &PAVServices::listApiMultiplexer);
}

QSharedPointer<ChannelManager> PAVServices::channelManager() {
    return prv_member(m_channelManager, "channelManager", &PAVServices::listApiMultiplexer,
                      &PAVServices::sparseApiMultiplexer);
}

QSharedPointer<ConversationManager> PAVServices::conversationManager() {
    return prv_member(m_conversationManager, "conversationManager", &PAVServices::listApiMultiplexer);
}

QSharedPointer<RequestManager> PAVServices::requestManager() {
    return prv_member(m_requestManager, "requestManager", &PAVServices::listApiMultiplexer);
}

QSharedPointer<StatusManager> PAVServices::statusManager() {
    return prv_member(m_statusManager, "statusManager", &PAVServices::listApiMultiplexer);
}

QSharedPointer<RecentUpdateManager> PAVServices::recentUpdateManager() {
    return prv_member(m_recentUpdateManager, "recentUpdateManager", &PAVServices::listApiMultiplexer);
}

QSharedPointer<FileTransferManager> PAVServices::transferManager() {
    return prv_member(m_transferManager, "transferManager", &PAVServices::listApiMultiplexer);
}

QSharedPointer<IgnoreManager> PAVServices::ignoreManager() {
    return prv_member(m_ignoreManager, "ignoreManager", &PAVServices::listApiMultiplexer);
}

QSharedPointer<GlobalsManager> PAVServices::globalsManager() {
    return prv_member(m_globalsManager, "globalsManager", &PAVServices::listApiMultiplexer,
                      &PAVServices::statusManager);
}

QSharedPointer<GroupManager> PAVServices::groupManager() {
    return prv_member(m_groupManager, "groupManager", &PAVServices::tuqListApiMultiplexer, &PAVServices::contactManager,
                      &PAVServices::globalsManager);
}

QSharedPointer<LocationManager> PAVServices::locationManager() {
    return prv_member(m_locationManager, "locationManager", &PAVServices::listApiMultiplexer);
}

QSharedPointer<SocialPlatformManager> PAVServices::socialPlatformManager() {
    return prv_member(m_socialPlatformManager, "socialPlatformManager", &PAVServices::listApiMultiplexer,
                      &PAVServices::contactManager, &PAVServices::pavPipe);
}

QSharedPointer<SpImageManager> PAVServices::spImageManager() {
    return prv_member(m_spImageManager, "spImageManager", &PAVServices::jsonStream, &PAVServices::streamQueue,
                      &PAVServices::socialPlatformManager);
}

QSharedPointer<NfcManager> PAVServices::nfcManager() { return m_nfcManager; }

void PAVServices::createNfcManager() {
    // The slot keeps what it holds when the construction throws.
    QSharedPointer<NfcManager> made;
    prv_member(made, "nfcManager", &PAVServices::listApiMultiplexer, &PAVServices::globalsManager,
               &PAVServices::optionsManager);
    m_nfcManager = made;
}

QSharedPointer<JsonStream> PAVServices::jsonStream() {
    if (!m_jsonStream) {
        // On the pipe that the core list multiplexer holds.
        const QSharedPointer<JsonPipe> pipe = listApiMultiplexer()->pipe();
        prv_constructing("jsonStream");
        m_jsonStream.reset(new JsonStream(pipe));
    }
    return m_jsonStream;
}

QSharedPointer<StreamQueue> PAVServices::streamQueue() {
    return prv_member(m_streamQueue, "streamQueue", &PAVServices::realm);
}

QSharedPointer<AvatarManager> PAVServices::avatarManager() {
    return prv_member(m_avatarManager, "avatarManager", &PAVServices::contactManager, &PAVServices::globalsManager,
                      &PAVServices::jsonStream, &PAVServices::streamQueue);
}

QSharedPointer<ChannelImageManager> PAVServices::channelImageManager() {
    return prv_member(m_channelImageManager, "channelImageManager", &PAVServices::channelManager);
}

QSharedPointer<CoreNotices> PAVServices::coreNotices() {
    return prv_member(m_coreNotices, "coreNotices", &PAVServices::pavPipe);
}

QSharedPointer<RequestRefusals> PAVServices::coreRefusals() {
    return prv_member(m_coreRefusals, "coreRefusals", &PAVServices::pavPipe);
}

QSharedPointer<RequestRefusals> PAVServices::groupRefusals() {
    return prv_member(m_groupRefusals, "groupRefusals", &PAVServices::tuqPipe);
}

QSharedPointer<iface::Realm> PAVServices::realm() {
    if (!m_realm) {
        prv_constructing("realm");
        m_realm = iface::Realm::getDefault();
    }
    return m_realm;
}

}  // namespace pav

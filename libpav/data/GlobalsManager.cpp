#include "pav/GlobalsManager.h"

#include "pav/GlobalVarsJsonAdapter.h"
#include "pav/Log.h"
#include "pav/MetaType.h"
#include "pav/SetupState.h"
#include "pav/StatusManager.h"
#include "pav/detail/ListSupport.h"

#include <QtCore/QTemporaryFile>

namespace pav {

namespace {

const QString st_listType = QStringLiteral("global");
const QString st_profile = QStringLiteral("profile");
const QString st_statusMessageId = QStringLiteral("statusMessageId");
const QString st_setupState = QStringLiteral("setupState");

}  // namespace

GlobalsManager::GlobalsManager(QSharedPointer<ListApiMultiplexer> multiplexer, QSharedPointer<StatusManager> statuses)
    : m_statuses(std::move(statuses)),
      m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_adapter(new GlobalVarsJsonAdapter),
      m_globals(Map::create(m_multiplexer, m_adapter, st_listType, QString())),
      m_setupError(iface::WritableObservableValue<QString>::create()) {
    const QSharedPointer<JsonPipe> pipe = m_multiplexer->pipe();
    pipe->subscribe(this, QStringLiteral("setupError"),
                    [this](QObject*, const iface::JsonReaderAttribute& message) { prv_setupError(message); });
    pipe->subscribe(this, QStringLiteral("channelOwnerProfileUpdateError"),
                    [this](QObject*, const iface::JsonReaderAttribute& message) { prv_ownerProfileError(message); });
}

GlobalsManager::~GlobalsManager() {
    m_multiplexer->pipe()->unsubscribe(this);
    m_setupError = SetupError();
    m_held.clear();
    m_globals.reset();
    m_avatarCopy.reset();
}

GlobalsManager::Map::Loader::Value GlobalsManager::prv_held(const QString& name) {
    auto held = m_held.find(name);
    if (held == m_held.end()) held = m_held.insert(name, m_globals->loaderValue(name));
    return held.value();
}

QVariant GlobalsManager::prv_read(const QString& name) { return prv_held(name).get().value; }

bool GlobalsManager::prv_flag(const QString& name) { return prv_read(name).toBool(); }

SetupStateType::Type GlobalsManager::setupState() { return prv_read(st_setupState).value<SetupState>().state(); }

SetupStateProgressMessage::Type GlobalsManager::setupProgressMessage() {
    return prv_read(st_setupState).value<SetupState>().progressMessage();
}

bool GlobalsManager::isSetupComplete() { return setupState() == SetupStateType::Success; }

int GlobalsManager::wmidState() {
    static const char* const st_states[] = {"Verified", "Known", "Unknown"};
    const QString credentials = prv_read(QStringLiteral("wmidState")).toString();
    for (int code = 0; code < 3; ++code)
        if (credentials == QLatin1String(st_states[code])) return code;
    return 3;
}

QString GlobalsManager::localPin() { return prv_read(QStringLiteral("localPin")).toString(); }

Contact GlobalsManager::profile() { return prv_withStatus(prv_read(st_profile).value<Contact>()); }

Contact GlobalsManager::prv_withStatus(Contact contact) {
    const int selected = statusMessageId();
    const StatusType entry = m_statuses->status(selected, -1);
    if (entry.id() == selected) contact.setCurrentStatus(entry.status()).setShowBusy(entry.showBusy());
    return contact;
}

int GlobalsManager::statusMessageId() { return prv_read(st_statusMessageId).toInt(); }

int GlobalsManager::defaultCategory() {
    const QVariant value = prv_read(QStringLiteral("defaultCategory"));
    return value.isNull() ? 1 : value.toInt();
}

ChannelOwnerProfile GlobalsManager::channelOwnerProfile() {
    return prv_read(QStringLiteral("channelOwnerProfile")).value<ChannelOwnerProfile>();
}

bool GlobalsManager::keepChatHistory() { return prv_flag(QStringLiteral("keepChatHistory")); }
bool GlobalsManager::nowPlayingMessageEnabled() { return prv_flag(QStringLiteral("nowPlayingMessageEnabled")); }
bool GlobalsManager::hasNewMessage() { return prv_flag(QStringLiteral("hasNewMessage")); }
bool GlobalsManager::hasNewUpdate() { return prv_flag(QStringLiteral("hasNewUpdate")); }
bool GlobalsManager::hasNewInvite() { return prv_flag(QStringLiteral("hasNewInvite")); }
bool GlobalsManager::hasNewChannelUpdate() { return prv_flag(QStringLiteral("hasNewChannelUpdate")); }

int GlobalsManager::isMe(const QString& userUri) {
    const Map::Loader::Value entry = prv_held(st_profile);
    switch (entry->state()) {
    case Map::LoaderValue::Loaded: return profile().uri() == userUri ? Me : NotMe;
    case Map::LoaderValue::NotFound: PAV_LOG(2) << "Calling \"isMe\" error, illegal state"; return NotMe;
    default: return Undecided;
    }
}

bool GlobalsManager::hasPendingGlobals() {
    for (const QString& name : m_globals->loader().keys()) {
        const Map::LoaderValue* const entry = m_globals->loader().find(name);
        if (entry && entry->state() == Map::LoaderValue::Pending) return true;
    }
    return false;
}

void GlobalsManager::prv_request(const GlobalVar& global, bool own) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestListChange");
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array))
        m_adapter->toJson(global, elements);
    detail::sendListRequest(*m_multiplexer->pipe(), request, st_listType, QString(), own);
}

void GlobalsManager::setKeepChatHistory(bool value) { prv_request({QStringLiteral("keepChatHistory"), value}); }

void GlobalsManager::setNowPlayingMessageEnabled(bool value) {
    prv_request({QStringLiteral("nowPlayingMessageEnabled"), value});
}

void GlobalsManager::prv_clearFlag(const QString& name) {
    // Pav clears what the user has seen: its own request.
    if (prv_flag(name)) prv_request({name, false}, true);
}

void GlobalsManager::clearHasNewMessage() { prv_clearFlag(QStringLiteral("hasNewMessage")); }
void GlobalsManager::clearHasNewUpdate() { prv_clearFlag(QStringLiteral("hasNewUpdate")); }
void GlobalsManager::clearHasNewInvite() { prv_clearFlag(QStringLiteral("hasNewInvite")); }
void GlobalsManager::clearHasNewChannelUpdate() { prv_clearFlag(QStringLiteral("hasNewChannelUpdate")); }

void GlobalsManager::sendWindowState(const QString& state) { m_requests.sendOwn("windowState", {{"state", state}}); }

void GlobalsManager::sendBarcodeScreenState(const QString& hash, bool visible) {
    m_requests.sendOwn("barcodeScreenState",
                       {{"hash", hash}, {"state", visible ? QStringLiteral("Visible") : QStringLiteral("Closed")}});
}

void GlobalsManager::clearSystemNotifications() {
    m_requests.sendOwn(Requests::make("clearSystemNotifications", JsonWriter::Null));
}

void GlobalsManager::setStatusMessageId(int id) { prv_request({st_statusMessageId, id}); }

void GlobalsManager::setProfile(Contact profile) { prv_request({st_profile, variantOf(prv_withStatus(profile))}); }

void GlobalsManager::setChannelOwnerProfile(const ChannelOwnerProfile& profile) {
    prv_request({QStringLiteral("channelOwnerProfile"), variantOf(profile)});
}

void GlobalsManager::prv_ownerProfileError(const iface::JsonReaderAttribute& message) {
    ChannelOwnerProfileError error;
    fromJson(error, message);
    emit channelOwnerProfileError(error);
}

}  // namespace pav

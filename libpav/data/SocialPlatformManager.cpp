#include "pav/SocialPlatformManager.h"

#include "iface/CachedObservableList.h"
#include "iface/FilteredList.h"
#include "iface/SortedList.h"
#include "pav/ContactManager.h"
#include "pav/JsonWriter.h"
#include "pav/Log.h"
#include "pav/PPSManager.h"
#include "pav/ProfileBoxItemJsonAdapter.h"
#include "pav/ProfileBoxJsonAdapter.h"
#include "pav/TPADownloadInvitationJsonAdapter.h"
#include "pav/TpaJoinInvitationJsonAdapter.h"
#include "pav/TpaJsonAdapter.h"

#include <QtCore/QDebug>

#include <iterator>

namespace pav {

namespace {

template <class List, class Adapter>
typename List::Handle createList(const QSharedPointer<ListApiMultiplexer>& multiplexer, const char* type) {
    return List::create(multiplexer, QSharedPointer<Adapter>::create(), QString::fromLatin1(type), QString(), true);
}

void logFilter(const char* name, const QString& uri, const Contact& contact, bool result) {
    PAV_LOG_BARE(1) << name << uri << "[Contact]:" << contact << "\" FilterContains:" << result
                    << " Apps:" << contact.installedApps();
}

// An answer to an invitation: accepted or declined, and the flags written after "id".
struct Answer {
    bool accept;
    bool ignoreApplication;
    bool ignoreContact;
};

template <std::size_t N>
const Answer* answerOf(int value, const Answer (&table)[N]) {
    return value >= 0 && std::size_t(value) < N ? table + value : nullptr;
}

}  // namespace

SocialPlatformManager::SocialPlatformManager(QSharedPointer<ListApiMultiplexer> listMultiplexer,
                                             QSharedPointer<ContactManager> contactManager,
                                             QSharedPointer<PPSManager> corePipe)
    : m_contactManager(std::move(contactManager)),
      m_downloadInvitations([listMultiplexer] {
          return createList<DownloadInvitations, TPADownloadInvitationJsonAdapter>(listMultiplexer,
                                                                                   "tpaDownloadInvitation");
      }),
      m_joinInvitations([listMultiplexer] {
          return createList<JoinInvitations, TpaJoinInvitationJsonAdapter>(listMultiplexer, "tpaJoinInvitation");
      }),
      m_profileBoxes(
          [listMultiplexer] { return createList<ProfileBoxes, ProfileBoxJsonAdapter>(listMultiplexer, "profileBox"); }),
      m_profileBoxItems([listMultiplexer] {
          return createList<ProfileBoxItems, ProfileBoxItemJsonAdapter>(listMultiplexer, "profileBoxItem");
      }),
      m_tpas([listMultiplexer] { return createList<Tpas, TpaJsonAdapter>(listMultiplexer, "tpa"); }),
      m_gidToTpaMap(new GidToTpaMap(m_tpas.get())),
      m_platformIgnoredUsers([listMultiplexer] {
          return IgnoredUsers::create(listMultiplexer, BasicJsonAdapter<QString>::create(),
                                      QStringLiteral("platformIgnoredUsers"), QString(), true);
      }),
      m_listMultiplexer(listMultiplexer),
      m_requests(m_listMultiplexer->pipe()->requests()),
      m_corePipe(std::move(corePipe)) {
    const struct {
        const char* name;
        Handler handler;
    } handlers[] = {
        {"requestPickerResponse", &SocialPlatformManager::requestPickerResponseHandler},
        {"contactPicker", &SocialPlatformManager::handleInvokeContactPicker},
        {"contactInvitation", &SocialPlatformManager::handleInvokeComposeSheet},
        {"contactChat", &SocialPlatformManager::handleInvokeContactChat},
    };
    for (const auto& row : handlers) {
        const Handler handler = row.handler;
        m_listMultiplexer->pipe()->subscribe(
            this, QString::fromLatin1(row.name),
            [this, handler](QObject*, const iface::JsonReaderAttribute& value) { (this->*handler)(value); });
    }
}

SocialPlatformManager::~SocialPlatformManager() = default;

SocialPlatformManager::Tpas::Handle SocialPlatformManager::tpas() { return m_tpas.get(); }
SocialPlatformManager::JoinInvitations::Handle SocialPlatformManager::tpaJoinInvitations() {
    return m_joinInvitations.get();
}
SocialPlatformManager::DownloadInvitations::Handle SocialPlatformManager::tpaDownloadInvitations() {
    return m_downloadInvitations.get();
}
SocialPlatformManager::ProfileBoxes::Handle SocialPlatformManager::profileBoxes() { return m_profileBoxes.get(); }
SocialPlatformManager::ProfileBoxItems::Handle SocialPlatformManager::allProfileBoxItems() {
    return m_profileBoxItems.get();
}
SocialPlatformManager::IgnoredUsers::Handle SocialPlatformManager::platformIgnoredUsers() {
    return m_platformIgnoredUsers.get();
}

Tpa SocialPlatformManager::tpa(const QString& uri) {
    if (uri.isEmpty()) return Tpa();
    return m_tpas.lookup()->valueForKey(uri);
}

TpaJoinInvitation SocialPlatformManager::tpaJoinInvitation(const QString& id) {
    if (id.isEmpty()) return TpaJoinInvitation();
    return m_joinInvitations.lookup()->valueForKey(id);
}

ProfileBoxItem SocialPlatformManager::profileBoxItem(const QString& itemId) {
    return m_profileBoxItems.lookup()->valueForKey(itemId);
}

QString SocialPlatformManager::tpaUriForGid(const QString& gid) {
    const iface::ObservableList<Tpa> list(tpas().data());
    const int size = list.size();
    for (int i = 0; i < size; ++i) {
        const Tpa tpa = list.at(i);
        if (tpa.gid() == gid) return tpa.uri();
    }
    return QString();
}

bool SocialPlatformManager::isInternalTpa(const QString& gid) {
    const Tpa tpa = m_gidToTpaMap.get(gid);
    return !tpa.gid().isEmpty() && tpa.isInternal();
}

bool SocialPlatformManager::isTpaListLoading() { return m_tpas.lookup()->isLoading(); }

bool SocialPlatformManager::isProfileBoxItemListLoading() { return m_profileBoxItems.lookup()->isLoading(); }

bool SocialPlatformManager::isItemOfBox(const ProfileBoxItem& item, const QString& boxId) {
    return item.parentBoxId() == boxId;
}

bool SocialPlatformManager::isNewerProfileBoxItem(const ProfileBoxItem& a, const ProfileBoxItem& b) {
    return b.timestamp() < a.timestamp();
}

SocialPlatformManager::ItemView SocialPlatformManager::profileBoxItems(const QString& boxId) {
    if (boxId.isEmpty()) return iface::ObservableListImpl<ProfileBoxItem>::create();
    const ItemView cached = iface::CachedObservableList<ProfileBoxItem>::create(ItemView(allProfileBoxItems().data()));
    const ItemView filtered = iface::FilteredList<ProfileBoxItem>::create(
        cached, [boxId](const ProfileBoxItem& item) { return isItemOfBox(item, boxId); });
    return iface::SortedList<ProfileBoxItem>::create(filtered, &SocialPlatformManager::isNewerProfileBoxItem);
}

bool SocialPlatformManager::filterContactsWithGid(const Contact& contact, const QString& uri) {
    const bool result = contact.installedApps().contains(uri);
    logFilter("filterContactsWithGid:", uri, contact, result);
    return result;
}

bool SocialPlatformManager::filterContactsWithoutGid(const Contact& contact, const QString& uri) {
    const bool result = !contact.installedApps().contains(uri);
    logFilter("filterContactsWithoutGid:", uri, contact, result);
    return result;
}

SocialPlatformManager::Contacts SocialPlatformManager::getContactsForGid(const QString& gid, bool withoutApp) {
    PAV_LOG_BARE(1) << "getContactsForGid()";
    const QString uri = m_gidToTpaMap.get(gid).uri();
    const auto predicate =
        withoutApp ? &SocialPlatformManager::filterContactsWithoutGid : &SocialPlatformManager::filterContactsWithGid;
    return iface::FilteredList<Contact>::create(m_contactManager->contacts(),
                                                [predicate, uri](const Contact& c) { return predicate(c, uri); });
}

void SocialPlatformManager::tagClicked(const QString& tpaUri) { m_requests.send("tagClicked", {{"tpaUri", tpaUri}}); }

void SocialPlatformManager::profileBoxClicked(const QString& boxId) {
    m_requests.send("profileBoxClicked", {{"boxId", boxId}});
}

void SocialPlatformManager::profileBoxItemClicked(const QString& itemId) {
    m_requests.send("profileBoxItemClicked", {{"itemId", itemId}});
}

void SocialPlatformManager::requestProfileBoxItems(const QString& userUri) {
    m_requests.send("requestProfileBoxItems", {{"userUri", userUri}});
}

void SocialPlatformManager::requestTpaIcon(const QString& tpaUri, const QString& streamId) {
    m_requests.send("requestTpaIcon", {{"tpaUri", tpaUri}, {"streamId", streamId}});
}

void SocialPlatformManager::requestProfileBoxImage(const QString& itemId, const QString& streamId) {
    m_requests.send("requestProfileBoxImage", {{"itemId", itemId}, {"streamId", streamId}});
}

void SocialPlatformManager::profileBoxItemsRead(const QList<ProfileBoxItem>& items) {
    const QSharedPointer<JsonWriter> request = Requests::make("profileBoxItemsRead");
    if (const QSharedPointer<JsonWriter> ids = request->addChild(QStringLiteral("ids"), JsonWriter::Array))
        for (const ProfileBoxItem& item : items) ids->addAttribute(QString(), item.itemId());
    m_requests.send(request);
}

void SocialPlatformManager::markTpaDownloadInvitationRead(const QString& id) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestListChange");
    request->addAttribute(QStringLiteral("type"), QStringLiteral("tpaDownloadInvitation"));
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array)) {
        if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object)) {
            element->addAttribute(QStringLiteral("id"), id);
            element->addAttribute(QStringLiteral("read"), true);
        }
    }
    m_requests.send(request);
}

void SocialPlatformManager::prv_sendAnswer(const QSharedPointer<JsonWriter>& request, bool ignoreApplication,
                                           bool ignoreContact, const QString& id) {
    request->addAttribute(QStringLiteral("id"), id);
    if (ignoreApplication) request->addAttribute(QStringLiteral("ignoreApplication"), true);
    if (ignoreContact) request->addAttribute(QStringLiteral("ignoreContact"), true);
    m_requests.send(request);
}

void SocialPlatformManager::respondToJoinInvitation(const QString& id, JoinResponse response) {
    static const Answer answers[] = {
        {true, false, false},
        {false, false, false},
        {false, false, true},
        {false, true, false},
    };
    if (const Answer* answer = answerOf(response, answers))
        prv_sendAnswer(answer->accept ? Requests::make("tpaJoinAccept") : Requests::make("tpaJoinDecline"),
                       answer->ignoreApplication, answer->ignoreContact, id);
    else
        PAV_LOG(2) << "respondToJoinInvitation: no answer for" << int(response);
}

void SocialPlatformManager::respondToDownloadInvitation(const TpaDownloadInvitation& invitation,
                                                        DownloadResponse response) {
    static const Answer answers[] = {
        {true, false, false}, {false, false, false}, {false, false, true}, {false, true, false}, {false, true, true},
    };
    if (const Answer* answer = answerOf(response, answers))
        prv_sendAnswer(answer->accept ? Requests::make("tpaDownloadAccept") : Requests::make("tpaDownloadDecline"),
                       answer->ignoreApplication, answer->ignoreContact, invitation.id());
    else
        PAV_LOG(2) << "respondToDownloadInvitation: no answer for" << int(response);
}

void SocialPlatformManager::removeProfileBoxItem(const QString& itemId) { allProfileBoxItems()->requestRemove(itemId); }

void SocialPlatformManager::unignorePlatformUser(const QString& uri) { platformIgnoredUsers()->requestRemove(uri); }

}  // namespace pav

#include "pav/ContactManager.h"

#include "iface/ComputedList.h"
#include "iface/ContainsItem.h"
#include "iface/ObservableTracker.h"
#include "pav/EcoIdUserMap.h"
#include "pav/JsonPipe.h"
#include "pav/RequestAllContactsHandler.h"
#include "pav/detail/ListSupport.h"

namespace pav {

ContactManager::ContactManager(QSharedPointer<ListApiMultiplexer> multiplexer, int allContactsTimeoutMs)
    : m_contactUris([this] { return createContactUriList(); }),
      m_users(Users::create(multiplexer, StructJsonAdapter<Contact, QString>::create(QStringLiteral("uri")),
                            QStringLiteral("user"), QString())),
      m_contactsHolder(iface::ObservableListImpl<Contact>::create()),
      m_contacts([this] { return createContacts(); }),
      m_multiplexer(std::move(multiplexer)),
      m_requests(m_multiplexer->pipe()->requests()),
      m_categories([this] { return createCategoryList(); }),
      m_categoryContents([this](int id) { return createCategoryContents(id); }) {
    m_allContactsTimer.setSingleShot(true);
    m_allContactsTimer.setInterval(allContactsTimeoutMs);
    connect(&m_allContactsTimer, &QTimer::timeout, this, [this] { allContactsOverdue(); });
    requestAllContacts();
    m_multiplexer->pipe()->subscribe(
        this, QLatin1String(resynchMessage),
        [this](QObject*, const iface::JsonReaderAttribute&) { finishAllContactsRequest(); });
}

ContactManager::~ContactManager() {
    m_multiplexer->pipe()->unsubscribe(this);
    if (!m_cookie.isEmpty()) m_multiplexer->unregisterHandler(m_allContactsHandler.data());
}

void ContactManager::requestAllContacts() {
    if (!m_cookie.isEmpty()) return;
    m_users->setRequestsHeld(true);
    // From the counter of the maps' cookies, so that no element request of list "user" shares it.
    m_cookie = detail::nextCookie();
    if (!m_allContactsHandler) m_allContactsHandler.reset(new RequestAllContactsHandler(this));
    const QSharedPointer<JsonWriter> request = Requests::make("requestAllContacts");
    request->addAttribute(QStringLiteral("cookie"), m_cookie);
    m_requests.send(request);
    m_multiplexer->registerHandler(QStringLiteral("user"), QString(), m_allContactsHandler.data());
    m_allContactsTimer.start();
}

void ContactManager::setAllContacts(const QList<Contact>& contacts) {
    const int limit = m_users->retentionLimit();
    m_users->setRetentionLimit(contacts.size());
    QStringList uris;
    for (const Contact& contact : contacts) uris.append(contact.uri());
    m_users->store(contacts);
    const Contacts list = this->contacts();
    if (list != m_contactsHolder) m_contactsHolder = list;
    contactUris()->replaceAll(uris);
    m_users->setRetentionLimit(limit);
    finishAllContactsRequest();
}

void ContactManager::finishAllContactsRequest() {
    if (m_cookie.isEmpty()) return;
    m_allContactsTimer.stop();
    m_cookie.clear();
    m_multiplexer->unregisterHandler(m_allContactsHandler.data());
    m_users->setRequestsHeld(false);
}

void ContactManager::allContactsOverdue() {
    if (m_cookie.isEmpty()) return;
    UriList* const waiting = m_contactUris.peek();
    finishAllContactsRequest();
    // A list made during the cycle asked for nothing: it would wait for good.
    if (waiting && waiting->isLoading()) waiting->requestListAll();
}

ContactManager::UriList::Handle ContactManager::createContactUriList() {
    return UriList::create(m_multiplexer, BasicJsonAdapter<QString>::create(), QStringLiteral("contact"), QString(),
                           m_cookie.isEmpty());
}

ContactManager::Contacts ContactManager::createContacts() { return contactsForUris(Uris(contactUris().data())); }

ContactManager::Contacts ContactManager::contacts() { return m_contacts.get(); }

ContactManager::UriList::Handle ContactManager::contactUris() { return m_contactUris.get(); }

ContactManager::Contacts ContactManager::contactsForUris(const Uris& uris) {
    return iface::ComputedList<QString, Contact>::create(uris, [this](const QString& uri) { return contact(uri); });
}

Contact ContactManager::contact(const QString& uri) {
    if (uri.isEmpty()) return Contact();
    iface::ObservableTracker::noteRead(m_users.data());
    Contact value = m_users->value(uri).get();
    // The list of all contacts and the account-id map tell placeholders apart by URI.
    if (value.isPlaceholder() && value.uri().isEmpty()) value.setUri(uri);
    return value;
}

int ContactManager::contactLoadState(const QString& uri) {
    if (uri.isEmpty()) return Users::LoaderValue::NotFound;
    iface::ObservableTracker::noteRead(m_users.data());
    return m_users->loaderValue(uri)->state();
}

int ContactManager::contactPresence(const QString& uri) { return m_contactUris.lookup()->containsKey(uri); }

bool ContactManager::contactsLoading() {
    if (m_allLoaded) return false;
    if (m_contactUris.lookup()->isLoading()) return true;
    if (!m_placeholderWatchCreated) {
        m_placeholderWatch = iface::ContainsItem<Contact>::create(
            contacts(), [](const Contact& contact) { return contact.isPlaceholder(); });
        m_placeholderWatchCreated = true;
    }
    const bool loading = m_placeholderWatch.get();
    if (!loading) m_allLoaded = true;
    return loading;
}

QSharedPointer<EcoIdUserMap> ContactManager::ecoIdUserMap() {
    if (!m_ecoIdUserMap) m_ecoIdUserMap.reset(new EcoIdUserMap(contacts()));
    return m_ecoIdUserMap;
}

QString ContactManager::userUriForEcoId(const QString& ecoId) { return ecoIdUserMap()->userUri(ecoId); }

int ContactManager::ecoIdPresence(const QString& ecoId) {
    if (contactsLoading()) return 2;
    return ecoIdUserMap()->lookupStatus(ecoId);
}

void ContactManager::removeContact(const QString& uri, bool ignore) {
    const QSharedPointer<JsonWriter> request = Requests::make("contactRemove");
    request->addAttribute(QStringLiteral("uri"), uri);
    if (ignore) request->addAttribute(QStringLiteral("ignore"), true);
    m_requests.send(request);
}

void ContactManager::blockRecentUpdates(const QString& uri) {
    if (contact(uri).blockRecentUpdates()) return;
    prv_sendUserChange(uri,
                       [](JsonWriter& element) { element.addAttribute(QStringLiteral("blockRecentUpdates"), true); });
}

void ContactManager::unblockRecentUpdates(const QString& uri) {
    prv_sendUserChange(uri,
                       [](JsonWriter& element) { element.addAttribute(QStringLiteral("blockRecentUpdates"), false); });
}

void ContactManager::setNickname(const QString& uri, const QString& nickname) {
    const Contact current = contact(uri);
    if (current.nickname() == nickname || current.name() == nickname) return;
    prv_sendUserChange(
        uri, [&nickname](JsonWriter& element) { element.addAttribute(QStringLiteral("nickname"), nickname); });
}

void ContactManager::prv_sendUserChange(const QString& uri, const std::function<void(JsonWriter&)>& member) {
    const QSharedPointer<JsonWriter> request = Requests::make("requestListChange");
    request->addAttribute(QStringLiteral("type"), QStringLiteral("user"));
    if (const QSharedPointer<JsonWriter> elements = request->addChild(QStringLiteral("elements"), JsonWriter::Array))
        if (const QSharedPointer<JsonWriter> element = elements->addChild(QString(), JsonWriter::Object)) {
            element->addAttribute(QStringLiteral("uri"), uri);
            member(*element);
        }
    m_requests.send(request);
}

}  // namespace pav

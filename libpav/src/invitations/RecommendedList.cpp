#include "pavui/invitations/RecommendedList.h"

#include "platform/pim/contacts/ContactService.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QCoreApplication>
#include <QtCore/QThread>

namespace pavui {
namespace {

const int st_limit = 100;
const int st_excludedAccount = 13;

// A load that outlives its list lets the service go on the pool's thread: it is deleted on the UI thread.
void prv_deleteOnUiThread(QObject* object) {
    QCoreApplication* const app = QCoreApplication::instance();
    if (!app || app->thread() == QThread::currentThread())
        delete object;
    else
        QMetaObject::invokeMethod(
            app, [object] { delete object; }, Qt::QueuedConnection);
}

}  // namespace

RecommendedList::RecommendedList()
    : m_service(new wm::pim::contacts::ContactService, &prv_deleteOnUiThread),
      m_loading(iface::WritableObservableValue<bool>::create(true)) {
    using wm::pim::contacts::ContactService;
    const auto reload = [this] { prv_load(); };
    connect(m_service.data(), &ContactService::contactsAdded, this, reload);
    connect(m_service.data(), &ContactService::contactsDeleted, this, reload);
    connect(m_service.data(), &ContactService::contactsChanged, this, reload);
    connect(m_service.data(), &ContactService::contactSyncCompleted, this, reload);
    connect(m_service.data(), &ContactService::contactsReset, this, reload);
    connect(&m_watcher, &QFutureWatcher<QList<Contact>>::finished, this, [this] { prv_loaded(); });
    prv_load();
}

RecommendedList::~RecommendedList() = default;

int RecommendedList::size() const { return m_contacts.size(); }

RecommendedList::Contact RecommendedList::at(int index) const {
    return index >= 0 && index < m_contacts.size() ? m_contacts.at(index) : Contact();
}

void RecommendedList::prv_load() {
    using namespace wm::pim::contacts;
    const QSharedPointer<ContactService> service = m_service;
    m_watcher.setFuture(QtConcurrent::run([service] {
        ContactListFilters filters;
        filters.setLimit(st_limit);
        filters.setHasKindSubkind(AttributeKind::InstantMessaging, AttributeSubKind::Pin);
        filters.setExcludeAccount(st_excludedAccount);
        return service->contacts(filters);
    }));
}

void RecommendedList::prv_loaded() {
    const QFuture<QList<Contact>> future = m_watcher.future();
    if (future.isCanceled() || future.resultCount() == 0) return;
    m_contacts = future.result();
    m_loading->set(false);
    notifyItemsChanged(Mapper());
}

}  // namespace pavui

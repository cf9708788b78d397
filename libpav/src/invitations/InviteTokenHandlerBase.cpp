#include "pavui/invitations/InviteTokenHandlerBase.h"

#include "pav/Log.h"
#include "platform/pim/contacts/ContactService.h"

#include <QtConcurrent/QtConcurrentRun>

namespace pavui {

namespace {

QVariantMap prv_data(InviteTokenHandlerBase::TokenData* token) { return token->miscellaneous().toMap(); }

}  // namespace

InviteTokenHandlerBase::InviteTokenHandlerBase(TokenEntry* tokenEntry)
    : AbstractTokenHandler(tokenEntry), m_tokenEntry(tokenEntry) {
    setParent(tokenEntry);
    if (tokenEntry) tokenEntry->setTokenHandler(this);
    connect(&m_watcher, &QFutureWatcher<Contacts>::finished, this, &InviteTokenHandlerBase::handleWatcherFinished);
}

InviteTokenHandlerBase::~InviteTokenHandlerBase() = default;

void InviteTokenHandlerBase::provideLookup(TokenEntryEvent* event) {
    if (!event) return;
    const QFuture<Contacts> future = QtConcurrent::run(&InviteTokenHandlerBase::searchRemote, event->query());
    if (future != m_watcher.future()) m_watcher.setFuture(future);
    m_pendingEvent = event;
}

InviteTokenHandlerBase::Contacts InviteTokenHandlerBase::searchRemote(const QString& query) {
    wm::pim::contacts::ContactRemoteSearchFilters filters;
    filters.setSearchValue(query);
    if (wm::pim::contacts::ContactService().isRemoteSearchAvailable())
        return wm::pim::contacts::ContactService().searchRemote(filters);
    PAV_LOG(pav::LogFilter::Warning) << "ContactService().isRemoteSearchAvailable() = false";
    return Contacts();
}

void InviteTokenHandlerBase::handleWatcherFinished() {
    const QFuture<Contacts> future = m_watcher.future();
    handleLookupResults(future.resultCount() > 0 ? future.result() : Contacts());
}

bool InviteTokenHandlerBase::isDuplicate(TokenData* token) {
    if (!token || !m_tokenEntry) return false;
    const QVariantMap data = prv_data(token);
    for (TokenData* present : m_tokenEntry->tokens())
        if (present != token && prv_data(present) == data) return true;
    return false;
}

void InviteTokenHandlerBase::handleLookupResults(const Contacts&) {}

bool InviteTokenHandlerBase::appendIfUnique(QList<TokenData*>& list, TokenData* token) {
    if (!token) return false;
    const QVariantMap data = prv_data(token);
    for (TokenData* listed : list)
        if (prv_data(listed) == data) return false;
    if (isDuplicate(token)) return false;
    list.append(token);
    return true;
}

}  // namespace pavui

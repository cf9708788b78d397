#include "pav/EcoIdUserMap.h"

#include "iface/ObservableTracker.h"

namespace pav {

EcoIdUserMap::EcoIdUserMap(const Contacts& contacts)
    : m_contacts(contacts), m_idObservables([this](const QString& ecoId) { return createIdObservable(ecoId); }) {
    m_idObservables.setReleaseCallback([this](const QString& ecoId) { onIdReleased(ecoId); });
    m_listAdapter.reset(new iface::ObservableListImplFunctorAdapter(
        m_contacts.data(), [this](int i) { onContactAdded(i); }, [this](int i) { onContactUpdated(i); },
        [this](int i) { onContactRemoved(i); },
        [this](const iface::ObservableListBase::Mapper& m) { onContactsChanged(m); }));
}

EcoIdUserMap::~EcoIdUserMap() {
    // Id observables may outlive the map in the evaluations that read them.
    m_idObservables.setReleaseCallback({});
    m_listAdapter->detach();
}

QExplicitlySharedDataPointer<iface::ObservableImpl> EcoIdUserMap::createIdObservable(const QString&) {
    return QExplicitlySharedDataPointer<iface::ObservableImpl>(new iface::ObservableImpl);
}

QString EcoIdUserMap::userUri(const QString& ecoId) {
    int status = 1;
    return prv_lookup(ecoId, status);
}

int EcoIdUserMap::lookupStatus(const QString& ecoId) {
    int status = 1;
    prv_lookup(ecoId, status);
    return status;
}

QString EcoIdUserMap::prv_lookup(const QString& ecoId, int& status) {
    status = 1;
    if (ecoId.isEmpty()) return QString();
    // Held until the answer is known: a lookup outside any evaluation drops the tables only then.
    const QExplicitlySharedDataPointer<iface::ObservableImpl> watched = m_idObservables.get(ecoId);
    iface::ObservableTracker::noteRead(watched.data());
    rebuild();
    const QString uri = m_userByEcoId.value(ecoId);
    status = !uri.isEmpty() ? 0 : m_placeholders.isEmpty() ? 1 : 2;
    return uri;
}

void EcoIdUserMap::rebuild() {
    if (!m_invalid) return;
    m_invalid = false;
    iface::ObservableTracker::noteRead(m_contacts.data());
    for (int i = 0, n = m_contacts->size(); i < n; ++i) update(m_contacts->at(i));
}

void EcoIdUserMap::update(const Contact& contact) {
    const QString uri = contact.uri();
    const QString id = contact.ecoid();
    QString previous;
    const auto known = m_ecoIdByUser.constFind(uri);
    if (known != m_ecoIdByUser.constEnd()) {
        previous = known.value();
        const auto owner = m_userByEcoId.find(previous);
        if (owner != m_userByEcoId.end() && owner.value() == uri) m_userByEcoId.erase(owner);
    }
    if (contact.isPlaceholder()) {
        m_placeholders.insert(uri);
    } else if (m_placeholders.remove(uri) && m_placeholders.isEmpty()) {
        // Every unanswered lookup may have its final answer now.
        for (const QString& watched : m_idObservables.keys()) notifyId(watched);
    }
    m_ecoIdByUser.insert(uri, id);
    if (!id.isEmpty()) m_userByEcoId.insert(id, uri);
    if (!previous.isEmpty() && previous != id) notifyId(previous);
    notifyId(id);
}

void EcoIdUserMap::notifyId(const QString& ecoId) {
    // Nobody watches an id without a live observable.
    if (iface::ObservableImpl* watched = m_idObservables.find(ecoId)) {
        const QExplicitlySharedDataPointer<iface::ObservableImpl> hold(watched);
        watched->notifyObservers();
    }
}

void EcoIdUserMap::invalidate() {
    if (m_invalid) return;
    m_invalid = true;
    m_placeholders.clear();
    m_userByEcoId.clear();
    m_ecoIdByUser.clear();
}

void EcoIdUserMap::onIdReleased(const QString&) {
    if (m_idObservables.size() == 0) invalidate();
}

void EcoIdUserMap::onContactAdded(int index) {
    if (!m_invalid) update(m_contacts->at(index));
}

void EcoIdUserMap::onContactUpdated(int index) {
    if (!m_invalid) update(m_contacts->at(index));
}

void EcoIdUserMap::onContactRemoved(int) { invalidate(); }

void EcoIdUserMap::onContactsChanged(const iface::ObservableListBase::Mapper&) { invalidate(); }

}  // namespace pav

// The device contacts that carry a PIN (at most 100, none of account 13), in the address book's
// order. Loads on the Qt thread pool and takes each result on the UI thread as one whole-list
// change; reloads whenever the address book reports a change. A load still running when the list
// goes, or when a newer load starts, is dropped.
#ifndef PAVUI_RECOMMENDEDLIST_H
#define PAVUI_RECOMMENDEDLIST_H

#include "iface/ObservableListImpl.h"
#include "iface/WritableObservableValue.h"
#include "platform/pim/contacts/Contact.h"

#include <QtCore/QFutureWatcher>
#include <QtCore/QSharedPointer>

namespace wm::pim::contacts {
class ContactService;
}

namespace pavui {

class RecommendedList : public iface::ObservableListImpl<wm::pim::contacts::Contact> {
    Q_OBJECT
public:
    using Contact = wm::pim::contacts::Contact;
    using Handle = iface::ObservableList<Contact, RecommendedList>;

    RecommendedList();
    ~RecommendedList() override;
    static Handle create() { return Handle(new RecommendedList); }

    int size() const override;
    Contact at(int index) const override;
    QString className() const override { return QStringLiteral("RecommendedList"); }
    // Tracked: true until the first load finished.
    bool isLoading() const { return m_loading.get(); }

private:
    void prv_load();
    void prv_loaded();

    QSharedPointer<wm::pim::contacts::ContactService> m_service;
    QFutureWatcher<QList<Contact>> m_watcher;
    QList<Contact> m_contacts;
    iface::WritableObservableValue<bool>::Handle m_loading;
};

}  // namespace pavui

#endif

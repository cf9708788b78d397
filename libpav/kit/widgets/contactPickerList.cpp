#include "pavui/contactPickerList.h"

#include "iface/ObservableMonitor.h"
#include "iface/Search.h"
#include "pavui/comparators.h"

#include <QtCore/QObject>
#include <QtCore/QVariant>

#include <boost/bind/bind.hpp>

namespace pavui {

pav::Contact searchContact(const QString& text) {
    return pav::Contact(QString(), QString(), text, QString(), QString(), QString(), false, 0, QString(), false,
                        QString(), QString(), false, QString(), QStringList(), QString(), 0);
}

bool contactNotInList(QStringList list, pav::Contact contact) { return !list.contains(contact.uri()); }

ContactList contactPickerList(const ContactList& source, const QStringList& excluded, const ContactSearchKey& key,
                              const ContactSearchAlgorithm& algorithm) {
    if (excluded.isEmpty()) return iface::search(source, key, algorithm, contactLessThan);
    return iface::search(source, key, algorithm, boost::bind(contactNotInList, excluded, boost::placeholders::_1),
                         contactLessThan);
}

void updateAllAddedLabel(QObject* page, const ContactList& pickerList) {
    page->setProperty("visibleAllAddedLabel", pickerList.size() == 0);
}

iface::ObservableMonitor* allAddedLabelMonitor(QObject* page, const ContactList& pickerList,
                                               const QStringList& excluded) {
    if (excluded.isEmpty()) return nullptr;
    return iface::ObservableMonitor::create([page, pickerList] { updateAllAddedLabel(page, pickerList); }, page,
                                            QString(), true);
}

}  // namespace pavui

// The multiple contact picker's list: the offered contacts that match the typed text, less the
// excluded URIs, sorted by name ignoring case; and the label shown once every offered contact is
// excluded or filtered out.
#ifndef PAVUI_CONTACTPICKERVIEWS_H
#define PAVUI_CONTACTPICKERVIEWS_H

#include "iface/ObservableListImpl.h"
#include "iface/SearchAlgorithm.h"
#include "iface/SearchKey.h"
#include "pav/Contact.h"

#include <QtCore/QStringList>

class QObject;

namespace iface {
class ObservableMonitor;
}

namespace pavui {

using ContactList = iface::ObservableList<pav::Contact, iface::ObservableListImpl<pav::Contact>>;
using ContactSearchKey = iface::SearchKey<pav::Contact>;
using ContactSearchAlgorithm =
    iface::SearchAlgorithm<pav::Contact, iface::iEqual<pav::Contact>, boost::hash<pav::Contact>>;

// The contact a typed text searches for: the text as its display name, all else empty.
pav::Contact searchContact(const QString& text);
// True when the list does not hold the contact's URI (exact, case-sensitive).
bool contactNotInList(QStringList list, pav::Contact contact);

// Searched, filtered and sorted; the excluded URIs only filter when there are some.
ContactList contactPickerList(const ContactList& source, const QStringList& excluded, const ContactSearchKey& key,
                              const ContactSearchAlgorithm& algorithm);
// Sets the page's "visibleAllAddedLabel" to whether the picker list is empty (read tracked).
void updateAllAddedLabel(QObject* page, const ContactList& pickerList);
// The page's monitor of that label, a child of the page, first run posted at once; none (null)
// without excluded URIs.
iface::ObservableMonitor* allAddedLabelMonitor(QObject* page, const ContactList& pickerList,
                                               const QStringList& excluded);

}  // namespace pavui

#endif

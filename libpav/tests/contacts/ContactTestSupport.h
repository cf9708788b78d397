// Contacts, a name search over them and the key the tests type into, for the contact list tests.
#ifndef LIBPAV_TESTS_CONTACTTESTSUPPORT_H
#define LIBPAV_TESTS_CONTACTTESTSUPPORT_H

#include "iface/TextSearchAlgorithm.h"
#include "pavui/contactPickerList.h"

namespace pavtest {

inline pav::Contact person(const QString& uri, const QString& name, const QString& pin = QString()) {
    pav::Contact c;
    c.setUri(uri).setDisplayName(name);
    if (!pin.isEmpty()) c.setPins({pin});
    return c;
}

inline QStringList names(const pavui::ContactList& list) {
    QStringList out;
    for (int i = 0; i < list.size(); ++i) out << list.at(i).name();
    return out;
}

// The page's key and a name search (literal phrase at a word start, no emoticons).
struct ContactSearch {
    pavui::ContactSearchKey key = pavui::ContactSearchKey::create(pavui::searchContact(QString()));
    pavui::ContactSearchAlgorithm algorithm{
        new iface::TextSearchAlgorithm<pav::Contact>([](const pav::Contact& c) { return c.name(); }, {})};
    void type(const QString& text) const { key.set(pavui::searchContact(text)); }
};

}  // namespace pavtest

#endif

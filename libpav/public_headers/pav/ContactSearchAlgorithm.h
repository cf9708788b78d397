// The contact search: the typed text (the key contact's name), taken literally and ignoring case,
// must begin at a word start of the contact's name, white space normalised on both sides and the
// emoticons that begin the name's words ignored. The emoticons are read from the application's
// "emoticons/all_emoticons.xml" once, on the first match with a non-empty text.
#ifndef PAV_CONTACTSEARCHALGORITHM_H
#define PAV_CONTACTSEARCHALGORITHM_H

#include "iface/TextSearchAlgorithm.h"
#include "pav/Contact.h"

#include <cstddef>

namespace pav {

class ContactSearchAlgorithm : public iface::TextSearchAlgorithm<Contact> {
public:
    using Handle = iface::SearchAlgorithm<Contact, iface::iEqual<Contact>, boost::hash<Contact>>;

    ContactSearchAlgorithm();
    // With other emoticon texts (asked for once, as the file is).
    explicit ContactSearchAlgorithm(EmoticonSource emoticons);
    static Handle create() { return Handle(new ContactSearchAlgorithm); }
};

}  // namespace pav

namespace pavui {

// A contact's hash: boost's hash of its user URI, as the search's sets use.
std::size_t contactHash(const pav::Contact& contact);

}  // namespace pavui

#endif

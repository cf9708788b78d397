// What a service tells one UI client, read as it arrives and handed over once: each message's kind
// (its one member's name: "listAdd", "listChange", "listChunk", "groupMessageSendResult"...), the
// list's type and id, and its elements, each as its members' texts (a string's value, a number's or
// a boolean's text; an array of scalars joined by ","). A message without elements is one element
// of its own members.
#ifndef PAV_TESTING_PHONE_LISTEVENTS_H
#define PAV_TESTING_PHONE_LISTEVENTS_H

#include "testing/phone/UiClient.h"

#include <map>
#include <string>
#include <vector>

namespace pav::testing::phone {

struct ListEvent {
    using Element = std::map<std::string, std::string>;

    std::string kind;
    std::string type;
    std::string id;
    // The request's cookie the message answers, when it names one.
    std::string cookie;
    bool last = false;
    std::vector<Element> elements;

    // The member's text in the element, "" when it has none.
    static std::string field(Element const& element, std::string const& name);
};

// One message's event; kind empty when the text is no JSON object of one member.
ListEvent listEventOf(std::string const& json);

class ListEvents {
public:
    // A client of its own on the service's object ("/pps/services/pavcore/pav" and "pav", or
    // "/pps/services/wmgroups/tuq" and "tuq-pps") through the zeld of the runtime folder.
    ListEvents(std::string const& runtime, std::string const& path, std::string const& pipe);

    bool open() { return m_client.open(); }
    bool request(std::string const& json) { return m_client.request(json); }
    // What arrived since the last call.
    std::vector<ListEvent> take();

private:
    UiClient m_client;
};

}  // namespace pav::testing::phone

#endif

// What History (History.h) keeps of what a phone's services told it: the records it waits for, by
// their ids, each one once however often it is told.
#ifndef PAV_TESTING_PHONE_HISTORYVIEWS_H
#define PAV_TESTING_PHONE_HISTORYVIEWS_H

#include "testing/phone/ListEvents.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace pav::testing::phone::detail {

// The messaging core's lists.
class CoreView {
public:
    struct Conversation {
        std::set<std::string> incoming;
        std::set<std::string> outgoing;
        std::set<std::string> outgoingTexts;
        std::set<std::string> delivered;
        // The newest message's time, in seconds.
        std::uint32_t newest = 0;
    };
    struct Transfer {
        bool incoming = false;
        std::string status;
        std::string name;
    };

    explicit CoreView(std::string const& runtime) : events(runtime, "/pps/services/pavcore/pav", "pav") {}

    void take(ListEvent const& event);

    ListEvents events;
    // By lower-case PIN: the user's uri ("pavpim://user/id/N").
    std::map<std::string, std::string> userOfPin;
    // The complete listings of the users so far.
    std::size_t userListings = 0;
    std::map<std::string, Conversation> conversations;
    // By a user's uri: the one-to-one chat a message from the user came in.
    std::map<std::string, std::string> chatOf;
    std::set<std::string> contacts;
    std::size_t recentUpdates = 0;
    std::map<std::string, Transfer> transfers;
    // Channels by uri: whether the core made it as its owner's, and whether its user follows it.
    std::map<std::string, bool> ownChannels;
    std::set<std::string> followed;
    // The titles of the recent posts of the channels followed, as they were pushed.
    std::set<std::string> recentPosts;
    // Posts by channel and id (its sequence, "TIME ID"): title.
    std::map<std::string, std::map<std::string, std::string>> posts;
    // The comments the core told of (a post's, to the client that made one).
    std::set<std::string> comments;
    // How many times a kind of message came (for what has no record, "channelSubscribed"...).
    std::map<std::string, std::size_t> kinds;
};

// The groups service's lists.
class GroupsView {
public:
    explicit GroupsView(std::string const& runtime) : events(runtime, "/pps/services/wmgroups/tuq", "tuq-pps") {}

    void take(ListEvent const& event);

    ListEvents events;
    // Groups by cookie of their creation, and every group's uri by name.
    std::map<std::string, std::string> groupOfCookie;
    std::map<std::string, std::string> groupNamed;
    std::map<std::string, std::string> invitations;  // invitation id -> inviter's name
    std::set<std::string> members;                   // member uris
    // The group conversations by uri: their names.
    std::map<std::string, std::string> chats;
    std::map<std::string, std::set<std::string>> incoming;  // by conversation uri: message uris
    std::map<std::string, std::set<std::string>> outgoing;
    std::map<std::string, std::string> listNamed;                  // list name -> uri
    std::map<std::string, std::set<std::string>> items;            // list uri -> item names
    std::map<std::string, std::string> pictureNamed;               // caption -> picture uri
    std::map<std::string, std::string> pictureFiles;               // picture uri -> its full-size file
    std::map<std::string, std::set<std::string>> pictureComments;  // picture uri -> comment ids
};

}  // namespace pav::testing::phone::detail

#endif

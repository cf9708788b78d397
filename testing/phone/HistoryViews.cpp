#include "testing/phone/HistoryViews.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace pav::testing::phone::detail {

namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// A list's new or listed records, whole or of a sparse list (whose sparseElements only heads the
// chunks that follow it).
bool adds(ListEvent const& event) {
    return event.kind == "listAdd" || event.kind == "listChunk" || event.kind == "sparseChunk";
}
bool tells(ListEvent const& event) { return adds(event) || event.kind == "listChange"; }

}  // namespace

void CoreView::take(ListEvent const& event) {
    ++kinds[event.kind];
    auto field = ListEvent::field;
    if (event.type == "user" && tells(event)) {
        for (auto const& element : event.elements) {
            std::string const uri = field(element, "uri");
            std::string pins = field(element, "pins");
            for (std::size_t at = 0; !uri.empty() && at <= pins.size();) {
                std::size_t const end = std::min(pins.find(',', at), pins.size());
                if (end > at) userOfPin[lower(pins.substr(at, end - at))] = uri;
                at = end + 1;
            }
        }
        if (event.kind == "listChunk" && event.last) ++userListings;
        return;
    }
    if (event.type == "message" && tells(event)) {
        Conversation& conversation = conversations[event.id];
        for (auto const& element : event.elements) {
            std::string const id = field(element, "id");
            if (adds(event)) {
                bool const incoming = field(element, "incoming") == "true";
                (incoming ? conversation.incoming : conversation.outgoing).insert(id);
                if (!incoming && field(element, "type") == "Text") conversation.outgoingTexts.insert(id);
                std::string const sender = field(element, "senderUri");
                if (incoming && !sender.empty()) chatOf.emplace(sender, event.id);
            }
            if (field(element, "status") == "Delivered") conversation.delivered.insert(id);
            std::string const timestamp = field(element, "timestamp");
            if (!timestamp.empty())
                conversation.newest =
                    std::max<std::uint32_t>(conversation.newest, std::uint32_t(std::atol(timestamp.c_str())));
        }
        return;
    }
    if (event.type == "contact" && adds(event)) {
        for (auto const& element : event.elements) contacts.insert(field(element, "uri"));
        return;
    }
    if (event.type == "recentUpdate" && event.kind == "listAdd") {
        recentUpdates += event.elements.size();
        return;
    }
    if (event.type == "fileTransfer" && tells(event)) {
        for (auto const& element : event.elements) {
            Transfer& transfer = transfers[field(element, "id")];
            if (element.count("incoming")) transfer.incoming = field(element, "incoming") == "true";
            if (element.count("status")) transfer.status = field(element, "status");
            if (element.count("suggestedFilename")) transfer.name = field(element, "suggestedFilename");
        }
        return;
    }
    if (event.type == "channel" && tells(event)) {
        for (auto const& element : event.elements) {
            std::string const uri = field(element, "uri");
            if (field(element, "isOwner") == "true" && field(element, "status") == "Created") ownChannels[uri] = true;
            if (field(element, "isSubscriber") == "true") followed.insert(uri);
        }
        return;
    }
    if (event.type == "channelPost" && tells(event)) {
        for (auto const& element : event.elements) {
            std::string const title = field(element, "title");
            if (!title.empty()) posts[event.id][field(element, "id")] = title;
        }
        return;
    }
    if (event.type == "recentChannelPosts" && adds(event)) {
        for (auto const& element : event.elements) recentPosts.insert(field(element, "title"));
        return;
    }
    if (event.type == "channelPostComment" && adds(event)) {
        for (auto const& element : event.elements) comments.insert(field(element, "id"));
    }
}

void GroupsView::take(ListEvent const& event) {
    auto field = ListEvent::field;
    if (!tells(event)) return;
    for (auto const& element : event.elements) {
        if (event.type == "group") {
            std::string const uri = field(element, "uri");
            if (!event.cookie.empty()) groupOfCookie[event.cookie] = uri;
            if (element.count("name")) groupNamed[field(element, "name")] = uri;
        } else if (event.type == "groupInvitation") {
            invitations[field(element, "invitationId")] = field(element, "inviterDisplayName");
        } else if (event.type == "groupMember") {
            members.insert(field(element, "uri"));
        } else if (event.type == "groupConversation") {
            std::string const uri = field(element, "uri");
            if (element.count("name")) chats[uri] = field(element, "name");
        } else if (event.type == "groupMessage" && adds(event)) {
            bool const in = field(element, "incoming") == "true";
            (in ? incoming : outgoing)[event.id].insert(field(element, "messageId"));
        } else if (event.type == "groupList") {
            if (element.count("name")) listNamed[field(element, "name")] = field(element, "uri");
        } else if (event.type == "groupListItem" && adds(event)) {
            items[event.id].insert(field(element, "itemName"));
        } else if (event.type == "groupPicture") {
            std::string const uri = field(element, "uri");
            if (element.count("caption")) pictureNamed[field(element, "caption")] = uri;
            if (element.count("picturePathFullsize")) pictureFiles[uri] = field(element, "picturePathFullsize");
        } else if (event.type == "groupPictureComment" && adds(event)) {
            pictureComments[event.id].insert(field(element, "messageId"));
        }
    }
}

}  // namespace pav::testing::phone::detail

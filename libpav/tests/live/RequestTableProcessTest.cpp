// Every request the UI writes (the names scripts/check-requests --list prints) sent to phone A's
// services while their stores are full, and while they fail: each is answered, with the error the
// store gave it ("requestError"), or with its own words for it; only what by its nature needs no
// store is served as before, what no service takes stays unanswered as it always was, and what
// cannot reach its store on these phones says why in its row. Four whole phones: A and B, with what
// the requests act on (contacts, a category, chats with texts both ways, a conference, a transfer
// and a picture offered to A, two pictures of A's that B asked the larger of, a location, NFC
// invitations, a followed channel and one of A's own, a group with a second chat, lists and items,
// pictures and invitations from B), C and D, who ask A.
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/TempDir.h"
#include "testing/TestPaths.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/GroupScenes.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/PictureCloud.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <boost/filesystem/operations.hpp>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace pav::testing::phone {
namespace {

// What a request under a failing store is answered with.
enum class Answer {
    // requestError with the request's name and the store's error.
    Fails,
    // The set-up's own: it waits ("StorageFullWaits", "StorageErrorWaits").
    Waits,
    // Its own words for the failure (the row's piece), or the store's error as Fails.
    Own,
    // It needs the store little or not at all: served as before (the row's piece, when it has an
    // answer), unless what it writes meets the fault, which it tells as Fails does.
    AsBefore,
    // No service takes it (scripts/check-requests says why): no answer, as always.
    Nobody,
    // Here it cannot reach its store: the core drops it first, on any disk, for what it asks of
    // these phones (the row's piece says why). No answer, unless the store's error for what it wrote.
    Unreached,
    // Its own words, naming the store's error: the row's piece, then "error" with requestError's word.
    Named,
    // Done though what it writes waits for room: no error; A's core logs the row's piece as it goes.
    Done,
    // Done as Done is (seen, no error) where the store still reads; where it fails to read, the
    // store's error, and what it acts on waits: sent again once the store is back, it is done.
    Read,
};

// What the requests act on, learnt while the phones are set up.
struct Ids {
    std::string contact;  // B's user at A
    std::string chat = "pavpim://conversation/withb";
    std::string conference;
    std::string category;
    std::string inboundText;   // the number of B's last text in A's chat
    std::string failedText;    // A's text B's core refused
    std::string transfer;      // B's file offered to A
    std::string sentTransfer;  // the same file on B
    std::string picture;       // B's picture offered to A
    std::string nfc;
    std::string channel;
    std::string recentUpdate;
    std::string groupChat = generalDiscussionUri;
    std::string topic;  // the group's second chat
    std::string list;
    std::string otherList;
    std::string item;
    std::string unreadItem;  // B's item, unread on A
    std::string deletedItem;
    std::string groupPicture;
    std::string invitation;      // B's invitation to A, to B's group
    std::string sentInvitation;  // A's to a phone that does not answer
    std::string memberB;
    std::string clubGroup;          // B's group A joined
    std::string shared;             // a picture file A may send
    std::string invite;             // an NFC invitation of B's
    std::string pendingContact;     // C's invitation to A
    std::string conferenceRequest;  // B's request that A invite C to the conference
    std::string downloadInvitation;
    std::string channelInvitation;
    std::string appBox;
    std::string appBoxItem;
    std::string channelOwner;
    std::string carol;            // C's user at A
    std::string groupShared;      // a picture A may share in the group
    std::string ownPicture;       // A's picture in the group
    std::string favoritePicture;  // B's picture A made a favourite
    // A's pictures B asked the larger of, on A and on B: one A declines, one A sends.
    std::array<std::string, 2> askedPicture;
    std::array<std::string, 2> askingPicture;
    std::string largeSize;  // the bytes of the larger one A sends
};

// Where a request's work shows besides A: phone B and the web services' stand-in.
struct Elsewhere {
    Phone& b;
    pav::testing::WebServices& web;
};

// Whether the stand-in answered a request of that method and path with that status.
bool journalled(pav::testing::WebServices& web, char const* method, std::string const& path, int status) {
    for (auto const& request : web.journal())
        if (request.method == method && request.path == path && request.status == status) return true;
    return false;
}

struct Row {
    Service service;
    char const* name;
    std::function<std::string(Ids const&)> text;
    Answer answer;
    // Own: its words; AsBefore: a piece of its answer ("" when it has none); Done: A's log line.
    char const* piece = "";
    // What B or the web services see of it once it is done (not when it was answered an error).
    std::function<bool(Elsewhere&, Ids const&)> seen = {};
    // Named: its answer when the store did not stop it (done, or refused for what it asked).
    char const* done = "";
};

using J = Json;

// The followed channel's post as the core names it: its time and its id.
char const* const st_post = "1700000000000 11";

std::vector<Row> coreRows() {
    auto const r = [](char const* name, std::initializer_list<Json::Member> members) { return request(name, members); };
    return {
        {Service::Core, "clearSystemNotifications", [](Ids const&) { return request("clearSystemNotifications"); },
         Answer::AsBefore},
        {Service::Core, "setupSkip", [](Ids const&) { return request("setupSkip"); }, Answer::Waits},
        {Service::Core, "requestListAll",
         [r](Ids const&) {
             return r("requestListAll", {{"type", "category"}});
         },
         Answer::AsBefore, R"("listAll":{"type":"category")"},
        {Service::Core, "requestListAdd",
         [r](Ids const&) {
             return r("requestListAdd",
                      {{"type", "category"}, {"elements", J::array({J::object({{"name", "Work"}, {"id", -2}})})}});
         },
         Answer::Fails},
        {Service::Core, "requestListChange",
         [r](Ids const& ids) {
             return r("requestListChange",
                      {{"type", "category"},
                       {"elements", J::array({J::object({{"id", J::raw(ids.category)}, {"name", "Kin"}})})}});
         },
         Answer::Fails},
        {Service::Core, "requestListRemove",
         [r](Ids const& ids) {
             return r("requestListRemove",
                      {{"type", "category"}, {"elements", J::array({J::object({{"id", J::raw(ids.category)}})})}});
         },
         Answer::Fails},
        {Service::Core, "requestListRemove",
         [r](Ids const& ids) {
             return r("requestListRemove",
                      {{"type", "conversation"}, {"elements", J::array({J::object({{"conversationUri", ids.chat}})})}});
         },
         Answer::Fails},
        {Service::Core, "requestListChange",
         [r](Ids const& ids) {
             return r("requestListChange",
                      {{"type", "user"},
                       {"elements", J::array({J::object({{"uri", ids.contact}, {"nickname", "Bobby"}})})}});
         },
         Answer::Fails},
        {Service::Core, "requestListChange",
         [r](Ids const&) {
             return r("requestListChange",
                      {{"type", "global"},
                       {"elements", J::array({J::object({{"name", "keepChatHistory"}, {"value", false}})})}});
         },
         Answer::Fails},
        {Service::Core, "requestListElements",
         [r](Ids const&) {
             return r(
                 "requestListElements",
                 {{"type", "global"}, {"cookie", "e1"}, {"elements", J::array({J::object({{"name", "profile"}})})}});
         },
         Answer::AsBefore, R"("cookie":"e1")"},
        {Service::Core, "requestSparseElements",
         [r](Ids const& ids) {
             return r("requestSparseElements", {{"type", "channelPost"}, {"id", ids.channel}});
         },
         Answer::AsBefore},
        {Service::Core, "contactRemove",
         [r](Ids const& ids) {
             return r("contactRemove", {{"uri", ids.contact}});
         },
         Answer::Fails},
        {Service::Core, "windowState",
         [r](Ids const&) {
             return r("windowState", {{"state", "Visible"}});
         },
         Answer::AsBefore},
        {Service::Core, "barcodeScreenState",
         [r](Ids const&) {
             return r("barcodeScreenState", {{"state", "Visible"}, {"hash", "ab12"}});
         },
         Answer::AsBefore},
        {Service::Core, "setupDeviceSwitch",
         [r](Ids const&) {
             return r("setupDeviceSwitch", {{"migrationMessage", "Switched"}});
         },
         Answer::Fails},
        {Service::Core, "setupRestoreFromFile",
         [r](Ids const& ids) {
             return r("setupRestoreFromFile", {{"filename", ids.shared}, {"migrationMessage", "Restored"}});
         },
         Answer::Fails},
        {Service::Core, "setupRestoreFromEmail",
         [r](Ids const&) {
             return r("setupRestoreFromEmail",
                      {{"address", "a@b.c"}, {"subject", "S"}, {"body", "B"}, {"migrationMessage", "Restored"}});
         },
         Answer::Fails},
        {Service::Core, "markRecentUpdatesRead",
         [r](Ids const& ids) {
             return r("markRecentUpdatesRead", {{"id", ids.recentUpdate}});
         },
         Answer::Fails},
        {Service::Core, "clearRecentUpdates",
         [r](Ids const& ids) {
             return r("clearRecentUpdates", {{"id", J::raw(ids.recentUpdate)}});
         },
         Answer::Fails},
        {Service::Core, "requestChangeAvatar",
         [r](Ids const& ids) {
             return r("requestChangeAvatar", {{"file", ids.shared}, {"type", "image/jpeg"}});
         },
         Answer::Fails},
        {Service::Core, "requestAvatar",
         [r](Ids const& ids) {
             return r("requestAvatar", {{"userUri", ids.contact}, {"streamId", "9:1"}});
         },
         Answer::AsBefore},
        {Service::Core, "requestChangeCategory",
         [r](Ids const& ids) {
             return r("requestChangeCategory",
                      {{"newCategoryId", J::raw(ids.category)}, {"contacts", J::array({ids.contact})}});
         },
         Answer::Fails},
        {Service::Core, "requestAllContacts",
         [r](Ids const&) {
             return r("requestAllContacts", {{"cookie", "a1"}});
         },
         Answer::AsBefore, R"("cookie":"a1")"},
        {Service::Core, "getContactUriByEcoId",
         [r](Ids const&) {
             return r("getContactUriByEcoId", {{"elements", J::array({"eco-0b0b0c62"})}, {"cookie", "g1"}});
         },
         Answer::AsBefore},
        {Service::Core, "startChat",
         [r](Ids const& ids) {
             return r("startChat", {{"conversationUri", "pavpim://conversation/again"}, {"invitee", ids.contact}});
         },
         Answer::Fails},
        {Service::Core, "startChannelChat",
         [r](Ids const& ids) {
             return r("startChannelChat",
                      {{"conversationUri", "pavpim://conversation/channelchat"}, {"invitee", ids.channelOwner}});
         },
         Answer::Fails},
        {Service::Core, "startConference",
         [r](Ids const& ids) {
             return r("startConference",
                      {{"conversationUri", "pavpim://conversation/conf2"}, {"invitees", J::array({ids.contact})}});
         },
         Answer::Fails},
        {Service::Core, "inviteToConference",
         [r](Ids const& ids) {
             return r("inviteToConference", {{"conversationUri", ids.conference}, {"invitees", J::array({ids.carol})}});
         },
         Answer::Fails},
        {Service::Core, "textMessage",
         [r](Ids const& ids) {
             return r("textMessage", {{"to", J::array({ids.chat})}, {"text", "full?"}});
         },
         Answer::Own, R"("textMessageError":{"conversationUri":"pavpim://conversation/withb","text":"full?")"},
        {Service::Core, "resendTextMessage",
         [r](Ids const& ids) {
             return r("resendTextMessage", {{"conversationUri", ids.chat}, {"id", ids.failedText}});
         },
         Answer::Fails},
        {Service::Core, "pingMessage",
         [r](Ids const& ids) {
             return r("pingMessage", {{"to", J::array({ids.chat})}});
         },
         Answer::Own, R"("textMessageError")"},
        {Service::Core, "typingNotification",
         [r](Ids const& ids) {
             return r("typingNotification", {{"conversationUri", ids.chat}, {"typing", true}});
         },
         Answer::AsBefore},
        {Service::Core, "messageStatus",
         [r](Ids const& ids) {
             return r("messageStatus", {{"conversationUri", ids.chat}, {"id", ids.inboundText}, {"status", "Read"}});
         },
         Answer::Fails},
        {Service::Core, "clearMessageHistory",
         [r](Ids const& ids) {
             return r("clearMessageHistory", {{"conversationUris", J::array({ids.chat})}});
         },
         Answer::Fails},
        {Service::Core, "conferenceInvitationResponse",
         [r](Ids const& ids) {
             return r("conferenceInvitationResponse",
                      {{"requestId", J::raw(ids.conferenceRequest)}, {"response", "Deny"}});
         },
         Answer::Fails},
        {Service::Core, "fileTransferSend",
         [r](Ids const& ids) {
             return r("fileTransferSend", {{"path", ids.shared}, {"to", J::array({ids.chat})}, {"description", "d"}});
         },
         Answer::Fails},
        {Service::Core, "fileTransferCancel",
         [r](Ids const& ids) {
             return r("fileTransferCancel", {{"id", ids.transfer}});
         },
         Answer::Done, "Responding with type=RequestDeclined to pin=0b0b0c62",
         [](Elsewhere& other, Ids const& ids) {
             return other.b.ui(Service::Core)
                 .replied({R"("type":"fileTransfer")", R"("id":")" + ids.sentTransfer + "\"", R"("status":"Aborted")",
                           R"("abortReason":"Declined")"});
         }},
        {Service::Core, "fileTransferAccept",
         [r](Ids const& ids) {
             return r("fileTransferAccept", {{"id", ids.transfer}, {"path", "/tmp/"}});
         },
         Answer::Unreached, "the cancel before it ended the offer (B was told, the record waits for room)"},
        {Service::Core, "fileTransferClear",
         [r](Ids const& ids) {
             return r("fileTransferClear", {{"id", ids.transfer}});
         },
         Answer::Nobody},
        {Service::Core, "fileTransferClearAll", [r](Ids const&) { return r("fileTransferClearAll", {}); },
         Answer::Nobody},
        {Service::Core, "pictureAcceptSend",
         [r](Ids const& ids) {
             return r("pictureAcceptSend", {{"id", ids.picture}});
         },
         Answer::Unreached,
         "B's picture comes by itself: only a picture sent in chunks (to a client older than these) waits to be "
         "accepted"},
        {Service::Core, "pictureCancel",
         [r](Ids const& ids) {
             return r("pictureCancel", {{"id", ids.askedPicture[0]}});
         },
         // B's request for the larger picture is declined; the record waits for room.
         Answer::Done, "with indicator=5 and final fileSize=0",
         [](Elsewhere& other, Ids const& ids) {
             return other.b.ui(Service::Core)
                 .replied({R"("type":"picture")", R"("id":")" + ids.askingPicture[0] + "\"",
                           R"("mostRecentError":"Declined")"});
         }},
        {Service::Core, "pictureRequestHigherQuality",
         [r](Ids const& ids) {
             return r("pictureRequestHigherQuality", {{"id", ids.picture}});
         },
         Answer::Fails},
        {Service::Core, "pictureAcceptHigherQuality",
         [r](Ids const& ids) {
             return r("pictureAcceptHigherQuality", {{"id", ids.askedPicture[1]}});
         },
         // The larger picture goes once its record is read; its records wait for room.
         Answer::Read, "",
         [](Elsewhere& other, Ids const& ids) {
             return other.b.ui(Service::Core)
                 .replied({R"("type":"picture")", R"("id":")" + ids.askingPicture[1] + "\"",
                           R"("successfulSize":)" + ids.largeSize});
         }},
        {Service::Core, "pictureDelete",
         [r](Ids const& ids) {
             return r("pictureDelete", {{"id", ids.picture}});
         },
         Answer::Nobody},
        {Service::Core, "locationSend",
         [r](Ids const& ids) {
             return r("locationSend", {{"uiId", "7"}, {"to", J::array({ids.chat})}});
         },
         Answer::Fails},
        {Service::Core, "contactInvitation",
         [r](Ids const&) {
             return r("contactInvitation", {{"pin", "0c0b0c63"}, {"greeting", "Hi"}});
         },
         Answer::Fails},
        {Service::Core, "contactEmailInvitation",
         [r](Ids const&) {
             return r("contactEmailInvitation", {{"accountId", 1},
                                                 {"localAddress", "0a0b0c61@example.org"},
                                                 {"remoteAddress", "c@example.org"},
                                                 {"subject", "S"},
                                                 {"greeting", "G"}});
         },
         Answer::Fails},
        {Service::Core, "contactInvitationAccept",
         [r](Ids const& ids) {
             return r("contactInvitationAccept", {{"id", ids.pendingContact}});
         },
         Answer::Fails},
        {Service::Core, "contactInvitationDelete",
         [r](Ids const& ids) {
             return r("contactInvitationDelete",
                      {{"id", ids.pendingContact}, {"ignore", false}, {"sendResponse", false}});
         },
         Answer::Fails},
        {Service::Core, "tpaDownloadAccept",
         [r](Ids const& ids) {
             return r("tpaDownloadAccept", {{"id", ids.downloadInvitation}});
         },
         Answer::Fails},
        {Service::Core, "tpaDownloadDecline",
         [r](Ids const& ids) {
             return r("tpaDownloadDecline", {{"id", ids.downloadInvitation}});
         },
         Answer::Fails},
        {Service::Core, "tpaJoinAccept",
         [r](Ids const&) {
             return r("tpaJoinAccept", {{"id", "1"}});
         },
         Answer::Nobody},
        {Service::Core, "tpaJoinDecline",
         [r](Ids const&) {
             return r("tpaJoinDecline", {{"id", "1"}});
         },
         Answer::Nobody},
        {Service::Core, "requestPicker",
         [r](Ids const&) {
             return r("requestPicker", {{"tpaUri", "tpa://lakewords"},
                                        {"payload", J::object({{"DownloadContactPicker", J::object({})}})}});
         },
         Answer::AsBefore},
        {Service::Core, "contactPickerChoiceSelected",
         [r](Ids const&) {
             return r("contactPickerChoiceSelected", {{"cancelled", true}, {"tpaUri", "tpa://lakewords"}});
         },
         Answer::AsBefore},
        {Service::Core, "wmidCredentials",
         [r](Ids const&) {
             return r("wmidCredentials", {{"ecoId", "eco-0a0b0c61"}, {"token", "another"}});
         },
         Answer::Fails},
        {Service::Core, "profileBoxClicked",
         [r](Ids const&) {
             return r("profileBoxClicked", {{"boxId", "1"}});
         },
         Answer::AsBefore},
        {Service::Core, "profileBoxesRead",
         [r](Ids const& ids) {
             return r("profileBoxesRead", {{"ids", J::array({ids.appBox})}});
         },
         Answer::Fails},
        {Service::Core, "profileBoxItemClicked",
         [r](Ids const&) {
             return r("profileBoxItemClicked", {{"itemId", "pavpim://appBoxItem/1"}});
         },
         Answer::AsBefore},
        {Service::Core, "profileBoxItemsRead",
         [r](Ids const& ids) {
             return r("profileBoxItemsRead", {{"ids", J::array({ids.appBoxItem})}});
         },
         Answer::Fails},
        {Service::Core, "requestProfileBoxItems",
         [r](Ids const& ids) {
             return r("requestProfileBoxItems", {{"userUri", ids.contact}});
         },
         Answer::AsBefore},
        {Service::Core, "requestProfileBoxImage",
         [r](Ids const&) {
             return r("requestProfileBoxImage", {{"itemId", "pavpim://appBoxItem/1"}, {"streamId", "9:2"}});
         },
         Answer::AsBefore},
        {Service::Core, "tagClicked",
         [r](Ids const&) {
             return r("tagClicked", {{"tpaUri", "tpa://lakewords"}});
         },
         Answer::AsBefore},
        {Service::Core, "requestTpaIcon",
         [r](Ids const&) {
             return r("requestTpaIcon", {{"tpaUri", "tpa://lakewords"}, {"streamId", "9:3"}});
         },
         Answer::AsBefore},
        {Service::Core, "nfcInviteCreate", [r](Ids const&) { return r("nfcInviteCreate", {}); }, Answer::Fails},
        {Service::Core, "nfcInviteCancelled",
         [r](Ids const& ids) {
             return r("nfcInviteCancelled", {{"id", ids.nfc}});
         },
         Answer::Fails},
        {Service::Core, "nfcInviteSent",
         [r](Ids const& ids) {
             return r("nfcInviteSent", {{"id", ids.nfc}});
         },
         Answer::Fails},
        {Service::Core, "nfcInviteReceived",
         [r](Ids const& ids) {
             return r("nfcInviteReceived", {{"invite", ids.invite}, {"autoAccept", false}});
         },
         Answer::Fails},
        {Service::Core, "channelSubscribe",
         [r](Ids const&) {
             return r("channelSubscribe",
                      {{"channelUri", "pavpim://channel/ex/D"}, {"cookie", "s1"}, {"reason", "search"}});
         },
         Answer::Named, R"("channelSubscribeError":{"channelUri":"pavpim://channel/ex/D","cookie":"s1")"},
        {Service::Core, "channelUnsubscribe",
         [r](Ids const& ids) {
             return r("channelUnsubscribe", {{"channelUri", ids.channel}, {"cookie", "u1"}});
         },
         Answer::Named, R"("channelUnsubscribeError":{"channelUri":"pavpim://channel/ex/C","cookie":"u1")"},
        {Service::Core, "channelRefresh",
         [r](Ids const& ids) {
             return r("channelRefresh", {{"channelUri", ids.channel}, {"cookie", "r1"}});
         },
         Answer::AsBefore},
        {Service::Core, "postChannelComment",
         [r](Ids const& ids) {
             return r("postChannelComment", {{"channelUri", ids.channel}, {"postId", st_post}, {"content", "Nice"}});
         },
         // Posted when the store lets it read the channel: the comment comes back as the post's.
         Answer::Named, R"("postChannelCommentError":{"channelUri":"pavpim://channel/ex/C")",
         [](Elsewhere& other, Ids const&) {
             return journalled(other.web, "POST", "/pavchannels/channels/C/feeds/11/comments", 201);
         },
         R"("sparseElements":{"type":"channelPostComment")"},
        {Service::Core, "channelMarkAsRead",
         [r](Ids const& ids) {
             return r("channelMarkAsRead", {{"channelUri", ids.channel}});
         },
         Answer::Fails},
        {Service::Core, "channelMarkAsVisited",
         [r](Ids const& ids) {
             return r("channelMarkAsVisited", {{"channelUri", ids.channel}});
         },
         // The visit is the service's alone: nothing to store, no answer.
         Answer::AsBefore, "",
         [](Elsewhere& other, Ids const&) { return journalled(other.web, "PUT", "/tag/VISIT/C", 200); }},
        {Service::Core, "channelMarkPostsAsRead",
         [r](Ids const& ids) {
             return r("channelMarkPostsAsRead", {{"channelUri", ids.channel}, {"ids", J::array({st_post})}});
         },
         // The service counts the read; the post's mark is the store's.
         Answer::Fails, "",
         [](Elsewhere& other, Ids const&) { return journalled(other.web, "POST", "/tag/READ", 200); }},
        {Service::Core, "channelMarkPostAsHyped",
         [r](Ids const& ids) {
             return r("channelMarkPostAsHyped", {{"channelUri", ids.channel}, {"postId", st_post}, {"hype", true}});
         },
         Answer::Fails, "",
         [](Elsewhere& other, Ids const&) { return journalled(other.web, "PUT", "/tag/HYPED/C_11", 200); }},
        {Service::Core, "channelMarkAsAcknowledged",
         [r](Ids const& ids) {
             return r("channelMarkAsAcknowledged", {{"channelUri", ids.channel}});
         },
         Answer::Fails},
        {Service::Core,
         "requestChannelPostDelete",
         [r](Ids const& ids) {
             return r("requestChannelPostDelete", {{"channelUri", ids.channel}, {"postId", st_post}});
         },
         // Only its owner deletes a post, and the one channel with posts here is followed: that is its
         // answer when the store lets it read the channel.
         Answer::Named,
         R"("channelDeletePostError":{"channelUri":"pavpim://channel/ex/C","postId":"1700000000000 11")",
         {},
         R"("error":"ChannelNotOwned")"},
        {Service::Core, "requestChannelStatistics",
         [r](Ids const& ids) {
             return r("requestChannelStatistics",
                      {{"channelUri", ids.channel}, {"timeRange", "LastDay"}, {"cookie", "k"}});
         },
         Answer::AsBefore},
        {Service::Core, "channelInvitationSend",
         [r](Ids const& ids) {
             return r("channelInvitationSend", {{"channelUri", ids.channel}, {"to", J::array({ids.contact})}});
         },
         Answer::Fails},
        {Service::Core, "channelInvitationAccept",
         [r](Ids const& ids) {
             return r("channelInvitationAccept", {{"id", ids.channelInvitation}});
         },
         Answer::Own, R"("channelSubscribeError":{"channelUri":"pavpim://channel/ex/17")"},
    };
}

std::vector<Row> groupRows() {
    auto const r = [](char const* name, std::initializer_list<Json::Member> members) { return request(name, members); };
    std::string const team = "tuqpim://group/1";
    return {
        {Service::Groups, "requestListAll",
         [r](Ids const&) {
             return r("requestListAll", {{"type", "group"}});
         },
         Answer::AsBefore, R"("listAll":{"type":"group")"},
        {Service::Groups, "requestListElements",
         [r](Ids const&) {
             return r("requestListElements", {{"type", "global"},
                                              {"cookie", "ge1"},
                                              {"elements", J::array({J::object({{"name", "maxGroupsAllowed"}})})}});
         },
         Answer::AsBefore, R"("cookie":"ge1")"},
        {Service::Groups, "requestListChange",
         [team](Ids const&) { return descriptionChange(team, "Changed on a faulty disk"); }, Answer::Fails},
        {Service::Groups, "requestListAdd",
         [r, team](Ids const&) {
             return r("requestListAdd", {{"type", "groupCalendarAppointment"},
                                         {"id", team},
                                         {"elements", J::array({J::object({{"subject", "Meet"},
                                                                           {"location", "Hall"},
                                                                           {"start", 4102480800},
                                                                           {"end", 4102484400},
                                                                           {"timezone", "Europe/Helsinki"}})})}});
         },
         Answer::Fails},
        {Service::Groups, "requestListRemove",
         [r](Ids const& ids) {
             return r("requestListRemove", {{"type", "groupRestoreStatus"},
                                            {"elements", J::array({J::object({{"restoreStatusId", "71"}})})}});
         },
         Answer::Fails},
        {Service::Groups, "groupCreateNew",
         [r](Ids const&) {
             return r("groupCreateNew", {{"name", "New"}, {"cookie", "n1"}});
         },
         Answer::Fails},
        {Service::Groups, "groupDelete",
         [r, team](Ids const&) {
             return r("groupDelete", {{"groupUri", team}});
         },
         Answer::Fails},
        {Service::Groups, "groupLeave",
         [r](Ids const& ids) {
             return r("groupLeave", {{"groupUri", ids.clubGroup}});
         },
         Answer::Fails},
        {Service::Groups, "groupMemberRemove",
         [r, team](Ids const& ids) {
             return r("groupMemberRemove", {{"contactUri", ids.memberB}, {"groupUri", team}});
         },
         Answer::Fails},
        {Service::Groups, "groupMemberAdminAdd",
         [r, team](Ids const& ids) {
             return r("groupMemberAdminAdd", {{"contactUri", ids.memberB}, {"groupUri", team}});
         },
         Answer::Fails},
        {Service::Groups, "groupMemberAdminRemove",
         [r, team](Ids const& ids) {
             return r("groupMemberAdminRemove", {{"contactUri", ids.memberB}, {"groupUri", team}});
         },
         Answer::Fails},
        {Service::Groups, "groupAdminSetPassword",
         [r, team](Ids const&) {
             return r("groupAdminSetPassword", {{"groupUri", team}, {"setAdministratorPassword", "pw"}});
         },
         Answer::Fails},
        {Service::Groups, "groupAdminRequestByPassword",
         [r](Ids const& ids) {
             return r("groupAdminRequestByPassword",
                      {{"groupUri", ids.clubGroup}, {"password", "pw"}, {"cookie", "ap"}});
         },
         Answer::AsBefore},
        {Service::Groups, "groupListStartNew",
         [r, team](Ids const&) {
             return r("groupListStartNew", {{"groupUri", team}, {"name", "Chores"}, {"cookie", "l1"}});
         },
         Answer::Fails},
        {Service::Groups, "groupListDelete",
         [r](Ids const& ids) {
             return r("groupListDelete", {{"groupListUri", ids.otherList}});
         },
         Answer::Fails},
        {Service::Groups, "groupListDiscuss",
         [r](Ids const& ids) {
             return r("groupListDiscuss", {{"message", "Talk"}, {"groupListUri", ids.list}});
         },
         Answer::Fails},
        {Service::Groups, "groupListItemCreateNew",
         [r](Ids const& ids) {
             return r("groupListItemCreateNew", {{"groupListUri", ids.list},
                                                 {"itemName", "Milk"},
                                                 {"category", ""},
                                                 {"status", "Pending"},
                                                 {"priority", "Normal"}});
         },
         Answer::Fails},
        {Service::Groups, "groupListItemEdit",
         [r](Ids const& ids) {
             return r("groupListItemEdit", {{"itemId", ids.item},
                                            {"groupListUri", ids.list},
                                            {"itemName", "Bread"},
                                            {"category", ""},
                                            {"status", "Completed"},
                                            {"priority", "High"}});
         },
         Answer::Fails},
        {Service::Groups, "groupListItemDelete",
         [r](Ids const& ids) {
             return r("groupListItemDelete",
                      {{"itemId", ids.item}, {"removeDeletedItem", false}, {"groupListUri", ids.list}});
         },
         Answer::Fails},
        {Service::Groups, "groupListItemRestore",
         [r](Ids const& ids) {
             return r("groupListItemRestore", {{"itemId", ids.deletedItem}, {"groupListUri", ids.list}});
         },
         Answer::Fails},
        {Service::Groups, "groupListItemMove",
         [r](Ids const& ids) {
             return r(
                 "groupListItemMove",
                 {{"itemId", ids.item}, {"groupListUriSource", ids.list}, {"groupListUriDestination", ids.otherList}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatUpdate", [r](Ids const&) { return r("groupClearSplatUpdate", {}); },
         Answer::Fails},
        {Service::Groups, "groupRestoreManualRetry",
         [r](Ids const&) {
             return r("groupRestoreManualRetry", {{"restoreStatusId", "72"}});
         },
         Answer::Fails},
        {Service::Groups, "groupMemberInvite",
         [r, team](Ids const&) {
             return r("groupMemberInvite", {{"groupUri", team}, {"invitee", "pavpim://user/pin/0e0b0c66"}});
         },
         Answer::Fails},
        {Service::Groups, "groupInvitationResponse",
         [r](Ids const& ids) {
             return r("groupInvitationResponse",
                      {{"invitationId", ids.invitation}, {"responseType", "DeclineSendResponse"}});
         },
         Answer::Fails},
        {Service::Groups, "groupInvitationRemove",
         [r](Ids const& ids) {
             return r("groupInvitationRemove", {{"invitationId", ids.invitation}});
         },
         Answer::Fails},
        {Service::Groups, "groupInvitationSentRemove",
         [r](Ids const& ids) {
             return r("groupInvitationSentRemove", {{"invitationId", ids.sentInvitation}});
         },
         Answer::Fails},
        {Service::Groups, "groupQRCodeGet",
         [r, team](Ids const&) {
             return r("groupQRCodeGet", {{"groupUri", team}, {"cookie", "q1"}});
         },
         Answer::Fails},
        {Service::Groups, "groupQRCodeScannedRequestGroupAccess",
         [r](Ids const&) {
             return r("groupQRCodeScannedRequestGroupAccess", {{"qrcode", "CODE"}, {"cookie", "q2"}});
         },
         Answer::AsBefore},
        {Service::Groups, "groupPersonalQRCodeDisplayed",
         [r](Ids const&) {
             return r("groupPersonalQRCodeDisplayed", {{"displayed", true}, {"qrcode", "QR"}});
         },
         Answer::AsBefore},
        {Service::Groups, "groupClearSplatInvitation",
         [r](Ids const& ids) {
             return r("groupClearSplatInvitation", {{"invitationId", ids.invitation}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatEventUpcoming",
         [r, team](Ids const&) {
             return r("groupClearSplatEventUpcoming", {{"groupUri", team}, {"eventUpcomingUri", "17"}});
         },
         Answer::AsBefore},
        {Service::Groups, "groupConversationStart",
         [r, team](Ids const&) {
             return r("groupConversationStart", {{"groupUri", team}, {"name", "Plans"}, {"cookie", "k2"}});
         },
         Answer::Fails},
        {Service::Groups, "groupMessageSend",
         [r](Ids const& ids) {
             return r("groupMessageSend", {{"conversationMessagesUri", ids.groupChat}, {"message", "full?"}});
         },
         Answer::Own, R"("groupMessageError")"},
        {Service::Groups, "groupConversationOptionsEdit",
         [r](Ids const& ids) {
             return r("groupConversationOptionsEdit", {{"conversationUri", ids.topic}, {"keepMessagesFor", "1 week"}});
         },
         Answer::Fails},
        {Service::Groups, "groupConversationDelete",
         [r](Ids const& ids) {
             return r("groupConversationDelete", {{"conversationUri", ids.topic}});
         },
         Answer::Fails},
        {Service::Groups, "groupConversationClear",
         [r](Ids const& ids) {
             return r("groupConversationClear", {{"conversationUri", ids.groupChat}});
         },
         Answer::Fails},
        {Service::Groups, "groupConversationTypingStarted",
         [r](Ids const& ids) {
             return r("groupConversationTypingStarted", {{"conversationUri", ids.groupChat}});
         },
         Answer::AsBefore},
        {Service::Groups, "groupPictureResizeForUpload",
         [r](Ids const& ids) {
             return r("groupPictureResizeForUpload",
                      {{"picturePath", ids.groupShared}, {"tempDir", "/tmp/"}, {"groupUri", "tuqpim://group/1"}});
         },
         Answer::AsBefore},
        {Service::Groups, "groupPictureShare",
         [r](Ids const& ids) {
             return r("groupPictureShare", {{"picturePath", ids.groupShared},
                                            {"caption", "Again"},
                                            {"groupUri", "tuqpim://group/1"},
                                            {"cookie", "p9"}});
         },
         Answer::Fails},
        {Service::Groups, "groupPictureShareCancel",
         [r](Ids const& ids) {
             return r("groupPictureShareCancel", {{"picturePathThumbnail", ids.groupShared}});
         },
         Answer::AsBefore},
        {Service::Groups, "groupPictureCaptionChange",
         [r](Ids const& ids) {
             return r("groupPictureCaptionChange", {{"caption", "Dawn"}, {"pictureUri", ids.ownPicture}});
         },
         Answer::Fails},
        {Service::Groups, "groupPictureCommentAdd",
         [r](Ids const& ids) {
             return r("groupPictureCommentAdd", {{"message", "Nice"}, {"pictureUri", ids.groupPicture}});
         },
         Answer::Fails},
        {Service::Groups, "groupPictureDelete",
         [r](Ids const& ids) {
             return r("groupPictureDelete", {{"localOnly", false}, {"pictureUri", ids.ownPicture}});
         },
         Answer::Fails},
        {Service::Groups, "groupPictureFavoriteTagAdd",
         [r](Ids const& ids) {
             return r("groupPictureFavoriteTagAdd", {{"pictureUri", ids.ownPicture}});
         },
         Answer::Fails},
        {Service::Groups, "groupPictureFavoriteTagRemove",
         [r](Ids const& ids) {
             return r("groupPictureFavoriteTagRemove", {{"pictureUri", ids.favoritePicture}});
         },
         Answer::Fails},
        {Service::Groups, "groupPictureVoicenoteAppend",
         [r](Ids const& ids) {
             return r("groupPictureVoicenoteAppend", {{"voiceNote", "/v.amr"}, {"pictureUri", ids.groupPicture}});
         },
         Answer::Nobody},
        {Service::Groups, "groupPictureVoicenoteDelete",
         [r](Ids const& ids) {
             return r("groupPictureVoicenoteDelete", {{"pictureUri", ids.groupPicture}});
         },
         Answer::Nobody},
        {Service::Groups, "groupClearSplat",
         [r](Ids const&) {
             return r("groupClearSplat", {{"chats", true}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatGroup",
         [r, team](Ids const&) {
             return r("groupClearSplatGroup", {{"groupUri", team}, {"splat", "Chats"}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatGroupList",
         [r, team](Ids const&) {
             return r("groupClearSplatGroupList", {{"groupUri", team}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatConversation",
         [r](Ids const& ids) {
             return r("groupClearSplatConversation", {{"conversationUri", ids.groupChat}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatList",
         [r](Ids const& ids) {
             return r("groupClearSplatList", {{"listUri", ids.list}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatListComments",
         [r](Ids const& ids) {
             return r("groupClearSplatListComments", {{"listUri", ids.list}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatListItem",
         [r](Ids const& ids) {
             return r("groupClearSplatListItem", {{"itemId", ids.unreadItem}, {"listUri", ids.list}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatPicture",
         [r](Ids const& ids) {
             return r("groupClearSplatPicture", {{"pictureUri", ids.groupPicture}});
         },
         Answer::Fails},
        {Service::Groups, "groupClearSplatPictureComments",
         [r](Ids const& ids) {
             return r("groupClearSplatPictureComments", {{"pictureUri", ids.groupPicture}});
         },
         Answer::Fails},
    };
}

Phone::Options optionsOf(std::string pin, std::string name) {
    Phone::Options options;
    options.pin = std::move(pin);
    options.name = std::move(name);
    return options;
}

// The names scripts/check-requests lists (the UI's requests), each with the service that takes it.
std::set<std::string> requestNames() {
    std::set<std::string> names;
    // The script reads the tree by paths relative to its root.
    FILE* const list = ::popen(("cd '" + sourceDir() + "' && scripts/check-requests --list").c_str(), "r");
    if (!list) return names;
    std::array<char, 512> line{};
    while (std::fgets(line.data(), int(line.size()), list)) {
        std::string const text = line.data();
        names.insert(text.substr(0, text.find(':')));
    }
    ::pclose(list);
    return names;
}

struct Fault {
    char const* name;
    char const* error;
    char const* calls;
    // requestError's word for it, and the set-up's.
    char const* told;
    char const* waits;
    // Whether what is stored can still be read.
    bool reads;
};

class RequestTableProcessTest : public ::testing::TestWithParam<Fault> {
protected:
    RequestTableProcessTest() {
        m_server.add(a, 11);
        m_server.add(b, 22);
        m_server.add(c, 33);
        m_server.add(d, 44);
        for (Phone* phone : m_phones) {
            phone->addConfig(Service::Groups, quickGroupRetries);
            PictureCloud::trust(*phone);
        }
        m_server.cloud(m_cloud.host());
        m_server.peer().setHolding(1000);
        // The followed channel and the one A follows here, as the channels service answers them.
        for (char const* id : {"C", "D", "17"}) {
            std::string const path = std::string("/pavchannels/channels/") + id + "/subscriptions/asserted";
            m_web.route("PUT", path, 200, "{}");
            m_web.route("DELETE", path, 200, "{}");
        }
        // The service takes A's comment on the followed channel's post as it takes any: 201 and the comment.
        m_web.route("POST", "/pavchannels/channels/C/feeds/11/comments", 201,
                    R"({"id":"c1","postId":"11","feedId":"11","content":"Nice","timePosted":1700000000001})");
        // The followed channel's visits, which the channels mode does not know.
        m_web.route("PUT", "/tag/VISIT/C", 200, R"({"count":1})");
        m_web.channels();
        // The identity service's tokens for the channels and promoted-content clients, as often as they ask.
        std::string tokens;
        for (int i = 0; i < 12; ++i) tokens += "token-secret:ht:hs;";
        a.setServiceVariable("ZEL_WMID_OUTCOMES", tokens);
        m_web.serve(a);
        m_disk.attach(a);
        m_ids.shared = a.home() + "/tmp/transfer/shared.jpg";
        m_ids.memberB = memberUri(b);
    }

    UiClient& ui(Service service) { return a.ui(service); }
    std::string capture(Phone& phone, Service service, std::string const& pattern) {
        return phone.ui(service).capture(pattern);
    }

    orv::io::AsyncLoop m_loop;
    // Before the phones: their zelds attach to it.
    Server m_server{m_loop};
    Phone a{optionsOf("0a0b0c61", "Alice")};
    Phone b{optionsOf("0b0b0c62", "Bob")};
    // C is A's contact too (A invites it to the conference); D is none of theirs (it invites A).
    Phone c{optionsOf("0c0b0c63", "Carol")};
    Phone d{optionsOf("0d0b0c64", "Dan")};
    std::vector<Phone*> const m_phones{&a, &b};
    PictureCloud m_cloud;
    pav::testing::phone::PhoneWebServices m_web;
    FaultyDisk m_disk;
    Ids m_ids;
};

// What the requests act on, made on a healthy disk.
void prepare(pav::testing::Script& script, Server& server, pav::testing::WebServices& web, Phone& a, Phone& b, Phone& c,
             Phone& d, Ids& ids) {
    script.step(
        "A's category and chats with B",
        [&] {
            ids.contact = a.ui(Service::Core).capture(R"re("(pavpim://user/id/[1-9][0-9]*)")re");
            ASSERT_FALSE(ids.contact.empty());
            ASSERT_TRUE(a.ui(Service::Core)
                            .request(request("requestListAdd",
                                             {{"type", "category"},
                                              {"elements", J::array({J::object({{"name", "Family"}, {"id", -1}})})}})));
            ASSERT_TRUE(a.ui(Service::Core)
                            .request(request("startChat", {{"conversationUri", ids.chat}, {"invitee", ids.contact}})));
            ASSERT_TRUE(a.ui(Service::Core)
                            .request(request("startConference", {{"conversationUri", "pavpim://conversation/conf1"},
                                                                 {"invitees", J::array({ids.contact})}})));
            ids.conference = "pavpim://conversation/conf1";
            ASSERT_TRUE(a.ui(Service::Core).request(request("requestListAll", {{"type", "category"}})));
        },
        [&] {
            ids.category =
                a.ui(Service::Core).capture(R"re("listChunk":\{"type":"category".*"id":(-?[0-9]+),"name":"Family")re");
            return !ids.category.empty() && a.ui(Service::Core).replied({R"("type":"conversation")", ids.chat});
        });
    script.step(
        "texts both ways",
        [&] {
            ASSERT_TRUE(a.ui(Service::Core)
                            .request(request("textMessage", {{"to", J::array({ids.chat})}, {"text", "from A"}})));
            ASSERT_TRUE(writeToFirstPhone(b, "from B"));
        },
        [&] {
            ids.inboundText =
                a.ui(Service::Core).capture(R"re("listAdd":\{"type":"message".*"id":"([0-9]+)"[^}]*"incoming":true)re");
            return !ids.inboundText.empty();
        });
    script.step(
        "A's own channel and a location",
        [&] {
            ASSERT_TRUE(a.ui(Service::Core)
                            .request(request("requestListAdd",
                                             {{"type", "channel"},
                                              {"cookie", "ch"},
                                              {"elements", J::array({J::object({{"displayName", "Mine"},
                                                                                {"description", "d"},
                                                                                {"showMap", false},
                                                                                {"badge", false},
                                                                                {"chatEnabled", true},
                                                                                {"commentsEnabled", true},
                                                                                {"moderationOn", false}})})}})));
            ASSERT_TRUE(
                a.ui(Service::Core)
                    .request(request(
                        "requestListAdd",
                        {{"type", "location"},
                         {"elements",
                          J::array({J::object({{"uiId", "7"}, {"latitude", "45.5"}, {"longitude", "-73.6"}})})}})));
        },
        [&] { return a.ui(Service::Core).replied({R"("listAdd":{"type":"channel")"}); });
    auto const carolAt = [](Phone& phone) {
        return phone.ui(Service::Core).capture(R"re(\{"uri":"(pavpim://user/id/[0-9]+)"[^}]*"displayName":"Carol")re");
    };
    script.step(
        "C becomes A's and B's contact",
        [&] {
            ASSERT_TRUE(addContactPair(server, a, "Alice", c, "Carol"));
            ASSERT_TRUE(addContactPair(server, b, "Bob", c, "Carol"));
        },
        [&] {
            ids.carol = carolAt(a);
            return !ids.carol.empty() && !carolAt(b).empty() &&
                   b.ui(Service::Core).replied({R"("type":"conversation")", R"("isConference":true)"});
        });
    script.step(
        "B asks A, the conference's owner, to invite C",
        [&] {
            std::string const conference =
                b.ui(Service::Core)
                    .capture(R"re("conversationUri":"(pavpim://conversation/[^"]+)","isConference":true)re");
            ASSERT_TRUE(b.ui(Service::Core)
                            .request(request("inviteToConference",
                                             {{"conversationUri", conference}, {"invitees", J::array({carolAt(b)})}})));
        },
        [&] {
            ids.conferenceRequest =
                a.ui(Service::Core).capture(R"re("listAdd":\{"type":"conferenceInvitation".*"id":"?([0-9]+))re");
            return !ids.conferenceRequest.empty();
        });
    script.step(
        "D invites A",
        [&] {
            ASSERT_TRUE(
                d.ui(Service::Core).request(request("contactInvitation", {{"pin", a.pin()}, {"greeting", "Hi A"}})));
        },
        [&] {
            ids.pendingContact =
                a.ui(Service::Core)
                    .capture(R"re("listAdd":\{"type":"pendingContact".*"id":"([0-9]+)"[^}]*"incoming":true)re");
            return !ids.pendingContact.empty();
        });
    // What no request of the phones makes here, as the core keeps it: a followed channel with a new post
    // and its owner, a recent update, an application's download invitation and its box with an item,
    // a channel invitation, and A's text the network refused.
    script.step("A's core stops; its store gets what the phones made no request for", [&] {
        EXPECT_EQ(0, a.stop(Service::Core));
        std::string const seeds =
            "insert into Channels (ExternalId, Status, IsSubscriber, HasNewPost, IsNewPushedChannel, DisplayName) "
            "values ('C', 0, 1, 1, 1, 'Followed');"
            "insert into ChannelPosts (ExternalId, ChannelId, Content, TimePosted, TimeUpdated, LikeCount, ReadCount, "
            "CommentCount, IsRead, IsLiked) values ('11', (select ChannelId from Channels where ExternalId = 'C'), "
            "'post', 1700000000000, 1700000000000, 0, 0, 0, 0, 0);"
            "insert into Users (ChannelIdIdent, ClientVersion, DisplayName, Nickname, EmailAddress, Jid, IsIgnored) "
            "values ((select ChannelId from Channels where ExternalId = 'C'), 0, 'Baker', '', '', '', 0);"
            "insert into RecentUpdates (ContactId, Type, NewData, IsRead, Timestamp) values "
            "((select min(ContactId) from Contacts), 1, 'x', 0, 1700000000000);"
            "insert into Apps (Pcid, Name, Vendor, IsDownloadInvitationIgnored) values (77, 'Lake Words', 'V', 0);"
            "insert into DownloadInvitations (ContactId, AppId, Timestamp, Incoming, IsRead) values "
            "((select min(ContactId) from Contacts), (select AppId from Apps where Pcid = 77), 1700000000000, 1, 0);"
            "insert into ContactApps (ContactId, AppId, AppVersion, Ppid, Handle, AppBoxVersion, Read) values "
            "((select min(ContactId) from Contacts), (select AppId from Apps where Pcid = 77), '1', 'p', 'h', 1, 0);"
            "insert into ContactAppBoxItems (ContactAppId, ExternalId, Timestamp, Text, Read) values "
            "((select max(ContactAppId) from ContactApps), 1, 1700000000000, 't', 0);"
            "insert into ChannelInvitations (ExternalId, ExternalChannelId, Timestamp, Incoming, IsRead, Status) "
            "values (5, 17, 1700000000000, 1, 0, 0);"
            "update TextMessages set State = 1 where IsInbound = 0 and Content = 'from A';";
        EXPECT_EQ("", Phone::query(a.coreDatabase(), seeds));
        auto const value = [&](std::string const& sql) {
            std::string text = Phone::query(a.coreDatabase(), sql);
            while (!text.empty() && text.back() == '\n') text.pop_back();
            return text;
        };
        // The channels service lists A among the channel's followers, as A's store has it: the
        // channels resync keeps it.
        web.subscribe("C", a.pin());
        ids.channel = "pavpim://channel/ex/C";
        ids.channelOwner = "pavpim://user/id/" + value("select UserId from Users where DisplayName = 'Baker';");
        ids.recentUpdate = value("select max(RecentUpdateId) from RecentUpdates;");
        ids.downloadInvitation =
            "pavpim://platform/download/" + value("select max(DownloadInvitationId) from DownloadInvitations;");
        ids.appBox = "pavpim://contact/box/" + value("select max(ContactAppId) from ContactApps;");
        ids.appBoxItem = "pavpim://contact/item/" + value("select max(ContactAppBoxItemId) from ContactAppBoxItems;");
        ids.channelInvitation = value("select max(ChannelInvitationId) from ChannelInvitations;");
        ids.failedText = value("select Ordinal from TextMessages where Content = 'from A';");
        a.start(Service::Core, {"-g", "6"});
    });
    script.waitFor("A's services are back", [&] { return coreReady(a, server) && groupsReady(a); });
    script.step(
        "B offers a file and a picture; A and B make NFC invitations",
        [&] {
            std::string const outbox = b.home() + "/tmp/transfer";
            boost::filesystem::create_directories(outbox);
            pav::testing::writeWhole(outbox + "/notes.txt", std::string(2048, 'n'));
            pav::testing::writeWhole(outbox + "/view.jpg", pav::testing::encodePicture(
                                                               pav::testing::makePicture(320, 240, true), "jpeg", 90));
            for (char const* file : {"/notes.txt", "/view.jpg"})
                ASSERT_TRUE(b.ui(Service::Core)
                                .request(request("fileTransferSend", {{"path", outbox + file},
                                                                      {"to", J::array({"pavpim://conversation/witha"})},
                                                                      {"description", "d"}})));
            for (Phone* phone : {&a, &b}) ASSERT_TRUE(phone->ui(Service::Core).request(request("nfcInviteCreate", {})));
        },
        [&] {
            ids.transfer = a.ui(Service::Core).capture(R"re("listAdd":\{"type":"fileTransfer".*"id":"([0-9]+)")re");
            ids.sentTransfer = b.ui(Service::Core).capture(R"re("listAdd":\{"type":"fileTransfer".*"id":"([0-9]+)")re");
            ids.picture = a.ui(Service::Core).capture(R"re("listAdd":\{"type":"picture".*"id":"([0-9]+)")re");
            ids.nfc = a.ui(Service::Core).capture(R"re("nfcInvite":\{"id":"([0-9]+)")re");
            ids.invite = b.ui(Service::Core).capture(R"re("nfcInvite":\{"id":"[0-9]+","invite":"([^"]+)")re");
            return !ids.transfer.empty() && !ids.sentTransfer.empty() && !ids.picture.empty() && !ids.nfc.empty() &&
                   !ids.invite.empty();
        });
}

// A sends B two pictures larger than it sends at once; B asks for the larger of each.
void prepareLargerPictures(pav::testing::Script& script, Phone& a, Phone& b, Ids& ids) {
    std::array<char const*, 2> const names{"big0", "big1"};
    script.step(
        "A sends B two large pictures",
        [&a, &ids, names] {
            for (char const* name : names) {
                std::string const path = a.home() + "/tmp/transfer/" + name + ".jpg";
                pav::testing::writeWhole(
                    path, pav::testing::encodePicture(pav::testing::makePicture(1280, 960, true), "jpeg", 90));
                ids.largeSize = std::to_string(boost::filesystem::file_size(path));
                ASSERT_TRUE(a.ui(Service::Core)
                                .request(request("fileTransferSend", {{"path", path},
                                                                      {"to", J::array({"pavpim://conversation/withb"})},
                                                                      {"description", name}})));
            }
        },
        [&b, &ids, names] {
            for (std::size_t i = 0; i < names.size(); ++i)
                ids.askingPicture[i] =
                    b.ui(Service::Core)
                        .capture(
                            std::string(
                                R"re("id":"([0-9]+)","incoming":true,[^{}]*"higherQualityAvailable":true[^{}]*"description":")re") +
                            names[i] + "\"");
            return !ids.askingPicture[0].empty() && !ids.askingPicture[1].empty();
        });
    script.step(
        "B asks for the larger of each",
        [&b, &ids] {
            for (std::string const& id : ids.askingPicture)
                ASSERT_TRUE(b.ui(Service::Core).request(request("pictureRequestHigherQuality", {{"id", id}})));
        },
        [&a, &ids, names] {
            for (std::size_t i = 0; i < names.size(); ++i) {
                ids.askedPicture[i] =
                    a.ui(Service::Core)
                        .capture(
                            std::string(
                                R"re("id":"([0-9]+)","incoming":false,[^{}]*"higherQualityRequestReceived":true[^{}]*"description":")re") +
                            names[i] + "\"");
                if (ids.askedPicture[i].empty()) return false;
            }
            return true;
        });
}

// What the groups requests act on: A's group "Team" with B, its second chat, two lists (one with
// an item, one deleted item and B's item), A's and B's pictures (B's a favourite of A's), B's
// groups "Club" (A joined) and "Band" (A's invitation waits), and A's invitation nobody answers.
void prepareGroups(pav::testing::Script& script, Phone& a, Phone& b, Ids& ids) {
    std::vector<Phone*> const both{&a, &b};
    teamWithMember(script, a, b, "tuqpim://group/1", "Alice");
    script.waitFor("B has the general discussion",
                   [&] { return b.logged(Service::Groups, "<CreateTable> groupId=1 table=IM:"); });
    sendChatMessage(script, b, a, "hello group");
    auto const listUri = [](Phone& phone, char const* name) {
        return groupsUi(phone).capture(std::string(R"re("name":")re") + name +
                                       R"re("[^{}]*"uri":"(tuqpim://groupList/[^"]+)")re");
    };
    script.step(
        "A's second chat and lists",
        [&] {
            groupsUi(a).request(request("groupConversationStart",
                                        {{"groupUri", "tuqpim://group/1"}, {"name", "Topic"}, {"cookie", "k1"}}));
            for (char const* name : {"Shopping", "Other"})
                groupsUi(a).request(request("groupListStartNew", {{"groupUri", "tuqpim://group/1"}, {"name", name}}));
        },
        [&, listUri] {
            ids.topic = groupsUi(a).capture(R"re("uri":"(tuqpim://conversation/[^"]+)"[^}]*"name":"Topic")re");
            ids.list = listUri(a, "Shopping");
            ids.otherList = listUri(a, "Other");
            return !ids.topic.empty() && !ids.list.empty() && !ids.otherList.empty() &&
                   !listUri(b, "Shopping").empty() && !listUri(b, "Other").empty();
        });
    auto const itemId = [](Phone& phone, char const* name) {
        return groupsUi(phone).capture(std::string(R"re("itemId":"([^"]+)"[^}]*"itemName":")re") + name + "\"");
    };
    script.step(
        "items: A's, one A deletes, B's",
        [&] {
            for (char const* item : {"Eggs", "Old"})
                groupsUi(a).request(request("groupListItemCreateNew", {{"groupListUri", ids.list},
                                                                       {"itemName", item},
                                                                       {"category", ""},
                                                                       {"status", "Pending"},
                                                                       {"priority", "Normal"}}));
            groupsUi(b).request(request("groupListItemCreateNew", {{"groupListUri", listUri(b, "Shopping")},
                                                                   {"itemName", "Jam"},
                                                                   {"category", ""},
                                                                   {"status", "Pending"},
                                                                   {"priority", "Normal"}}));
        },
        [&, itemId] {
            ids.item = itemId(a, "Eggs");
            ids.deletedItem = itemId(a, "Old");
            ids.unreadItem = itemId(a, "Jam");
            return !ids.item.empty() && !ids.deletedItem.empty() && !ids.unreadItem.empty();
        });
    script.step(
        "B discusses the list: a comment unread on A",
        [&, listUri] {
            groupsUi(b).request(
                request("groupListDiscuss", {{"message", "Which jam?"}, {"groupListUri", listUri(b, "Shopping")}}));
        },
        [&] {
            return groupsUi(a).replied({R"("type":"groupListComment")", "Which jam?"});
        });
    script.step(
        "A deletes one",
        [&] {
            groupsUi(a).request(
                request("groupListItemDelete",
                        {{"itemId", ids.deletedItem}, {"removeDeletedItem", false}, {"groupListUri", ids.list}}));
        },
        [&] {
            return groupsUi(a).replied({R"("isDeleted":true)", ids.deletedItem});
        });
    auto const pictureUri = [](Phone& phone, char const* caption) {
        return groupsUi(phone).capture(std::string(R"re("uri":"(tuqpim://groupPicture/[^"]+)"[^}]*"caption":")re") +
                                       caption + "\"");
    };
    for (auto const& [sender, caption] : {std::pair<Phone*, char const*>{&a, "Mine"}, {&b, "Dusk"}}) {
        Phone* const from = sender;
        char const* const words = caption;
        script.step(
            std::string(words) + ": a picture shared",
            [from, words] {
                std::string const source = from->home() + "/data/shared.jpg";
                pav::testing::writeWhole(
                    source, pav::testing::encodePicture(pav::testing::makePicture(640, 480, true), "jpeg", 90));
                groupsUi(*from).request(request("groupPictureShare", {{"picturePath", source},
                                                                      {"caption", words},
                                                                      {"groupUri", "tuqpim://group/1"},
                                                                      {"cookie", words}}));
            },
            [&a, &b, pictureUri, words] { return !pictureUri(a, words).empty() && !pictureUri(b, words).empty(); });
    }
    script.step(
        "A makes B's picture a favourite; B comments on it",
        [&, pictureUri] {
            ids.ownPicture = pictureUri(a, "Mine");
            ids.groupPicture = pictureUri(a, "Dusk");
            ids.favoritePicture = ids.groupPicture;
            ids.groupShared = a.home() + "/data/shared.jpg";
            groupsUi(a).request(request("groupPictureFavoriteTagAdd", {{"pictureUri", ids.favoritePicture}}));
            groupsUi(b).request(
                request("groupPictureCommentAdd", {{"message", "Mine!"}, {"pictureUri", pictureUri(b, "Dusk")}}));
        },
        [&] {
            return groupsUi(a).replied({R"("favorite":true)", ids.favoritePicture}) &&
                   everyoneListed({&a}, "groupPictureComment", "message", "Mine!");
        });
    script.step(
        "B's groups Club and Band invite A; A invites a PIN nobody has",
        [&] {
            for (char const* name : {"Club", "Band"})
                groupsUi(b).request(request("groupCreateNew", {{"name", name}, {"cookie", name}}));
            groupsUi(a).request(request("groupMemberInvite",
                                        {{"groupUri", "tuqpim://group/1"}, {"invitee", "pavpim://user/pin/0e0b0c65"}}));
        },
        [&] {
            ids.sentInvitation =
                groupsUi(a).capture(R"re("invitationId":"(\d+)","invitee":"pavpim://user/pin/0E0B0C65")re");
            return !ids.sentInvitation.empty() && groupsUi(b).replied({R"("cookie":"Club")"}) &&
                   groupsUi(b).replied({R"("cookie":"Band")"});
        });
    for (char const* name : {"Club", "Band"}) {
        script.step(
            std::string("B invites A to ") + name,
            [&b, &a, name] {
                std::string const uri = groupsUi(b).capture(std::string(R"re("name":")re") + name +
                                                            R"re(","uri":"(tuqpim://group/[0-9]+)")re");
                groupsUi(b).request(
                    request("groupMemberInvite", {{"groupUri", uri}, {"invitee", "pavpim://user/pin/" + a.pin()}}));
            },
            [&a, name] {
                return groupsUi(a).replied({R"("listAdd":{"type":"groupInvitation")", std::string("\"") + name + "\""});
            });
    }
    script.step(
        "A joins Club",
        [&] {
            std::string const club = groupsUi(a).capture(
                R"re("listAdd":\{"type":"groupInvitation".*"groupName":"Club","invitationId":"(\d+)")re");
            ids.invitation = groupsUi(a).capture(
                R"re("listAdd":\{"type":"groupInvitation".*"groupName":"Band","invitationId":"(\d+)")re");
            ASSERT_FALSE(club.empty());
            ASSERT_FALSE(ids.invitation.empty());
            groupsUi(a).request(
                request("groupInvitationResponse", {{"invitationId", club}, {"responseType", "Accept"}}));
        },
        [&] {
            ids.clubGroup =
                groupsUi(a).capture(R"re(\{"type":"group",.*"name":"Club","uri":"(tuqpim://group/[0-9]+)")re");
            return !ids.clubGroup.empty();
        });
    // What no request of the phones makes here: two groups whose restore failed, one the user may retry.
    script.step("A's groups service stops; its store gets two failed restores", [&] {
        EXPECT_EQ(0, a.stop(Service::Groups));
        EXPECT_EQ("",
                  Phone::query(a.groupsDatabase(),
                               "insert into RestoreTable (RestoreStatusId, GroupName, GroupUniqueName, RestoreState, "
                               "PreviousState, TimeStamp) values ('71', 'Lost', 'lost-71', 4, 4, 1700000000000), "
                               "('72', 'Again', 'again-72', 3, 3, 1700000000000);"));
        a.start(Service::Groups, {"--logThreshold=5"});
    });
    auto const asked = std::make_shared<bool>(false);
    script.waitFor("A's groups service is back with them", [&a, asked] {
        if (!groupsReady(a)) return false;
        if (!*asked) *asked = groupsUi(a).request(request("requestListAll", {{"type", "groupRestoreStatus"}}));
        return groupsUi(a).replied({R"("restoreStatusId":"72")"});
    });
}

TEST_P(RequestTableProcessTest, EveryRequestIsAnsweredOnAFaultyStore) {
    Fault const fault = GetParam();
    std::vector<Row> rows = coreRows();
    for (Row& row : groupRows()) rows.push_back(std::move(row));
    {
        std::set<std::string> tabled;
        for (Row const& row : rows) tabled.insert(row.name);
        for (std::string const& name : requestNames()) EXPECT_TRUE(tabled.count(name)) << "no row for " << name;
    }
    {
        boost::filesystem::create_directories(a.home() + "/tmp/transfer");
        pav::testing::writeWhole(m_ids.shared,
                                 pav::testing::encodePicture(pav::testing::makePicture(64, 48, true), "jpeg", 90));
    }
    // One script, set-up and rows: a loop that stops forgets what it watched, the network peer among them.
    pav::testing::Script script;
    wholePhones(script, m_server, m_phones);
    startPhones(script, m_server, {&c, &d}, {Service::Core});
    setUpPhones(script, m_server, {&c, &d});
    prepare(script, m_server, m_web, a, b, c, d, m_ids);
    prepareLargerPictures(script, a, b, m_ids);
    prepareGroups(script, a, b, m_ids);
    int round = 0;
    for (Row const& row : rows) {
        Row const* const each = &row;
        std::string const probe = "probe" + std::to_string(++round);
        std::string const answer = std::string(R"({"requestError":{"request":")") + each->name + R"(","error":")" +
                                   (each->answer == Answer::Waits ? fault.waits : fault.told) + "\"";
        std::string const anyError = std::string(R"({"requestError":{"request":")") + each->name + "\"";
        std::string const piece = each->answer == Answer::Named
                                      ? std::string(each->piece) + R"(,"error":")" + fault.told + "\""
                                      : std::string(each->piece);
        std::string const done = each->done;
        auto const before = std::make_shared<std::map<std::string, std::size_t>>();
        // Each row's answer has a generous limit of its own: a row that gets none fails alone.
        auto const limit = std::make_shared<std::chrono::steady_clock::time_point>();
        script.step(
            std::string(each->name) + " on a store that " + fault.name,
            [this, each, fault, probe, answer, anyError, piece, done, before, limit] {
                *limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                UiClient& client = ui(each->service);
                (*before)[done] = done.empty() ? 0 : client.count({done});
                (*before)[answer] = client.count({answer});
                (*before)[anyError] = client.count({anyError});
                (*before)[piece] = !piece.empty() && each->answer != Answer::Done ? client.count({piece}) : 0;
                for (std::string const& store : {a.coreDatabase(), a.groupsDatabase()})
                    m_disk.fail(fault.error, fault.calls, store);
                ASSERT_TRUE(client.request(each->text(m_ids))) << each->name;
                // Served after it: a global each service holds.
                char const* const global = each->service == Service::Core ? "profile" : "maxGroupsAllowed";
                ASSERT_TRUE(client.request(request(
                    "requestListElements",
                    {{"type", "global"}, {"cookie", probe}, {"elements", J::array({J::object({{"name", global}})})}})));
            },
            [this, each, fault, probe, answer, anyError, piece, done, before, limit] {
                UiClient& client = ui(each->service);
                bool const late = std::chrono::steady_clock::now() > *limit;
                bool const probed = client.replied({R"("cookie":")" + probe + "\""});
                // The store's error, as the row's service tells it: the answer of a request that meets
                // the fault, also of one that writes only now and then.
                std::size_t const failed = client.count({answer}) - (*before)[answer];
                std::size_t const errors = client.count({anyError}) - (*before)[anyError];
                bool const own =
                    !piece.empty() && each->answer != Answer::Done && client.count({piece}) > (*before)[piece];
                bool answered = probed;
                switch (each->answer) {
                case Answer::Fails:
                case Answer::Waits: answered = probed && failed > 0; break;
                case Answer::Own: answered = probed && (own || failed > 0); break;
                case Answer::Named:
                    answered = probed && (own || (!done.empty() && client.count({done}) > (*before)[done]));
                    break;
                case Answer::AsBefore: answered = probed && (piece.empty() || own || failed > 0); break;
                case Answer::Done: answered = probed && a.logged(Service::Core, piece); break;
                case Answer::Read: answered = probed && (fault.reads || failed > 0); break;
                case Answer::Unreached:
                case Answer::Nobody: break;
                }
                // What is done goes once the store is back (below); the rest shows while it fails,
                // unless it was answered an error.
                bool const erred = errors > 0 || (each->answer == Answer::Named && own);
                bool const doneNow = each->answer == Answer::Read && fault.reads;
                bool const mustSee =
                    each->seen && each->answer != Answer::Done && (each->answer == Answer::Read ? fault.reads : !erred);
                Elsewhere other{b, m_web};
                bool const seen = !mustSee || each->seen(other, m_ids);
                answered = answered && seen;
                if (answered || late) {
                    if (each->answer == Answer::Nobody)
                        EXPECT_EQ(0u, errors) << each->name << ": no service takes it";
                    else if (each->answer == Answer::Done || doneNow)
                        EXPECT_EQ(0u, errors) << each->name << ": done, yet answered an error";
                    else
                        EXPECT_EQ(failed, errors) << each->name << ": an error other than the store's";
                    // Its own words for the store's error are its whole answer.
                    if (each->answer == Answer::Own || each->answer == Answer::Named) {
                        EXPECT_FALSE(own && errors > 0) << each->name << ": answered its error twice";
                    }
                }
                if (late && !seen)
                    ADD_FAILURE() << each->name << ": not seen where it was to go";
                else if (late && !answered)
                    ADD_FAILURE() << each->name << ": no "
                                  << (each->answer == Answer::Own || each->answer == Answer::Named ||
                                              each->answer == Answer::Done
                                          ? piece
                                          : answer);
                return answered || late;
            });
        bool const again = each->answer == Answer::Read && !fault.reads;
        if (!each->seen || (each->answer != Answer::Done && !again)) {
            script.step(std::string(each->name) + ": the store is back", [this] { m_disk.clear(); });
            continue;
        }
        script.step(
            std::string(each->name) + (again ? ": the store is back, and sent again it is done"
                                             : ": the store is back, and what waited for it goes"),
            [this, each, again, limit] {
                m_disk.clear();
                *limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
                if (again) {
                    ASSERT_TRUE(ui(each->service).request(each->text(m_ids))) << each->name;
                }
            },
            [this, each, limit] {
                Elsewhere other{b, m_web};
                if (each->seen(other, m_ids)) return true;
                if (std::chrono::steady_clock::now() < *limit) return false;
                ADD_FAILURE() << each->name << ": not seen where it was to go once the store was back";
                return true;
            });
    }
    std::string const stuck = script.run(m_loop, 1200000);
    m_disk.clear();
    ASSERT_EQ("", stuck) << logTails({&a, &b, &c, &d});
    EXPECT_TRUE(a.running(Service::Core));
    EXPECT_TRUE(a.running(Service::Groups));
    stopPhones({&a, &b, &c, &d});
}

INSTANTIATE_TEST_SUITE_P(Stores, RequestTableProcessTest,
                         ::testing::Values(Fault{"is full", "ENOSPC", "write", "StorageFull", "StorageFullWaits", true},
                                           Fault{"fails", "EIO", "sync", "StorageError", "StorageErrorWaits", false}),
                         [](::testing::TestParamInfo<Fault> const& info) {
                             return std::string(info.param.error) + "_" + info.param.calls;
                         });

}  // namespace
}  // namespace pav::testing::phone

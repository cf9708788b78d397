// Story pieces of the groups process tests: the phones' messaging cores played by proxy peers
// (for phones that run only the groups service), a tampered datagram, the invitation by PIN, a
// chat message and the phone calendar's requests. They speak to each phone's groups service.
#ifndef PAV_TESTING_PHONE_GROUPSCENES_H
#define PAV_TESTING_PHONE_GROUPSCENES_H

#include "protocol/orv_im/SharedGroupAccessRequest.h"
#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/json/parser/Array.h"
#include "runtime/json/parser/Object.h"
#include "runtime/json/parser/Scalar.h"
#include "runtime/json/parser/Value.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/Process.h"
#include "testing/ProxyPeer.h"
#include "testing/phone/Json.h"
#include "testing/phone/Phone.h"
#include "testing/phone/Story.h"
#include "testing/server/Entry.h"
#include "testing/server/ServerPeer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace pav::testing::phone {

inline UiClient& groupsUi(Phone& phone) { return phone.ui(Service::Groups); }

// Each phone's messaging core, a peer of its proxy object: compressed-MIME invitations go on to
// the cores of the phones they name and are answered "Sent". Anything else goes to the handler
// when one is given; otherwise group-token requests are kept, left outstanding, until answerTokens
// answers them, and the rest is answered with otherStatus.
class ProxyCores {
public:
    // What the phone's core answers a message to the server.
    using Handler = std::function<std::string(Phone& phone, pav::testing::ProxyPeer::Received const& received)>;

    ProxyCores(orv::io::AsyncLoop& loop, std::vector<Phone*> const& phones, std::string otherStatus,
               Handler handler = Handler())
        : m_loop(loop), m_otherStatus(std::move(otherStatus)), m_handler(std::move(handler)) {
        for (Phone* phone : phones) add(*phone);
    }

    // A phone that joins later.
    void add(Phone& phone) {
        auto core = std::make_unique<Core>();
        core->peer = phone.proxyPeer(m_loop);
        Core& self = *core;
        self.peer->m_outbound = [this, &self, &phone](pav::testing::ProxyPeer::Received const& received) {
            orv::json::parser::Value const header(received.header);
            auto const& object = header.asObject();
            if (object.get("cid").asString() == "CMIME") {
                for (auto const& pin : object.get("pins").asArray())
                    if (pav::testing::ProxyPeer* to = peerOf(pin.asString()))
                        to->inbound("CMIME", &phone.pin(), received.payload);
                return std::string("Sent");
            }
            if (m_handler) return m_handler(phone, received);
            try {
                char const* position = received.payload.data();
                orv::orv_im::SharedGroupAccessRequest request(position, position + received.payload.size());
                if (!request.groupId().empty()) {
                    self.asked.push_back(request.requestId());
                    return std::string("MessageOutstanding");
                }
            } catch (std::exception const&) {
            }
            return m_otherStatus;
        };
        m_byPin[phone.pin()] = core->peer.get();
        m_cores.push_back(std::move(core));
    }
    // The core of the phone with the PIN; null when there is none.
    pav::testing::ProxyPeer* peerOf(std::string const& pin) const {
        auto const found = m_byPin.find(pin);
        return found == m_byPin.end() ? nullptr : found->second;
    }

    // Answers the token requests asked so far with a token for the cloud at host.
    void answerTokens(std::string const& host) {
        for (auto const& core : m_cores) {
            for (; core->answered < core->asked.size(); ++core->answered) {
                std::string payload;
                orv::orv_im::SharedGroupAccessResponse(0, core->asked[core->answered], host, std::string("group-token"),
                                                       2u)
                    .serialize(payload);
                core->peer->inbound("ORV_IM", nullptr, payload);
            }
        }
    }

private:
    struct Core {
        std::unique_ptr<pav::testing::ProxyPeer> peer;
        std::vector<std::uint32_t> asked;
        std::size_t answered = 0;
    };
    orv::io::AsyncLoop& m_loop;
    std::string m_otherStatus;
    Handler m_handler;
    std::vector<std::unique_ptr<Core>> m_cores;
    std::map<std::string, pav::testing::ProxyPeer*> m_byPin;
};

// Hands the datagram on to its addressees with its last byte flipped, and reports it delivered.
inline void deliverTampered(pav::testing::server::ServerPeer& peer, pav::testing::server::Entry const& entry) {
    std::string payload = entry.payload();
    payload.back() = char(payload.back() ^ 0x01);
    peer.report(entry, pav::testing::server::Report::Delivered());
    for (auto const& to : entry.to()) peer.deliver(to, entry.cid(), payload, entry.field("addr"), entry.pin);
}

// While the switch is on, every group datagram of the sender reaches its addressees tampered.
inline void tamperWhileOn(pav::testing::server::ServerPeer& peer, Phone const& sender, bool const& on) {
    peer.setSendHook([&peer, &sender, &on](pav::testing::server::Entry const& entry) {
        if (!on || entry.pin != sender.pin() || entry.cid() != "TUQD") return false;
        deliverTampered(peer, entry);
        return true;
    });
}

// The member's contact in the UI's lists.
inline std::string memberUri(Phone const& phone) {
    std::string upper = phone.pin();
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return "tuqpim://groupContact/" + upper;
}

// The inviter's UI invites the invitee by PIN and the invitee's UI accepts: done when the inviter
// lists the new member and the invitee has sent its tables to the inviter.
inline void inviteByPin(pav::testing::Script& script, Phone& inviter, Phone& invitee, std::string const& groupUri,
                        std::string const& inviterName, std::string const& cookie) {
    auto const invitation = std::make_shared<std::string>();
    script
        .step(
            "an invitation by PIN",
            [&inviter, &invitee, groupUri, cookie] {
                groupsUi(inviter).request(request(
                    "groupMemberInvite",
                    {{"groupUri", groupUri}, {"invitee", "pavpim://user/pin/" + invitee.pin()}, {"cookie", cookie}}));
            },
            [&inviter, &invitee, inviterName, cookie, invitation] {
                *invitation =
                    groupsUi(invitee).capture(R"re("listAdd":\{"type":"groupInvitation".*"invitationId":"(\d+)")re");
                return groupsUi(inviter).replied(
                           {R"("listAdd":{"type":"groupInvitationSent")", R"("cookie":")" + cookie + "\""}) &&
                       groupsUi(invitee).replied({R"("listAdd":{"type":"groupInvitation")",
                                                  R"("inviterDisplayName":")" + inviterName + "\""}) &&
                       !invitation->empty();
            })
        .step(
            "the invitee accepts and joins",
            [&invitee, invitation] {
                groupsUi(invitee).request(
                    request("groupInvitationResponse", {{"invitationId", *invitation}, {"responseType", "Accept"}}));
            },
            [&inviter, &invitee] {
                return groupsUi(inviter).replied({R"("listAdd":{"type":"groupMember")", memberUri(invitee)}) &&
                       invitee.logged(Service::Groups, "sending group tables to inviter pin=" + inviter.pin());
            });
}

// The phones run both services, are set up and are each other's contacts.
inline void wholePhones(pav::testing::Script& script, pav::testing::phone::Server& server,
                        std::vector<Phone*> const& phones) {
    startPhones(script, server, phones, {Service::Core, Service::Groups});
    setUpPhones(script, server, phones);
    makeContacts(script, server, phones);
}

// True when each phone's UI was told of a new record of the type whose member has the text.
inline bool everyoneListed(std::vector<Phone*> const& phones, std::string const& type, std::string const& member,
                           std::string const& text) {
    for (Phone* phone : phones)
        if (!groupsUi(*phone).replied(
                {R"("listAdd":{"type":")" + type + R"(")", R"(")" + member + R"(":")" + text + R"(")"}))
            return false;
    return true;
}

// The owner's UI creates a group: done when the UI lists it.
inline void createGroup(pav::testing::Script& script, Phone& owner, std::string const& name,
                        std::string const& cookie) {
    script.step(
        owner.name() + " creates the group " + name,
        [&owner, name, cookie] {
            groupsUi(owner).request(request("groupCreateNew", {{"name", name}, {"cookie", cookie}}));
        },
        [&owner, cookie] {
            return groupsUi(owner).replied({R"("listAdd":{"type":"group")", R"("cookie":")" + cookie + "\""});
        });
}

// The author's UI starts a shared list in group 1: done when its uri is known and each of the
// phones lists it, so that none is asked for an item of a list it does not hold yet.
inline void startSharedList(pav::testing::Script& script, Phone& author, std::string const& name, std::string& listUri,
                            std::vector<Phone*> const& seeing) {
    script.step(
        author.name() + " starts a shared list",
        [&author, name] {
            groupsUi(author).request(request("groupListStartNew", {{"groupUri", "tuqpim://group/1"}, {"name", name}}));
        },
        [&author, &listUri, seeing] {
            listUri = groupsUi(author).capture(R"re("uri":"(tuqpim://groupList/[^"]+)")re");
            if (listUri.empty()) return false;
            for (Phone* phone : seeing)
                if (!groupsUi(*phone).replied({R"("listAdd":{"type":"groupList")", R"("uri":")" + listUri + "\""}))
                    return false;
            return true;
        });
}

// The author's UI adds an item to the list (its uri known by the time the step runs): done when
// each of the phones lists it.
inline void addListItem(pav::testing::Script& script, Phone& author, std::string const& listUri,
                        std::string const& item, std::vector<Phone*> const& seeing) {
    script.step(
        author.name() + "'s list item " + item,
        [&author, &listUri, item] {
            groupsUi(author).request(
                request("groupListItemCreateNew", {{"groupListUri", listUri}, {"itemName", item}}));
        },
        [seeing, item] { return everyoneListed(seeing, "groupListItem", "itemName", item); });
}

// The sender's UI shares a picture (1200 x 900, noisy JPEG) with the caption in group 1: done when
// its uri is known and each of the phones lists it.
inline void sharePicture(pav::testing::Script& script, Phone& sender, std::string const& caption,
                         std::vector<Phone*> const& seeing, std::string& pictureUri) {
    script.step(
        sender.name() + "'s picture " + caption,
        [&sender, caption] {
            std::string const source = sender.home() + "/data/shared.jpg";
            pav::testing::writeWhole(
                source, pav::testing::encodePicture(pav::testing::makePicture(1200, 900, true), "jpeg", 90));
            groupsUi(sender).request(request(
                "groupPictureShare",
                {{"picturePath", source}, {"caption", caption}, {"groupUri", "tuqpim://group/1"}, {"cookie", "p1"}}));
        },
        [&sender, &pictureUri, seeing, caption] {
            pictureUri = groupsUi(sender).capture(R"re("uri":"(tuqpim://groupPicture/[^"]+)")re");
            return !pictureUri.empty() && everyoneListed(seeing, "groupPicture", "caption", caption);
        });
}

// The sender's UI comments on the picture (its uri known by the time the step runs): done when
// each of the phones lists the comment.
inline void commentPicture(pav::testing::Script& script, Phone& sender, std::string const& pictureUri,
                           std::string const& message, std::vector<Phone*> const& seeing) {
    script.step(
        sender.name() + "'s comment " + message + " on the picture",
        [&sender, &pictureUri, message] {
            groupsUi(sender).request(
                request("groupPictureCommentAdd", {{"message", message}, {"pictureUri", pictureUri}}));
        },
        [seeing, message] { return everyoneListed(seeing, "groupPictureComment", "message", message); });
}

// The UI's change of the group's description, its other settings as a new group has them.
inline std::string descriptionChange(std::string const& groupUri, std::string const& description) {
    return request("requestListChange",
                   {{"type", "group"},
                    {"elements", Json::array({Json::object({{"uri", groupUri},
                                                            {"icon", ""},
                                                            {"customIcon", ""},
                                                            {"showThisGroupsChatMessagesInTheMessageApp", true},
                                                            {"ignoreUpdatesForThisGroup", false},
                                                            {"allowNonAdminToInvite", true},
                                                            {"description", description}})})}});
}

// The general discussion of group 1, as the UI names it.
inline std::string const generalDiscussionUri = "tuqpim://conversation/1-%e2%80%8bGeneral%20Discussion";

// The UI's request for a text in the general discussion of group 1.
inline std::string groupText(std::string const& text) {
    return request("groupMessageSend", {{"conversationMessagesUri", generalDiscussionUri}, {"message", text}});
}

// The texts of the author the phone's groups service stored in its chats whose text is like the
// pattern, one per line in the given order (read once its service stopped).
inline std::string groupTextsInOrder(Phone const& phone, Phone const& author, std::string const& like,
                                     std::string const& order) {
    return Phone::query(
        phone.groupsDatabase(),
        "select substr(cast(Value as text), 2) from TUQRecords join TUQTableIndex using (GroupId, TableId) "
        "where Name like 'IM:%' and PinAuthor = '" +
            author.pin() + "' and substr(cast(Value as text), 2) like '" + like + "' order by " + order + ";");
}

// In the order of their times.
inline std::string storedGroupTexts(Phone const& phone, Phone const& author, std::string const& like) {
    return groupTextsInOrder(phone, author, like, "Time, Key");
}

// In the order the phone stored them, which for a member is the order the texts reached it.
inline std::string receivedGroupTexts(Phone const& phone, Phone const& author, std::string const& like) {
    return groupTextsInOrder(phone, author, like, "TUQRecords.rowid");
}

// The sender's UI writes in the general discussion of group 1: done when the receiver's UI shows
// the message as incoming and as its conversation's latest.
inline void sendChatMessage(pav::testing::Script& script, Phone& sender, Phone& receiver, std::string const& text) {
    script.step(
        "a chat message",
        [&sender, text] {
            groupsUi(sender).request(
                request("groupMessageSend",
                        {{"conversationMessagesUri", generalDiscussionUri}, {"message", text}, {"cookie", "m1"}}));
        },
        [&receiver, text] {
            return groupsUi(receiver).replied(
                       {R"("listAdd":{"type":"groupMessage")", R"("message":")" + text + "\"", R"("incoming":true)"}) &&
                   groupsUi(receiver).replied(
                       {R"("listChange":{"type":"groupConversation")", R"("latestMessage":")" + text + "\""});
        });
}

// The phone calendar's request for a new appointment of group 1, far ahead of any run's day.
inline void addAppointment(UiClient& calendar, std::string const& subject) {
    calendar.request(
        request("requestListAdd", {{"type", "groupCalendarAppointment"},
                                   {"id", "tuqpim://group/1"},
                                   {"elements", Json::array({Json::object({{"subject", subject},
                                                                           {"location", "Hall"},
                                                                           {"start", 4102480800},
                                                                           {"end", 4102484400},
                                                                           {"timezone", "Europe/Helsinki"}})})}}));
}

// The author's phone calendar adds an appointment of group 1: done when each of the phones lists it.
inline void shareAppointment(pav::testing::Script& script, Phone& author, UiClient& calendar,
                             std::string const& subject, std::vector<Phone*> const& seeing) {
    script.step(
        author.name() + "'s calendar event " + subject, [&calendar, subject] { addAppointment(calendar, subject); },
        [seeing, subject] { return everyoneListed(seeing, "groupCalendarAppointment", "subject", subject); });
}

// The identifier of the appointment with that subject in a calendar listAdd.
inline std::string appointmentUri(std::vector<std::string> const& frames, std::string const& subject) {
    std::regex const uri(R"re("listAdd":\{"type":"groupCalendarAppointment".*?"uri":"([0-9]+)".*?"subject":")re" +
                         subject + "\"");
    for (std::string const& frame : frames) {
        std::smatch match;
        if (std::regex_search(frame, match, uri)) return match[1];
    }
    return std::string();
}

// The administrator's calendar removes the appointment of group 1 (its uri known by the time the
// step runs): done when the member's UI lists it removed as cancelled, and gone from the upcoming.
inline void cancelAppointment(pav::testing::Script& script, UiClient& administrator, Phone& member,
                              std::string const& uri, std::string const& subject) {
    script.step(
        "the administrator's cancel removes the appointment",
        [&administrator, &uri] {
            administrator.request(
                request("requestListRemove", {{"type", "groupCalendarAppointment"},
                                              {"id", "tuqpim://group/1"},
                                              {"elements", Json::array({Json::object({{"uri", uri}})})}}));
        },
        [&member, &uri, subject] {
            return groupsUi(member).replied({R"("listRemove":{"type":"groupCalendarAppointment")",
                                             R"("uri":")" + uri + "\"",
                                             R"("subject":"Cancelled: )" + subject + "\""}) &&
                   groupsUi(member).replied({R"("listRemove":{"type":"groupEventsUpcoming")", uri});
        });
}

// The stopped phone's count of stored appointments, as the sqlite3 shell prints it.
inline std::string calendarRecords(Phone& phone) {
    return Phone::query(phone.groupsDatabase(),
                        "select count(*) from TUQRecords natural join TUQTableIndex where Name = 'Cal:';");
}

// Stops the phones; each database passes SQLite's integrity check.
inline void stopWithSoundDatabases(std::vector<Phone*> const& phones) {
    for (Phone* phone : phones) {
        EXPECT_EQ(0, phone->stop(Service::Groups)) << phone->pin() << ":\n" << phone->output(Service::Groups);
        EXPECT_EQ("ok\n", Phone::query(phone->groupsDatabase(), "pragma integrity_check;"));
    }
}

// After a run in which B refused A's tampered appointment and A and B refused C's foreign-signed
// one: neither was stored or shown anywhere but at its sender.
inline void expectRefusedAppointmentsOnlyAtTheirSenders(Phone& a, Phone& b, Phone& c) {
    EXPECT_EQ("1\n", calendarRecords(a));
    EXPECT_EQ("0\n", calendarRecords(b));
    EXPECT_EQ("1\n", calendarRecords(c));
    for (Phone* phone : {&a, &b})
        for (std::string const& reply : groupsUi(*phone).replies()) EXPECT_EQ(std::string::npos, reply.find("Foreign"));
    for (std::string const& reply : groupsUi(b).replies()) EXPECT_EQ(std::string::npos, reply.find("Tampered"));
}

// Whole phones (see wholePhones) whose cores first learn their PINs with their identity accounts.
inline void wholePhonesWithIdentity(pav::testing::Script& script, pav::testing::phone::Server& server,
                                    std::vector<Phone*> const& phones) {
    startPhones(script, server, phones, {Service::Core, Service::Groups});
    script.step("the cores learn their PINs with their identity accounts", [phones] {
        for (Phone* phone : phones) ASSERT_TRUE(phone->ui(Service::Core).request(wmidCredentials(phone->pin())));
    });
    setUpPhones(script, server, phones);
    makeContacts(script, server, phones);
}

// The owner's group "Team" (cookie "c1"), which the member joins through an invitation by PIN ("i1").
inline void teamWithMember(pav::testing::Script& script, Phone& owner, Phone& member, std::string const& groupUri,
                           std::string const& ownerName) {
    createGroup(script, owner, "Team", "c1");
    inviteByPin(script, owner, member, groupUri, ownerName, "i1");
}

// Whole phones (see wholePhones) and the owner's "Team", their first group, with the member (see
// teamWithMember, the owner named "Alice"); done once the member's groups service has made the
// general discussion's table.
inline void wholeTeamOfTwo(pav::testing::Script& script, pav::testing::phone::Server& server, Phone& owner,
                           Phone& member, std::string const& groupUri) {
    wholePhones(script, server, {&owner, &member});
    teamWithMember(script, owner, member, groupUri, "Alice");
    script.waitFor("the member has the general discussion",
                   [&member] { return member.logged(Service::Groups, "<CreateTable> groupId=1 table=IM:"); });
}

}  // namespace pav::testing::phone

#endif

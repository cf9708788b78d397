// Pieces the multi-phone process tests share: the HTTPS cloud stand-in of group pictures, the
// phones' messaging cores played by proxy peers, a tampered datagram, the invitation by PIN and
// the phone calendar's requests.
#ifndef TUQ_TESTS_PROCESSSCENES_H
#define TUQ_TESTS_PROCESSSCENES_H

#include "protocol/orv_im/SharedGroupAccessRequest.h"
#include "protocol/orv_im/SharedGroupAccessResponse.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/Pictures.h"
#include "testing/ProxyPeer.h"
#include "testing/TestCa.h"
#include "testing/server/ServerPeer.h"
#include "testing/webservices/WebServices.h"
#include "wmgroups/tests/ProcessPhone.h"
#include "wmgroups/tests/Tools.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace tuq::test {

// The cloud's picture service: it takes the uploads and serves one JPEG for every download.
class PictureCloud {
public:
    PictureCloud()
        : m_cloud(ca().certificate(), ca().key()),
          m_served(pav::testing::encodePicture(pav::testing::makePicture(1600, 1200, true), "jpeg", 70)) {
        route("POST", "/arbor/FlashSetAttribute", "<ok/>");
        route("POST", "/arbor/FlashGetAuthzToken", "<r><authHeader value=\"pertransfer\"/></r>");
        route("POST", "/arbor/FlashPutFile", "<file fileId=\"8080\"/>");
        route("GET", "/arbor/FlashGetFile", m_served);
    }

    // Makes the phone trust the cloud's certificate; before the phone starts.
    static void trust(ProcessPhone& phone) { phone.addConfig("veridia.caPath=" + ca().caDir() + "\n"); }
    // The address a group token names.
    std::string host() const { return m_cloud.url("").substr(sizeof "https://" - 1); }
    std::string const& served() const { return m_served; }
    // How many calls the cloud took on the path.
    long calls(std::string const& path) {
        auto const journal = m_cloud.journal();
        return std::count_if(journal.begin(), journal.end(), [&](auto const& entry) { return entry.path == path; });
    }

private:
    static pav::testing::TestCa& ca() {
        static pav::testing::TestCa authority;
        return authority;
    }
    void route(std::string const& method, std::string const& path, std::string const& body) {
        pav::testing::WebServices::Route r;
        r.method = method;
        r.path = path;
        r.bytes = body;
        m_cloud.route(r);
    }

    pav::testing::WebServices m_cloud;
    std::string m_served;
};

// Each phone's messaging core, a peer of its proxy object: compressed-MIME invitations go on to
// the cores of the phones they name and are answered "Sent". Anything else goes to the handler
// when one is given; otherwise group-token requests are kept, left outstanding, until answerTokens
// answers them, and the rest is answered with otherStatus.
class ProxyCores {
public:
    // What the phone's core answers a message to the server.
    using Handler = std::function<std::string(ProcessPhone& phone, orv::test::ProxyPeer::Received const& received)>;

    ProxyCores(orv::io::AsyncLoop& loop, std::vector<ProcessPhone*> const& phones, std::string otherStatus,
               Handler handler = Handler())
        : m_loop(loop), m_otherStatus(std::move(otherStatus)), m_handler(std::move(handler)) {
        for (ProcessPhone* phone : phones) add(*phone);
    }

    // A phone that joins later.
    void add(ProcessPhone& phone) {
        auto core = std::make_unique<Core>();
        core->peer = phone.proxyPeer(m_loop);
        Core& self = *core;
        self.peer->m_outbound = [this, &self, &phone](orv::test::ProxyPeer::Received const& received) {
            orv::json::parser::Value const header(received.header);
            auto const& object = header.asObject();
            if (object.get("cid").asString() == "CMIME") {
                for (auto const& pin : object.get("pins").asArray())
                    if (orv::test::ProxyPeer* to = peerOf(pin.asString()))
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
    orv::test::ProxyPeer* peerOf(std::string const& pin) const {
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
        std::unique_ptr<orv::test::ProxyPeer> peer;
        std::vector<std::uint32_t> asked;
        std::size_t answered = 0;
    };
    orv::io::AsyncLoop& m_loop;
    std::string m_otherStatus;
    Handler m_handler;
    std::vector<std::unique_ptr<Core>> m_cores;
    std::map<std::string, orv::test::ProxyPeer*> m_byPin;
};

// Hands the datagram on to its addressees with its last byte flipped, and reports it delivered.
inline void deliverTampered(pav::testing::server::ServerPeer& peer, pav::testing::server::Entry const& entry) {
    std::string payload = entry.payload();
    payload.back() = char(payload.back() ^ 0x01);
    peer.report(entry, pav::testing::server::Report::Delivered());
    for (auto const& to : entry.to()) peer.deliver(to, entry.cid(), payload, entry.field("addr"), entry.pin);
}

// While the switch is on, every group datagram of the sender reaches its addressees tampered.
inline void tamperWhileOn(pav::testing::server::ServerPeer& peer, ProcessPhone const& sender, bool const& on) {
    peer.setSendHook([&peer, &sender, &on](pav::testing::server::Entry const& entry) {
        if (!on || entry.pin != sender.pin() || entry.cid() != "TUQD") return false;
        deliverTampered(peer, entry);
        return true;
    });
}

// The member's contact in the UI's lists.
inline std::string memberUri(ProcessPhone const& phone) {
    std::string upper = phone.pin();
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    return "tuqpim://groupContact/" + upper;
}

// The inviter's UI invites the invitee by PIN and the invitee's UI accepts: done when the inviter
// lists the new member and the invitee has sent its tables to the inviter.
inline void inviteByPin(orv::test::Script& script, ProcessPhone& inviter, ProcessPhone& invitee,
                        std::string const& groupUri, std::string const& inviterName, std::string const& cookie) {
    auto const invitation = std::make_shared<std::string>();
    script
        .step(
            "an invitation by PIN",
            [&inviter, &invitee, groupUri, cookie] {
                inviter.request(R"({"groupMemberInvite":{"groupUri":")" + groupUri +
                                R"(","invitee":"pavpim://user/pin/)" + invitee.pin() + R"(","cookie":")" + cookie +
                                R"("}})");
            },
            [&inviter, &invitee, inviterName, cookie, invitation] {
                *invitation = invitee.find(R"re("listAdd":\{"type":"groupInvitation".*"invitationId":"(\d+)")re");
                return inviter.replied(
                           {R"("listAdd":{"type":"groupInvitationSent")", R"("cookie":")" + cookie + "\""}) &&
                       invitee.replied({R"("listAdd":{"type":"groupInvitation")",
                                        R"("inviterDisplayName":")" + inviterName + "\""}) &&
                       !invitation->empty();
            })
        .step(
            "the invitee accepts and joins",
            [&invitee, invitation] {
                invitee.request(R"({"groupInvitationResponse":{"invitationId":")" + *invitation +
                                R"(","responseType":"Accept"}})");
            },
            [&inviter, &invitee] {
                return inviter.replied({R"("listAdd":{"type":"groupMember")", memberUri(invitee)}) &&
                       invitee.logged("sending group tables to inviter pin=" + inviter.pin());
            });
}

// The sender's UI writes in the general discussion of group 1: done when the receiver's UI shows
// the message as incoming and as its conversation's latest.
inline void sendChatMessage(orv::test::Script& script, ProcessPhone& sender, ProcessPhone& receiver,
                            std::string const& text) {
    std::string const conversation = "tuqpim://conversation/1-%e2%80%8bGeneral%20Discussion";
    script.step(
        "a chat message",
        [&sender, conversation, text] {
            sender.request(R"({"groupMessageSend":{"conversationMessagesUri":")" + conversation + R"(","message":")" +
                           text + R"(","cookie":"m1"}})");
        },
        [&receiver, text] {
            return receiver.replied(
                       {R"("listAdd":{"type":"groupMessage")", R"("message":")" + text + "\"", R"("incoming":true)"}) &&
                   receiver.replied(
                       {R"("listChange":{"type":"groupConversation")", R"("latestMessage":")" + text + "\""});
        });
}

// The phone calendar's request for a new appointment of group 1, far ahead of any run's day.
inline void addAppointment(ProcessPhone::Client& calendar, std::string const& subject) {
    calendar.request(R"({"requestListAdd":{"type":"groupCalendarAppointment","id":"tuqpim://group/1",)"
                     R"("elements":[{"subject":")" +
                     subject +
                     R"(","location":"Hall","start":4102480800,"end":4102484400,"timezone":"Europe/Helsinki"}]}})");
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
inline void cancelAppointment(orv::test::Script& script, ProcessPhone::Client& administrator, ProcessPhone& member,
                              std::string const& uri, std::string const& subject) {
    script.step(
        "the administrator's cancel removes the appointment",
        [&administrator, &uri] {
            administrator.request(R"({"requestListRemove":{"type":"groupCalendarAppointment",)"
                                  R"("id":"tuqpim://group/1","elements":[{"uri":")" +
                                  uri + R"("}]}})");
        },
        [&member, &uri, subject] {
            return member.replied({R"("listRemove":{"type":"groupCalendarAppointment")", R"("uri":")" + uri + "\"",
                                   R"("subject":"Cancelled: )" + subject + "\""}) &&
                   member.replied({R"("listRemove":{"type":"groupEventsUpcoming")", uri});
        });
}

// The stopped phone's count of stored appointments, as the sqlite3 shell prints it.
inline std::string calendarRecords(ProcessPhone& phone) {
    return sqliteTool(phone.database(),
                      "select count(*) from TUQRecords natural join TUQTableIndex where Name = 'Cal:';");
}

// Stops the phones; each database passes SQLite's integrity check.
inline void stopWithSoundDatabases(std::vector<ProcessPhone*> const& phones) {
    for (ProcessPhone* phone : phones) {
        EXPECT_EQ(0, phone->stop()) << phone->pin() << ":\n" << phone->output();
        EXPECT_EQ("ok\n", sqliteTool(phone->database(), "pragma integrity_check;"));
    }
}

// After a run in which B refused A's tampered appointment and A and B refused C's foreign-signed
// one: neither was stored or shown anywhere but at its sender.
inline void expectRefusedAppointmentsOnlyAtTheirSenders(ProcessPhone& a, ProcessPhone& b, ProcessPhone& c) {
    EXPECT_EQ("1\n", calendarRecords(a));
    EXPECT_EQ("0\n", calendarRecords(b));
    EXPECT_EQ("1\n", calendarRecords(c));
    for (ProcessPhone* phone : {&a, &b})
        for (std::string const& reply : phone->m_replies) EXPECT_EQ(std::string::npos, reply.find("Foreign"));
    for (std::string const& reply : b.m_replies) EXPECT_EQ(std::string::npos, reply.find("Tampered"));
}

}  // namespace tuq::test

#endif

#include "testing/phone/Story.h"

#include "testing/LoopRunner.h"
#include "testing/phone/Json.h"
#include "testing/phone/Server.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pav::testing::phone {

bool coreReady(Phone& phone, Server& server) {
    return phone.started(Service::Core) && server.peer().connected(phone.pin()) && phone.ui(Service::Core).open();
}

bool groupsReady(Phone& phone) {
    return phone.started(Service::Groups) &&
           phone.logged(Service::Groups, "::prv_handleHello - received 'Hello' from name=pavcore") &&
           phone.ui(Service::Groups).open();
}

void startPhones(pav::testing::Script& script, Server& server, std::vector<Phone*> const& phones,
                 std::vector<Service> const& services) {
    // In the phone's order: the groups service reaches the core's objects as soon as they are served.
    for (Service service : {Service::Core, Service::Groups}) {
        if (std::find(services.begin(), services.end(), service) == services.end()) continue;
        script.step(
            std::string("the phones start ") + programName(service),
            [phones, service] {
                for (Phone* phone : phones) {
                    if (service == Service::Core) phone->publishPlatformData();
                    phone->start(service, service == Service::Core ? std::vector<std::string>{"-g", "6"}
                                                                   : std::vector<std::string>{"--logThreshold=5"});
                }
            },
            [phones, service, &server] {
                for (Phone* phone : phones)
                    if (!(service == Service::Core ? coreReady(*phone, server) : groupsReady(*phone))) return false;
                return true;
            });
    }
}

void setUpPhones(pav::testing::Script& script, Server& server, std::vector<Phone*> const& phones) {
    script.step(
        "setup",
        [phones] {
            for (Phone* phone : phones) {
                UiClient& ui = phone->ui(Service::Core);
                ASSERT_TRUE(ui.request(request("setupSkip")));
                if (phone->name().empty()) continue;
                ASSERT_TRUE(ui.request(request(
                    "requestListChange",
                    {{"type", "global"},
                     {"elements",
                      Json::array({Json::object(
                          {{"name", "profile"}, {"value", Json::object({{"displayName", phone->name()}})}})})}})));
            }
        },
        [phones, &server] {
            for (Phone* phone : phones) {
                UiClient& ui = phone->ui(Service::Core);
                if (!ui.saw("\"state\":\"Success\"")) return false;
                if (!phone->name().empty() && !ui.saw("\"displayName\":\"" + phone->name() + "\"")) return false;
                // A groups service takes requests once it says so, as pav waits for it.
                if (phone->running(Service::Groups) &&
                    (!phone->logged(Service::Groups, "registrationId changed to " +
                                                         std::to_string(server.registrationId(phone->pin()))) ||
                     !phone->ui(Service::Groups).ready()))
                    return false;
            }
            return true;
        });
}

void makeContacts(pav::testing::Script& script, Server& server, std::vector<Phone*> const& phones) {
    script.step(
        "contacts",
        [phones, &server] {
            for (std::size_t i = 0; i < phones.size(); ++i)
                for (std::size_t j = 0; j < phones.size(); ++j)
                    if (i != j) {
                        ASSERT_TRUE(server.addContact(*phones[i], *phones[j], phones[j]->name()));
                    }
        },
        [phones] {
            for (std::size_t i = 0; i < phones.size(); ++i) {
                UiClient& ui = phones[i]->ui(Service::Core);
                for (std::size_t j = 0; j < phones.size(); ++j)
                    if (i != j &&
                        !ui.replied({R"("listAdd":{"type":"user")", R"("displayName":")" + phones[j]->name() + "\"",
                                     R"("pins":[")" + phones[j]->pin() + "\""}))
                        return false;
                if (ui.count(R"("listAdd":{"type":"contact")") < phones.size() - 1) return false;
            }
            return true;
        });
}

void expectNoSanitizerReport(std::string const& output) {
    EXPECT_EQ(std::string::npos, output.find("ERROR: AddressSanitizer")) << output;
    EXPECT_EQ(std::string::npos, output.find("runtime error:")) << output;
}

void stopPhones(std::vector<Phone*> const& phones) {
    for (Phone* phone : phones)
        for (Service service : {Service::Groups, Service::Core}) {
            if (!phone->running(service)) continue;
            EXPECT_EQ(0, phone->stop(service)) << phone->pin() << " " << programName(service) << ":\n"
                                               << phone->output(service);
            expectNoSanitizerReport(phone->output(service));
        }
}

std::string logTails(std::vector<Phone*> const& phones, std::size_t bytes) {
    std::string out;
    for (Phone* phone : phones)
        for (Service service : {Service::Core, Service::Groups}) {
            std::string const log = phone->log(service);
            if (log.empty()) continue;
            out += "--- " + phone->pin() + " " + programName(service) + ":\n" +
                   log.substr(log.size() > bytes ? log.size() - bytes : 0) + "\n";
        }
    return out;
}

bool writeToFirstPhone(Phone& from, std::string const& text) {
    return from.ui(Service::Core)
               .request(R"({"startChat":{"conversationUri":"pavpim://conversation/witha",)"
                        R"("invitee":"pavpim://user/id/1"}})") &&
           from.ui(Service::Core)
               .request(R"({"textMessage":{"to":["pavpim://conversation/witha"],"text":")" + text + R"("}})");
}

void makeContactsByInvitation(pav::testing::Script& script, std::vector<Phone*> const& phones) {
    script.step(
        "setup with identity accounts",
        [phones] {
            for (Phone* phone : phones) {
                ASSERT_TRUE(phone->ui(Service::Core).request(wmidCredentials(phone->pin())));
                ASSERT_TRUE(phone->ui(Service::Core).request(R"({"setupSkip":null})"));
            }
        },
        [phones] {
            return std::all_of(phones.begin(), phones.end(),
                               [](Phone* phone) { return phone->ui(Service::Core).saw(R"("state":"Success")"); });
        });
    for (std::size_t i = 1; i < phones.size(); ++i) {
        Phone* inviter = phones.front();
        Phone* invitee = phones[i];
        std::string const greeting = "Hello from " + inviter->pin() + " to " + invitee->pin();
        script
            .step(
                "the first phone invites " + invitee->pin(),
                [inviter, invitee, greeting] {
                    ASSERT_TRUE(inviter->ui(Service::Core)
                                    .request(request("contactInvitation", {{"pin", invitee->pin()},
                                                                           {"greeting", greeting},
                                                                           {"securityQuestion", "Pet?"},
                                                                           {"securityAnswer", "Rex"}})));
                },
                [invitee, greeting] { return invitee->ui(Service::Core).saw(R"("greeting":")" + greeting + "\""); })
            .step(
                invitee->pin() + " accepts",
                [invitee, greeting] {
                    std::string const invitation = invitee->ui(Service::Core).find(R"("greeting":")" + greeting + "\"");
                    std::string const head = R"("id":")";
                    std::size_t const at = invitation.find(head);
                    ASSERT_NE(at, std::string::npos);
                    std::size_t const from = at + head.size();
                    std::string const id = invitation.substr(from, invitation.find('"', from) - from);
                    ASSERT_TRUE(
                        invitee->ui(Service::Core)
                            .request(request("contactInvitationAccept", {{"id", id}, {"securityAnswer", "Rex"}})));
                },
                [inviter, invitee, i] {
                    return inviter->ui(Service::Core).count(R"({"listAdd":{"type":"contact")") >= i &&
                           invitee->ui(Service::Core).saw(R"({"listAdd":{"type":"contact")");
                });
    }
}

void setUpPhonesWithIdentities(pav::testing::Script& script, Server& server, std::vector<Phone*> const& phones) {
    script.step(
        "identity credentials",
        [phones] {
            for (Phone* phone : phones) ASSERT_TRUE(phone->ui(Service::Core).request(wmidCredentials(phone->pin())));
        },
        [phones] {
            return std::all_of(phones.begin(), phones.end(), [](Phone* phone) {
                return phone->logged(Service::Core, "Received WMID credentials from UI");
            });
        });
    setUpPhones(script, server, phones);
}

}  // namespace pav::testing::phone

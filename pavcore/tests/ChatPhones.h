// Test helper: phones A and B as processes, set up to chat. Both services run setup to "Success"
// and become each other's contacts through the test server's contact list; A then texts B in the
// chat "withb". What A's UI client was told about its texts is read from the client's frames.
#ifndef PAV_TESTS_CHATPHONES_H
#define PAV_TESTS_CHATPHONES_H

#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/tests/ProcessPhones.h"
#include "protocol/orv_im/Category.h"
#include "protocol/orv_im/Contact.h"
#include "protocol/orv_im/ContactListUpdate.h"
#include "testing/LoopRunner.h"
#include "testing/server/Canned.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace pav::test {

class ChatPhones : public TwoProcessPhones {
protected:
    static constexpr char const* chat = "pavpim://conversation/withb";

    // "m001", "m002"...: texts that sort in the order they were sent.
    static std::string text(int n) {
        char name[8];
        std::snprintf(name, sizeof name, "m%03d", n);
        return name;
    }

    // Both services start (only A's when withB is false), run setup to "Success" and become each
    // other's contacts: A's contact list holds B either way.
    void setupBoth(orv::test::Script& script, bool withB = true) {
        pav::testing::server::canned::contactListChanges(m_peer);
        std::vector<ProcessPhone*> phones{m_a.get()};
        if (withB) phones.push_back(m_b.get());
        auto const all = [phones](auto check) {
            for (ProcessPhone* phone : phones)
                if (!check(*phone)) return false;
            return true;
        };
        script.step(
            "start",
            [phones] {
                for (ProcessPhone* phone : phones) phone->start();
            },
            [all] { return all([](ProcessPhone& phone) { return phone.started(); }); });
        script.waitFor("attached", [this, all] {
            return all([this](ProcessPhone& phone) { return m_peer.connected(phone.pin); });
        });
        script.waitFor("UI clients", [all] { return all([](ProcessPhone& phone) { return phone.openUi(); }); });
        script.step(
            "setupSkip",
            [phones] {
                for (ProcessPhone* phone : phones) ASSERT_TRUE(phone->request("{\"setupSkip\":null}"));
            },
            [all] { return all([](ProcessPhone& phone) { return phone.saw("\"state\":\"Success\""); }); });
        script.step(
            "contacts",
            [this, withB] {
                ASSERT_TRUE(addContact(*m_a, *m_b, 8643, 2));
                if (withB) ASSERT_TRUE(addContact(*m_b, *m_a, 8642, 2));
            },
            [all] { return all([](ProcessPhone& phone) { return phone.saw("\"type\":\"contact\""); }); });
    }

    // A's chat with B, as A's UI starts it.
    bool startChat() {
        return m_a->request(std::string("{\"startChat\":{\"conversationUri\":\"") + chat +
                            "\",\"invitee\":\"pavpim://user/id/1\"}}");
    }
    bool sendText(ProcessPhone& phone, std::string const& body) {
        return phone.request(std::string("{\"textMessage\":{\"to\":[\"") + chat + "\"],\"text\":\"" + body + "\"}}");
    }

    // The chat's messages the UI client was told of (listAdd), or told are in the status (listChange).
    static std::set<std::string> told(UiClient& ui, std::string const& kind, std::string const& status = "") {
        std::set<std::string> ids;
        std::string const head = "{\"" + kind + "\":{\"type\":\"message\",\"id\":\"" + chat + "\"";
        for (auto const& t : ui.received()) {
            if (t.rfind(head, 0) != 0) continue;
            for (auto at = t.find("{\"id\":\""); at != std::string::npos; at = t.find("{\"id\":\"", at + 1)) {
                std::string const element = t.substr(at, t.find('}', at) - at);
                if (status.empty() || element.find("\"status\":\"" + status + "\"") != std::string::npos)
                    ids.insert(element.substr(7, element.find('"', 7) - 7));
            }
        }
        return ids;
    }
    static std::size_t delivered(UiClient& ui) { return told(ui, "listChange", "Delivered").size(); }

    // The end of the phone's log, for a failure's message.
    static std::string logTail(ProcessPhone const& phone) {
        std::string const log = phone.sandbox.log();
        return log.substr(log.size() - std::min<std::size_t>(log.size(), 8000));
    }

    // The stopped phone's texts in the chat, one per line in the order they were stored.
    static std::string stored(ProcessPhone const& phone, bool inbound) {
        return phone.query(std::string("select Content from TextMessages where IsInbound = ") + (inbound ? "1" : "0") +
                           " and Type = 0 order by Ordinal");
    }

private:
    // The server's contact list of the phone gains the other phone: a delta at the next version.
    bool addContact(ProcessPhone& phone, ProcessPhone const& other, std::int64_t otherId, std::uint32_t version) {
        namespace im = orv::orv_im;
        std::vector<std::unique_ptr<im::Contact>> contacts;
        contacts.push_back(
            std::make_unique<im::Contact>(other.pin, "N" + other.pin, boost::none, boost::none, otherId));
        std::vector<std::unique_ptr<im::Category>> list;
        list.push_back(std::make_unique<im::Category>(1, "Contacts", im::CategoryType::Default, std::move(contacts)));
        im::ContactListUpdate const delta(std::move(list), 0, boost::none, boost::none, boost::none, true, version,
                                          im::ActionId::Add, im::ContactListUpdateRequestType::DeltaUpdate, boost::none,
                                          boost::none, im::ResultCode::Ok);
        return !m_peer.deliver(phone.pin, qmt::ContentType::OrvIm, pav::testing::server::canned::frameOf(delta))
                    .empty();
    }
};

}  // namespace pav::test

#endif

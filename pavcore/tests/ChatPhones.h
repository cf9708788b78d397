// Test helper: phones A and B as processes, set up to chat. Both services run setup to "Success"
// and become each other's contacts through the server's contact list; A then texts B in the chat
// "withb". What a UI client was told about the texts is read from its replies.
#ifndef PAV_TESTS_CHATPHONES_H
#define PAV_TESTS_CHATPHONES_H

#include "testing/LoopRunner.h"
#include "testing/phone/Json.h"
#include "testing/phone/Listing.h"
#include "testing/phone/LogLines.h"
#include "testing/phone/Story.h"
#include "testing/phone/Transfers.h"
#include "testing/phone/TwoCorePhones.h"

#include <gtest/gtest.h>
#include <boost/optional.hpp>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace pav::test {

using pav::testing::phone::CorePhone;
using pav::testing::phone::Service;
using pav::testing::phone::UiClient;

class ChatPhones : public pav::testing::phone::TwoCorePhones {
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
    void setupBoth(pav::testing::Script& script, bool withB = true) {
        std::vector<pav::testing::phone::Phone*> phones{&m_a};
        if (withB) phones.push_back(&m_b);
        pav::testing::phone::startPhones(script, m_server, phones, {Service::Core});
        pav::testing::phone::setUpPhones(script, m_server, phones);
        script.step(
            "contacts",
            [this, withB] {
                ASSERT_TRUE(m_server.addContact(m_a, m_b, "N" + m_b.pin()));
                if (withB) {
                    ASSERT_TRUE(m_server.addContact(m_b, m_a, "N" + m_a.pin()));
                }
            },
            [this, withB] { return m_a.saw("\"type\":\"contact\"") && (!withB || m_b.saw("\"type\":\"contact\"")); });
    }

    // Both cores start, run setup and become contacts on a client that takes any file (and asks for
    // larger pictures); then A starts its chat with B.
    void setupForTransfers(pav::testing::Script& script) {
        pav::testing::phone::startPhones(script, m_server, {&m_a, &m_b}, {Service::Core});
        pav::testing::phone::setUpPhones(script, m_server, {&m_a, &m_b});
        pav::testing::phone::contactsTakingFiles(script, m_server, m_a, m_b);
        script.step(
            "chat", [this] { ASSERT_TRUE(startChat()); }, [this] { return m_a.saw("\"type\":\"conversation\""); });
    }

    // A's chat with B, as A's UI starts it.
    bool startChat() {
        return m_a.request(
            pav::testing::phone::request("startChat", {{"conversationUri", chat}, {"invitee", "pavpim://user/id/1"}}));
    }
    static bool sendText(CorePhone& phone, std::string const& body) {
        return phone.request(pav::testing::phone::request(
            "textMessage", {{"to", pav::testing::phone::Json::array({chat})}, {"text", body}}));
    }

    // The chat's messages the UI client was told of (listAdd), or told are in the status (listChange).
    static std::set<std::string> told(UiClient& ui, std::string const& kind, std::string const& status = "") {
        std::set<std::string> ids;
        std::string const head = "{\"" + kind + "\":{\"type\":\"message\",\"id\":\"" + chat + "\"";
        for (auto const& t : ui.replies()) {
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

    // The chat as the UI lists it: the number of Delivered messages in the last complete listing, or
    // none before one is complete (see Listing).
    boost::optional<std::size_t> listedDelivered(UiClient& ui) {
        return m_listing.count(ui, "\"status\":\"Delivered\"");
    }

    // No sanitizer report in either phone's log.
    void expectNoSanitizerReports() {
        for (CorePhone* phone : {&m_a, &m_b}) {
            std::string const log = phone->log();
            EXPECT_EQ(std::string::npos, log.find("ERROR: AddressSanitizer")) << phone->pin();
            EXPECT_EQ(std::string::npos, log.find("runtime error:")) << phone->pin();
        }
    }

    // No error line in either phone's log for a duplicate the store dropped as designed (a text
    // offered again after a kill).
    void expectNoErrorForADroppedDuplicate() {
        for (CorePhone* phone : {&m_a, &m_b})
            EXPECT_EQ(std::vector<std::string>(),
                      pav::testing::phone::errorsWith(phone->log(), "UNIQUE constraint failed"))
                << phone->pin();
    }

    // The end of the phone's log, for a failure's message.
    static std::string logTail(CorePhone const& phone) {
        std::string const log = phone.log();
        return log.substr(log.size() - std::min<std::size_t>(log.size(), 8000));
    }

    // "" when the texts are the same, else the line where they part and the counts of lines.
    static std::string firstDifference(std::string const& expected, std::string const& actual) {
        if (expected == actual) return "";
        std::size_t const at =
            std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first - expected.begin();
        std::size_t const line = expected.rfind('\n', at == 0 ? 0 : at - 1);
        std::size_t const from = line == std::string::npos || at == 0 ? 0 : line + 1;
        auto const count = [](std::string const& text) { return std::count(text.begin(), text.end(), '\n'); };
        return "expected \"" + expected.substr(from, 20) + "\", found \"" + actual.substr(from, 20) + "\" (" +
               std::to_string(count(expected)) + " lines expected, " + std::to_string(count(actual)) + " found)";
    }

    // Both phones stopped: A's texts 1 to total (see text) each once and in order on both, each
    // Delivered on A; no error for a duplicate dropped, no sanitizer report.
    // keptOnB: B's chat's cap, which keeps only its newest texts (0: all of them).
    void stopAndExpectEveryTextOnce(int total, int keptOnB = 0) {
        EXPECT_EQ(0, m_a.stop());
        EXPECT_EQ(0, m_b.stop());
        std::string expected, newest;
        for (int n = 1; n <= total; ++n) {
            expected += text(n) + "\n";
            if (keptOnB == 0 || n > total - keptOnB) newest += text(n) + "\n";
        }
        EXPECT_EQ("", firstDifference(newest, stored(m_b, true))) << "each text once, in order, on B";
        EXPECT_EQ("", firstDifference(expected, stored(m_a, false)));
        EXPECT_EQ(std::to_string(total) + "\n",
                  m_a.query("select count(*) from TextMessages where IsInbound = 0 and Type = 0 and State = 4"));
        expectNoErrorForADroppedDuplicate();
        expectNoSanitizerReports();
    }

    // The stopped phone's texts in the chat, one per line in the order they were stored.
    static std::string stored(CorePhone const& phone, bool inbound) {
        return phone.query(std::string("select Content from TextMessages where IsInbound = ") + (inbound ? "1" : "0") +
                           " and Type = 0 order by Ordinal");
    }

private:
    pav::testing::phone::Listing m_listing{
        pav::testing::phone::request("requestListAll", {{"type", "message"}, {"id", chat}}),
        std::string("{\"listChunk\":{\"type\":\"message\",\"id\":\"") + chat + "\""};
};

}  // namespace pav::test

#endif

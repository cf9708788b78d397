// Test helper: phone A's core keeps the sends of many texts on a full disk, then gets room back. The
// network acknowledges A's texts to B and loses them; A's disk fills; A's zeld dies and comes back,
// so that A's core sends again every text it saw only acknowledged, and the store takes none of
// those sends. Room back: A applies what it kept while its UI writes a few more texts and asks for
// its chats again and again, one request at a time, until every text is Delivered on A. Without the
// full disk (the control), the texts go again as soon as the zeld is back. What A's UI was told is
// followed as it comes (a long run keeps no copy of every reply), and A's log likewise; an answer's
// time runs from its request's write to its frame's arrival at the client's socket.
#ifndef PAV_TESTS_ROOMBACKPHONES_H
#define PAV_TESTS_ROOMBACKPHONES_H

#include "pavcore/tests/ChatPhones.h"
#include "testing/phone/FaultyDisk.h"
#include "testing/phone/FollowedList.h"
#include "testing/phone/LogFollower.h"
#include "testing/phone/Sandbox.h"
#include "testing/phone/SlowDisk.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace pav::test {

class RoomBackPhones : public ChatPhones {
protected:
    using Clock = std::chrono::steady_clock;

    // What A's UI was told of the chat's texts and of its chats, taken in as it comes.
    struct Told {
        std::set<std::string> sent;
        std::set<std::string> delivered;
        bool roomBack = false;
        // The chats asked for, one request at a time: when the one on its way was asked (ms since
        // the epoch), and how long each took to be answered (s).
        bool asking = false;
        double askedMs = 0;
        std::vector<double> answers;
    };

    RoomBackPhones() {
        m_disk.attach(m_a);
        pav::testing::phone::slowDisk(m_a, 2000);
        m_server.peer().holdAsTheNetwork();
        // A network that takes A's texts to B, acknowledges them and loses them.
        m_server.peer().setSendHook([this](pav::testing::server::Entry const& entry) {
            if (!m_losing || entry.pin != m_a.pin() || entry.cid() != "ORV_IM") return false;
            std::vector<std::string> const to = entry.to();
            if (std::find(to.begin(), to.end(), m_b.pin()) == to.end()) return false;
            if (entry.field("report") == "1")
                m_server.peer().report(entry, pav::testing::server::Report::Acknowledged());
            return true;
        });
    }

    // The run's steps: kept texts on a full disk, then room back with meanwhile more texts written
    // and A's chats asked for until every text is Delivered on A.
    // lateReopen: after A's zeld is back, the client opens A's object again only once A's core took
    // a report of the resend, so that it misses what A said before.
    void keptThenRoomBack(pav::testing::Script& script, int kept, int meanwhile, bool full = true,
                          bool lateReopen = false) {
        int const total = kept + meanwhile;
        setupBoth(script);
        script.step(
            "chat", [this] { ASSERT_TRUE(startChat()); }, [this] { return m_a.saw(chat); });
        // Written as A takes them: its UI object keeps a few thousand requests waiting, not more.
        script.step(
            "A's burst, lost by the network",
            [this] {
                m_a.ui(Service::Core).takeReplies();
                m_losing = true;
            },
            [this, kept] {
                std::size_t const sent = follow().sent.size();
                for (; m_written < kept && std::size_t(m_written) < sent + st_ahead; ++m_written)
                    EXPECT_TRUE(sendText(m_a, text(m_written + 1)));
                return sent == std::size_t(kept);
            });
        script.waitFor("A's disk is full", [this, full] {
            m_logFrom = m_a.log().size();
            return !full || m_disk.fillBetweenTransactions(m_a.pid(Service::Core), m_a.database());
        });
        script.step(
            "A's zeld is killed and starts again",
            [this, full] {
                m_losing = false;
                m_follower.emplace_back(m_a.logPath());
                m_reopenAfter.emplace_back(m_a.logPath());
                m_a.killZeld();
                m_a.startZeld();
                m_a.publishPlatformData();
                if (!full) pro_sendingAgain();
            },
            [this, kept, lateReopen] {
                // The UI client opens again as soon as the core serves it, or late.
                if (lateReopen && !m_reopened) m_reopened = m_reopenAfter.back().holds(" Delivered]");
                if (!lateReopen || m_reopened) follow();
                return m_follower.back().holds("Sent the " + std::to_string(kept) +
                                               " TextMessages of the resend in the background");
            });
        if (full) {
            // Long enough for a few of the wait's tries.
            script.pause(3000);
            script.step("the disk has room again", [this] {
                m_disk.clear();
                pro_sendingAgain();
            });
        }
        script.step(
            "A's UI writes more texts meanwhile",
            [this, kept, total] {
                for (int n = kept + 1; n <= total; ++n) ASSERT_TRUE(sendText(m_a, text(n)));
                // Open again, the client stamps what arrives.
                follow();
                m_stamped = true;
            },
            [this] { return !follow().delivered.empty(); });
        script.waitFor("every text Delivered on A, its chats asked for throughout", [this, total] {
            Told const& told = follow();
            if (told.delivered.size() == std::size_t(total)) {
                m_lastDelivered = Clock::now();
                return true;
            }
            if (!told.asking) {
                m_told.asking = true;
                m_told.askedMs = epochMs();
                EXPECT_TRUE(m_a.request(pav::testing::phone::request("requestListAll", {{"type", "conversation"}})));
            }
            return false;
        });
    }

    // Takes in what A's UI was told since the last look: a client that missed some of it (it
    // opened A's object again, or its queue was purged) asks for the chat's texts again.
    Told const& follow() {
        pav::testing::phone::UiClient& ui = m_a.ui(Service::Core);
        std::vector<pav::testing::phone::UiClient::Stamped> replies;
        if (m_stamped) {
            replies = ui.takeStamped();
        } else {
            for (std::string& reply : ui.takeReplies()) replies.push_back({std::move(reply), 0});
        }
        for (auto const& [reply, arrivedMs] : replies) {
            if (reply.rfind(R"({"listAll":{"type":"conversation")", 0) == 0 && m_told.asking) {
                m_told.asking = false;
                m_told.answers.push_back((arrivedMs - m_told.askedMs) / 1000);
                continue;
            }
            m_chat.take(reply, [this](pav::testing::phone::ListEvent::Element const& element) {
                std::string const id = pav::testing::phone::ListEvent::field(element, "id");
                std::string const status = pav::testing::phone::ListEvent::field(element, "status");
                if (status == "Sent") m_told.sent.insert(id);
                if (status == "Delivered") m_told.delivered.insert(id);
            });
        }
        EXPECT_TRUE(m_chat.catchUp(ui));
        return m_told;
    }

    double roomBackToLastDelivered() const {
        return std::chrono::duration<double>(m_lastDelivered - m_roomBack).count();
    }
    static double epochMs() {
        return std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    }

    // Texts written ahead of those A told sent.
    static constexpr std::size_t st_ahead = 1000;
    // Each chat's cap, the default: A keeps its texts past it until they are delivered; B keeps
    // the newest.
    static constexpr int st_chatCap = 10000;

    // The disk has room again (or, without the fault, A's zeld is back): A's texts go again.
    void pro_sendingAgain() {
        m_roomBack = Clock::now();
        m_told.roomBack = true;
    }

    pav::testing::phone::FaultyDisk m_disk;
    bool m_losing = false;
    bool m_stamped = false;
    int m_written = 0;
    std::size_t m_logFrom = 0;
    std::vector<pav::testing::phone::LogFollower> m_follower;
    std::vector<pav::testing::phone::LogFollower> m_reopenAfter;
    bool m_reopened = false;
    Told m_told;
    pav::testing::phone::FollowedList m_chat{"message", chat};
    Clock::time_point m_roomBack;
    Clock::time_point m_lastDelivered;
};

}  // namespace pav::test

#endif

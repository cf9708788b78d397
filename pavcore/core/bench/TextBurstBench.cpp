// Texts in bursts between two phones' cores in one process, each over its own zeld, through a
// server peer that holds what a phone does not take: 1,000 texts A's UI writes at once to its PPS
// object, held by the server while B is offline and taken when B comes online; then 1,000 more
// written at once while B is online; then single texts, each waited for. Counts the syncs per text
// of the stores (A's for what its UI writes, B's and A's for the held ones B takes and A is told
// Delivered) and times the bursts and a single text's road to Delivered: with the requests,
// datagrams and reports waiting together sharing one commit (ours), and without (the reference:
// one commit per request and per report). One process, one loop: a slow disk is timed with the
// phones as processes (burst_disk_bench).
#include "pavcore/core/bench/SyncCounter.h"
#include "pavcore/core/core/SentTextReplay.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "platform/pps/client.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/RemoteProcess.h"
#include "runtime/pps/ServerConnection.h"
#include "testing/LoopRunner.h"
#include "testing/TempDir.h"
#include "testing/server/ServerPeer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using pav::bench::SyncCounter;
using pav::test::Phone;

constexpr int burst = 1000;
constexpr int singles = 100;
constexpr double syncBudget = 1.5;
char const* const pinA = "0a0b0c01";
char const* const pinB = "0b0b0c02";
char const* const uiObject = "/pps/services/pavcore/pav";
std::string const chat = "pavpim://conversation/withb";

void require(bool holds, char const* what) {
    if (holds) return;
    std::fprintf(stderr, "bench: %s\n", what);
    std::exit(2);
}

void report(char const* name, double ours, double reference, char const* unit, double ratio) {
    std::printf("BENCH\t%s\t%.2f\t%.2f\t%s\t%.2f\n", name, ours, reference, unit, ratio);
}

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// A's UI object, as the service serves it: the UI's requests to the UI request service, read in
// batches when the phone has one, kept by zeld until handled.
class UiObject : public orv::pps::ServerConnection {
public:
    UiObject(orv::io::AsyncLoop& loop, Phone& phone)
        : ServerConnection(loop, uiObject, orv::os::Permissions(0666, ::getuid(), ::getgid()), options()),
          m_phone(phone),
          m_replay(*phone.database) {
        setBatch(phone.batch.get());
        setReplay(
            {[this] { return m_replay.mark(); },
             [this](std::string const& json, std::string const& mark) { return m_replay.remainder(json, mark); }});
        connect();
    }

protected:
    void onMessage(orv::pps::RemoteProcess const& sender, orv::pps::Attribute const&, orv::pps::Attribute const& dat,
                   orv::pps::Attribute const*) override {
        m_phone.ui.receive(sender.m_clientId, dat.m_value);
    }

private:
    static orv::pps::ConnectionOptions options() {
        orv::pps::ConnectionOptions o;
        o.readsPerSpin = 15;
        o.keepUntilHandled = true;
        return o;
    }

    Phone& m_phone;
    pav::core::SentTextReplay m_replay;
};

struct Figures {
    // The held burst's: B's storing them, A's being told Delivered.
    double uiSyncs = 0, heldSyncs = 0, heldSyncsB = 0, heldSyncsA = 0, singleSyncs = 0;
    // Texts a second, and the median road of a single text in milliseconds.
    double uiRate = 0, heldRate = 0, singleMs = 0;
};

// The two phones, the server peer between them and A's UI client.
class Road {
public:
    Road(orv::db::Sqlite3& library, SyncCounter& counter, bool batched)
        : m_library(library), m_counter(counter), m_peer(m_loop) {
        m_peer.setHolding(50, 32);
        m_config.autoReceiveDirectory = m_dir.file("received");
        m_config.channelsDataDirectory = m_dir.file("channels");
        pav::test::PhoneOptions options;
        options.batched = batched;
        options.datagramsPerTurn = batched ? 64 : orv::qmt::RateLimiter::Config().maxWindowSize;
        m_zeldA = pav::test::startZeldOf(pinA);
        m_zeldB = pav::test::startZeldOf(pinB);
        m_a = std::make_unique<Phone>(m_loop, m_library, m_dir.file("a.db"), m_config, pinA, options);
        m_b = std::make_unique<Phone>(m_loop, m_library, m_dir.file("b.db"), m_config, pinB, options);
        long long const b = m_a->addContact(pinB, "Bea");
        m_b->addContact(pinA, "Al");
        m_a->ui.receive("setup", "{\"startChat\":{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" +
                                     pav::data::Uri(pav::data::Uri::Type::User, b).text() + "\"}}");
        m_a->onUi = [this](std::string const& text) {
            if (text.rfind("{\"listChange\":{\"type\":\"message\"", 0) != 0) return;
            if (text.find("\"status\":\"Sent\"}") != std::string::npos) ++m_sent;
            if (text.find("\"status\":\"Delivered\"") != std::string::npos) {
                ++m_delivered;
                m_lastDelivered = Clock::now();
            }
        };
        m_zeldA->use();
        m_ui = std::make_unique<UiObject>(m_loop, *m_a);
        m_client = zel::pps::open(uiObject, O_RDWR);
        require(m_client >= 0, "can't open A's UI object");
    }
    ~Road() {
        if (m_client >= 0) ::close(m_client);
        m_ui.reset();
        m_a.reset();
        m_b.reset();
    }

    // One script: the loop forgets its watches when it stops.
    Figures run() {
        Figures figures;
        Clock::time_point start;
        std::uint64_t syncs = 0, syncsA = 0;
        std::vector<double> roads;
        pav::testing::Script script;
        script.step(
            "A online",
            [this] {
                m_zeldA->use();
                require(m_a->socket->open(), "can't open A's socket");
            },
            [this] { return m_peer.connected(pinA); });
        // Held: B is offline while A's UI writes; the server holds each text once it acknowledged it.
        script.step(
            "held", [this] { write(burst); }, [this] { return m_sent >= burst; });
        script.step(
            "B online",
            [&] {
                syncs = storeSyncs(*m_b);
                syncsA = storeSyncs(*m_a);
                start = Clock::now();
                m_zeldB->use();
                require(m_b->socket->open(), "can't open B's socket");
            },
            [this] { return m_delivered >= burst; });
        // From the UI at once, B online.
        script.step(
            "burst",
            [&] {
                figures.heldRate = burst / seconds(m_lastDelivered - start);
                figures.heldSyncsB = double(storeSyncs(*m_b) - syncs) / burst;
                figures.heldSyncsA = double(storeSyncs(*m_a) - syncsA) / burst;
                figures.heldSyncs = figures.heldSyncsB + figures.heldSyncsA;
                syncs = storeSyncs(*m_a);
                start = Clock::now();
                write(burst);
            },
            [this] { return m_delivered >= 2 * burst; });
        script.step("burst Delivered", [&] {
            figures.uiRate = burst / seconds(m_lastDelivered - start);
            figures.uiSyncs = double(storeSyncs(*m_a) - syncs) / burst;
            syncs = storeSyncs(*m_a);
        });
        // One at a time.
        for (int n = 0; n < singles; ++n) {
            script.step(
                "single",
                [&] {
                    start = Clock::now();
                    write(1);
                },
                [this, n] { return m_delivered > 2 * burst + n; });
            script.step("single Delivered", [&] { roads.push_back(1000 * seconds(m_lastDelivered - start)); });
        }
        require(script.run(m_loop, 1200000).empty(), "a step did not finish");
        std::sort(roads.begin(), roads.end());
        figures.singleMs = roads[roads.size() / 2];
        figures.singleSyncs = double(storeSyncs(*m_a) - syncs) / singles;
        require(m_a->number("select count(*) from TextMessages where IsInbound = 0 and State = " +
                            std::to_string(pav::data::TextMessage::State::Delivered)) == 2 * burst + singles,
                "every text stored once and Delivered on A");
        require(m_b->number("select count(*) from TextMessages where IsInbound = 1") == 2 * burst + singles,
                "every text stored once on B");
        return figures;
    }

private:
    std::uint64_t storeSyncs(Phone const& phone) const {
        return m_counter.counts(phone.database->m_database.path()).syncs;
    }

    // The UI writes its texts in one go, before the core reads any.
    void write(int count) {
        for (int n = 0; n < count; ++n) {
            std::string const frame = "msg::pav\ndat:json:{\"textMessage\":{\"to\":[\"" + chat + "\"],\"text\":\"t" +
                                      std::to_string(m_written++) + "\"}}\n";
            require(::write(m_client, frame.data(), frame.size()) == ssize_t(frame.size()), "a request not written");
        }
    }

    orv::db::Sqlite3& m_library;
    SyncCounter& m_counter;
    pav::testing::TempDir m_dir;
    pav::db::MasterDb::Config m_config;
    orv::io::AsyncLoop m_loop;
    pav::testing::server::ServerPeer m_peer;
    std::unique_ptr<pav::testing::ZeldProcess> m_zeldA, m_zeldB;
    std::unique_ptr<Phone> m_a, m_b;
    std::unique_ptr<UiObject> m_ui;
    int m_client = -1;
    int m_written = 0;
    int m_sent = 0;
    int m_delivered = 0;
    Clock::time_point m_lastDelivered;
};

Figures road(orv::db::Sqlite3& library, SyncCounter& counter, bool batched) {
    Figures const figures = Road(library, counter, batched).run();
    std::fprintf(stderr,
                 "bench: %s: syncs per text %.2f (UI burst, A), %.2f (held burst: %.2f B storing, %.2f A told "
                 "Delivered), %.2f (single, A); %.0f texts/s (UI burst), %.0f texts/s (held burst); a single text "
                 "Delivered in %.2f ms\n",
                 batched ? "batched" : "one commit per input", figures.uiSyncs, figures.heldSyncs, figures.heldSyncsB,
                 figures.heldSyncsA, figures.singleSyncs, figures.uiRate, figures.heldRate, figures.singleMs);
    return figures;
}

}  // namespace

int main() {
    orv::log::detail::setThreshold(2);
    // The library is set up before the counter's VFS starts it.
    orv::db::Sqlite3 library;
    SyncCounter counter;
    Figures const reference = road(library, counter, false);
    Figures const ours = road(library, counter, true);
    report("text burst: syncs per text, 1,000 from the UI at once", ours.uiSyncs, syncBudget, "syncs",
           syncBudget / ours.uiSyncs);
    report("text burst: syncs per text, 1,000 held taken at once", ours.heldSyncs, syncBudget, "syncs",
           syncBudget / ours.heldSyncs);
    report("text road: syncs per single text", ours.singleSyncs, reference.singleSyncs, "syncs",
           reference.singleSyncs / ours.singleSyncs);
    report("text road: one text to Delivered, batched", 1000 / ours.singleMs, 1000 / reference.singleMs, "texts/s",
           reference.singleMs / ours.singleMs);
    std::fflush(stdout);
    return 0;
}

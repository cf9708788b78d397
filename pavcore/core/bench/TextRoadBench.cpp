// A text's whole road through one phone's core, in one process: the UI's request in, the text
// stored and handed to the transport, the server's acknowledgement, the Delivered report. Counts
// what the store asks of the disk per text: transactions (SQLite's commits), syncs and journal
// truncations, against the budget of one transaction per request and per report, each synced in
// full in the journal mode the store keeps (four syncs a commit).
#include "pavcore/core/bench/SyncCounter.h"
#include "pavcore/core/data/Uri.h"
#include "pavcore/core/tests/PhoneFixture.h"
#include "protocol/qmt/DeliveryInfo.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"
#include "testing/TempDir.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int textCount = 300;
// The budgets: one transaction for the request, one for each of the two reports; the syncs the
// store may spend on a text, four for each of them.
constexpr double transactionBudget = 3;
constexpr double syncBudget = 12;

void require(bool holds, char const* what) {
    if (holds) return;
    std::fprintf(stderr, "bench: %s\n", what);
    std::exit(2);
}

int countCommit(void* commits) {
    ++*static_cast<std::uint64_t*>(commits);
    return 0;
}

void report(char const* name, double ours, double budget, char const* unit) {
    std::printf("BENCH\t%s\t%.2f\t%.2f\t%s\t%.2f\n", name, ours, budget, unit, budget / ours);
}

}  // namespace

int main() {
    using orv::qmt::DeliveryInfo;
    orv::log::detail::setThreshold(2);
    pav::testing::TempDir dir;
    orv::db::Sqlite3 library;
    pav::bench::SyncCounter counter;
    orv::io::AsyncLoop loop;
    pav::db::MasterDb::Config config;
    config.autoReceiveDirectory = dir.file("received");
    config.channelsDataDirectory = dir.file("channels");
    pav::test::Phone phone(loop, library, dir.file("phone.db"), config, "0a0b0c01", false);
    long long const bea = phone.addContact("0b0b0c02", "Bea");
    std::uint64_t commits = 0;
    sqlite3_commit_hook(phone.database->m_database.handle(), countCommit, &commits);

    std::string const chat = "pavpim://conversation/withbea";
    phone.ui.receive("c1", "{\"startChat\":{\"conversationUri\":\"" + chat + "\",\"invitee\":\"" +
                               pav::data::Uri(pav::data::Uri::Type::User, bea).text() + "\"}}");
    std::string const request = "{\"textMessage\":{\"to\":[\"" + chat + "\"],\"text\":\"see you at eight\"}}";
    auto deliver = [&phone](std::uint32_t id, DeliveryInfo::Type type) {
        DeliveryInfo info;
        info.messageId = id;
        info.type = type;
        phone.link.receiveOrvImDeliveryInfo(info);
    };

    std::uint64_t const commitsBefore = commits;
    pav::bench::SyncCounter::Counts const before = counter.counts();
    auto const start = std::chrono::steady_clock::now();
    // The syncs of each step: the request, the acknowledgement, the Delivered report.
    std::uint64_t stepSyncs[3] = {};
    auto step = [&counter, &stepSyncs](int index, auto&& work) {
        std::uint64_t const syncsBefore = counter.counts().syncs;
        work();
        stepSyncs[index] += counter.counts().syncs - syncsBefore;
    };
    for (int n = 0; n < textCount; ++n) {
        step(0, [&] { phone.ui.receive("c1", request); });
        require(phone.sends.size() == 1, "one datagram per text");
        std::uint32_t const id = phone.sends.front().out.id;
        phone.sends.clear();
        step(1, [&] { deliver(id, DeliveryInfo::Acked); });
        step(2, [&] { deliver(id, DeliveryInfo::Delivered); });
    }
    std::chrono::duration<double> const seconds = std::chrono::steady_clock::now() - start;
    double const transactions = double(commits - commitsBefore) / textCount;
    double const syncs = double(counter.counts().syncs - before.syncs) / textCount;
    double const journalSyncs = double(counter.counts().journalSyncs - before.journalSyncs) / textCount;
    double const truncations = double(counter.counts().truncations - before.truncations) / textCount;

    require(phone.number("select count(*) from TextMessages where State = " +
                         std::to_string(pav::data::TextMessage::State::Delivered) + " and IsInbound = 0") == textCount,
            "every text stored and Delivered");
    std::fprintf(stderr,
                 "bench: %d texts in %.2f s (%.0f texts/s); per text %.2f transactions, %.2f syncs (%.2f of the "
                 "journal), %.2f journal truncations\n",
                 textCount, seconds.count(), textCount / seconds.count(), transactions, syncs, journalSyncs,
                 truncations);
    std::fprintf(stderr, "bench: syncs per text for the request %.2f, the acknowledgement %.2f, Delivered %.2f\n",
                 double(stepSyncs[0]) / textCount, double(stepSyncs[1]) / textCount, double(stepSyncs[2]) / textCount);
    report("store: transactions per text sent and Delivered", transactions, transactionBudget, "commits");
    report("store: syncs per text sent and Delivered", syncs, syncBudget, "syncs");
    std::fflush(stdout);
    return 0;
}

// Every statement the services run, timed on the stores as a year of use leaves them against a new
// phone's: the kit's big phones (testing/phone/BigPhones.h) are made with each service recording
// its statements (testing/sqltrace), then phone a's user goes through pav's pages (the Chats tab,
// the chat with b, a text sent, the Contacts, Updates, Groups and Channels tabs, the group's
// discussion and the channel); a's stores are copied as the phones leave them; the same is done on
// phones of a week's use (HistoryPlan::newPhone()). Each statement a's core or groups service ran
// is then run again on its own copy of the store with the parameters of its last run there (a
// write in a savepoint rolled back), the median of its runs taken, its plan read beside it.
// Each statement's plan is read on a copy of the big phones' store analysed afresh too: one planned
// otherwise on the store as the phones left it is shown with both plans. Prints the table, slowest
// on the big phones first, on standard error (and into the file PAV_BENCH_STATEMENTS names), and
// BENCH lines: the slowest statement on the big phones' store against the 20 ms budget, the most a
// statement costs there over a new phone's, the read mark, and how many are planned otherwise than
// on the store analysed afresh.
// An insert is timed as the service ran it (the median of its runs there), its new row being in the
// copy already. The service's own times beside: each run from its first step to its end, the
// caller's work between its steps included.
#include "PhonesBench.h"
#include "SqlRecords.h"
#include "runtime/log/SlogHelper.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/HistoryPlan.h"
#include "testing/phone/StoreCopy.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pav::testing::phone::BigPhones;
using pav::testing::phone::HistoryPlan;
using pav::testing::phone::Phone;
using pav::testing::phone::Service;
namespace fs = std::filesystem;
using pav::bench::readRecords;
using pav::bench::Recorded;
using pav::bench::Records;

constexpr double kBudgetMs = 20;
constexpr double kOverNew = 2;
constexpr double kReadMarkMs = 10;

// The steps of a's user through pav's pages.
void session(pav::testing::Script& script, pav::test::PavUser& user, HistoryPlan const& plan) {
    std::string const sent = "Back from the harbour, more tomorrow";
    pav::test::openPav(script, user);
    pav::test::openChat(script, user, BigPhones::bName);
    script
        .step("she reads up the chat a while, then sends a text",
              [&user, sent] {
                  for (int i = 0; i < 10; ++i) user.act("scroll up");
                  user.drive("type Write a message", {{"text", sent}});
                  user.drive("trigger Send");
              })
        .step("the text is in the chat", {},
              [&user, sent] { return user.look() && user.rowShows(QString::fromStdString(sent)); })
        .step(
            "her Contacts tab", [&user] { user.drive("tab contacts"); },
            [&user, &plan] {
                return user.look() && user.activeTab() == "contacts" &&
                       user.rowShows(QString::fromStdString(plan.others().front().name));
            })
        .step(
            "her Updates tab", [&user] { user.drive("tab recentUpdates"); },
            [&user] { return user.look() && user.activeTab() == "recentUpdates"; })
        .step(
            "her Groups tab opens the group", [&user] { user.drive("tab groups"); },
            [&user] {
                if (!user.look()) return false;
                if (user.activeTab() == "groups" && user.rowShows(QString::fromStdString(HistoryPlan::groupName())))
                    user.act("tap " + HistoryPlan::groupName());
                return user.look() && user.frontIs("groupLobbyPane");
            });
    pav::test::openGroupChat(script, user, QStringLiteral("Chats (1)"),
                             QString::fromStdString(HistoryPlan::groupChatName()));
    script.step(
        "her Channels tab opens the channel", [&user] { user.drive("tab channel"); },
        [&user] {
            QString const channel = QString::fromStdString(HistoryPlan::channelName());
            if (!pav::test::channelsTabLists(user, channel)) return user.look() && user.pages() > 1;
            user.act("tap " + HistoryPlan::channelName());
            return false;
        });
}

// Makes the phones with their services recording into folder/records, goes through the pages on
// a, and copies a's stores into the folder; false (said) when a step failed.
bool makeAndUse(fs::path const& folder, std::string const& digits, HistoryPlan::Sizes const& sizes) {
    fs::create_directories(folder / "records");
    BigPhones phones(digits, sizes);
    phones.a().preload(SQLTRACE_LIBRARY);
    phones.a().setServiceVariable("PAV_SQL_TRACE", (folder / "records").string());
    if (!pav::bench::make(phones, "store_statements_bench")) return false;
    {
        pav::test::PavUser user(phones.a());
        pav::testing::Script script;
        session(script, user, phones.plan());
        std::string const stuck = phones.run(script, 10 * 60 * 1000);
        user.app().stop();
        if (!stuck.empty()) {
            std::fprintf(stderr, "store_statements_bench: stuck at \"%s\"\n%s", stuck.c_str(), user.report().c_str());
            return false;
        }
    }
    for (auto const& [name, path] :
         {std::pair{"master.db", phones.a().coreDatabase()}, std::pair{"wmgroups.db", phones.a().groupsDatabase()}}) {
        pav::testing::phone::StoreCopy const copy(path);
        fs::copy_file(copy.path(), folder / name, fs::copy_options::overwrite_existing);
        fs::path const journal = copy.path() + "-journal";
        if (fs::exists(journal))
            fs::copy_file(journal, folder / (std::string(name) + "-journal"), fs::copy_options::overwrite_existing);
    }
    return true;
}

struct Timed {
    double ms = -1;
    std::string plan;
    std::string error;
    bool write = false;
};

std::string firstWord(std::string const& sql) {
    std::size_t const start = sql.find_first_not_of(" \t\n(");
    std::string word;
    for (std::size_t i = start; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
        word += char(std::tolower(static_cast<unsigned char>(sql[i])));
    return word;
}

bool run(sqlite3* db, std::string const& sql, std::string* error = nullptr) {
    char* message = nullptr;
    int const result = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    if (result != SQLITE_OK && error) *error = message ? message : "failed";
    sqlite3_free(message);
    return result == SQLITE_OK;
}

// The statement's plan, its steps as SQLite prints them, one after another.
std::string planOf(sqlite3* db, std::string const& sql) {
    sqlite3_stmt* statement = nullptr;
    std::string const explain = "explain query plan " + sql;
    if (sqlite3_prepare_v2(db, explain.c_str(), -1, &statement, nullptr) != SQLITE_OK) return "?";
    std::string plan;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        if (!plan.empty()) plan += "; ";
        plan += reinterpret_cast<char const*>(sqlite3_column_text(statement, 3));
    }
    sqlite3_finalize(statement);
    return plan;
}

// The median of the statement's runs (at least 5, until 200 ms), all its rows read.
Timed timeOn(sqlite3* db, std::string const& sql) {
    Timed timed;
    std::string const word = firstWord(sql);
    timed.write = word == "update" || word == "delete" || word == "insert" || word == "replace";
    if (!timed.write && word != "select" && word != "with") return timed;
    timed.plan = planOf(db, sql);
    std::vector<double> runs;
    double total = 0;
    while (runs.size() < 5 || (total < 200 && runs.size() < 200)) {
        if (timed.write && !run(db, "savepoint bench;")) break;
        sqlite3_stmt* statement = nullptr;
        auto const begun = std::chrono::steady_clock::now();
        int result = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        while (result == SQLITE_OK || result == SQLITE_ROW) result = sqlite3_step(statement);
        if (result != SQLITE_DONE) timed.error = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        double const ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
        if (timed.write) run(db, "rollback to bench; release bench;");
        if (!timed.error.empty()) break;
        runs.push_back(ms);
        total += ms;
    }
    if (runs.empty()) return timed;
    std::sort(runs.begin(), runs.end());
    timed.ms = runs[runs.size() / 2];
    return timed;
}

// The store opened as the service opens it: its settings, the process's heap limit.
sqlite3* openStore(fs::path const& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "store_statements_bench: cannot open %s\n", path.c_str());
        std::exit(1);
    }
    run(db, "pragma foreign_keys = 1; pragma cache_spill = 64;");
    return db;
}

std::string oneLine(std::string text, std::size_t most) {
    for (char& c : text)
        if (c == '\n' || c == '\t' || c == '|') c = ' ';
    std::string out;
    for (char c : text)
        if (!(c == ' ' && !out.empty() && out.back() == ' ')) out += c;
    return out.size() > most ? out.substr(0, most - 3) + "..." : out;
}

// A statement as the table shows it: a long list of columns cut short, so that what tells it from
// the others (its tables and conditions) shows.
std::string shownStatement(std::string const& sql) {
    std::string const text = oneLine(sql, std::string::npos);
    std::size_t const from = text.find(" from ");
    if (from == std::string::npos || from < 60) return oneLine(text, 260);
    return oneLine(text.substr(0, 40) + " ..." + text.substr(from), 260);
}

struct Row {
    std::string service;
    std::string sql;
    Recorded big;
    Recorded small;
    Timed onBig;
    Timed onNew;
    // The plan on the big phones' store analysed afresh.
    std::string freshPlan;
    bool planned() const { return !onBig.plan.empty() && freshPlan != onBig.plan; }
    // The figure compared: the replay's, or an insert's mean in the service.
    double bigMs() const { return onBig.ms >= 0 ? onBig.ms : big.medianMs(); }
    double newMs() const { return onNew.ms >= 0 ? onNew.ms : small.medianMs(); }
};

std::string figure(double ms) {
    if (ms < 0) return "-";
    char text[32];
    std::snprintf(text, sizeof text, ms < 1 ? "%.3f" : "%.2f", ms);
    return text;
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    orv::log::detail::setThreshold(3);
    pav::bench::writeTestPaths();
    char folderTemplate[] = "/tmp/pav-statements-XXXXXX";
    fs::path const folder = ::mkdtemp(folderTemplate);
    if (!makeAndUse(folder / "big", "c5", HistoryPlan::Sizes()) ||
        !makeAndUse(folder / "new", "c6", HistoryPlan::newPhone()))
        return 1;
    for (char const* kind : {"big", "new"})
        for (auto const& entry : fs::directory_iterator(folder / kind / "records"))
            std::fprintf(stderr, "bench: %s's records: %s, %ju bytes\n", kind, entry.path().filename().c_str(),
                         std::uintmax_t(fs::file_size(entry.path())));
    Records const big = readRecords(folder / "big" / "records");
    Records const small = readRecords(folder / "new" / "records");
    // SQLite's heap as the services set it.
    sqlite3_soft_heap_limit64(65536);
    std::vector<Row> rows;
    for (std::string const service : {"pavcore", "wmgroups"}) {
        std::string const file = service == std::string("pavcore") ? "master.db" : "wmgroups.db";
        // The same store analysed afresh in full: the plans its statistics make are those to match.
        fs::path const analysed = folder / "big" / ("analysed-" + file);
        fs::copy_file(folder / "big" / file, analysed);
        if (fs::exists(folder / "big" / (file + "-journal")))
            fs::copy_file(folder / "big" / (file + "-journal"), analysed.string() + "-journal");
        sqlite3* const freshStore = openStore(analysed);
        run(freshStore, "analyze;");
        sqlite3* const bigStore = openStore(folder / "big" / file);
        sqlite3* const newStore = openStore(folder / "new" / file);
        std::map<std::string, Row> byText;
        auto const take = [&](Records const& records, bool isBig) {
            auto const found = records.find(service);
            if (found == records.end()) return;
            for (auto const& [sql, recorded] : found->second) {
                Row& row = byText[sql];
                row.service = service;
                row.sql = sql;
                (isBig ? row.big : row.small) = recorded;
            }
        };
        take(big, true);
        take(small, false);
        for (auto& [sql, row] : byText) {
            if (row.big.count) {
                row.onBig = timeOn(bigStore, row.big.last);
                if (!row.onBig.plan.empty()) row.freshPlan = planOf(freshStore, row.big.last);
            }
            if (row.small.count) row.onNew = timeOn(newStore, row.small.last);
            // An insert's new row is in the copy: the service's own time stands.
            if (firstWord(sql) == "insert") row.onBig.ms = row.onNew.ms = -1;
            if (row.onBig.plan.empty() && row.onNew.plan.empty() && firstWord(sql) != "insert") continue;
            rows.push_back(row);
        }
        sqlite3_close(bigStore);
        sqlite3_close(newStore);
        sqlite3_close(freshStore);
    }
    std::sort(rows.begin(), rows.end(), [](Row const& x, Row const& y) { return x.bigMs() > y.bigMs(); });
    std::ostringstream table;
    table << "| ms, big phones | ms, new phone | ratio | runs (big) | in service, median / most ms (big) | service | "
             "statement | plan on the big phones' store |\n| ---: | ---: | ---: | ---: | ---: | --- | --- | --- |\n";
    double slowest = 0, most = 0, readMark = -1;
    int unlike = 0;
    std::string slowestText, mostText;
    for (Row const& row : rows) {
        double const ratio = row.bigMs() > 0 && row.newMs() > 0 ? row.bigMs() / row.newMs() : 0;
        table << "| " << figure(row.bigMs()) << " | " << figure(row.newMs()) << " | "
              << (ratio > 0 ? figure(ratio) : "-") << " | " << row.big.count << " | "
              << (row.big.count ? figure(row.big.medianMs()) + " / " + figure(row.big.mostMs) : "-") << " | "
              << row.service << " | `" << shownStatement(row.sql) << "` | "
              << oneLine(row.onBig.plan.empty() ? row.onNew.plan : row.onBig.plan, 400)
              << (row.onBig.error.empty() ? "" : " (replay: " + row.onBig.error + ")")
              << (row.planned() ? " (analysed afresh: " + oneLine(row.freshPlan, 400) + ")" : "") << " |\n";
        if (row.planned()) {
            ++unlike;
            std::fprintf(stderr, "bench: planned unlike a store analysed afresh: %s\n  %s\n  afresh: %s\n",
                         shownStatement(row.sql).c_str(), row.onBig.plan.c_str(), row.freshPlan.c_str());
        }
        if (row.bigMs() > slowest) {
            slowest = row.bigMs();
            slowestText = row.sql;
        }
        // Ratios of statements that take a tenth of a millisecond at least on the big phones.
        if (row.bigMs() >= 0.1 && ratio > most) {
            most = ratio;
            mostText = row.sql;
        }
        if (row.sql.find("join TextMessages CHK") != std::string::npos) readMark = row.bigMs();
    }
    std::fprintf(stderr, "%s", table.str().c_str());
    if (char const* const out = std::getenv("PAV_BENCH_STATEMENTS"); out && *out) std::ofstream(out) << table.str();
    std::fprintf(stderr, "bench: slowest: %s\nbench: most over a new phone's: %s\n", oneLine(slowestText, 200).c_str(),
                 oneLine(mostText, 200).c_str());
    std::printf("BENCH\tstore statements: the slowest on the big phones' store\t%.2f\t%.0f\tms\t%.2f\n", slowest,
                kBudgetMs, kBudgetMs / std::max(slowest, 0.001));
    std::printf("BENCH\tstore statements: the most one costs there over a new phone's\t%.2f\t%.0f\ttimes\t%.2f\n", most,
                kOverNew, kOverNew / std::max(most, 0.001));
    std::printf("BENCH\tstore statements: the read mark on the big phones' store\t%.2f\t%.0f\tms\t%.2f\n", readMark,
                kReadMarkMs, kReadMarkMs / std::max(readMark, 0.001));
    // None is the aim: the ratio is 1 then, 0 otherwise.
    std::printf("BENCH\tstore statements: planned unlike on the store analysed afresh\t%d\t0\tstatements\t%d\n", unlike,
                unlike == 0 ? 1 : 0);
    fs::remove_all(folder);
    return 0;
}

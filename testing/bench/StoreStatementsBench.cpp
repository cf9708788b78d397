// Every statement the services run, timed on the stores as a year of use leaves them against a new
// phone's: the kit's big phones (testing/phone/BigPhones.h) are made with each service recording
// its statements (testing/sqltrace), then phone a's user goes through pav's pages (PagesSession.h:
// the chat with b, a text sent, the Contacts and Updates tabs, the group's lobby, discussion, album
// and list, and the channel); a's stores are copied as the phones leave them; the same is done on
// phones of a week's use (HistoryPlan::newPhone()). Each statement a's core or groups service ran is
// then run again on a copy of its store with the parameters of its slowest run there, opened as the
// service opens it: a read the median of its runs; a write in a transaction of its own, timed with
// its commit, each run on a copy as the phones left it, the reads, writes and syncs it cost the
// disk counted (testing/FaultyVfs.h beneath the store's own VFS). A write the copy refuses (an
// insert whose row it holds already) and a statement that is no read or write (a transaction's
// begin, a pragma) keep the service's own times. Each statement's plan is read beside it, and on a
// copy of the big phones' store analysed afresh too: one planned otherwise there is shown with both
// plans.
// Prints the table, slowest on the big phones first, on standard error (and into the file
// PAV_BENCH_STATEMENTS names), and BENCH lines, each with its target: the slowest statement on the
// big phones' store against the 20 ms budget, the most a read of a millisecond or more costs there
// over a new phone's for each row it returns, the read mark, the most syncs of a write with its commit, and how many
// are planned otherwise than on the store analysed afresh (another step, not the same ones in another order). The
// service's own times beside: each run from its first step to its end, the caller's work between its steps included.
#include "PagesSession.h"
#include "PhonesBench.h"
#include "SqlRecords.h"
#include "runtime/db/detail/journalVfs.h"
#include "runtime/log/SlogHelper.h"
#include "testing/FaultyVfs.h"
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
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pav::testing::phone::BigPhones;
using pav::testing::phone::HistoryPlan;
using pav::testing::phone::Service;
namespace fs = std::filesystem;
using pav::bench::readRecords;
using pav::bench::Recorded;
using pav::bench::Records;
using Disk = pav::testing::FaultyVfs;

constexpr double kBudgetMs = 20;
// A statement may cost a row of the big phones' store three times what it costs a row of a new
// phone's: no more than the noise of the shortest.
constexpr double kOverNew = 3;
constexpr double kCountsMs = 1;
constexpr double kReadMarkMs = 10;
// A write and its commit: the journal's two syncs, the database's, the journal's emptying.
constexpr long kCommitSyncs = 4;
constexpr int kWriteRuns = 3;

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
        pav::bench::throughThePages(script, user, phones.plan(), sizes);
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

std::string firstWord(std::string const& sql) {
    std::size_t const start = sql.find_first_not_of(" \t\n(");
    std::string word;
    for (std::size_t i = start; i < sql.size() && std::isalpha(static_cast<unsigned char>(sql[i])); ++i)
        word += char(std::tolower(static_cast<unsigned char>(sql[i])));
    return word;
}

bool isWrite(std::string const& word) {
    return word == "update" || word == "delete" || word == "insert" || word == "replace";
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

// A store opened as its service opens it (the store's own VFS over the counting one, its settings,
// the process's heap limit), on a working copy of the store as the phones left it: a run that changed
// it has the copy made again before the next.
class Store {
public:
    explicit Store(fs::path pristine) : m_pristine(std::move(pristine)), m_working(m_pristine.string() + ".work") {
        prv_copy();
        prv_open();
    }
    ~Store() { sqlite3_close(m_db); }
    Store(Store const&) = delete;
    Store& operator=(Store const&) = delete;

    sqlite3* db() { return m_db; }
    std::string const& path() const { return m_working; }
    // The copy as the phones left it.
    void clean() {
        if (!m_dirty) return;
        sqlite3_close(m_db);
        prv_copy();
        prv_open();
    }
    void dirty() { m_dirty = true; }

private:
    void prv_copy() {
        fs::copy_file(m_pristine, m_working, fs::copy_options::overwrite_existing);
        fs::remove(m_working + "-journal");
        m_dirty = false;
    }
    void prv_open() {
        if (sqlite3_open_v2(m_working.c_str(), &m_db, SQLITE_OPEN_READWRITE,
                            orv::db::detail::journalVfsOver(sqlite3_vfs_find(nullptr))) != SQLITE_OK) {
            std::fprintf(stderr, "store_statements_bench: cannot open %s\n", m_working.c_str());
            std::exit(1);
        }
        run(m_db,
            "pragma locking_mode = exclusive; pragma journal_mode = truncate; pragma foreign_keys = 1; "
            "pragma cache_spill = 64; select count(*) from sqlite_master;");
    }

    fs::path m_pristine;
    std::string m_working;
    sqlite3* m_db = nullptr;
    bool m_dirty = false;
};

// A store's journal left by the copy (the services' stores are copied as a crash leaves them) is
// rolled back once, so that each working copy opens without it.
void recover(fs::path const& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        run(db, "select count(*) from sqlite_master;");
    sqlite3_close(db);
}

struct Timed {
    double ms = -1;
    std::string plan;
    std::string error;
    bool write = false;
    // The rows the first run returned or changed.
    long rows = 0;
    // A write's, in the run timed: what it and its commit cost the disk.
    Disk::Counts disk;
};

// One run of the statement, its rows read to the end; false (the error said) when it failed.
bool runOnce(sqlite3* db, std::string const& sql, long& rows, std::string& error) {
    sqlite3_stmt* statement = nullptr;
    int result = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    rows = 0;
    while (result == SQLITE_OK || result == SQLITE_ROW) {
        result = sqlite3_step(statement);
        if (result == SQLITE_ROW) ++rows;
    }
    if (result != SQLITE_DONE) error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    if (result == SQLITE_DONE && rows == 0) rows = sqlite3_changes(db);
    return result == SQLITE_DONE;
}

double msSince(std::chrono::steady_clock::time_point begun) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begun).count();
}

// A read: the median of its runs (at least 5, until 200 ms).
void timeRead(Store& store, std::string const& sql, Timed& timed) {
    std::vector<double> runs;
    double total = 0;
    while (runs.size() < 5 || (total < 200 && runs.size() < 200)) {
        long rows = 0;
        auto const begun = std::chrono::steady_clock::now();
        if (!runOnce(store.db(), sql, rows, timed.error)) break;
        double const ms = msSince(begun);
        if (runs.empty()) timed.rows = rows;
        runs.push_back(ms);
        total += ms;
    }
    if (runs.empty()) return;
    std::sort(runs.begin(), runs.end());
    timed.ms = runs[runs.size() / 2];
}

// A write in a transaction of its own with its commit, each run on the store as the phones left it:
// the median run, with what it cost the disk.
void timeWrite(Store& store, std::string const& sql, Timed& timed) {
    std::vector<std::pair<double, Disk::Counts>> runs;
    for (int i = 0; i < kWriteRuns; ++i) {
        store.clean();
        Disk::Counts const before = Disk::counts(store.path());
        long rows = 0;
        auto const begun = std::chrono::steady_clock::now();
        bool const ran = run(store.db(), "begin;") && runOnce(store.db(), sql, rows, timed.error);
        bool const committed = ran && run(store.db(), "commit;", &timed.error);
        double const ms = msSince(begun);
        Disk::Counts const after = Disk::counts(store.path());
        if (!sqlite3_get_autocommit(store.db())) run(store.db(), "rollback;");
        store.dirty();
        if (!committed) return;
        if (runs.empty()) timed.rows = rows;
        runs.push_back(
            {ms, Disk::Counts{after.reads - before.reads, after.writes - before.writes, after.syncs - before.syncs}});
    }
    std::sort(runs.begin(), runs.end(), [](auto const& x, auto const& y) { return x.first < y.first; });
    timed.ms = runs[runs.size() / 2].first;
    timed.disk = runs[runs.size() / 2].second;
}

// Reads and writes are run again; any other statement keeps the service's times.
Timed timeOn(Store& store, std::string const& sql) {
    Timed timed;
    std::string const word = firstWord(sql);
    timed.write = isWrite(word);
    if (!timed.write && word != "select" && word != "with") return timed;
    store.clean();
    timed.plan = planOf(store.db(), sql);
    if (timed.write)
        timeWrite(store, sql, timed);
    else
        timeRead(store, sql, timed);
    return timed;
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

// A plan's steps, in order of their text.
std::multiset<std::string> steps(std::string const& plan) {
    std::multiset<std::string> out;
    for (std::size_t from = 0; from <= plan.size();) {
        std::size_t const end = std::min(plan.find("; ", from), plan.size());
        out.insert(plan.substr(from, end - from));
        from = end + 2;
    }
    return out;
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
    // Planned otherwise: another step (a scan for a search, another index), not the same steps in
    // another order (two searches by key, either first).
    bool planned() const { return !onBig.plan.empty() && steps(freshPlan) != steps(onBig.plan); }
    // The figure compared: the replay's, or else the median of the service's own runs.
    double bigMs() const { return onBig.ms >= 0 ? onBig.ms : big.medianMs(); }
    double newMs() const { return onNew.ms >= 0 ? onNew.ms : small.medianMs(); }
    // What a row it reads costs on the big phones' store over a new phone's. A write's time is its
    // commit's, which its disk gives: its syncs are its figure.
    double perRowOverNew() const {
        if (onBig.write || onBig.ms < 0 || onNew.ms <= 0) return 0;
        return (onBig.ms / double(std::max(1L, onBig.rows))) / (onNew.ms / double(std::max(1L, onNew.rows)));
    }
};

// A BENCH line of a figure against its budget.
void budgetLine(std::string const& what, double ours, double budget, char const* unit, double least) {
    pav::bench::budgetLine("store statements: " + what, ours, budget, unit, least);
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
    // The disk counted beneath the stores' own VFS; SQLite's heap as the services set it.
    Disk const disk;
    sqlite3_soft_heap_limit64(65536);
    std::vector<Row> rows;
    for (std::string const service : {"pavcore", "wmgroups"}) {
        std::string const file = service == std::string("pavcore") ? "master.db" : "wmgroups.db";
        for (char const* kind : {"big", "new"}) recover(folder / kind / file);
        // The same store analysed afresh in full: the plans its statistics make are those to match.
        fs::path const analysed = folder / "big" / ("analysed-" + file);
        fs::copy_file(folder / "big" / file, analysed);
        Store fresh(analysed);
        run(fresh.db(), "analyze;");
        Store bigStore(folder / "big" / file);
        Store newStore(folder / "new" / file);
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
                row.onBig = timeOn(bigStore, row.big.slowest);
                if (!row.onBig.plan.empty()) row.freshPlan = planOf(fresh.db(), row.big.slowest);
            }
            if (row.small.count) row.onNew = timeOn(newStore, row.small.slowest);
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end(), [](Row const& x, Row const& y) { return x.bigMs() > y.bigMs(); });
    std::ostringstream table;
    table << "| ms, big phones | ms, new phone | rows, big and new | a row over a new phone's | a write: reads, "
             "writes, syncs (big) | runs (big) | in service, median / most ms (big) | service | statement | plan on "
             "the big phones' store |\n| ---: | ---: | ---: | ---: | ---: | ---: | ---: | --- | --- | --- |\n";
    double slowest = 0, most = 0, readMark = -1;
    long mostSyncs = 0;
    int unlike = 0;
    std::string slowestText, mostText;
    for (Row const& row : rows) {
        double const overNew = row.perRowOverNew();
        bool const replayed = row.onBig.ms >= 0 || row.onNew.ms >= 0;
        std::string const refused = row.onBig.error.empty() ? "" : " (replay: " + row.onBig.error + ")";
        table << "| " << pav::bench::shown(row.bigMs()) << " | " << pav::bench::shown(row.newMs()) << " | "
              << (replayed ? std::to_string(row.onBig.rows) + ", " + std::to_string(row.onNew.rows) : "-") << " | "
              << (overNew > 0 ? pav::bench::shown(overNew) : "-") << " | "
              << (row.onBig.write && row.onBig.ms >= 0
                      ? std::to_string(row.onBig.disk.reads) + ", " + std::to_string(row.onBig.disk.writes) + ", " +
                            std::to_string(row.onBig.disk.syncs)
                      : "-")
              << " | " << row.big.count << " | "
              << (row.big.count ? pav::bench::shown(row.big.medianMs()) + " / " + pav::bench::shown(row.big.mostMs)
                                : "-")
              << " | " << row.service << " | `" << shownStatement(row.sql) << "` | "
              << (replayed ? oneLine(row.onBig.plan.empty() ? row.onNew.plan : row.onBig.plan, 400) : "(not replayed)")
              << refused << (row.planned() ? " (analysed afresh: " + oneLine(row.freshPlan, 400) + ")" : "") << " |\n";
        if (row.planned()) {
            ++unlike;
            std::fprintf(stderr, "bench: planned unlike a store analysed afresh: %s\n  %s\n  afresh: %s\n",
                         shownStatement(row.sql).c_str(), row.onBig.plan.c_str(), row.freshPlan.c_str());
        }
        // The service's own statements of a transaction (its begin, commit) are timed with its work.
        if (replayed && row.bigMs() > slowest) {
            slowest = row.bigMs();
            slowestText = row.sql;
        }
        // Reads that take a millisecond at least on the big phones, where one begins to count in
        // what a user waits for: a shorter one (a start's scan of the texts for those to send again,
        // 0.4 ms, no row found) grows with the one list it reads, which the requests' figures hold.
        if (row.bigMs() >= kCountsMs && overNew > most) {
            most = overNew;
            mostText = row.sql;
        }
        if (row.onBig.write) mostSyncs = std::max(mostSyncs, row.onBig.disk.syncs);
        if (row.sql.find("TextMessages_IX4") != std::string::npos) readMark = std::max(readMark, row.bigMs());
    }
    std::fprintf(stderr, "%s", table.str().c_str());
    if (char const* const out = std::getenv("PAV_BENCH_STATEMENTS"); out && *out) std::ofstream(out) << table.str();
    std::fprintf(stderr, "bench: %zu statements; slowest: %s\nbench: most over a new phone's, a row: %s\n", rows.size(),
                 oneLine(slowestText, 200).c_str(), oneLine(mostText, 200).c_str());
    budgetLine("the slowest on the big phones' store, a write with its commit", slowest, kBudgetMs, "ms", 0.001);
    budgetLine("the most a read of 1 ms costs there a row over a new phone's", most, kOverNew, "times", 0.001);
    budgetLine("the read mark on the big phones' store, with its commit", readMark, kReadMarkMs, "ms", 0.001);
    budgetLine("the most syncs of a write with its commit, big phones", double(mostSyncs), double(kCommitSyncs),
               "syncs", 1);
    // None is the aim: the ratio is 1 then, 0 otherwise.
    std::printf("BENCH\tstore statements: planned unlike on the store analysed afresh\t%d\t0\tstatements\t%d\t1\n",
                unlike, unlike == 0 ? 1 : 0);
    fs::remove_all(folder);
    return 0;
}

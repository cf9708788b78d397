// What a user waits for in the services, each request pav's pages send timed as its service served
// it, its commits and their syncs included: the kit's big phones (testing/phone/BigPhones.h) are made
// with a's services recording (testing/sqltrace: the loop's waits, the store's commits and what
// reached the disk), then a's user goes through pav's pages (PagesSession.h: the chat with b read
// and a text sent, the Contacts and Updates tabs, the group's lobby, discussion, album and list, the
// channel); the same on phones of a week's use (HistoryPlan::newPhone()). Each request runs from its
// first line in its service's log until the service waits again with no transaction open
// (ServedRequests.h).
// Prints on standard error (and into the file PAV_BENCH_REQUESTS names) one row per request and
// service, the slowest on the big phones first: its slowest run with its reads, writes, syncs and
// commits, the most syncs and commits of one run, the same on the new phone, and its targets, a
// row past one marked "<". BENCH lines, each with its target: the requests past a target, the
// slowest request on the big phones, the most syncs and commits of one request against its
// targets, the first visit of Updates, the first read mark of the big chat, the marks of the album
// and the group's chat. a's core runs as a phone runs it, logging to severity 5.
// Targets count syncs and commits, which a loaded machine does not change; the times' are for the
// big phones and the new phone alike.
#include "PagesSession.h"
#include "PhonesBench.h"
#include "ServedRequests.h"
#include "runtime/log/SlogHelper.h"
#include "testing/phone/BigPhones.h"
#include "testing/phone/HistoryPlan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using pav::bench::Served;
using pav::testing::phone::BigPhones;
using pav::testing::phone::HistoryPlan;
using pav::testing::phone::Service;
namespace fs = std::filesystem;

// What a request may cost: a commit is four syncs (the journal's two, the database's, the journal's
// emptying), and a request is one transaction.
struct Target {
    // The request's name, or the start of its name (a list request's type follows it).
    char const* name;
    double ms;
    long syncs;
    long commits;
};
constexpr Target st_default{"", 20, 4, 1};
Target const st_targets[] = {
    // The read mark: the first of the big chat marks at once the 2,464 texts of the history no pav
    // showed.
    {"messageStatus", 10, 4, 1},
};

Target const& targetOf(std::string const& name) {
    for (Target const& target : st_targets)
        if (name.rfind(target.name, 0) == 0) return target;
    return st_default;
}

// Makes the phones with a's services recording into folder, goes through the pages on a and stops
// a's services; their requests with their costs, or none (said) when a step failed.
bool makeAndServe(fs::path const& folder, std::string const& digits, HistoryPlan::Sizes const& sizes,
                  std::vector<Served>& served) {
    fs::create_directories(folder);
    BigPhones phones(digits, sizes);
    phones.a().preload(SQLTRACE_LIBRARY);
    phones.a().setServiceVariable("PAV_SQL_TRACE", folder.string());
    if (!pav::bench::make(phones, "service_requests_bench") || !pav::bench::coreAsShipped(phones, phones.a()))
        return false;
    // What the making asked of the services is not the pages' requests.
    std::string const coreMade = phones.a().log(Service::Core);
    std::string const groupsMade = phones.a().log(Service::Groups);
    std::size_t const madeCore = pav::bench::requestsOf(coreMade, "pavcore").size();
    std::size_t const madeGroups = pav::bench::requestsOf(groupsMade, "wmgroups").size();
    {
        pav::test::PavUser user(phones.a());
        pav::testing::Script script;
        pav::bench::throughThePages(script, user, phones.plan(), sizes);
        std::string const stuck = phones.run(script, 10 * 60 * 1000);
        user.app().stop();
        if (!stuck.empty()) {
            std::fprintf(stderr, "service_requests_bench: stuck at \"%s\"\n%s", stuck.c_str(), user.report().c_str());
            return false;
        }
    }
    // The services write their records as they end.
    for (auto const& [service, name, made, logMade] :
         {std::tuple{Service::Core, "pavcore", madeCore, coreMade.size()},
          std::tuple{Service::Groups, "wmgroups", madeGroups, groupsMade.size()}}) {
        std::string const log = phones.a().log(service);
        phones.a().stop(service);
        // The statistics' checks that analysed tables during the session: a commit of their own.
        for (std::size_t at = log.find("Statistics: Analysed", logMade); at != std::string::npos;
             at = log.find("Statistics: Analysed", at + 1)) {
            std::size_t const line = log.rfind('\n', at) + 1;
            std::fprintf(stderr, "bench: %s: %s\n", name, log.substr(line, log.find('\n', at) - line).c_str());
        }
        std::vector<Served> const all = pav::bench::servedRequests(log, name, folder);
        served.insert(served.end(), all.begin() + std::ptrdiff_t(std::min(made, all.size())), all.end());
    }
    return true;
}

// One request of one service, over its runs on a phone.
struct Runs {
    std::size_t count = 0;
    Served slowest;
    long syncs = 0;
    long commits = 0;
    void take(Served const& served) {
        if (count++ == 0 || served.ms() > slowest.ms()) slowest = served;
        syncs = std::max(syncs, served.disk.syncs);
        commits = std::max(commits, served.disk.commits);
    }
    // What misses its target: "" when nothing does.
    std::string misses(Target const& target) const {
        std::string missed;
        if (count && slowest.ms() > target.ms) missed += " time";
        if (syncs > target.syncs) missed += " syncs";
        if (commits > target.commits) missed += " commits";
        return missed;
    }
};

struct Row {
    std::string service;
    std::string name;
    Runs big;
    Runs small;
};

// A BENCH line of a figure against its budget.
void budgetLine(std::string const& what, double ours, double budget, char const* unit, double least) {
    pav::bench::budgetLine("service requests: " + what, ours, budget, unit, least);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    orv::log::detail::setThreshold(3);
    pav::bench::writeTestPaths();
    char folderTemplate[] = "/tmp/pav-requests-XXXXXX";
    fs::path const folder = ::mkdtemp(folderTemplate);
    std::vector<Served> big, small;
    if (!makeAndServe(folder / "big", "c9", HistoryPlan::Sizes(), big) ||
        !makeAndServe(folder / "new", "ca", HistoryPlan::newPhone(), small))
        return 1;
    std::map<std::pair<std::string, std::string>, Row> rows;
    for (auto const& [served, isBig] : {std::pair{&big, true}, std::pair{&small, false}})
        for (Served const& each : *served) {
            Row& row = rows[{each.service, each.name}];
            row.service = each.service;
            row.name = each.name;
            (isBig ? row.big : row.small).take(each);
        }
    std::vector<Row> sorted;
    for (auto const& [key, row] : rows) sorted.push_back(row);
    std::sort(sorted.begin(), sorted.end(),
              [](Row const& x, Row const& y) { return x.big.slowest.ms() > y.big.slowest.ms(); });
    std::ostringstream table;
    table << "| request | service | runs (big) | slowest ms, big phones | its reads, writes, syncs, commits | most "
             "syncs, commits of one | slowest ms, new phone | its reads, writes, syncs, commits | target: ms, syncs, "
             "commits |\n| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: | --- |\n";
    int missed = 0;
    double slowest = 0, slowestTarget = st_default.ms;
    // The request whose syncs, and the one whose commits, come nearest their targets (or pass them).
    std::pair<long, long> syncs{0, st_default.syncs}, commits{0, st_default.commits};
    auto const nearer = [](std::pair<long, long>& most, long count, long target) {
        double const ratio = double(std::max(count, 1L)) / double(target);
        double const best = double(std::max(most.first, 1L)) / double(most.second);
        if (ratio > best || (ratio == best && count > most.first)) most = {count, target};
    };
    auto const calls = [](Runs const& runs) {
        if (!runs.count) return std::string("-");
        pav::bench::DiskCalls const& disk = runs.slowest.disk;
        return std::to_string(disk.reads) + ", " + std::to_string(disk.writes) + ", " + std::to_string(disk.syncs) +
               ", " + std::to_string(disk.commits);
    };
    for (Row const& row : sorted) {
        Target const& target = targetOf(row.name);
        std::string const miss = row.big.misses(target) + row.small.misses(target);
        if (!miss.empty()) {
            ++missed;
            std::fprintf(stderr, "bench: past its target (%s): %s of %s\n", miss.c_str() + 1, row.name.c_str(),
                         row.service.c_str());
        }
        table << "| `" << row.name << "` | " << row.service << " | " << row.big.count << " | "
              << (row.big.count ? pav::bench::shown(row.big.slowest.ms()) : "-") << " | " << calls(row.big) << " | "
              << row.big.syncs << ", " << row.big.commits << " | "
              << (row.small.count ? pav::bench::shown(row.small.slowest.ms()) : "-") << " | " << calls(row.small)
              << " | " << pav::bench::shown(target.ms) << ", " << target.syncs << ", " << target.commits
              << (miss.empty() ? "" : " <") << " |\n";
        if (row.big.count && row.big.slowest.ms() > slowest) {
            slowest = row.big.slowest.ms();
            slowestTarget = target.ms;
        }
        for (Runs const* runs : {&row.big, &row.small}) {
            nearer(syncs, runs->syncs, target.syncs);
            nearer(commits, runs->commits, target.commits);
        }
    }
    std::fprintf(stderr, "%s", table.str().c_str());
    if (char const* const out = std::getenv("PAV_BENCH_REQUESTS"); out && *out) std::ofstream(out) << table.str();
    // The most one request of that name cost on the big phones.
    auto const most = [&](std::string const& service, std::string const& name, auto measure) {
        double value = -1;
        for (Row const& row : sorted)
            if (row.service == service && row.name.rfind(name, 0) == 0 && row.big.count)
                value = std::max(value, measure(row.big));
        return value;
    };
    std::printf("BENCH\tservice requests: requests past a target, both phones\t%d\t0\trequests\t%d\t1\n", missed,
                missed == 0 ? 1 : 0);
    budgetLine("the slowest on the big phones, against its target", slowest, slowestTarget, "ms", 0.01);
    budgetLine("the most syncs of one request, against its target", double(syncs.first), double(syncs.second), "syncs",
               1);
    budgetLine("the most commits of one request, against its target", double(commits.first), double(commits.second),
               "commits", 1);
    budgetLine("the first visit of Updates, the groups service's syncs",
               most("wmgroups", "groupClearSplatUpdate", [](Runs const& runs) { return double(runs.syncs); }),
               double(st_default.syncs), "syncs", 1);
    budgetLine("the first read mark of the big chat, in the core",
               most("pavcore", "messageStatus", [](Runs const& runs) { return runs.slowest.ms(); }),
               targetOf("messageStatus").ms, "ms", 0.01);
    for (auto const& [what, name] : {std::pair{"the album's mark, commits", "groupClearSplatGroup"},
                                     std::pair{"the group chat's mark, commits", "groupClearSplatConversation"}})
        budgetLine(what, most("wmgroups", name, [](Runs const& runs) { return double(runs.commits); }),
                   double(st_default.commits), "commits", 1);
    fs::remove_all(folder);
    return 0;
}

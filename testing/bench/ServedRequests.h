// What each request a service served cost it, as a benchmark reads it back: the requests from the
// service's log (each one's first line, timed to the nanosecond by the record's own note of the
// line's offset, the log's stamps being to the millisecond), their costs from the events the
// preloaded record wrote (testing/sqltrace/sqlTrace.cpp: the loop's waits and the store's ends of
// transactions, with the reads, writes and syncs that reached the disk).
// A request runs from its first log line until the loop's first wait with no transaction open, or
// until the next request's first line should that come first (requests read together in one turn):
// what a user waits for, its commits and their syncs included. Requests that shared one commit (a
// batch) each end at the next one's line; the last of them carries the commit.
#ifndef PAV_TESTING_BENCH_SERVEDREQUESTS_H
#define PAV_TESTING_BENCH_SERVEDREQUESTS_H

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pav::bench {

// What reached the disk, counted from the process's start.
struct DiskCalls {
    long reads = 0;
    long writes = 0;
    long syncs = 0;
    // Syncs of the databases themselves: a commit syncs its database once.
    long commits = 0;
    DiskCalls operator-(DiskCalls const& other) const {
        return DiskCalls{reads - other.reads, writes - other.writes, syncs - other.syncs, commits - other.commits};
    }
};

struct ServiceEvent {
    char kind = 'T';
    std::uint64_t begun = 0;
    std::uint64_t ended = 0;
    bool open = false;
    DiskCalls disk;
};

struct Served {
    std::string service;
    // The request's name, a list request's type after it in parentheses.
    std::string name;
    std::uint64_t begun = 0;
    std::uint64_t ended = 0;
    DiskCalls disk;
    double ms() const { return double(ended - begun) / 1e6; }
};

// Nanoseconds since midnight of a log line's stamp ("HH:MM:SS.mmm"), or 0.
inline std::uint64_t stampOf(std::string const& line) {
    if (line.size() < 12 || line[2] != ':' || line[5] != ':' || line[8] != '.') return 0;
    try {
        std::uint64_t const seconds = std::stoull(line.substr(0, 2)) * 3600 + std::stoull(line.substr(3, 2)) * 60 +
                                      std::stoull(line.substr(6, 2));
        return seconds * 1000000000u + std::stoull(line.substr(9, 3)) * 1000000u;
    } catch (std::exception const&) {
        return 0;
    }
}

// The events of the service's processes whose files (service.PID.events) the folder holds, in order:
// the waits and the store's ends (kinds I and T), or the log's records (kind L: the time, and the
// record's offset in the log as ended).
inline std::vector<ServiceEvent> readEvents(std::filesystem::path const& folder, std::string const& service,
                                            bool logRecords = false) {
    std::vector<ServiceEvent> events;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        std::string const name = entry.path().filename().string();
        if (name.rfind(service + ".", 0) != 0 || entry.path().extension() != ".events") continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::istringstream fields(line);
            ServiceEvent event;
            int open = 0;
            fields >> event.kind >> event.begun >> event.ended >> open >> event.disk.reads >> event.disk.writes >>
                event.disk.syncs >> event.disk.commits;
            if (!fields || (event.kind == 'L') != logRecords) continue;
            event.open = open != 0;
            events.push_back(event);
        }
    }
    std::sort(events.begin(), events.end(),
              [](ServiceEvent const& x, ServiceEvent const& y) { return x.begun < y.begun; });
    return events;
}

// What had reached the disk at the time.
inline DiskCalls diskAt(std::vector<ServiceEvent> const& events, std::uint64_t at) {
    auto const after =
        std::upper_bound(events.begin(), events.end(), at,
                         [](std::uint64_t time, ServiceEvent const& event) { return time < event.begun; });
    return after == events.begin() ? DiskCalls() : std::prev(after)->disk;
}

// The first line of each request in the service's log: the core's "Received from=ID: \"NAME\"" (with
// its type="..."), the groups service's "RequestManager <NAME> from ID" (a list request's type on the
// line that follows it). A line begins when the record written at its offset did, else at its stamp.
inline std::vector<Served> requestsOf(std::string const& log, std::string const& service,
                                      std::map<std::uint64_t, std::uint64_t> const& written = {}) {
    std::vector<Served> requests;
    bool core = service == "pavcore";
    for (std::size_t offset = 0, next = 0; offset < log.size(); offset = next) {
        next = log.find('\n', offset);
        next = next == std::string::npos ? log.size() : next + 1;
        std::string const line = log.substr(offset, next - offset);
        std::uint64_t stamp = stampOf(line);
        if (stamp == 0) continue;
        if (auto const found = written.find(offset); found != written.end()) stamp = found->second;
        if (!core && !requests.empty() && requests.back().name.rfind("requestList", 0) == 0 &&
            requests.back().name.find('(') == std::string::npos) {
            std::string const said = ": " + requests.back().name + " (";
            if (std::size_t const at = line.find(said); at != std::string::npos) {
                std::size_t const from = at + said.size() - 1;
                requests.back().name += line.substr(from, line.find(')', from) - from + 1);
                continue;
            }
        }
        std::string name;
        if (core) {
            std::size_t const at = line.find("pav::core::UiVazozizur: Received from=");
            if (at == std::string::npos) continue;
            std::size_t const open = line.find(": \"", at + 30);
            if (open == std::string::npos) continue;
            name = line.substr(open + 3, line.find('"', open + 3) - open - 3);
            if (std::size_t const type = line.find(" type=\"", open); type != std::string::npos)
                name += " (" + line.substr(type + 7, line.find('"', type + 7) - type - 7) + ")";
        } else {
            std::size_t const at = line.find("TUQ::core::RequestManager <");
            if (at == std::string::npos || line.find("> from ", at) == std::string::npos) continue;
            name = line.substr(at + 27, line.find('>', at) - at - 27);
        }
        Served served;
        served.service = service;
        served.name = name;
        served.begun = stamp;
        requests.push_back(served);
    }
    return requests;
}

// The service's requests with their costs.
inline std::vector<Served> servedRequests(std::string const& log, std::string const& service,
                                          std::filesystem::path const& records) {
    std::map<std::uint64_t, std::uint64_t> written;
    for (ServiceEvent const& record : readEvents(records, service, true)) written[record.ended] = record.begun;
    std::vector<Served> requests = requestsOf(log, service, written);
    std::vector<ServiceEvent> const events = readEvents(records, service);
    for (std::size_t i = 0; i < requests.size(); ++i) {
        Served& served = requests[i];
        std::uint64_t end = i + 1 < requests.size() ? requests[i + 1].begun : UINT64_MAX;
        auto event = std::lower_bound(events.begin(), events.end(), served.begun,
                                      [](ServiceEvent const& each, std::uint64_t time) { return each.begun < time; });
        for (; event != events.end() && event->begun < end; ++event)
            if (event->kind == 'I' && !event->open) {
                end = event->begun;
                break;
            }
        if (end == UINT64_MAX) end = served.begun;
        served.ended = end;
        served.disk = diskAt(events, end) - diskAt(events, served.begun);
    }
    return requests;
}

}  // namespace pav::bench

#endif

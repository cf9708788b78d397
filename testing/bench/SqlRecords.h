// The records of the statements a service ran (testing/sqltrace/sqlTrace.cpp), as a benchmark reads
// them back.
#ifndef PAV_TESTING_BENCH_SQLRECORDS_H
#define PAV_TESTING_BENCH_SQLRECORDS_H

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace pav::bench {

// A statement as a service's record gives it.
struct Recorded {
    std::uint64_t count = 0;
    double totalMs = 0;
    double mostMs = 0;
    std::string last;
    // The text of its slowest run, with its parameters (the last when the record has none).
    std::string slowest;
    // Its first runs' times.
    std::vector<double> ms;
    double medianMs() const {
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? -1 : sorted[sorted.size() / 2];
    }
};
// By service ("pavcore", "wmgroups"), then by the statement's text.
using Records = std::map<std::string, std::map<std::string, Recorded>>;

inline std::string unescaped(std::string const& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char const next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

// The records of the services whose files the folder holds.
inline Records readRecords(std::filesystem::path const& folder) {
    Records records;
    for (auto const& entry : std::filesystem::directory_iterator(folder)) {
        std::string const name = entry.path().filename().string();
        std::string const service = name.substr(0, name.find('.'));
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::vector<std::string> fields;
            std::istringstream split(line);
            for (std::string field; std::getline(split, field, '\t');) fields.push_back(field);
            if (fields.size() < 5) continue;
            Recorded& recorded = records[service][unescaped(fields[3])];
            recorded.count += std::stoull(fields[0]);
            recorded.totalMs += std::stod(fields[1]) / 1e6;
            double const mostMs = std::stod(fields[2]) / 1e6;
            recorded.last = unescaped(fields[4]);
            if (mostMs >= recorded.mostMs || recorded.slowest.empty())
                recorded.slowest = fields.size() > 6 && !fields[6].empty() ? unescaped(fields[6]) : recorded.last;
            recorded.mostMs = std::max(recorded.mostMs, mostMs);
            std::istringstream times(fields.size() > 5 ? fields[5] : "");
            for (std::string ns; std::getline(times, ns, ',');) recorded.ms.push_back(std::stod(ns) / 1e6);
        }
    }
    return records;
}

// The statement of that service whose text holds the words, or null.
inline Recorded const* recordOf(Records const& records, std::string const& service, std::string const& words) {
    auto const found = records.find(service);
    if (found == records.end()) return nullptr;
    for (auto const& [sql, recorded] : found->second)
        if (sql.find(words) != std::string::npos) return &recorded;
    return nullptr;
}

}  // namespace pav::bench

#endif

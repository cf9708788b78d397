#include "platform/zeld/testing/KeptLogs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace pav::testing {

namespace {

constexpr std::size_t st_shownLines = 15;
constexpr std::size_t st_longestLine = 400;

std::string readWhole(std::string const& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::string lastLines(std::string const& text, std::size_t lines) {
    std::deque<std::string> last;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (last.size() == lines) last.pop_front();
        last.push_back(std::move(line));
    }
    std::string out;
    for (std::string& kept : last) {
        if (kept.size() > st_longestLine) kept = kept.substr(0, st_longestLine) + "...";
        out += kept + "\n";
    }
    return out;
}

bool keepLogsOfFailedTest(std::string const& prefix, std::vector<std::string> const& files) {
    ::testing::TestInfo const* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char const* base = std::getenv("PAV_TEST_LOGS");
    if (!test || !test->result()->Failed() || !base || !*base) return false;
    std::filesystem::path folder =
        std::filesystem::path(base) / (std::string(test->test_suite_name()) + "." + test->name());
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    bool kept = false;
    for (std::string const& file : files) {
        if (!std::filesystem::exists(file, error)) continue;
        std::filesystem::path copy = folder / (prefix + std::filesystem::path(file).filename().string());
        std::filesystem::copy_file(file, copy, std::filesystem::copy_options::overwrite_existing, error);
        if (error) continue;
        kept = true;
        std::fprintf(stderr, "-- last lines of %s:\n%s", copy.c_str(),
                     lastLines(readWhole(copy), st_shownLines).c_str());
    }
    if (kept) ::testing::Test::RecordProperty("logs", folder.string());
    return kept;
}

}  // namespace pav::testing

#include "platform/slog/SlogCapture.h"
#include "runtime/log/SaidOnce.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/printSignal.h"
#include "runtime/string/Print.h"
#include "testing/Process.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>
#include <csignal>
#include <sstream>
#include <vector>

namespace {

using orv::log::detail::SlogHelper;

struct ThresholdGuard {
    int saved = SlogHelper::m_logThreshold;
    ~ThresholdGuard() { SlogHelper::m_logThreshold = saved; }
};

struct Counted {
    int* formatted;
};
std::ostream& operator<<(std::ostream& out, Counted c) {
    ++*c.formatted;
    return out << "x";
}

TEST(LogTest, RecordsAboveTheThresholdAreNeverFormatted) {
    ThresholdGuard guard;
    orv::log::detail::setThreshold(5);
    zel::slog::SlogCapture capture;
    int formatted = 0;
    ORV_LOG(6) << Counted{&formatted};
    EXPECT_EQ(formatted, 0);
    EXPECT_TRUE(capture.records().empty());
    ORV_LOG(5) << Counted{&formatted};
    EXPECT_EQ(formatted, 1);
    ASSERT_EQ(capture.records().size(), 1u);
    EXPECT_EQ(capture.records()[0].severity, 5);
}

// A wait's tries say each of their errors once: the same text again is a debug line (dropped below
// the threshold), another text is said; outside a try, and after clear(), every error is said.
TEST(LogTest, AWaitsTriesSayEachErrorOnce) {
    ThresholdGuard guard;
    orv::log::detail::setThreshold(7);
    zel::slog::SlogCapture capture;
    auto const severities = [&capture] {
        std::vector<int> out;
        for (auto const& record : capture.records()) out.push_back(record.severity);
        capture.clear();
        return out;
    };
    orv::log::SaidOnce said;
    for (int attempt = 0; attempt < 3; ++attempt) {
        orv::log::SaidOnce::Try const trying(said);
        ORV_LOG(2) << "orv::x::Y: the store is full";
        ORV_LOG(3) << "orv::x::Y: can't record it";
        ORV_LOG(5) << "orv::x::Y: trying";
    }
    EXPECT_EQ(severities(), std::vector<int>({2, 3, 5, 6, 6, 5, 6, 6, 5}));
    {
        orv::log::SaidOnce::Try const trying(said);
        ORV_LOG(2) << "orv::x::Y: the store fails";
        ORV_LOG(1) << "orv::x::Y: the store is full";
    }
    EXPECT_EQ(severities(), std::vector<int>({2, 6}));
    // Outside a try nothing is held back.
    ORV_LOG(2) << "orv::x::Y: the store is full";
    EXPECT_EQ(severities(), std::vector<int>({2}));
    // Below the threshold, a repeat is not written at all.
    orv::log::detail::setThreshold(5);
    {
        orv::log::SaidOnce::Try const trying(said);
        ORV_LOG(2) << "orv::x::Y: the store is full";
    }
    EXPECT_EQ(severities(), std::vector<int>());
    said.clear();
    {
        orv::log::SaidOnce::Try const trying(said);
        ORV_LOG(2) << "orv::x::Y: the store is full";
    }
    EXPECT_EQ(severities(), std::vector<int>({2}));
}

TEST(LogTest, OneTrailingNewlineIsDropped) {
    struct Case {
        std::string text, sent;
    } cases[] = {{"a\n\n", "a\n"}, {"a\n", "a"}, {"a", "a"}, {"", ""}};
    zel::slog::SlogCapture capture;
    for (auto const& c : cases) {
        capture.clear();
        ORV_LOG(2) << c.text;
        ASSERT_EQ(capture.texts().size(), 1u);
        EXPECT_EQ(capture.texts()[0], c.sent);
    }
}

// A record is valid UTF-8 without control characters (but tab and line feed) whatever its text held:
// what is not goes out as \xNN.
TEST(LogTest, BytesThatAreNotPrintableUtf8AreEscaped) {
    struct Case {
        std::string text, sent;
    } const cases[] = {
        {"name=\xff\xfe", "name=\\xff\\xfe"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
        // A cut sequence costs its own bytes only: the letter after it stays.
        {std::string("\xc3") + 'A', "\\xc3A"},
        {"\xe2\x82", "\\xe2\\x82"},
        // Overlong and surrogate forms are not UTF-8.
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"one\ntwo\r\x1b[2J", "one\ntwo\\x0d\\x1b[2J"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"tab\tkept \x7f", "tab\tkept \\x7f"},
    };
    zel::slog::SlogCapture capture;
    for (auto const& c : cases) {
        capture.clear();
        ORV_LOG(3) << c.text;
        ASSERT_EQ(capture.texts().size(), 1u);
        EXPECT_EQ(capture.texts()[0], c.sent) << c.sent;
    }
}

// In the log file, a record's further lines start with a tab: text that holds a line feed cannot
// pass for a record of its own.
TEST(LogTest, ARecordsFurtherLinesAreMarkedInTheFile) {
    pav::testing::TempDir folder;
    std::string const file = folder.file("log");
    ::setenv("ZEL_SLOG_FILE", file.c_str(), 1);
    ORV_LOG(5) << "Received from 1234:\nPacket {\n  text: \"x\n00:00:00.000 10000 1 forged\"\n}";
    ::unsetenv("ZEL_SLOG_FILE");
    std::string const written = pav::testing::readWhole(file);
    EXPECT_NE(std::string::npos, written.find(" 5 Received from 1234:\n\tPacket {\n\t  text: \"x\n\t00:00:00.000 "
                                              "10000 1 forged\"\n\t}\n"))
        << written;
    EXPECT_EQ("", pav::testing::errorLogLines(written));
}

TEST(LogTest, LongRecordsGoOutInPiecesOf1000Bytes) {
    struct Case {
        std::size_t length;
        std::vector<std::size_t> pieces;  // payload sizes, " ..." excluded
    } cases[] = {{1000, {1000}}, {1001, {1000, 1}}, {2000, {1000, 1000}}, {2001, {1000, 1000, 1}}};
    zel::slog::SlogCapture capture;
    for (auto const& c : cases) {
        capture.clear();
        std::string text;
        for (std::size_t i = 0; i < c.length; ++i) text += char('a' + i % 26);
        ORV_LOG(3) << text;
        auto texts = capture.texts();
        ASSERT_EQ(texts.size(), c.pieces.size()) << c.length;
        std::string joined;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            bool last = i + 1 == texts.size();
            std::string piece = texts[i];
            if (!last) {
                ASSERT_EQ(piece.substr(piece.size() - 4), " ...");
                piece.resize(piece.size() - 4);
            }
            EXPECT_EQ(piece.size(), c.pieces[i]);
            joined += piece;
        }
        EXPECT_EQ(joined, text);
    }
}

TEST(LogTest, SlogCodeCombinesMajorAndMinor) {
    int saved = SlogHelper::m_slogCode;
    orv::log::detail::setSlogCode(10008, 3);
    zel::slog::SlogCapture capture;
    ORV_LOG(2) << "x";
    EXPECT_EQ(capture.records().at(0).opcode, (3 << 20) | 10008);
    SlogHelper::m_slogCode = saved;
}

TEST(LogTest, PrintHelpers) {
    std::ostringstream out;
    out << 10 << " ";
    orv::string::printHex(out, 0xbeef);
    out << " " << 255 << " ";
    orv::string::printEnumCode(out, -3);
    out << " ";
    orv::os::printSignal(out, SIGTERM);
    out << " ";
    orv::os::printSignal(out, 200);
    EXPECT_EQ(out.str(),
              "10 0xbeef 255 *unknown* [code=-3] 15 (" + std::string(strsignal(SIGTERM)) + ") 200 (*unknown*)");
}

}  // namespace

#include "runtime/io/Clock.h"
#include "testing/TempDir.h"
#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/tests/Tools.h"
#include "wmgroups/utils/Const.h"
#include "wmgroups/utils/PinSet.h"
#include "wmgroups/utils/ServiceProfiler.h"
#include "wmgroups/utils/Uri.h"
#include "wmgroups/utils/convert.h"
#include "wmgroups/utils/exceptions.h"
#include "wmgroups/utils/file.h"
#include "wmgroups/utils/paths.h"
#include "wmgroups/utils/pin.h"
#include "wmgroups/utils/print.h"
#include "wmgroups/utils/random.h"
#include "wmgroups/utils/results.h"
#include "wmgroups/utils/time.h"
#include "wmgroups/utils/utf8.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>
#include <sstream>

namespace {

using namespace tuq::utils;

TEST(Mt19937, MatchesThePublishedGenerator) {
    Mt19937 ours;
    std::mt19937 reference;
    std::uint32_t last = 0;
    for (int i = 0; i < 10000; ++i) {
        last = ours.next();
        ASSERT_EQ(last, reference()) << i;
    }
    EXPECT_EQ(last, 4123659995u);
    Mt19937 seeded(12345);
    std::mt19937 referenceSeeded(12345);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(seeded.next(), referenceSeeded());
}

TEST(Random, RangeStaysInclusive) {
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 2000; ++i) {
        std::uint32_t v = randomInRange(3, 6);
        ASSERT_GE(v, 3u);
        ASSERT_LE(v, 6u);
        sawLow |= v == 3;
        sawHigh |= v == 6;
    }
    EXPECT_TRUE(sawLow && sawHigh);
    EXPECT_EQ(randomInRange(7, 7), 7u);
}

TEST(Time, ConversionsAsTable) {
    EXPECT_EQ(millisToSecondsText(1999), "1");
    EXPECT_EQ(millisToSecondsText(0), "0");
    EXPECT_EQ(millisToSecondsText(18446744073709551615ull), "18446744073709551");
    struct Case {
        char const* text;
        std::int64_t millis;
    } const cases[] = {
        {"12", 12000}, {"12a", 0}, {"", 0}, {"-3", -3000}, {"+4", 4000}, {" 5", 0}, {"99999999999999999999", 0}};
    for (auto const& c : cases) EXPECT_EQ(secondsTextToMillis(c.text), c.millis) << c.text;
}

TEST(Convert, PinsBytesAndHex) {
    EXPECT_EQ(pinToInt("2a0b1c3d"), 0x2a0b1c3du);
    EXPECT_EQ(intToPin(0x2a0b1c3du).text(), "2a0b1c3d");
    EXPECT_EQ(intToPin(0xabcd).text(), "0000abcd");
    EXPECT_EQ(intToPin(0).text(), "00000000");
    EXPECT_EQ(bytesToUint64(std::vector<std::uint8_t>(7, 1)), 0u);
    std::vector<std::uint8_t> bytes;
    uint64ToBytes(0x0102030405060708ull, bytes);
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(bytesToUint64(bytes), 0x0102030405060708ull);
    EXPECT_EQ(toHexText(std::uint64_t{0}), "0");
    EXPECT_EQ(toHexText(std::uint64_t{0x1A2Bull}), "1a2b");
    EXPECT_EQ(toHexText(std::uint32_t{0xab}, 8), "000000ab");
    EXPECT_EQ(toHexText(std::uint32_t{0xab}, 0), "ab");
    EXPECT_EQ(hexTextToUint64("FfEe", 9), 0xffeeu);
    EXPECT_EQ(hexTextToUint64("xyz", 9), 9u);
    EXPECT_EQ(hexTextToUint32("123456789", 5), 5u);
    EXPECT_EQ(hexTextToUint32("", 5), 5u);
    std::ostringstream hex;
    hex << hexBytes(std::vector<std::uint8_t>{0x00, 0xAB, 0x10});
    EXPECT_EQ(hex.str(), "00ab10");
    std::istringstream in(std::string("a b\n\0c", 6));
    EXPECT_EQ(readAll(in), (std::vector<std::uint8_t>{'a', ' ', 'b', '\n', 0, 'c'}));
    EXPECT_EQ(makeGroupUri(12), "tuqpim://group/12");
    EXPECT_EQ(makeGroupPictureUri(7, 42), "tuqpim://groupPicture/7_42");
}

TEST(EscapingPrinter, AsTable) {
    struct Case {
        std::string text;
        bool withRaw;
        std::string printed;
    } const cases[] = {
        {std::string("a\nb\x01", 4), false, "a\\nb\\01"},
        {std::string("a\nb\x01", 4), true, std::string("a\\nb\\01 (a\nb\x01)", 14)},
        {"a\nb", true, "a\\nb"},
        {"back\\slash\ttab\r", false, "back\\\\slash\\ttab\\r"},
        {"\x7f\xff", false, "\\7f\\ff"},
        {"plain ~", true, "plain ~"},
    };
    for (auto const& c : cases) {
        std::ostringstream out;
        out << escaped(c.text, c.withRaw);
        EXPECT_EQ(out.str(), c.printed);
    }
}

TEST(Utf8, AgreesWithPythonCodecs) {
    std::vector<std::string> const inputs = {
        "abc",
        "\xC3\xA9",
        "\xE2\x82\xAC",
        "\xF0\x9F\x98\x80",
        "\xF4\x8F\xBF\xBF",
        "\xC0\xAF",
        "\xE0\x80\xAF",
        "\xED\xA0\x80",
        "\xF4\x90\x80\x80",
        "\xF5\x80\x80\x80",
        "\xE2\x82",
        "\x80",
        "a\xFFz",
        "\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF",
    };
    std::string script =
        "import sys\nfor h in sys.argv[1:]:\n"
        "    b = bytes.fromhex(h)\n"
        "    try:\n        print(' '.join(str(ord(c)) for c in b.decode('utf-8')))\n"
        "    except UnicodeDecodeError:\n        print('bad')\n";
    std::vector<std::string> args{tuq::test::pythonProgram(), "-c", script};
    for (auto const& input : inputs) {
        std::ostringstream hex;
        hex << hexBytes(std::vector<std::uint8_t>(input.begin(), input.end()));
        args.push_back(hex.str());
    }
    std::istringstream lines(tuq::test::runProgram(args));
    for (auto const& input : inputs) {
        std::string expected;
        ASSERT_TRUE(std::getline(lines, expected));
        std::string ours;
        std::size_t position = 0;
        std::uint32_t codePoint = 0;
        bool bad = false;
        std::string reencoded;
        while (position < input.size()) {
            std::size_t const before = position;
            if (!utf8::readCodePoint(input, position, codePoint)) {
                bad = true;
                EXPECT_GT(position, before);
                break;
            }
            if (!ours.empty()) ours += ' ';
            ours += std::to_string(codePoint);
            utf8::appendCodePoint(reencoded, codePoint);
        }
        EXPECT_EQ(bad ? "bad" : ours, expected);
        if (!bad) {
            EXPECT_EQ(reencoded, input);
        }
    }
}

TEST(Uri, ParseAsTable) {
    struct Case {
        char const* text;
        std::uint32_t type;
        char const* normal;
        char const* error;
    } const cases[] = {
        {"tuqpim://group/12", Uri::group, "tuqpim://group/12", nullptr},
        {"tuqpim://user/pin/2a3b4c5d", Uri::userPin, "pavpim://user/pin/2A3B4C5D", nullptr},
        {"pavpim://group/12", Uri::group, "tuqpim://group/12", nullptr},
        {"tuqpim://user/email/SomeOne", Uri::userEmail, "tuqpim://user/email/SomeOne", nullptr},
        {"pavpim://groupContact/ab", Uri::groupContact, "tuqpim://groupContact/AB", nullptr},
        {"tuqpim://groupCalendarAppointment/x", Uri::groupCalendarAppointment, "tuqpim://groupCalendarAppointment/x",
         nullptr},
        {"tuqpim://g/", 0, nullptr, "expected at least 12 characters and tuqpim:// or pavpim:// prefix"},
        {"http://group/12", 0, nullptr, "expected at least 12 characters and tuqpim:// or pavpim:// prefix"},
        {"tuqpim://x/1", 0, nullptr, "unknown type=x"},
        {"tuqpim://group", 0, nullptr, "couldn't find '/' between type and value"},
        {"tuqpim://group/", 0, nullptr, "value is empty"},
        {"tuqpim://Group/1", 0, nullptr, "unknown type=Group"},
        {"tuqpim://group/1/2", 0, nullptr, "unknown type=group/1"},
    };
    for (auto const& c : cases) {
        Uri uri;
        if (c.error) {
            try {
                uri.parse(c.text);
                ADD_FAILURE() << c.text;
            } catch (invalid_uri const& e) {
                EXPECT_EQ(std::string(e.what()), std::string("tuq::utils::invalid_uri: '") + c.text + "': " + c.error);
            }
            continue;
        }
        uri.parse(c.text);
        EXPECT_EQ(uri.getType(), c.type) << c.text;
        EXPECT_EQ(uri.getText(), c.normal);
    }
}

TEST(Uri, ValuesPinsAndIds) {
    Uri group;
    group.parse("tuqpim://group/12");
    EXPECT_EQ(group.getValue(), "12");
    EXPECT_EQ(group.getId(), 12u);
    Uri pin;
    pin.parse("tuqpim://user/pin/2a3b4c5d");
    EXPECT_EQ(pin.getPin().text(), "2a3b4c5d");
    EXPECT_EQ(Uri::pinFromText("not a uri").text(), "00000000");
    EXPECT_EQ(Uri::pinFromText("tuqpim://groupContact/ABC").text(), "00000abc");
    EXPECT_EQ(Uri(Uri::group, "99999999999").getId(), 0u);
    EXPECT_EQ(Uri(Uri::group, "4294967295").getId(), 4294967295u);
    EXPECT_EQ(Uri(Uri::group, "x1").getId(), 0u);
    EXPECT_EQ(Uri().getValue(), "");
    EXPECT_EQ(Uri::makeGroupContactUri("2a3b4c5d"), "tuqpim://groupContact/2A3B4C5D");
    EXPECT_EQ(Uri("2a3b4c5d").getText(), "pavpim://user/pin/2A3B4C5D");
    EXPECT_THROW(Uri(11, "x"), std::invalid_argument);
    std::istringstream in("tuqpim://group/3 nonsense");
    Uri read;
    in >> read;
    EXPECT_TRUE(in);
    EXPECT_EQ(read.getId(), 3u);
    in >> read;
    EXPECT_TRUE(in.fail());
    EXPECT_EQ(read.getId(), 3u);
}

TEST(PinSet, AddsCanonicalPinsAndRefusesZero) {
    PinSet pins;
    EXPECT_TRUE(pins.add(std::string("1A2B")).second);
    EXPECT_FALSE(pins.add(std::string("00001a2b")).second);
    EXPECT_FALSE(pins.add(std::string("00000000")).second);
    EXPECT_FALSE(pins.add(std::string("0")).second);
    EXPECT_FALSE(pins.add(std::string("xyz")).second);
    EXPECT_FALSE(pins.add(orv::pin::Pin()).second);
    EXPECT_TRUE(pins.add(std::string("ff")).second);
    ASSERT_EQ(pins.size(), 2u);
    EXPECT_EQ(pins.begin()->text(), "000000ff");
    tuq::test::LogCapture log;
    pins.add(std::string("x\ny"));
    pins.add(std::string("0"));
    EXPECT_TRUE(log.contains("TUQ::utils::PinSet::add: Invalid pin x\\ny"));
    EXPECT_TRUE(log.contains("TUQ::utils::PinSet::add: Zero pin not added"));
    EXPECT_EQ(tuq::utils::pin::fromString("").text(), "00000000");
    EXPECT_EQ(tuq::utils::pin::fromString("123456789").text(), "00000000");
    EXPECT_EQ(tuq::utils::pin::fromString("ABCDEF12").text(), "abcdef12");
}

TEST(Files, WriteReadDelete) {
    pav::testing::TempDir dir;
    std::string const path = dir.file("f.bin");
    std::vector<std::uint8_t> bytes{0, 1, 2, 255};
    std::vector<std::uint8_t> got{9};
    EXPECT_FALSE(file::readFromFile(path, got));
    EXPECT_TRUE(got.empty());
    ASSERT_TRUE(file::writeToFile(path, bytes));
    ASSERT_TRUE(file::readFromFile(path, got));
    EXPECT_EQ(got, bytes);
    ASSERT_TRUE(file::writeToFile(path, {}));
    got = {7};
    EXPECT_TRUE(file::readFromFile(path, got));
    EXPECT_TRUE(got.empty());
    EXPECT_TRUE(file::deleteFile(path));
    EXPECT_FALSE(file::deleteFile(path));
    EXPECT_FALSE(file::writeToFile(dir.file("missing/f"), bytes));
    std::ostringstream quoted;
    quoted << file::QuotedPath{std::string("a\"b&c")};
    EXPECT_EQ(quoted.str(), "\"a&\"b&&c\"");
}

TEST(Paths, AvatarAndGroupDirectories) {
    pav::testing::TempDir dir;
    std::string const base = dir.file("photos");
    orv::os::Permissions const permissions(0750, UINT32_MAX, UINT32_MAX);
    EXPECT_EQ(paths::avatarPath(base, permissions, "2a3b4c5d", true), base + "/avatar/2a3b4c5d.temp");
    EXPECT_EQ(paths::avatarPath(base, permissions, "2a3b4c5d", false), base + "/avatar/2a3b4c5d.jpg");
    struct stat info {};
    ASSERT_EQ(::stat(base.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    ASSERT_EQ(::stat((base + "/avatar").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0750u);
    // An existing directory keeps its mode.
    ASSERT_EQ(::chmod((base + "/avatar").c_str(), 0700), 0);
    paths::createAndReturnPhotosDir(base, permissions, "avatar");
    ASSERT_EQ(::stat((base + "/avatar").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(paths::groupPhotosDir(base, permissions, 17), base + "/17");
    // A file in the way of the directory.
    ASSERT_TRUE(file::writeToFile(base + "/blocked", {1}));
    EXPECT_EQ(paths::createAndReturnPhotosDir(base + "/blocked", permissions, "x"), "");
}

TEST(ServiceProfiler, ReportsElapsedMilliseconds) {
    std::uint64_t now = 1000;
    ServiceProfiler profiler("SharedDatabase", false, orv::io::Clock([&] { return now; }));
    now = 1012;
    tuq::test::LogCapture log;
    profiler.report("ready");
    EXPECT_TRUE(log.contains("TUQ::utils::ServiceProfiler: SharedDatabase - ready - ELAPSED TIME = 12 ms"));
}

TEST(Results, PrintByNameOrNumber) {
    auto print = [](auto value) {
        std::ostringstream out;
        out << value;
        return out.str();
    };
    EXPECT_EQ(print(RecoveryOK), "RecoveryOK");
    EXPECT_EQ(print(FailedCandidatesFailedToReinvite), "FailedCandidatesFailedToReinvite");
    EXPECT_EQ(print(static_cast<RecoveryResult>(9)), "9");
    EXPECT_EQ(print(HandshakeRefused), "HandshakeRefused");
    EXPECT_EQ(print(static_cast<PeerHandshakeAction>(0)), "0");
    EXPECT_EQ(print(UpdateFailed), "UpdateFailed");
    EXPECT_EQ(print(UpdateOK), "UpdateOK");
}

TEST(Const, GeneralDiscussionMark) {
    EXPECT_EQ(Const::ZeroWidthSpace, "\xE2\x80\x8B");
    EXPECT_EQ(Const::GeneralDiscussion, "\xE2\x80\x8BGeneral Discussion");
    EXPECT_TRUE(
        Const::isGeneralDiscussion("\xE2\x80\x8B"
                                   "Allgemein"));
    EXPECT_FALSE(Const::isGeneralDiscussion("General Discussion"));
    EXPECT_FALSE(Const::isGeneralDiscussion("\xE2\x80"));
    EXPECT_EQ(Const::InvalidTableId, 4294967295u);
}

}  // namespace

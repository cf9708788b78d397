#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "TestMessages.h"
#include "bytes.h"
#include "protocol/bits/LteReader.h"
#include "protocol/bits/LteWriter.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/protocol/strings.h"
#include "protocol/bits/varLength.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/PacketHeader.h"
#include "protocol/orv_im/PacketInfo.h"
#include "protocol/orv_im/PluginInfo.h"

namespace orv::orv_im {
namespace {

using pav::testing::bytes;
using pav::testing::hex;

// Every example is written, then read back from its bytes and written again.
struct Example {
    std::string name;
    std::string bytes;
    std::function<void(std::string&)> write;
    std::function<void(char const*& position, char const* end, std::string& rewritten)> reread;
};

Example varint(std::uint64_t value, char const* expected) {
    return {"varint " + std::to_string(value), bytes(expected),
            [value](std::string& out) { bits::appendVarLength64(value, out); },
            [](char const*& position, char const* end, std::string& out) {
                bits::appendVarLength64(bits::readVarLength64(position, end), out);
            }};
}

Example tleOf(std::size_t payload, char const* head) {
    return {"TLE with payload " + std::to_string(payload), bytes(head) + std::string(payload, 'p'),
            [payload](std::string& out) {
                bits::TleWriter tle(7, out);
                out.append(payload, 'p');
                tle.finish();
            },
            [](char const*& position, char const* end, std::string& out) {
                bits::TleReader read(position, end);
                bits::TleWriter tle(static_cast<std::uint8_t>(read.type), out);
                out.append(read.payloadBegin, read.payloadEnd);
                tle.finish();
                position = read.payloadEnd;
            }};
}

Example string(std::string text, char const* expected) {
    return {"string '" + text + "'", bytes(expected),
            [text](std::string& out) {
                bits::LteWriter lte(text.empty() ? 2 : 0x82, out);
                out += '\0';
                out += text;
                lte.finish();
            },
            [](char const*& position, char const* end, std::string& out) {
                bits::LteReader lte(position, end);
                std::string text;
                bits::protocol::readString(lte, text);
                position = lte.payloadEnd;
                bits::LteWriter again(text.empty() ? 2 : 0x82, out);
                out += '\0';
                out += text;
                again.finish();
            }};
}

template <class T>
Example object(std::string name, char const* expected, std::function<std::unique_ptr<T>()> build) {
    return {std::move(name), bytes(expected), [build](std::string& out) { build()->serialize(out); },
            [](char const*& position, char const* end, std::string& out) { T(position, end).serialize(out); }};
}

// A frame: version, header, body, separator, PacketInfo.
Example frame() {
    auto write = [](std::string& out) {
        out += '\x10';
        PacketHeader(0, std::make_unique<PacketHeaderData>(0, "urn:pav:mpop", "5/a", "urn:pav:mpop", "b;c", 45))
            .serialize(out);
        test::TestStatus(test::TestState::Typing, "c1").serialize(out);
        out += '\0';
        PacketInfo(ClientVersion::Version7_0, 0, 1700000000000, 0, boost::none, std::int64_t(12345)).serialize(out);
    };
    auto reread = [](char const*& position, char const* end, std::string& out) {
        Deserializer frame(position, end);
        out += '\x10';
        frame.header()->serialize(out);
        out.append(frame.payloadBegin(), frame.payloadEnd());
        out += '\0';
        frame.packetInfo()->serialize(out);
        position = end;
    };
    return {"frame",
            bytes("10"
                  "| 40 47 | 00 02 01 00 00"
                  "| 00 3C 02 | 00 04 01 00 00 00 00 | 00 0D 82 00 75 72 6E 3A 70 61 76 3A 6D 70 6F 70"
                  "| 00 04 83 00 35 2F 61 | 00 0D 84 00 75 72 6E 3A 70 61 76 3A 6D 70 6F 70"
                  "| 00 04 85 00 62 3B 63 | 00 04 06 00 00 00 2D | 00 00 00"
                  "| 2D 10 00 04 01 00 00 00 02 00 03 82 00 63 31 00 00 00"
                  "| 00"
                  "| 4E 24 | 00 02 01 07 00 | 00 04 02 00 00 00 00 | 00 06 03 B1 BC FF 95 D0 00"
                  "| 00 04 04 00 00 00 00 | 00 02 06 E0 39 | 00 00 00"),
            write, reread};
}

TEST(WorkedExamplesTest, WrittenAndReadBackByteForByte) {
    Example const examples[] = {
        varint(0, "00"),
        varint(127, "7F"),
        varint(128, "81 00"),
        varint(300, "82 2C"),
        varint(16383, "FF 7F"),
        varint(16384, "81 80 00"),
        varint(268435456, "81 80 80 80 00"),
        varint(4294967295u, "8F FF FF FF 7F"),
        varint(UINT64_MAX, "81 FF FF FF FF FF FF FF FF 7F"),
        tleOf(0, "07 00"),
        tleOf(127, "07 7F"),
        tleOf(128, "07 81 00"),
        tleOf(16384, "07 81 80 00"),
        string("abc", "00 04 82 00 61 62 63"),
        string("", "00 01 02 00"),
        object<test::TestStatus>("conversation status", "2D 10 00 04 01 00 00 00 02 00 03 82 00 63 31 00 00 00",
                                 [] { return std::make_unique<test::TestStatus>(test::TestState::Typing, "c1"); }),
        object<PluginInfo>("plug-in record", "00 01 01 01 00 02 02 82 2C",
                           [] { return std::make_unique<PluginInfo>(1, 300); }),
        object<test::TestSub>("sub-message with a varint64 list", "00 00 00 01 0B 00 05 01 00 02 01 82 2C 00 00 00",
                              [] {
                                  return std::make_unique<test::TestSub>(std::vector<std::int64_t>{1, 300});
                              }),
        frame(),
    };
    for (Example const& example : examples) {
        std::string written;
        example.write(written);
        EXPECT_EQ(hex(example.bytes), hex(written)) << example.name;
        std::string rewritten;
        char const* position = example.bytes.data();
        example.reread(position, example.bytes.data() + example.bytes.size(), rewritten);
        EXPECT_EQ(example.bytes.data() + example.bytes.size(), position) << example.name;
        EXPECT_EQ(hex(example.bytes), hex(rewritten)) << example.name;
    }
}

}  // namespace
}  // namespace orv::orv_im

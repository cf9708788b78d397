#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "TestMessages.h"
#include "protocol/orv_im/BytesAsLengths.h"
#include "protocol/orv_im/ClientVersion.h"
#include "protocol/orv_im/FileSlice.h"
#include "protocol/orv_im/FileTransferBlob.h"
#include "protocol/orv_im/Message.h"
#include "protocol/orv_im/ResultCode.h"

namespace orv::orv_im::test {
namespace {

template <class T>
std::string printed(T const& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

std::string printedAt(Tle const& tle, int level) {
    std::ostringstream out;
    tle.print(out, level);
    return out.str();
}

TEST(PrintTest, MessageWithEveryKind) {
    std::vector<std::unique_ptr<TestItem>> items;
    items.push_back(std::make_unique<TestItem>(1));
    items.push_back(std::make_unique<TestItem>(2));
    TestAll all(true, -1, "hi", {1, -1}, {300}, {"a", ""}, std::move(items), 200, -2, 65535, 1.5f, 7, -1,
                std::string("\x0a\x0b\x0c"), std::make_unique<TestItem>(5, std::string("x")),
                static_cast<ResultCode::type>(121), std::string("secret"), static_cast<TestFlags::type>(13),
                std::make_unique<PluginInfo>(1, 300));
    EXPECT_EQ(
        "TestAll {\n"
        "  pluginInfo: {\n"
        "    pcid: 1\n"
        "    appInstId: 300\n"
        "  }\n"
        "  flag: true\n"
        "  small: 200\n"
        "  shortValue: -2\n"
        "  port: 65535\n"
        "  number: -1\n"
        "  ratio: 1.5\n"
        "  count: 7\n"
        "  big: -1\n"
        "  text: \"hi\"\n"
        "  blob: len=3, 0a0b0c\n"
        "  item: {\n"
        "    id: 5\n"
        "    label: \"x\"\n"
        "  }\n"
        "  ids32: [\n"
        "    1,\n"
        "    -1\n"
        "  ]\n"
        "  ids64: [\n"
        "    300\n"
        "  ]\n"
        "  names: [\n"
        "    \"a\",\n"
        "    \"\"\n"
        "  ]\n"
        "  items: [\n"
        "    {\n"
        "      id: 1\n"
        "    },\n"
        "    {\n"
        "      id: 2\n"
        "    }\n"
        "  ]\n"
        "  result: *unknown* [code=121]\n"
        "  password: <hidden len=6>\n"
        "  flags: Red|Blue|0x4\n"
        "}",
        printed(all));
}

TEST(PrintTest, LevelsAndAbsentFields) {
    TestStatus status(TestState::Typing, "c1");
    EXPECT_EQ("TestStatus {\n  status: Typing\n  externalConvId: \"c1\"\n}", printed(status));
    EXPECT_EQ("{\n      status: Typing\n      externalConvId: \"c1\"\n    }", printedAt(status, 2));
    TestItem item(-7);
    EXPECT_EQ("{\n  id: -7\n}", printed(item));
}

TEST(PrintTest, Enumerations) {
    struct Case {
        std::string text;
        char const* expected;
    } const cases[] = {
        {printed(ResultCode::RegistrationidWmidMismatched), "RegistrationidWmidMismatched"},
        {printed(static_cast<ResultCode::type>(121)), "*unknown* [code=121]"},
        {printed(static_cast<ResultCode::type>(-1)), "*unknown* [code=-1]"},
        {printed(ClientVersion::Version10_0), "Version10_0"},
        {printed(Message::UserProfileResponse), "UserProfileResponse"},
        {printed(Message::SubMessageEnvelope), "SubMessageEnvelope"},
        {printed(static_cast<Message::type>(7)), "*unknown* [code=7]"},
        {printed(TestFlags::None), "None"},
        {printed(static_cast<TestFlags::type>(3)), "Red|Green"},
        {printed(static_cast<TestFlags::type>(0x80000000)), "0x80000000"},
    };
    for (Case const& c : cases) {
        EXPECT_EQ(c.expected, c.text);
    }
}

TEST(PrintTest, BytesByLengthWhileHeld) {
    FileTransferBlob const blob("t", 3, 1, 0, FileTransferType::Chunk, boost::none, std::string("\x0a\x0b"),
                                boost::none, boost::none, boost::none,
                                std::make_unique<FileSlice>(std::string("\x0a\x0b\x0c"), 0, 3));
    std::ostringstream out;
    {
        BytesAsLengths const lengths(out);
        out << blob;
    }
    std::string const held = out.str();
    EXPECT_NE(std::string::npos, held.find("  fileData: len=2\n")) << held;
    EXPECT_NE(std::string::npos, held.find("    data: len=3\n")) << held;
    EXPECT_EQ(std::string::npos, held.find("0a0b")) << held;
    EXPECT_NE(std::string::npos, printed(blob).find("data: len=3, 0a0b0c\n"));
    out.str("");
    out << blob;
    EXPECT_EQ(printed(blob), out.str());
}

}  // namespace
}  // namespace orv::orv_im::test

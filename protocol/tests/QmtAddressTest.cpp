// Transport address blocks, their items, printed forms and the flag set.
#include "platform/wmio/wmio.h"
#include "protocol/qmt/Endpoint.h"
#include "protocol/qmt/MessageIn.h"
#include "protocol/qmt/MessageOut.h"
#include "protocol/qmt/ReceiveResult.h"
#include "protocol/qmt/SendResult.h"
#include "protocol/qmt/wmio/WmioState.h"
#include "protocol/qmt/wmio/detail/QmtAddress.h"
#include "protocol/qmt/wmio/exceptions.h"

#include <gtest/gtest.h>
#include <sstream>

using orv::qmt::Endpoint;
using orv::qmt::Flags;
using orv::qmt::wmio::detail::QmtAddress;

namespace {

template <typename T>
std::string print(T const& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace

TEST(QmtAddressTest, BlockLayout) {
    QmtAddress address("ORV_IM", Endpoint("guid", "2100000A"), 0x01020304, Flags::DeliveryInfo);
    std::string const block(reinterpret_cast<char const*>(address.data()), address.length());
    std::string const expected = std::string("\x00\xBB\x01\x02", 4) + std::string("\x04\x03\x02\x01", 4) +
                                 std::string("\x01\x07ORV_IM\0", 9) + std::string("\x02\x05guid\0", 7) +
                                 std::string(
                                     "\x03\x09"
                                     "2100000A\0",
                                     11) +
                                 std::string("\0", 1);
    ASSERT_EQ(expected.size(), block.size());
    EXPECT_EQ(std::uint8_t(expected.size()), std::uint8_t(block[0]));
    EXPECT_EQ(expected.substr(1), block.substr(1));
    EXPECT_STREQ("ORV_IM", address.cid());
    EXPECT_STREQ("guid", address.addr());
    EXPECT_STREQ("2100000A", address.qual());
    EXPECT_EQ(0x01020304u, address.id());
    EXPECT_EQ(
        "orv::qmt::wmio::detail::QmtAddress[cid=\"ORV_IM\" addr=\"guid\" qual=\"2100000A\" id=16909060 "
        "flags=DeliveryInfo]",
        print(address));
}

TEST(QmtAddressTest, EmptyItemsAreLeftOut) {
    QmtAddress address("ORV_IM", Endpoint("srv", ""), 0, Flags::Zero);
    EXPECT_EQ(nullptr, address.qual());
    EXPECT_STREQ("srv", address.addr());
    EXPECT_EQ("orv::qmt::wmio::detail::QmtAddress[cid=\"ORV_IM\" addr=\"srv\" id=0 flags=Zero]", print(address));
    QmtAddress bind("CMIME", Endpoint(), 0, Flags::Zero);
    EXPECT_EQ(nullptr, bind.addr());
    EXPECT_EQ(8u + 1 + 1 + 6 + 1, bind.length());
}

TEST(QmtAddressTest, ItemLengthsOfOneAndTwoBytes) {
    struct Case {
        std::size_t textLength;
        std::string lengthBytes;
    } const cases[] = {{126, "\x7F"}, {127, std::string("\x81\x00", 2)}, {1, "\x02"}};
    for (auto const& c : cases) {
        std::string const text(c.textLength, 'q');
        std::uint32_t length = 0;
        unsigned char* block = make_sockaddr_qmt_x(&length, nullptr, 0, nullptr, 0, text.c_str(), text.size());
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(3, block[8]);
        EXPECT_EQ(c.lengthBytes, std::string(reinterpret_cast<char*>(block) + 9, c.lengthBytes.size()));
        EXPECT_EQ(text, sockaddr_qmt_qual(block, length));
        EXPECT_EQ(8 + 1 + c.lengthBytes.size() + text.size() + 1 + 1, length);
        free_sockaddr_qmt(block);
    }
}

TEST(QmtAddressTest, TooLongABlockThrows) {
    try {
        QmtAddress(std::string(100, 'c'), Endpoint(std::string(150, 'a'), ""), 0, Flags::Zero);
        FAIL() << "no exception";
    } catch (orv::qmt::wmio::detail::invalid_address const& e) {
        EXPECT_EQ(0,
                  std::string(e.what()).find("orv::qmt::wmio::detail::invalid_address: Can't make_sockaddr_qmt_x(): "));
    }
    std::uint32_t length = 99;
    EXPECT_EQ(nullptr, make_sockaddr_qmt_x(&length, "x", 1, std::string(250, 'a').c_str(), 250, nullptr, 0));
    EXPECT_EQ(0u, length);
}

TEST(QmtAddressTest, MalformedBlocksGiveNoItem) {
    QmtAddress address("ORV_IM", Endpoint("guid", "pin"), 0, Flags::Zero);
    // Cut inside the qual item: its length runs past the block.
    EXPECT_STREQ("guid", sockaddr_qmt_addr(address.data(), address.length()));
    EXPECT_EQ(nullptr, sockaddr_qmt_qual(address.data(), address.length() - 3));
    std::string block(reinterpret_cast<char const*>(address.data()), address.length());
    block[0] = char(block.size() - 3);
    EXPECT_EQ(nullptr, sockaddr_qmt_qual(reinterpret_cast<unsigned char const*>(block.data()), address.length()));
    // A length number above 32 bits.
    std::string huge = std::string("\x10\xBB\x01\x00\0\0\0\0\x03\xFF\xFF\xFF\xFF\xFF\x7F\x00", 16);
    EXPECT_EQ(nullptr, sockaddr_qmt_qual(reinterpret_cast<unsigned char const*>(huge.data()), 16));
    EXPECT_EQ(nullptr, sockaddr_qmt_cid(nullptr, 0));
}

TEST(QmtPrintTest, FlagsResultsAndMessages) {
    struct Case {
        std::string printed;
        std::string expected;
    } const cases[] = {
        {print(Flags::Zero), "Zero"},
        {print(Flags::Multicast | Flags::DeliveryInfo), "Multicast|DeliveryInfo"},
        {print(Flags::type(2 | 8)), "DeliveryInfo|0x8"},
        {print(Flags::type(16)), "0x10"},
        {print(orv::qmt::SendResult::Ok), "Ok"},
        {print(orv::qmt::SendResult::PermanentFailure), "PermanentFailure"},
        {print(orv::qmt::SendResult::type(3)), "TemporaryFailure|PermanentFailure"},
        {print(orv::qmt::ReceiveResult::NotDelivered), "NotDelivered"},
        {print(orv::qmt::wmio::WmioState::type(5)), "*unknown* [code=5]"},
        {print(Endpoint("a", "")), "a"},
        {print(Endpoint("a", "b")), "a/b"},
    };
    for (auto const& c : cases) EXPECT_EQ(c.expected, c.printed);

    std::string const body = "xyz";
    orv::qmt::MessageOut message(Endpoint("guid", "P1"), 5, body.data(), 3, true, boost::none);
    EXPECT_EQ("orv::qmt::MessageOut[id=5 size=3 to=guid/P1 DeliveryInfo]", print(message));
    message.pins.push_back("P2");
    message.flags = Flags::Multicast;
    EXPECT_EQ("orv::qmt::MessageOut[id=5 size=3 to=guid/[P1, P2]]", print(message));
    orv::qmt::MessageIn in;
    in.id = 9;
    in.size = 3;
    in.from = Endpoint("srv", "P3");
    EXPECT_EQ("orv::qmt::MessageIn[id=9 size=3 from=srv/P3]", print(in));
    EXPECT_EQ("orv::qmt::wmio::exception", std::string(orv::qmt::wmio::exception().what()));
}

TEST(QmtAddressTest, APeersPinIsItsAddressOrElseItsQualifier) {
    struct Case {
        Endpoint from;
        char const* pin;
    } const cases[] = {{{"2A00001F", ""}, "2a00001f"},
                       {{"0b5d1c8e-guid", "2A00001F"}, "2a00001f"},
                       {{"1", "2"}, "00000001"},
                       {{"server", ""}, nullptr},
                       {{"", ""}, nullptr},
                       {{"0b5d1c8e-guid", "not a pin"}, nullptr}};
    for (Case const& c : cases) {
        auto const pin = orv::qmt::peerPin(c.from);
        EXPECT_EQ(c.pin ? std::optional<std::string>(c.pin) : std::nullopt,
                  pin ? std::optional<std::string>(pin->text()) : std::nullopt)
            << print(c.from);
    }
}

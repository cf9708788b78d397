#include "wmgroups/utils/DataBuffer.h"
#include "wmgroups/utils/exceptions.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using tuq::utils::DataBuffer;
using Bytes = DataBuffer::Bytes;

TEST(DataBuffer, LengthsAsBase128) {
    struct Case {
        std::uint32_t value;
        Bytes bytes;
    } const cases[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {300, {0x82, 0x2C}},
        {1u << 28, {0x81, 0x80, 0x80, 0x80, 0x00}},
        {0xFFFFFFFFu, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (auto const& c : cases) {
        DataBuffer out;
        out.writeLength(c.value);
        EXPECT_EQ(out.data(), c.bytes) << c.value;
        DataBuffer in(c.bytes);
        EXPECT_EQ(in.readLength(), c.value);
        EXPECT_EQ(in.getPosition(), c.bytes.size());
    }
}

TEST(DataBuffer, MalformedLengthsAreRefused) {
    Bytes const cases[] = {
        {0x90, 0x80, 0x80, 0x80, 0x00},
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x80},
        {0xF0, 0x80, 0x80, 0x80, 0x00},
    };
    for (auto const& bytes : cases) {
        DataBuffer in(bytes);
        try {
            in.readLength();
            ADD_FAILURE() << "accepted";
        } catch (tuq::utils::serialization_error const& e) {
            EXPECT_STREQ(e.what(), "invalid number format");
        }
    }
    DataBuffer truncated(Bytes{0x81, 0x80});
    EXPECT_THROW(truncated.readLength(), tuq::utils::eof_error);
}

TEST(DataBuffer, IntegersAreBigEndianWithOptionalSizePrefix) {
    DataBuffer out;
    out.writeSizedByte(0xAB);
    out.writeBool(true, true);
    out.writeShort(0x1234, true);
    out.writeInt(0x01020304, true);
    out.writeLong(0x0102030405060708ull, true);
    out.writeInt(7);
    EXPECT_EQ(out.data(), (Bytes{0x01, 0xAB, 0x01, 0x01, 0x02, 0x12, 0x34, 0x04, 1, 2, 3, 4, 0x08,
                                 1,    2,    3,    4,    5,    6,    7,    8,    0, 0, 0, 7}));
    DataBuffer in(out.data());
    EXPECT_EQ(in.readByte(true), 0xAB);
    EXPECT_TRUE(in.readBool(true));
    EXPECT_EQ(in.readShort(true), 0x1234);
    EXPECT_EQ(in.readInt(true), 0x01020304u);
    EXPECT_EQ(in.readLong(true), 0x0102030405060708ull);
    EXPECT_EQ(in.readInt(), 7u);
    EXPECT_THROW(in.readByte(), tuq::utils::eof_error);
}

TEST(DataBuffer, WrongSizePrefixesAreRefused) {
    struct Case {
        Bytes bytes;
        int kind;
        char const* text;
    } const cases[] = {
        {{0x02, 0x00, 0x00}, 4, "Invalid size for int"},   {{0x02, 0x00}, 1, "Invalid size for byte"},
        {{0x04, 0x00, 0x00}, 2, "Invalid size for short"}, {{0x04, 0, 0, 0, 0}, 8, "Invalid size for long"},
        {{0x02, 0x01}, 0, "Invalid size for bool"},
    };
    for (auto const& c : cases) {
        DataBuffer in(c.bytes);
        try {
            switch (c.kind) {
            case 0: in.readBool(true); break;
            case 1: in.readByte(true); break;
            case 2: in.readShort(true); break;
            case 4: in.readInt(true); break;
            default: in.readLong(true); break;
            }
            ADD_FAILURE() << c.text;
        } catch (tuq::utils::serialization_error const& e) {
            EXPECT_STREQ(e.what(), c.text);
        }
    }
    DataBuffer good(Bytes{0x04, 0x00, 0x00, 0x01, 0x02});
    EXPECT_EQ(good.readInt(true), 258u);
}

TEST(DataBuffer, StringsAndByteArrays) {
    std::string const long300(300, 'x');
    DataBuffer one;
    one.writeString(long300, DataBuffer::Length::oneByte);
    ASSERT_EQ(one.data().size(), 256u);
    EXPECT_EQ(one.data()[0], 0xFF);
    DataBuffer wide;
    wide.writeString(long300, DataBuffer::Length::base128);
    ASSERT_EQ(wide.data().size(), 302u);
    EXPECT_EQ(wide.data()[0], 0x82);
    EXPECT_EQ(wide.data()[1], 0x2C);
    std::string back;
    wide.setPosition(0);
    wide.readString(back, true);
    EXPECT_EQ(back, long300);
    one.setPosition(0);
    one.readString(back);
    EXPECT_EQ(back, std::string(255, 'x'));

    DataBuffer bytes;
    bytes.writeShortBytes(Bytes(3, 9));
    bytes.writeBytes(Bytes(2, 7));
    bytes.writeString("ab", DataBuffer::Length::none);
    EXPECT_EQ(bytes.data(), (Bytes{3, 9, 9, 9, 2, 7, 7, 'a', 'b'}));
    bytes.setPosition(0);
    Bytes got;
    bytes.readShortBytes(got);
    EXPECT_EQ(got, Bytes(3, 9));
    bytes.readBytes(got);
    EXPECT_EQ(got, Bytes(2, 7));
}

TEST(DataBuffer, ForgedLengthFailsBeforeReading) {
    DataBuffer in(Bytes{10, 1, 2, 3, 4, 5});
    Bytes target{42};
    try {
        in.readBytes(target);
        ADD_FAILURE() << "accepted";
    } catch (tuq::utils::eof_error const& e) {
        EXPECT_STREQ(e.what(), "index out of range");
    }
    EXPECT_EQ(target, Bytes{42});
    // A base-128 length near 2^32 must not wrap the bounds check.
    DataBuffer huge(Bytes{0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 1});
    EXPECT_THROW(huge.readBytes(target), tuq::utils::eof_error);
}

TEST(DataBuffer, WritesOverwriteAtThePosition) {
    DataBuffer buffer(Bytes{1, 2, 3});
    buffer.writeByte(9);
    EXPECT_EQ(buffer.data(), (Bytes{9, 2, 3}));
    buffer.setPosition(2);
    buffer.writeShort(0x0A0B);
    EXPECT_EQ(buffer.data(), (Bytes{9, 2, 0x0A, 0x0B}));
    buffer.setPosition(4);
    try {
        buffer.setPosition(5);
        ADD_FAILURE() << "accepted";
    } catch (tuq::utils::eof_error const& e) {
        EXPECT_STREQ(e.what(), "position");
    }
    EXPECT_EQ(buffer.getPosition(), 4u);
}

TEST(DataBuffer, WriteBufferTakesWhatWasWritten) {
    DataBuffer inner(Bytes{1, 2, 3, 4});
    inner.setPosition(2);
    DataBuffer outer;
    outer.writeBuffer(inner);
    outer.writeBuffer(inner, false);
    EXPECT_EQ(outer.data(), (Bytes{2, 1, 2, 1, 2}));
}

TEST(DataBuffer, PrintsTwentyBytesPerLine) {
    Bytes bytes;
    for (int i = 0; i < 21; ++i) bytes.push_back(static_cast<std::uint8_t>(i == 0 ? 'A' : i));
    std::ostringstream out;
    DataBuffer(bytes).print(out);
    std::string const first = "41010203 04050607 08090a0b 0c0d0e0f 10111213  A...................\n";
    std::string const second = std::string("14") + std::string(6, ' ') + " " + std::string(8, ' ') + " " +
                               std::string(8, ' ') + " " + std::string(8, ' ') + " " + std::string(8, ' ') + " " +
                               " ." + std::string(19, ' ') + "\n";
    EXPECT_EQ(out.str(), first + second);
    std::ostringstream empty;
    DataBuffer().print(empty);
    EXPECT_EQ(empty.str(), "");
}

}  // namespace

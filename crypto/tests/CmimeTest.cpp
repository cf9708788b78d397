// Compressed-MIME bodies: the builder's layout, round trips, the reader's checks, and UTF-16 bodies
// made by Python's codecs.
#include "crypto/cmime/body.h"
#include "crypto/cmime/exceptions.h"
#include "crypto/tests/Shell.h"

#include <gtest/gtest.h>

namespace {

using namespace pav::cmime;

std::string const st_marker = "-----\xEF\xBF\xBC----";
std::string const st_separator = "\n\n\n-------o-------\n\xE2\x80\x8B";
std::string const st_sectionEnd = "\n\n\xE2\x80\x8B\xE2\x80\x8B";

// A body around the given text bytes, with the length written in the given bytes.
std::string rawBody(const std::string& textBytes, char encoding = 0, std::string lengthBytes = "") {
    std::string body(
        "\x02\x10\x04\x03"
        "abc"
        "\x01\x00\x00\x01\x02\x08\x01\x00",
        15);
    if (lengthBytes.empty()) {
        size_t length = textBytes.size() + 1;
        lengthBytes = {char(0x80 | (length >> 7)), char(length & 0x7f)};
    }
    return body + lengthBytes + encoding + textBytes;
}

struct Parsed {
    bool result;
    std::string text, binary;
};

Parsed parsed(const std::string& body) {
    Parsed p{};
    p.result = parse(body, p.text, p.binary);
    return p;
}

std::string errorOf(const std::string& body) {
    std::string text, binary;
    try {
        parse(body, text, binary);
    } catch (const invalid_message& e) {
        return e.what();
    }
    return "no error";
}

TEST(Cmime, BuildLayout) {
    std::string out("kept");
    ASSERT_TRUE(build("1234abcd", "", "hi", boost::none, out));
    std::string const expected = std::string(
                                     "kept\x02\x10\x04\x08"
                                     "1234abcd"
                                     "\x01\x00\x00\x01\x02\x08\x01\x00",
                                     24) +
                                 std::string("\x80\x10\x00", 3) + st_marker + "\nhi";
    // The length (0x10) counts the encoding byte, the 12 marker bytes, the line break and the text.
    EXPECT_EQ(expected, out);
}

TEST(Cmime, RoundTrips) {
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes += char(i);
    struct Case {
        std::string text;
        boost::optional<std::string> binary;
    } const cases[] = {
        {"hello world", boost::none},
        {"", boost::none},
        {"caf\xC3\xA9 \xF0\x9F\x98\x80", std::string("\x00\x01", 2)},
        {"see you at 9:30, tuq: later", boost::none},
        {"see you at 9:30", allBytes},
        {"text with\nline breaks inside", std::string()},
        {std::string(20000, 'x'), std::string(5000, '\x7f')},
        {"a -------o------- b", std::string("z")},
    };
    for (const auto& c : cases) {
        std::string body;
        ASSERT_TRUE(build("to", "from", c.text, c.binary, body));
        Parsed p = parsed(body);
        EXPECT_TRUE(p.result) << c.text.substr(0, 40);
        EXPECT_EQ(c.text, p.text);
        EXPECT_EQ(c.binary.value_or(""), p.binary);
    }
}

TEST(Cmime, LengthWidth) {
    struct Case {
        size_t textSize;
        std::string lengthBytes;
    } const cases[] = {
        // The length is 14 more than the text: encoding byte, marker, line break.
        {0, std::string("\x80\x0e", 2)},
        {16383 - 14, std::string("\xff\x7f", 2)},  // the largest two-group length
        {16384 - 14, std::string("\x81\x80\x00", 3)},
    };
    for (const auto& c : cases) {
        std::string body;
        ASSERT_TRUE(build("", "", std::string(c.textSize, 'a'), boost::none, body));
        // Headers: 2 + 2 + 2 + 1, content type 5.
        EXPECT_EQ(c.lengthBytes, body.substr(12, c.lengthBytes.size())) << c.textSize;
        EXPECT_EQ(std::string(c.textSize, 'a'), parsed(body).text);
    }
}

TEST(Cmime, LongHeaderIsRefused) {
    std::string out;
    EXPECT_FALSE(build(std::string(128, 'h'), "", "x", boost::none, out));
    EXPECT_FALSE(build("", std::string(200, 'h'), "x", boost::none, out));
    EXPECT_TRUE(out.empty());
    ASSERT_TRUE(build(std::string(127, 'h'), std::string(127, 'g'), "x", boost::none, out));
    EXPECT_EQ("x", parsed(out).text);
}

TEST(Cmime, GroupsBodyIsNotParsedHere) {
    Parsed p = parsed(rawBody(st_marker + "\ngroup text" + st_separator + "tuq:QUJD" + st_sectionEnd));
    EXPECT_FALSE(p.result);
    EXPECT_EQ("", p.text);
    EXPECT_EQ("", p.binary);
}

// Text that merely looks like a section is text: it is neither lost nor taken for a groups body.
TEST(Cmime, TextThatLooksLikeASection) {
    std::string const texts[] = {"meet at 9:30", "tuq:QUJD", "1:QUJD", "a\n-------o-------\n5:abc"};
    for (const auto& text : texts) {
        Parsed p = parsed(rawBody(st_marker + "\n" + text + "\r\n"));
        EXPECT_TRUE(p.result) << text;
        EXPECT_EQ(text, p.text);
        EXPECT_EQ("", p.binary);
    }
    // Before a real section too.
    Parsed p = parsed(rawBody(st_marker + "tuq:QUJD 9:30" + st_separator + "4:QUJD" + st_sectionEnd));
    EXPECT_TRUE(p.result);
    EXPECT_EQ("tuq:QUJD 9:30", p.text);
    EXPECT_EQ("ABC", p.binary);
}

TEST(Cmime, SectionWithLineBreaksInItsBase64) {
    Parsed p =
        parsed(rawBody("ignored" + st_marker + "\r\ntext\r\n" + st_separator + "8:QUJD\r\nREVG" + st_sectionEnd));
    EXPECT_TRUE(p.result);
    EXPECT_EQ("text", p.text);
    EXPECT_EQ("ABCDEF", p.binary);
}

TEST(Cmime, Errors) {
    std::string const prefix = "pav::cmime::invalid_message: ";
    std::string const unrecognized = "Unrecognized PAV/TUQ ORV-multibyte-encoded/plaintext message body";
    std::string const text = st_marker + "\nhello";
    std::string const good = rawBody(text);
    struct Case {
        std::string body, message;
    } const cases[] = {
        {"\x02\x11" + good.substr(2), "Unknown CMIME command=0x0211"},
        {"", "Unknown CMIME command=0x"},
        {std::string("\x02", 1), "Unknown CMIME command=0x02"},
        {std::string("\x02\x10", 2), "No TLE header at pos=2"},
        {std::string("\x02\x10\x04", 3), "Short TLE header at pos=3"},
        {std::string("\x02\x10\x04\x00", 4), "Short TLE header at pos=4"},
        {std::string("\x02\x10\x04\x80xxxx", 8), "No room for TLE header value at pos=4"},
        {std::string("\x02\x10\x04\x05xx", 6), "No room for TLE header value at pos=4"},
        {std::string("\x02\x10\x04\x01x", 5), "No TLE header at pos=5"},
        {std::string("\x02\x10\x00", 3), "No body after TLE header at pos=3"},
        {std::string("\x02\x10\x00\x01\x02\x08\x01\x01\x80", 9), "Invalid content-type header at pos=3"},
        {std::string("\x02\x10\x00\x01\x02", 5), "Invalid content-type header at pos=3"},
        {std::string("\x02\x10\x00\x01\x02\x08\x01\x00", 8),
         "Failed to parse encoded body length at pos=8: orv::bits::underflow_error: Can't extract arithmetic value "
         "from buffer. Too few bytes available=0, required=1"},
        {std::string("\x02\x10\x00\x01\x02\x08\x01\x00\x80\x80", 10),
         "Failed to parse encoded body length at pos=8: orv::bits::invalid_varlength_encoding: 0x8080"},
        {rawBody(text, 0, std::string("\x7f", 1)),
         "Encoded body length of 127 bytes exceeds the " + std::to_string(1 + text.size()) + " bytes remaining"},
        {rawBody(text, 0, std::string("\x80\x00", 2)), "Encoded body length of 0 bytes is too short"},
        {rawBody("no marker here"), unrecognized},
        {rawBody("-----\xEF\xBF\xBC---"), unrecognized},
        {rawBody(text + st_separator + "4:QU!D" + st_sectionEnd), unrecognized},
        {rawBody(text + st_separator + "QUJD" + st_sectionEnd), unrecognized},
        {rawBody(text + st_separator + "5:QUJD" + st_sectionEnd),
         "Binary section of message body announces 5 base64 characters but holds 4"},
        {rawBody(text + st_separator + "3:QUJ" + st_sectionEnd),
         "Failed to base64 decode binary section of message body"},
        {rawBody(std::string("\x00\x41\x00", 3), 1), "Failed to decode UTF-16 encoded message body at pos=18, len=3"},
        // A separator with no section after it.
        {rawBody(text + st_separator), unrecognized},
    };
    for (const auto& c : cases) EXPECT_EQ(prefix + c.message, errorOf(c.body)) << c.message;
    EXPECT_EQ("hello", parsed(good).text);
}

TEST(Cmime, LengthWithLeadingGroupsAndTrailingBytes) {
    std::string const textBytes = st_marker + "abcd";
    std::string length{char(0x80), char(0x80), char(textBytes.size() + 1)};
    Parsed p = parsed(rawBody(textBytes, 0, length) + "bytes after the body are ignored");
    EXPECT_TRUE(p.result);
    EXPECT_EQ("abcd", p.text);

    // A length of 5 covers the encoding byte and 4 text bytes: the marker is cut and not found.
    EXPECT_NE("no error", errorOf(rawBody(textBytes, 0, std::string("\x80\x80\x05", 3))));
}

// UTF-16 big-endian body texts as Python's codecs write them.
TEST(Cmime, Utf16BodiesMatchPythonCodecs) {
    pav::crypto::test::Shell shell;
    ASSERT_TRUE(shell.ok());
    std::string const texts[] = {
        "plain ascii",
        "caf\xC3\xA9, na\xC3\xAFve, \xE2\x82\xAC"
        "5",
        "\xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x98\x80 \xF0\x9D\x84\x9E",  // CJK, emoji, musical symbol (surrogate pairs)
        "line\r\nbreaks\n",
    };
    for (const auto& text : texts) {
        for (bool withSection : {false, true}) {
            std::string utf8 = "before" + st_marker + "\n" + text;
            if (withSection) utf8 += st_separator + "4:AAEC" + st_sectionEnd;
            shell.write("in.txt", utf8);
            std::string ignored;
            ASSERT_TRUE(
                shell.run("/usr/bin/python3 -c \"import sys; d = open('in.txt', 'rb').read().decode('utf-8'); "
                          "open('out.bin', 'wb').write(d.encode('utf-16-be'))\"",
                          ignored));
            std::string utf16 = shell.read("out.bin");
            ASSERT_FALSE(utf16.empty());
            Parsed p = parsed(rawBody(utf16, 1));
            EXPECT_TRUE(p.result);
            std::string expected = text;
            while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
            EXPECT_EQ(expected, p.text);
            EXPECT_EQ(withSection ? std::string("\x00\x01\x02", 3) : "", p.binary);
        }
    }
}

}  // namespace

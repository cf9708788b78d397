// Invitation texts: the QR codec with its check value, the compressed-MIME body, and e-mail bodies as
// mail programs wrap them (Python's quopri makes and checks those).
#include "wmgroups/cmime/base45.h"
#include "wmgroups/cmime/exceptions.h"
#include "wmgroups/cmime/message.h"

#include "wmgroups/tests/LogCapture.h"
#include "wmgroups/tests/Tools.h"

#include <gtest/gtest.h>

namespace tuq::cmime {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string toHex(std::string const& bytes) {
    static char const digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string fromHex(std::string const& hex) {
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

Bytes sample(std::size_t n) {
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = std::uint8_t(i * 37 + 11);
    return out;
}

TEST(Base45Test, CheckValueAndPublishedForms) {
    EXPECT_EQ(crc16Mcrf4xx("123456789"), 0x6F91);
    struct {
        Bytes data;
        char const* text;
    } const cases[] = {{{0x2D}, "BAHV"}, {{'a', 'b', 'c'}, "BZB5JIB"}};
    for (auto const& c : cases) {
        std::string text;
        encodeBase45(text, c.data);
        EXPECT_EQ(text, c.text);
        Bytes back;
        ASSERT_TRUE(decodeBase45(back, c.text));
        EXPECT_EQ(back, c.data);
    }
    Bytes out;
    EXPECT_FALSE(decodeBase45(out, "BAHW"));
    EXPECT_FALSE(decodeBase45(out, "bAHV"));
    EXPECT_FALSE(decodeBase45(out, "B"));
    // Leading zero bytes are not carried; the rest survives whole.
    Bytes const data = sample(200);
    std::string text;
    encodeBase45(text, data, "pre");
    Bytes back;
    ASSERT_TRUE(decodeBase45(back, text, "pre"));
    EXPECT_EQ(back, data);
    EXPECT_FALSE(decodeBase45(back, text, "other"));
}

TEST(CmimeMessageTest, LengthFieldWidths) {
    // After the length: NUL, separator (13 bytes), text, "tuq:", 4 base-64 characters, ";".
    struct {
        std::size_t restSize;
        std::string field;
    } const cases[] = {{127, "\x80\x7F"}, {300, "\x82\x2C"}, {20000, "\x81\x9C\x20"}};
    for (auto const& c : cases) {
        std::string const text(c.restSize - 23, 'x');
        std::string out;
        ASSERT_TRUE(buildMessage("11111111", "22222222", "Subj", text, {1, 2, 3}, out));
        std::string const head(
            "\x02\x10\x08\x04Subj\x04\x08"
            "11111111\x01\x08"
            "22222222\x00\x01\x02\x08\x01\x00",
            34);
        ASSERT_EQ(out.substr(0, head.size()), head);
        EXPECT_EQ(out.substr(head.size(), c.field.size()), c.field) << c.restSize;
        EXPECT_EQ(out.size(), head.size() + c.field.size() + c.restSize);
    }
}

TEST(CmimeMessageTest, PagerBodyRoundTripsAndWrapsEvery76) {
    Bytes const invitation = sample(150);
    std::string body;
    ASSERT_TRUE(buildMessage("11111111", "22222222", "Join my Wintermoss Group!", InvitationText, invitation, body));
    std::size_t const start = body.find(Marker) + Marker.size();
    EXPECT_EQ(body.substr(start + 76, 2), "\r\n");
    EXPECT_EQ(body.substr(start + 78 + 76, 2), "\r\n");
    EXPECT_EQ(body.back(), ';');

    std::string plain;
    Bytes decoded;
    ASSERT_TRUE(parseMessageFromPager(body, plain, decoded));
    EXPECT_EQ(decoded, invitation);
    EXPECT_NE(plain.find("I would like to invite you"), std::string::npos);

    // Python's base-64 of the invitation is the wrapped text without its line breaks.
    std::string encoded = body.substr(start, body.size() - start - 1);
    std::string joined;
    for (char c : encoded)
        if (c != '\r' && c != '\n') joined += c;
    std::string const script = "import base64\nprint(base64.b64encode(bytes.fromhex('" +
                               toHex(std::string(invitation.begin(), invitation.end())) + "')).decode())\n";
    std::string expected = test::python(script);
    expected.pop_back();
    EXPECT_EQ(joined, expected);
}

TEST(CmimeMessageTest, PagerBodyInUtf16) {
    Bytes const invitation = sample(90);
    std::string const script =
        "import base64, sys\n"
        "sep = '-----\\ufffc----\\n'\n"
        "inv = bytes.fromhex('" +
        toHex(std::string(invitation.begin(), invitation.end())) +
        "')\n"
        "tail = (sep + 'Hi there' + 'tuq:' + base64.b64encode(inv).decode() + ';').encode('utf-16-be')\n"
        "body = bytes([2, 0x10, 8, 1, 0x41, 0, 1, 2, 8, 1, 0, 0x81, 0x00, 0]) + tail\n"
        "print(body.hex())\n";
    std::string hex = test::python(script);
    hex.pop_back();
    std::string plain;
    Bytes decoded;
    ASSERT_TRUE(parseMessageFromPager(fromHex(hex), plain, decoded));
    EXPECT_EQ(plain, "Hi there");
    EXPECT_EQ(decoded, invitation);
}

TEST(CmimeMessageTest, NotAnInvitation) {
    std::string plain;
    Bytes decoded;
    EXPECT_THROW(parseMessageFromPager("hello", plain, decoded), invalid_message);
    test::LogCapture log;
    std::string const short69 = "Hello tuq:" + std::string(69, 'A') + ";";
    EXPECT_THROW(parseMessageFromEmail(short69, plain, decoded), invalid_message);
    EXPECT_TRUE(
        log.contains("tuq::cmime::parseMessageFromEmail: regex_match failed.  Message was not of expected type."));
}

TEST(EmailBodyTest, MailProgramWrappingStillDecodes) {
    // quopri soft-wraps at 76 and writes "=" as "=3D"; mail programs end lines with CRLF.
    for (std::size_t size : {100u, 200u, 259u}) {
        Bytes const invitation = sample(size);
        std::string const script =
            "import base64, quopri\n"
            "inv = bytes.fromhex('" +
            toHex(std::string(invitation.begin(), invitation.end())) +
            "')\n"
            "plain = b'Hi,\\n\\nI would like to invite you to join my group.\\n\\ntuq:' + base64.b64encode(inv) + "
            "b';'\n"
            "wrapped = quopri.encodestring(plain).replace(b'\\n', b'\\r\\n')\n"
            "assert quopri.decodestring(wrapped.replace(b'\\r\\n', b'\\n')) == plain\n"
            "print(wrapped.hex())\n";
        std::string hex = test::python(script);
        hex.pop_back();
        std::string const body = fromHex(hex);
        ASSERT_NE(body.find("=\r\n"), std::string::npos) << size;
        std::string plain;
        Bytes decoded;
        ASSERT_TRUE(parseMessageFromEmail(body, plain, decoded)) << size;
        EXPECT_EQ(decoded, invitation) << size;
        EXPECT_EQ(plain.substr(0, 3), "Hi,");
    }
}

TEST(EmailBodyTest, PlainBodyDecodesAndBrokenBase64Fails) {
    Bytes const invitation = sample(120);
    std::string encoded;
    std::string const script = "import base64\nprint(base64.b64encode(bytes.fromhex('" +
                               toHex(std::string(invitation.begin(), invitation.end())) + "')).decode())\n";
    encoded = test::python(script);
    encoded.pop_back();
    std::string plain;
    Bytes decoded;
    ASSERT_TRUE(parseMessageFromEmail("Hello\ntuq:" + encoded + ";\r\nsignature", plain, decoded));
    EXPECT_EQ(decoded, invitation);
    EXPECT_EQ(plain, "Hello\n");
    test::LogCapture log;
    EXPECT_FALSE(parseMessageFromEmail("Hello tuq:" + std::string(71, 'A') + ";", plain, decoded));
    EXPECT_TRUE(log.contains("tuq::cmime::parseMessageFromEmail: Decoding Binary Invite = "));
}

}  // namespace
}  // namespace tuq::cmime

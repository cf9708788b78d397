// Key negotiation with a test playing the server: a CA and a server certificate made here, a
// short-term key signed with the certificate's key, and the Devy opened with the short-term key.
#include "crypto/key_nego/Devy.h"
#include "crypto/key_nego/Nego.h"
#include "crypto/key_nego/ServerCertificate.h"
#include "crypto/key_nego/Serx.h"
#include "crypto/key_nego/exceptions.h"
#include "crypto/tests/CertificateSupport.h"
#include "crypto/tests/Shell.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/varLength.h"

#include <openssl/pem.h>
#include <zlib.h>
#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <gtest/gtest.h>

#include <ctime>
#include <sstream>

namespace {

using namespace pav::key_nego;
using namespace pav::crypto::test;
using boost::posix_time::seconds;

std::string const st_serxHeader("SERX\0\2", 6);

// The server's side of a Serx: fields, then the end marker and the signature over everything before it.
class SerxBuilder {
public:
    explicit SerxBuilder(std::string header = st_serxHeader) : m_body(std::move(header)) {}

    SerxBuilder& field(unsigned type, const std::string& value) {
        orv::bits::TleWriter tle(type, m_body);
        m_body += value;
        tle.finish();
        return *this;
    }
    SerxBuilder& time(unsigned type, uint64_t milliseconds) {
        std::string value;
        for (int shift = 56; shift >= 0; shift -= 8) value += char(milliseconds >> shift);
        return field(type, value);
    }
    std::string unsignedBytes() const { return m_body; }
    SerxBuilder& raw(const std::string& bytes) {
        m_body += bytes;
        return *this;
    }
    // The usual fields: key, validity around now, packet integrity.
    SerxBuilder& standard(const std::string& shortTermKey, int64_t now) {
        return field(18, shortTermKey)
            .time(19, uint64_t(now - 60) * 1000 + 999)
            .time(20, uint64_t(now + 3600) * 1000)
            .field(64, "");
    }
    std::string signedWith(EVP_PKEY* key, const std::string& trailer = "") const {
        std::string message = m_body + '\0';
        std::string signature = signSha256(key, message);
        orv::bits::appendVarLength64(signature.size(), message);
        return message + signature + trailer;
    }

private:
    std::string m_body;
};

class KeyNego : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        st_pki = new TestPki;
        st_shortTerm = new Key(rsaKey(1024));
    }
    static void TearDownTestSuite() {
        delete st_pki;
        delete st_shortTerm;
    }
    void SetUp() override { setServerCertificate(st_pki->serverDer); }
    void TearDown() override { setServerCertificate(""); }

    static std::string shortTermDer() { return spkiDer(st_shortTerm->get()); }

    // readSerx over the whole text; the position must end at the end.
    static Serx read(const std::string& bytes, int64_t now, long skewSeconds = 18000) {
        const char* position = bytes.data();
        Serx serx = readSerx(position, bytes.data() + bytes.size(), seconds(skewSeconds), now);
        EXPECT_EQ(bytes.data() + bytes.size(), position);
        return serx;
    }

    // The text of the error that reading raises; the position stays where it was.
    template <class Error>
    static std::string error(const std::string& bytes, int64_t now, long skewSeconds = 18000) {
        const char* position = bytes.data();
        try {
            readSerx(position, bytes.data() + bytes.size(), seconds(skewSeconds), now);
        } catch (const Error& e) {
            EXPECT_EQ(bytes.data(), position);
            return e.what();
        }
        return "no error";
    }

    static TestPki* st_pki;
    static Key* st_shortTerm;
    int64_t const m_now = int64_t(std::time(nullptr));
};

TestPki* KeyNego::st_pki = nullptr;
Key* KeyNego::st_shortTerm = nullptr;

TEST_F(KeyNego, ExchangeCompletes) {
    // Device: Nego.
    std::string const bundle("client bundle \x01\x02", 16);
    Nego nego(bundle);
    std::string negoBytes;
    writeNego(nego, negoBytes);

    // Server: reads the Nego and finds its certificate's serial number.
    ASSERT_EQ(std::string("NEGO\0\2", 6), negoBytes.substr(0, 6));
    const char* p = negoBytes.data() + 6;
    const char* end = negoBytes.data() + negoBytes.size();
    orv::bits::TleReader serial(p, end);
    EXPECT_EQ(17u, serial.type);
    const ASN1_INTEGER* expected = X509_get0_serialNumber(st_pki->server.get());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(expected)),
                          size_t(ASN1_STRING_length(expected))),
              std::string(serial.payloadBegin, serial.payloadEnd));
    p = serial.payloadEnd;
    orv::bits::TleReader clientBundle(p, end);
    EXPECT_EQ(22u, clientBundle.type);
    EXPECT_EQ(bundle, std::string(clientBundle.payloadBegin, clientBundle.payloadEnd));
    EXPECT_EQ(end, clientBundle.payloadEnd);

    // Server: Serx with its short-term key, signed with the certificate's key.
    std::string serxBytes = SerxBuilder()
                                .field(36, "ignored")
                                .standard(shortTermDer(), m_now)
                                .field(49, "x")
                                .signedWith(st_pki->serverKey.get());
    Serx serx = read(serxBytes, m_now);
    EXPECT_EQ(shortTermDer(), serx.shortTermPublicKey);
    EXPECT_TRUE(serx.packetIntegrity);

    // Device: Devy with two fresh keys, encrypted with the short-term key.
    std::string encryptionKey(32, '\0'), deviceAuthKey(32, '\0');
    for (int i = 0; i < 32; ++i) {
        encryptionKey[i] = char(0xA0 + i);
        deviceAuthKey[i] = char(0x10 + i);
    }
    Devy devy(encryptionKey, deviceAuthKey, serx.packetIntegrity, serx.shortTermPublicKey);
    std::string devyBytes;
    writeDevy(devy, devyBytes);
    EXPECT_EQ(128u, devyBytes.size());

    // Server: opens the Devy and checks its layout and CRC.
    std::string plain = rsaDecrypt(st_shortTerm->get(), devyBytes);
    ASSERT_EQ(82u, plain.size());
    std::string expectedPlain = std::string("DEVY\0\2", 6) + "\x21\x20" + encryptionKey + "\x23\x20" + deviceAuthKey +
                                std::string("\x40\x01\x01\x00", 4);
    EXPECT_EQ(expectedPlain, plain.substr(0, 78));
    uint32_t crc = ~uint32_t(::crc32(0, reinterpret_cast<const Bytef*>(plain.data()), 78));
    EXPECT_EQ(crc, devy.crc32);
    std::string crcBytes{char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    EXPECT_EQ(crcBytes, plain.substr(78));
}

TEST_F(KeyNego, CertificateGivenExplicitly) {
    setServerCertificate("");
    EXPECT_THROW(Nego("bundle"), invalid_message);
    Nego nego("bundle", st_pki->serverDer);
    EXPECT_EQ(std::string("\x01\x23\x45\x67\x89\xAB\xCD", 7), nego.serialNumber);

    std::string bytes = SerxBuilder().standard(shortTermDer(), m_now).signedWith(st_pki->serverKey.get());
    const char* position = bytes.data();
    EXPECT_THROW(readSerx(position, bytes.data() + bytes.size(), seconds(0), m_now), invalid_message);
    Serx serx = readSerx(position, bytes.data() + bytes.size(), seconds(0), m_now, st_pki->serverDer);
    EXPECT_EQ(shortTermDer(), serx.shortTermPublicKey);
}

TEST_F(KeyNego, CertificateFromFile) {
    Shell shell;
    shell.write("server.der", st_pki->serverDer);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_X509(bio.get(), st_pki->server.get());
    char* pem = nullptr;
    long n = BIO_get_mem_data(bio.get(), &pem);
    shell.write("server.pem", std::string(pem, size_t(n)));
    shell.write("junk", "not a certificate");

    setServerCertificate("");
    EXPECT_FALSE(loadServerCertificate(shell.path("missing")));
    EXPECT_FALSE(loadServerCertificate(shell.path("junk")));
    EXPECT_EQ("", serverCertificate());
    ASSERT_TRUE(loadServerCertificate(shell.path("server.pem")));
    EXPECT_EQ(st_pki->serverDer, serverCertificate());
    setServerCertificate("");
    ASSERT_TRUE(loadServerCertificate(shell.path("server.der")));
    EXPECT_EQ(st_pki->serverDer, serverCertificate());
}

TEST_F(KeyNego, NegoOfACertificateWithoutSerial) {
    try {
        Nego nego("bundle", "garbage");
        FAIL();
    } catch (const invalid_message& e) {
        EXPECT_EQ(std::string(
                      "pav::key_nego::invalid_message: Failed to extract the serial number from the X509 certificate"),
                  e.what());
    }
}

TEST_F(KeyNego, SerxFailures) {
    EVP_PKEY* server = st_pki->serverKey.get();
    std::string const key = shortTermDer();
    std::string const good = SerxBuilder().standard(key, m_now).signedWith(server);
    std::string const prefix = "pav::key_nego::invalid_message: Serx: ";
    struct Case {
        const char* name;
        std::string bytes;
        std::string text;
    } const cases[] = {
        {"old version", SerxBuilder(std::string("SERX\0\1", 6)).standard(key, m_now).signedWith(server),
         "Header is invalid"},
        {"short", std::string("SERX\0", 5), "Header is invalid"},
        {"duplicate key, unsigned",
         SerxBuilder().field(18, key).field(18, key).raw(std::string(1, '\0')).raw("zz").signedWith(server),
         "Found duplicate TLE for shortTermPublicKey field"},
        {"duplicate timestamp", SerxBuilder().time(19, 1).time(19, 2).signedWith(server),
         "Found duplicate TLE for publicKeyTimestamp field"},
        {"duplicate expiry", SerxBuilder().time(20, 1).time(20, 2).signedWith(server),
         "Found duplicate TLE for publicKeyExpiry field"},
        {"extra byte", SerxBuilder().standard(key, m_now).signedWith(server, "x"),
         "Can't extract serverSignature from buffer: Incorrect bytes available=257, required=256"},
        {"missing times", SerxBuilder().field(18, key).signedWith(server),
         "Missing required field(s): publicKeyTimestamp publicKeyExpiry"},
        {"nothing", std::string("SERX\0\2\0\0", 8),
         "Missing required field(s): shortTermPublicKey publicKeyTimestamp publicKeyExpiry serverSignature"},
        {"failure 48", SerxBuilder().field(48, "server says no").standard(key, m_now).signedWith(server),
         "KeyNego failed: server says no"},
        {"failure 37", SerxBuilder().field(37, "").signedWith(server), "KeyNego failed: "},
        {"signed by the CA", SerxBuilder().standard(key, m_now).signedWith(st_pki->caKey.get()),
         "Server signature is not valid"},
        {"no end marker", SerxBuilder().field(18, key).unsignedBytes(), std::string()},
        {"short timestamp", SerxBuilder().field(19, "1234").signedWith(server),
         "orv::bits::underflow_error: Can't extract arithmetic value from buffer. Too few bytes available=4, "
         "required=8 at offset=8"},
        {"bad length", std::string("SERX\0\2\x12\xff\xff\xff\xff\xff", 12),
         "orv::bits::invalid_tle: Failed to read Length field: orv::bits::invalid_varlength_encoding: 0xffffffffff at "
         "offset=7"},
        {"signature length unreadable", std::string("SERX\0\2\0\x80", 8),
         "orv::bits::invalid_varlength_encoding: 0x80 at offset=7"},
    };
    for (const auto& c : cases) {
        std::string text = error<invalid_message>(c.bytes, m_now);
        if (c.text.empty()) {
            // No end marker: the field loop runs into the end.
            std::string const start = prefix + "orv::bits::invalid_tle: Failed to read Type field: ";
            EXPECT_EQ(0u, text.find(start)) << c.name << ": " << text;
            EXPECT_NE(std::string::npos, text.find(" at offset=" + std::to_string(c.bytes.size()))) << text;
        } else {
            EXPECT_EQ(prefix + c.text, text) << c.name;
        }
    }
    EXPECT_EQ(key, read(good, m_now).shortTermPublicKey);
}

TEST_F(KeyNego, LongTimestampValueGoesOnWithTheRest) {
    // 10 bytes: the first 8 are the timestamp, the last 2 are read as the next field (type 36, empty).
    std::string value;
    uint64_t ms = uint64_t(m_now) * 1000;
    for (int shift = 56; shift >= 0; shift -= 8) value += char(ms >> shift);
    value += std::string("\x24\x00", 2);
    std::string bytes = SerxBuilder()
                            .field(18, shortTermDer())
                            .field(19, value)
                            .time(20, ms + 1000)
                            .signedWith(st_pki->serverKey.get());
    EXPECT_FALSE(read(bytes, m_now).packetIntegrity);
}

TEST_F(KeyNego, ValidityWithSkew) {
    EVP_PKEY* server = st_pki->serverKey.get();
    std::string const key = shortTermDer();
    int64_t const now = 1700000000;
    // Valid from 30 seconds in the future.
    std::string future = SerxBuilder()
                             .field(18, key)
                             .time(19, uint64_t(now + 30) * 1000)
                             .time(20, uint64_t(now + 3600) * 1000)
                             .signedWith(server);
    EXPECT_NO_THROW(read(future, now, 60));
    EXPECT_EQ("pav::key_nego::public_key_expired: timestamp=1700000020 expiry=1700003610 now=1700000000",
              error<public_key_expired>(future, now, 10));
    // Expired 30 seconds ago; milliseconds are cut to whole seconds.
    std::string past = SerxBuilder()
                           .field(18, key)
                           .time(19, uint64_t(now - 3600) * 1000)
                           .time(20, uint64_t(now - 30) * 1000 + 999)
                           .signedWith(server);
    EXPECT_NO_THROW(read(past, now, 30));
    EXPECT_EQ("pav::key_nego::public_key_expired: timestamp=1699996371 expiry=1699999999 now=1700000000",
              error<public_key_expired>(past, now, 29));
    // Whole seconds of the skew count.
    EXPECT_NE("no error", error<public_key_expired>(past, now, 0));
    const char* position = past.data();
    EXPECT_THROW(readSerx(position, past.data() + past.size(), boost::posix_time::microseconds(29999999), now),
                 public_key_expired);
}

TEST_F(KeyNego, Printers) {
    Nego nego("bundle", st_pki->serverDer);
    std::ostringstream n;
    n << nego;
    EXPECT_EQ("Nego {\n  serialNumber: 0123456789abcd\n  clientBundle: bundle\n}", n.str());

    Serx serx;
    serx.shortTermPublicKey = "\x01\xab";
    serx.packetIntegrity = true;
    std::ostringstream s;
    s << serx;
    EXPECT_EQ("Serx {\n  shortTermPublicKey: 01ab\n  packetIntegrity: true\n}", s.str());

    std::string encryptionKey(32, '\x5a'), deviceAuthKey(32, '\x6b');
    Devy devy(encryptionKey, deviceAuthKey, 0, shortTermDer());
    std::ostringstream d;
    d << devy;
    char crc[9];
    std::snprintf(crc, sizeof crc, "%08x", devy.crc32);
    EXPECT_EQ(std::string("Devy {\n  encryptionKey: (32 bytes, not shown)\n  deviceAuthKey: (32 bytes, not shown)\n"
                          "  packetIntegrity: false\n  crc32: ") +
                  crc + "\n}",
              d.str());
    EXPECT_EQ(std::string::npos, d.str().find("5a5a"));
}

TEST_F(KeyNego, DevyRefusals) {
    std::string const key(32, 'k');
    struct Case {
        std::string encryptionKey, deviceAuthKey, publicKey, text;
    } const cases[] = {
        {std::string(31, 'k'), key, shortTermDer(), "Devy field encryptionkey must be 32 bytes in length"},
        {key, std::string(33, 'k'), shortTermDer(), "Devy field deviceAuthKey must be 32 bytes in length"},
        {key, key, "not a key", "Could not encrypt Devy"},
        // 82 bytes do not fit under a 512-bit key with PKCS#1 v1.5 padding.
        {key, key, spkiDer(rsaKey(512).get()), "Could not encrypt Devy"},
    };
    for (const auto& c : cases) {
        try {
            Devy devy(c.encryptionKey, c.deviceAuthKey, 1, c.publicKey);
            ADD_FAILURE() << c.text;
        } catch (const invalid_message& e) {
            EXPECT_EQ("pav::key_nego::invalid_message: " + c.text, e.what());
        }
    }
}

}  // namespace

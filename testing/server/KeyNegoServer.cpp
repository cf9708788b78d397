#include "testing/server/KeyNegoServer.h"

#include "crypto/key_nego/crc32.h"
#include "protocol/bits/TleReader.h"
#include "protocol/bits/TleWriter.h"
#include "protocol/bits/varLength.h"
#include "testing/server/ServerPeer.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <ctime>
#include <exception>
#include <stdexcept>

namespace pav::testing::server {

namespace {

using Key = std::shared_ptr<EVP_PKEY>;
using Certificate = std::shared_ptr<X509>;

std::string const negoHeader("NEGO\0\2", 6);
std::string const serxHeader("SERX\0\2", 6);
std::string const devyHeader("DEVY\0\2", 6);

// Types of the fields.
constexpr unsigned negoSerialNumber = 17;
constexpr unsigned serxShortTermKey = 18;
constexpr unsigned serxValidFrom = 19;
constexpr unsigned serxValidTo = 20;
constexpr unsigned serxPacketIntegrity = 64;
constexpr unsigned devyEncryptionKey = 0x21;
constexpr unsigned devyDeviceAuthKey = 0x23;
constexpr unsigned devyPacketIntegrity = 0x40;

void check(bool ok, char const* what) {
    if (!ok) throw std::runtime_error(std::string("pav::testing::server::KeyNegoServer: ") + what);
}

Key rsaKey(unsigned bits) {
    Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", std::size_t(bits)), EVP_PKEY_free);
    check(key != nullptr, "RSA key generation failed");
    return key;
}

template <class T, int (*encode)(T const*, unsigned char**)>
std::string der(T const* object) {
    unsigned char* bytes = nullptr;
    int n = encode(object, &bytes);
    check(n > 0, "DER encoding failed");
    std::string out(reinterpret_cast<char*>(bytes), std::size_t(n));
    OPENSSL_free(bytes);
    return out;
}

// A certificate for the subject's key, signed by the issuer (self-signed without one).
Certificate makeCertificate(EVP_PKEY* subjectKey, char const* commonName, long serial, EVP_PKEY* issuerKey,
                            X509* issuer) {
    Certificate certificate(X509_new(), X509_free);
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 86400);
    X509_set_pubkey(certificate.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<unsigned char const*>(commonName), -1, -1, 0);
    X509_set_issuer_name(certificate.get(), issuer ? X509_get_subject_name(issuer) : name);
    check(X509_sign(certificate.get(), issuerKey ? issuerKey : subjectKey, EVP_sha256()) > 0,
          "signing a certificate failed");
    return certificate;
}

std::string signSha256(EVP_PKEY* key, std::string const& message) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    auto const* data = reinterpret_cast<unsigned char const*>(message.data());
    std::size_t n = 0;
    check(EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, key) == 1 &&
              EVP_DigestSign(context.get(), nullptr, &n, data, message.size()) == 1,
          "signing failed");
    std::string signature(n, '\0');
    check(EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &n, data, message.size()) ==
              1,
          "signing failed");
    signature.resize(n);
    return signature;
}

// PKCS#1 v1.5 decryption; empty on failure.
std::string rsaDecrypt(EVP_PKEY* key, std::string const& ciphertext) {
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new(key, nullptr),
                                                                        EVP_PKEY_CTX_free);
    auto const* in = reinterpret_cast<unsigned char const*>(ciphertext.data());
    std::size_t n = 0;
    if (EVP_PKEY_decrypt_init(context.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(context.get(), RSA_PKCS1_PADDING) != 1 ||
        EVP_PKEY_decrypt(context.get(), nullptr, &n, in, ciphertext.size()) != 1)
        return {};
    std::string out(n, '\0');
    if (EVP_PKEY_decrypt(context.get(), reinterpret_cast<unsigned char*>(out.data()), &n, in, ciphertext.size()) != 1)
        return {};
    out.resize(n);
    return out;
}

void appendField(std::string& out, unsigned type, std::string const& value) {
    orv::bits::TleWriter tle(type, out);
    out += value;
    tle.finish();
}

std::string bigEndian64(std::uint64_t value) {
    std::string out;
    for (int shift = 56; shift >= 0; shift -= 8) out += char(value >> shift);
    return out;
}

// The next field, which must be of the type.
std::string readField(char const*& position, char const* end, unsigned type) {
    orv::bits::TleReader tle(position, end);
    check(tle.type == type, "unexpected field");
    position = tle.payloadEnd;
    return std::string(tle.payloadBegin, tle.payloadEnd);
}

}  // namespace

struct KeyNegoServer::Pki {
    explicit Pki(long serial)
        : server(makeCertificate(serverKey.get(), "keynego.test", serial, caKey.get(), ca.get())) {}

    Key caKey = rsaKey(2048);
    Certificate ca = makeCertificate(caKey.get(), "Test CA", 1, nullptr, nullptr);
    Key serverKey = rsaKey(2048);
    Certificate server;
    Key shortTerm = rsaKey(1024);
    std::string caDer = der<X509, i2d_X509>(ca.get());
    std::string serverDer = der<X509, i2d_X509>(server.get());
    std::string shortTermDer = der<EVP_PKEY, i2d_PUBKEY>(shortTerm.get());
    std::string serialNumber;
};

KeyNegoServer::KeyNegoServer(long serialNumber) : m_pki(std::make_unique<Pki>(serialNumber)) {
    ASN1_INTEGER const* serial = X509_get0_serialNumber(m_pki->server.get());
    m_pki->serialNumber.assign(reinterpret_cast<char const*>(ASN1_STRING_get0_data(serial)),
                               std::size_t(ASN1_STRING_length(serial)));
}

KeyNegoServer::~KeyNegoServer() = default;

void KeyNegoServer::attach(ServerPeer& peer) {
    peer.respondContent("KEYNEGO", [this](Entry const& entry) { return answer(entry.pin, entry.payload()); });
}

std::string const& KeyNegoServer::certificate() const { return m_pki->serverDer; }
std::string const& KeyNegoServer::caCertificate() const { return m_pki->caDer; }
std::string const& KeyNegoServer::shortTermKey() const { return m_pki->shortTermDer; }

std::string KeyNegoServer::serx() const {
    std::uint64_t const now = std::uint64_t(std::time(nullptr));
    std::string message = serxHeader;
    appendField(message, serxShortTermKey, m_pki->shortTermDer);
    appendField(message, serxValidFrom, bigEndian64((now - 60) * 1000));
    appendField(message, serxValidTo, bigEndian64((now + 3600) * 1000));
    appendField(message, serxPacketIntegrity, "");
    message += '\0';
    std::string const signature = signSha256(m_pki->serverKey.get(), message);
    orv::bits::appendVarLength64(signature.size(), message);
    return message + signature;
}

std::vector<std::string> KeyNegoServer::answer(std::string const& pin, std::string const& datagram) {
    m_lastError.clear();
    try {
        if (datagram.compare(0, negoHeader.size(), negoHeader) == 0) {
            char const* position = datagram.data() + negoHeader.size();
            char const* const end = datagram.data() + datagram.size();
            check(readField(position, end, negoSerialNumber) == m_pki->serialNumber, "Nego names another certificate");
            return {serx()};
        }
        std::string const plain = rsaDecrypt(m_pki->shortTerm.get(), datagram);
        check(plain.size() > devyHeader.size() + 4 && plain.compare(0, devyHeader.size(), devyHeader) == 0,
              "not a Nego nor a Devy");
        std::size_t const covered = plain.size() - 4;
        std::uint32_t crc = 0;
        for (std::size_t i = covered; i < plain.size(); ++i) crc = (crc << 8) | std::uint8_t(plain[i]);
        check(crc == pav::key_nego::crc32(plain.data(), covered), "Devy CRC mismatch");
        char const* position = plain.data() + devyHeader.size();
        char const* const end = plain.data() + covered;
        Keys keys;
        keys.encryptionKey = readField(position, end, devyEncryptionKey);
        keys.deviceAuthKey = readField(position, end, devyDeviceAuthKey);
        std::string const integrity = readField(position, end, devyPacketIntegrity);
        keys.packetIntegrity = !integrity.empty() && integrity[0] != 0;
        m_keys[pin] = keys;
    } catch (std::exception const& e) {
        m_lastError = e.what();
    }
    return {};
}

KeyNegoServer::Keys const* KeyNegoServer::keysOf(std::string const& pin) const {
    auto it = m_keys.find(pin);
    return it == m_keys.end() ? nullptr : &it->second;
}

}  // namespace pav::testing::server

// The key-negotiation service for tests: a test CA and a server certificate made when the object
// is built, and the server's side of the exchange on content type KEYNEGO: a Nego naming the
// certificate's serial number gets a Serx with a short-term key signed by the certificate's key; a
// Devy is opened with the short-term key and its two keys are kept for the test.
#ifndef PAV_TESTING_SERVER_KEYNEGOSERVER_H
#define PAV_TESTING_SERVER_KEYNEGOSERVER_H

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pav::testing::server {

class ServerPeer;
struct Entry;

class KeyNegoServer {
public:
    struct Keys {
        std::string encryptionKey;
        std::string deviceAuthKey;
        bool packetIntegrity = false;
    };

    // Makes the keys and certificates (RSA, a fraction of a second under the sanitizers); the
    // server certificate gets the serial number.
    explicit KeyNegoServer(long serialNumber = 0x0123456789ABCDL);
    ~KeyNegoServer();
    KeyNegoServer(KeyNegoServer const&) = delete;
    KeyNegoServer& operator=(KeyNegoServer const&) = delete;

    // Answers KEYNEGO datagrams to the server on the peer.
    void attach(ServerPeer& peer);

    // DER X.509 of the server certificate and of the CA that issued it: the phone trusts these.
    std::string const& certificate() const;
    std::string const& caCertificate() const;
    // The short-term public key (SubjectPublicKeyInfo DER) the Serx carries.
    std::string const& shortTermKey() const;

    // The answer to one KEYNEGO datagram from a phone (empty: no answer); the Devy's keys are kept.
    std::vector<std::string> answer(std::string const& pin, std::string const& datagram);
    // The keys of the last Devy from the phone; null when none opened.
    Keys const* keysOf(std::string const& pin) const;
    // Why the last datagram that got no answer was refused ("" when none was).
    std::string const& lastError() const { return m_lastError; }

    // A Serx for the short-term key, valid around now, signed with the certificate's key.
    std::string serx() const;

private:
    struct Pki;
    std::unique_ptr<Pki> m_pki;
    std::map<std::string, Keys> m_keys;
    std::string m_lastError;
};

}  // namespace pav::testing::server

#endif

// The phone's e-mail service as zeld plays it, on its server-mode object: the Hello handshake with
// each client, sent mails answered "Sent", and received mails handed to the client whose
// registered pattern matches them. Phones are linked through a shared folder ($ZEL_EMAIL_LINK):
// each phone listens there on a socket of its address ($ZEL_EMAIL_ADDRESS) named by its PIN
// ($ZEL_DEVICE_PIN), and a mail to an address goes to each phone of it (Link.h). A mail no client's
// pattern matches waits, as in an inbox, until a client registers a pattern that does (the newest
// few wait): mail arrives here at once, before a client made to wait for it may have said Hello.
// A client's own "InboundEmail" reaches every client as it is, so that a test or a shell can
// inject one.
#ifndef ZEL_ZELD_EMAIL_SERVICE_H
#define ZEL_ZELD_EMAIL_SERVICE_H

#include "platform/zeld/email/Link.h"
#include "platform/zeld/standin/ServerObject.h"

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

namespace zel::zeld {
class Poller;
}
namespace zel::zeld::pps {
class Service;
}

namespace zel::zeld::email {

class Service {
public:
    static constexpr char const* path = "/pps/services/pim/pav/email";
    // The account every linked mail arrives on.
    static constexpr std::uint32_t accountId = 1;

    // Opens the object as its server; throws std::runtime_error when it cannot.
    Service(Poller& poller, pps::Service& pps);
    ~Service();
    Service(Service const&) = delete;
    Service& operator=(Service const&) = delete;

    // One mail between linked phones (Link.h).
    using Mail = link::Mail;
    static std::string encode(Mail const& mail) { return link::encode(mail); }
    static bool decode(std::string const& bytes, Mail& mail) { return link::decode(bytes, mail); }
    static std::string linkSocket(std::string const& folder, std::string const& address, std::string const& phone) {
        return link::socketOf(folder, address, phone);
    }

private:
    struct Type {
        std::string name;
        std::string regex;
    };

    void prv_request(standin::ServerObject::Message const& message);
    void prv_hello(std::string const& client, std::string const& dat);
    void prv_outbound(std::string const& client, std::string const& dat);
    void prv_linked();
    void prv_deliver(Mail const& mail);
    // False when none of the client's types matches the mail.
    bool prv_deliverTo(std::string const& client, std::vector<Type> const& types, Mail const& mail);

    // How many mails no client took wait at most.
    static constexpr std::size_t st_waitingMails = 16;

    Poller& m_poller;
    standin::ServerObject m_object;
    int m_linkFd = -1;
    std::string m_linkFolder;
    std::string m_linkPath;
    std::string m_address;
    // The types each client registered with its Hello, by client id.
    std::map<std::string, std::vector<Type>> m_clients;
    // Mails no client took yet, oldest first.
    std::deque<Mail> m_waiting;
};

}  // namespace zel::zeld::email

#endif

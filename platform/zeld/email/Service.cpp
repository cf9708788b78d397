#include "platform/zeld/email/Service.h"

#include "platform/pps/decoder.h"
#include "platform/pps/encoder.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/Poller.h"
#include "platform/zeld/pps/Service.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <boost/regex.hpp>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>

namespace zel::zeld::email {

namespace {

// The environment's value, "" when unset.
std::string environment(char const* name) {
    char const* value = std::getenv(name);
    return value ? value : "";
}

// The JSON of a "dat" value, walked with the platform's decoder.
class Dat {
public:
    explicit Dat(std::string const& json) {
        m_ok = pps_decoder_initialize(&m_decoder, ("dat:json:" + json + "\n").c_str()) == PPS_DECODER_OK &&
               pps_decoder_push(&m_decoder, "dat") == PPS_DECODER_OK;
    }
    ~Dat() { pps_decoder_cleanup(&m_decoder); }
    Dat(Dat const&) = delete;
    Dat& operator=(Dat const&) = delete;

    bool ok() const { return m_ok; }
    pps_decoder_t* get() { return &m_decoder; }
    std::string text(char const* name) {
        char const* value = nullptr;
        if (pps_decoder_get_string(&m_decoder, name, &value) != PPS_DECODER_OK || !value) m_ok = false;
        return value ? value : "";
    }
    std::int64_t number(char const* name) {
        std::int64_t value = 0;
        if (pps_decoder_get_int64(&m_decoder, name, &value) != PPS_DECODER_OK) m_ok = false;
        return value;
    }

private:
    pps_decoder_t m_decoder{};
    bool m_ok;
};

}  // namespace

Service::Service(Poller& poller, pps::Service& pps)
    : m_poller(poller),
      m_object(
          poller, pps, path, [this](standin::ServerObject::Message const& message) { prv_request(message); },
          [this](std::string const& client) { m_clients.erase(client); }),
      m_linkFolder(environment("ZEL_EMAIL_LINK")),
      m_address(environment("ZEL_EMAIL_ADDRESS")) {
    if (m_address.empty()) m_address = "phone@localhost";
    // The phone's own socket among its address's, named by its PIN.
    std::string phone = environment(zel::wmio::peer::pinEnvironmentName);
    if (phone.empty()) phone = "phone";
    m_linkPath = link::socketOf(m_linkFolder, m_address, phone);
    if (m_linkFolder.empty()) return;
    if (m_linkPath.empty()) {
        std::cerr << "zeld: the e-mail address " << m_address << " can't be linked in " << m_linkFolder << "\n";
        return;
    }
    m_linkFd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_linkPath.c_str(), m_linkPath.size());
    ::mkdir(link::folderOf(m_linkFolder, m_address).c_str(), 0700);
    ::unlink(m_linkPath.c_str());
    if (m_linkFd < 0 || ::bind(m_linkFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        std::cerr << "zeld: can't link the e-mail of " << m_address << ": " << std::strerror(errno) << "\n";
        if (m_linkFd >= 0) ::close(m_linkFd);
        m_linkFd = -1;
        return;
    }
    m_poller.add(m_linkFd, POLLIN, [this](short) { prv_linked(); });
}

Service::~Service() {
    if (m_linkFd >= 0) {
        m_poller.remove(m_linkFd);
        ::close(m_linkFd);
        ::unlink(m_linkPath.c_str());
        // The address's folder goes with its last phone.
        ::rmdir(link::folderOf(m_linkFolder, m_address).c_str());
    }
}

void Service::prv_request(standin::ServerObject::Message const& message) {
    if (message.msg == "Hello")
        prv_hello(message.client, message.dat);
    else if (message.msg == "OutboundEmail")
        prv_outbound(message.client, message.dat);
    else if (message.msg == "InboundEmail")
        m_object.send("", "msg::InboundEmail\ndat:json:" + message.dat + "\n");
}

void Service::prv_hello(std::string const& client, std::string const& dat) {
    std::vector<Type> types;
    Dat hello(dat);
    if (hello.ok() && pps_decoder_push(hello.get(), "emailTypes") == PPS_DECODER_OK) {
        int const count = pps_decoder_length(hello.get());
        for (int i = 0; i < count; ++i) {
            if (pps_decoder_goto_index(hello.get(), i) != PPS_DECODER_OK ||
                pps_decoder_push(hello.get(), nullptr) != PPS_DECODER_OK)
                break;
            Type type{hello.text("name"), hello.text("regex")};
            if (hello.ok()) types.push_back(type);
            pps_decoder_pop(hello.get());
        }
    }
    m_clients[client] = types;
    m_object.send(client, "msg::Hello\ndat:json:{\"version\":1,\"name\":\"zeld\"}\n");
    for (auto mail = m_waiting.begin(); mail != m_waiting.end();)
        mail = prv_deliverTo(client, types, *mail) ? m_waiting.erase(mail) : std::next(mail);
}

void Service::prv_outbound(std::string const& client, std::string const& dat) {
    Dat email(dat);
    std::int64_t const id = email.number("id");
    if (!email.ok()) return;  // nothing to answer to
    Mail mail;
    mail.from = m_address;
    mail.to = email.text("to");
    mail.subject = email.text("subject");
    bool const hasBody = pps_decoder_push(email.get(), "body") == PPS_DECODER_OK &&
                         pps_decoder_push(email.get(), nullptr) == PPS_DECODER_OK;
    if (hasBody) {
        mail.contentType = email.text("contentType");
        mail.content = email.text("content");
    }
    bool const sent = hasBody && email.ok();
    if (sent) link::send(m_linkFolder, mail);
    m_object.send(client, "msg::OutboundEmailResponse\ndat:json:{\"id\":" + std::to_string(id) + ",\"status\":\"" +
                              (sent ? "Sent" : "PermanentFailure") + "\"}\n");
}

void Service::prv_linked() {
    static char buffer[1 << 17];
    ssize_t const n = ::recv(m_linkFd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0) return;
    Mail mail;
    if (decode(std::string(buffer, std::size_t(n)), mail)) prv_deliver(mail);
}

void Service::prv_deliver(Mail const& mail) {
    bool taken = false;
    for (auto const& [client, types] : m_clients) taken = prv_deliverTo(client, types, mail) || taken;
    if (taken) return;
    m_waiting.push_back(mail);
    if (m_waiting.size() > st_waitingMails) m_waiting.pop_front();
}

bool Service::prv_deliverTo(std::string const& client, std::vector<Type> const& types, Mail const& mail) {
    // The client gets the mail as the first of its types whose pattern finds a match in the body.
    for (Type const& type : types) {
        bool matches = false;
        try {
            boost::regex const pattern(type.regex, boost::regex::perl | boost::regex::mod_s);
            matches = boost::regex_search(mail.content, pattern);
        } catch (std::runtime_error const&) {
        }
        if (!matches) continue;
        pps_encoder_t encoder;
        pps_encoder_initialize(&encoder, false);
        pps_encoder_add_string(&encoder, "msg", "InboundEmail");
        pps_encoder_start_object(&encoder, "dat");
        pps_encoder_add_string(&encoder, "type", type.name.c_str());
        pps_encoder_add_string(&encoder, "from", mail.from.c_str());
        pps_encoder_add_int64(&encoder, "accountId", accountId);
        pps_encoder_add_string(&encoder, "subject", mail.subject.c_str());
        pps_encoder_start_array(&encoder, "body");
        pps_encoder_start_object(&encoder, nullptr);
        pps_encoder_add_string(&encoder, "contentType", mail.contentType.c_str());
        pps_encoder_add_string(&encoder, "content", mail.content.c_str());
        pps_encoder_end_object(&encoder);
        pps_encoder_end_array(&encoder);
        pps_encoder_end_object(&encoder);
        if (char const* text = pps_encoder_buffer(&encoder)) m_object.send(client, text);
        pps_encoder_cleanup(&encoder);
        return true;
    }
    return false;
}

}  // namespace zel::zeld::email

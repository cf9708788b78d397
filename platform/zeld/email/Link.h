// The e-mail link between phones (zeld's e-mail service, $ZEL_EMAIL_LINK): each phone listens in
// the shared folder on a datagram socket named by its address, and one datagram there is one mail,
// its fields (from, to, subject, content type, content) each as its length in decimal, ":", then
// its bytes. Header-only, so that whatever mails the phones (the test server's account mails) speaks
// it without the daemon.
#ifndef ZEL_ZELD_EMAIL_LINK_H
#define ZEL_ZELD_EMAIL_LINK_H

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace zel::zeld::email::link {

struct Mail {
    std::string from;
    std::string to;
    std::string subject;
    std::string contentType;
    std::string content;
};

inline std::string encode(Mail const& mail) {
    std::string out;
    for (std::string const* value : {&mail.from, &mail.to, &mail.subject, &mail.contentType, &mail.content})
        out += std::to_string(value->size()) + ":" + *value;
    return out;
}

inline bool decode(std::string const& bytes, Mail& mail) {
    std::size_t at = 0;
    for (std::string* value : {&mail.from, &mail.to, &mail.subject, &mail.contentType, &mail.content}) {
        std::size_t const colon = bytes.find(':', at);
        if (colon == std::string::npos || colon == at || colon - at > 9) return false;
        std::size_t length = 0;
        for (std::size_t i = at; i < colon; ++i) {
            if (bytes[i] < '0' || bytes[i] > '9') return false;
            length = length * 10 + std::size_t(bytes[i] - '0');
        }
        if (bytes.size() - colon - 1 < length) return false;
        *value = bytes.substr(colon + 1, length);
        at = colon + 1 + length;
    }
    return at == bytes.size();
}

// The socket of an address in the link folder; "" for an address that can't name a file there.
inline std::string socketOf(std::string const& folder, std::string const& address) {
    // An address names one file of the folder, nothing above or beside it.
    if (folder.empty() || address.empty() || address[0] == '.' || address.find('/') != std::string::npos ||
        address.find('\0') != std::string::npos)
        return "";
    std::string const socket = folder + "/" + address;
    return socket.size() < sizeof(sockaddr_un{}.sun_path) ? socket : "";
}

// The mail to its address's phone, if one listens; a mail to nobody is gone, as on a real network.
inline void send(std::string const& folder, Mail const& mail) {
    std::string const socket = socketOf(folder, mail.to);
    if (socket.empty()) return;
    std::string const bytes = encode(mail);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socket.c_str(), socket.size());
    int const fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    (void)!::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                    sizeof address);
    ::close(fd);
}

}  // namespace zel::zeld::email::link

#endif

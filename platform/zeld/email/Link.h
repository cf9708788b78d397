// The e-mail link between phones (zeld's e-mail service, $ZEL_EMAIL_LINK): in the shared folder
// each address has a folder of its own, where each phone of that address listens on a datagram
// socket named by the phone (its PIN), and one datagram there is one mail, its fields (from, to,
// subject, content type, content) each as its length in decimal, ":", then its bytes. A mail goes
// to every phone of its address, as one person's e-mail reaches each of their phones. Header-only,
// so that whatever mails the phones (the test server's account mails) speaks it without the daemon.
#ifndef ZEL_ZELD_EMAIL_LINK_H
#define ZEL_ZELD_EMAIL_LINK_H

#include <dirent.h>
#include <sys/socket.h>
#include <sys/stat.h>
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

// A name that names one file of a folder, nothing above or beside it.
inline bool plainName(std::string const& name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

// The folder of an address in the link folder; "" for an address that can't name one there.
inline std::string folderOf(std::string const& folder, std::string const& address) {
    return folder.empty() || !plainName(address) ? "" : folder + "/" + address;
}

// The socket a phone of the address listens on; "" when the names can't make one.
inline std::string socketOf(std::string const& folder, std::string const& address, std::string const& phone) {
    std::string const socket = plainName(phone) ? folderOf(folder, address) : "";
    return socket.empty() || socket.size() + 1 + phone.size() >= sizeof(sockaddr_un{}.sun_path) ? ""
                                                                                                : socket + "/" + phone;
}

// The address the phone listens on in the link folder; "" when it listens on none.
inline std::string addressOf(std::string const& folder, std::string const& phone) {
    DIR* addresses = folder.empty() || !plainName(phone) ? nullptr : ::opendir(folder.c_str());
    if (!addresses) return "";
    std::string found;
    while (dirent const* entry = ::readdir(addresses)) {
        struct stat info {};
        std::string const address = entry->d_name;
        if (plainName(address) && ::lstat((folder + "/" + address + "/" + phone).c_str(), &info) == 0 &&
            S_ISSOCK(info.st_mode))
            found = address;
    }
    ::closedir(addresses);
    return found;
}

// The mail to each phone of its address that listens; a mail to nobody is gone, as on a real network.
inline void send(std::string const& folder, Mail const& mail) {
    std::string const phones = folderOf(folder, mail.to);
    DIR* listening = phones.empty() ? nullptr : ::opendir(phones.c_str());
    if (!listening) return;
    std::string const bytes = encode(mail);
    int const fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    while (dirent const* entry = fd < 0 ? nullptr : ::readdir(listening)) {
        std::string const socket = socketOf(folder, mail.to, entry->d_name);
        if (socket.empty()) continue;
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path, socket.c_str(), socket.size());
        (void)!::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&address),
                        sizeof address);
    }
    if (fd >= 0) ::close(fd);
    ::closedir(listening);
}

}  // namespace zel::zeld::email::link

#endif

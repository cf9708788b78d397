// The process side of transport sockets: a table of open sockets and their three channels.
#include "platform/pps/client.h"
#include "platform/wmio/detail/control.h"
#include "platform/wmio/wmio.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

namespace zel::wmio {

namespace {

struct Channels {
    int control = -1;
    int data = -1;
    int reports = -1;
    // The report being read by the waiting thread: its text, handed out in chunks.
    std::string text;
    std::size_t textOffset = 0;
    // Ids of the datagrams read and not yet answered: an answer is checked here, so zeld need not
    // answer it.
    std::mutex unansweredMutex;
    std::set<std::uint32_t> unanswered;

    ~Channels() {
        for (int fd : {control, data, reports})
            if (fd >= 0) ::close(fd);
    }
};

std::mutex st_mutex;
std::map<int, std::shared_ptr<Channels>> st_sockets;

std::shared_ptr<Channels> find(int fd) {
    std::lock_guard<std::mutex> lock(st_mutex);
    auto it = st_sockets.find(fd);
    return it == st_sockets.end() ? nullptr : it->second;
}

// One request and its answer; -1 with errno set on failure.
int request(int fd, detail::Op op, std::string const& body) {
    auto channels = find(fd);
    if (!channels) {
        errno = EBADF;
        return -1;
    }
    std::string packet(1, char(op));
    packet += body;
    ssize_t n;
    do n = ::send(channels->control, packet.data(), packet.size(), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    if (n < 0) return -1;
    std::uint32_t answer = 0;
    do n = ::recv(channels->control, &answer, sizeof answer, 0);
    while (n < 0 && errno == EINTR);
    if (n < 0) return -1;
    if (n != sizeof answer) {
        errno = EPIPE;
        return -1;
    }
    if (answer != 0) {
        errno = int(answer);
        return -1;
    }
    return 0;
}

// A request zeld does not answer.
int post(Channels const& channels, detail::Op op, std::string const& body) {
    std::string packet(1, char(op));
    packet += body;
    ssize_t n;
    do n = ::send(channels.control, packet.data(), packet.size(), MSG_NOSIGNAL);
    while (n < 0 && errno == EINTR);
    return n < 0 ? -1 : 0;
}

// A datagram's answer: one the socket holds unanswered, with a known status.
int answer(Channels& channels, std::string const& body) {
    std::uint32_t id, status;
    if (!detail::readUint32(body, 0, id) || !detail::readUint32(body, 4, status)) return errno = EINVAL, -1;
    if (status != std::uint32_t(acceptDelivered) && status != std::uint32_t(acceptNotDelivered))
        return errno = EINVAL, -1;
    {
        std::lock_guard<std::mutex> lock(channels.unansweredMutex);
        if (channels.unanswered.erase(id) == 0) return errno = errorNotOutstanding, -1;
    }
    return post(channels, detail::opAccept, body);
}

bool sendWithDescriptors(int fd, std::string const& packet, int first, int second) {
    iovec vector{const_cast<char*>(packet.data()), packet.size()};
    char space[CMSG_SPACE(2 * sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &vector;
    message.msg_iovlen = 1;
    message.msg_control = space;
    message.msg_controllen = sizeof space;
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(2 * sizeof(int));
    int fds[2] = {first, second};
    std::memcpy(CMSG_DATA(header), fds, sizeof fds);
    return ::sendmsg(fd, &message, MSG_NOSIGNAL) == ssize_t(packet.size());
}

std::string block(void const* address, std::uint32_t length) {
    return std::string(static_cast<char const*>(address), length);
}

}  // namespace

int socket(int family, int type, int protocol) {
    if (family != familyQmt || type != typeRdm || protocol != protocolQmt) {
        errno = EPROTONOSUPPORT;
        return -1;
    }
    std::string const path = zel::runtimeDir() + "/" + socketName;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    auto channels = std::make_shared<Channels>();
    channels->control = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (channels->control < 0) return -1;
    if (::connect(channels->control, reinterpret_cast<sockaddr*>(&address), sizeof address) < 0) return -1;
    int data[2];
    int reports[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, data) < 0) return -1;
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, reports) < 0) {
        ::close(data[0]);
        ::close(data[1]);
        return -1;
    }
    channels->data = data[0];
    channels->reports = reports[0];
    bool sent = sendWithDescriptors(channels->control, std::string(1, char(detail::opOpen)), data[1], reports[1]);
    int saved = errno;
    ::close(data[1]);
    ::close(reports[1]);
    if (!sent) {
        errno = saved;
        return -1;
    }
    std::uint32_t answer = 0;
    ssize_t n;
    do n = ::recv(channels->control, &answer, sizeof answer, 0);
    while (n < 0 && errno == EINTR);
    // zeld, out of descriptors, answers and closes at once; the reset comes ahead of the answer.
    if (n < 0 && errno == ECONNRESET) n = ::recv(channels->control, &answer, sizeof answer, MSG_DONTWAIT);
    if (n != sizeof answer || answer != 0) {
        errno = n == sizeof answer ? int(answer) : ECONNREFUSED;
        return -1;
    }
    int fd = channels->data;
    std::lock_guard<std::mutex> lock(st_mutex);
    st_sockets[fd] = std::move(channels);
    return fd;
}

int bind(int fd, void const* address, std::uint32_t length) {
    return request(fd, detail::opBind, block(address, length));
}

int setsockopt(int fd, int level, int option, void const* value, std::uint32_t length) {
    auto channels = find(fd);
    if (!channels) {
        errno = EBADF;
        return -1;
    }
    if (level == levelSocket) {
        if (length != sizeof(int)) {
            errno = EINVAL;
            return -1;
        }
        int number;
        std::memcpy(&number, value, sizeof number);
        if (number < 0 && (option == optionReceiveBuffer || option == optionSendBuffer)) {
            errno = EINVAL;
            return -1;
        }
        if (option == optionReceiveBuffer) {
            std::string size;
            detail::appendUint32(size, std::uint32_t(number));
            return request(fd, detail::opReceiveBuffer, size);
        }
        if (option == optionSendBuffer) return 0;
        if (option == optionReusePort) return 0;
        errno = ENOPROTOOPT;
        return -1;
    }
    if (level != levelQmt) {
        errno = ENOPROTOOPT;
        return -1;
    }
    std::string body = value ? block(value, length) : std::string();
    switch (option) {
    case optionKeyId:
        // The key id travels without its terminating zero.
        if (!body.empty() && body.back() == '\0') body.pop_back();
        return request(fd, detail::opKeyId, body);
    case optionAccept:
        if (length != 8) return errno = EINVAL, -1;
        return answer(*channels, body);
    case optionCreateGroup:
    case optionDeleteGroup: {
        std::uint32_t groupLength;
        if (!detail::readUint32(body, 0, groupLength) || body.size() < 8 + std::size_t(groupLength))
            return errno = EINVAL, -1;
        return request(fd, option == optionCreateGroup ? detail::opCreateGroup : detail::opDeleteGroup,
                       body.substr(8, groupLength));
    }
    case optionAddToGroup: {
        std::uint32_t groupLength, memberLength;
        if (!detail::readUint32(body, 0, groupLength) || !detail::readUint32(body, 4, memberLength) ||
            body.size() < 8 + std::size_t(groupLength) + memberLength)
            return errno = EINVAL, -1;
        return request(fd, detail::opAddToGroup, body.substr(0, 8 + std::size_t(groupLength) + memberLength));
    }
    default: errno = ENOPROTOOPT; return -1;
    }
}

int getsockopt(int fd, int level, int option, void* value, std::uint32_t* length) {
    errno = ENOPROTOOPT;
    return -1;
}

int ioctl(int fd, unsigned long requestCode, void* argument) {
    auto channels = find(fd);
    if (!channels) {
        errno = EBADF;
        return -1;
    }
    if (requestCode == ioctlDestsWait) {
        // On the heap: the waiting thread may have a small stack.
        std::vector<char> storage(65536);
        char* buffer = storage.data();
        ssize_t n;
        do n = ::recv(channels->reports, buffer, storage.size(), 0);
        while (n < 0 && errno == EINTR);
        if (n <= 0 || n < 12) {
            if (n >= 0) errno = EPIPE;
            return -1;
        }
        auto* record = static_cast<sockrdm_dests*>(argument);
        std::memset(record, 0, sizeof *record);
        std::memcpy(&record->id, buffer, 4);
        std::memcpy(&record->status, buffer + 4, 4);
        std::memcpy(&record->error, buffer + 8, 4);
        channels->text.assign(buffer + 12, std::size_t(n) - 12);
        channels->textOffset = 0;
        record->textLength = channels->text.empty() ? 0 : std::uint32_t(channels->text.size() + 1);
        return 0;
    }
    if (requestCode == ioctlDestsText) {
        // The next chunk of the report text, its terminating zero included.
        auto* out = static_cast<char*>(argument);
        std::memset(out, 0, textChunk);
        std::string const& text = channels->text;
        if (channels->textOffset < text.size()) {
            std::size_t count = std::min(textChunk, text.size() - channels->textOffset);
            std::memcpy(out, text.data() + channels->textOffset, count);
        }
        channels->textOffset += textChunk;
        return 0;
    }
    errno = ENOTTY;
    return -1;
}

ssize_t sendto(int fd, void const* data, std::size_t size, int flags, void const* address, std::uint32_t length) {
    std::string body;
    detail::appendUint32(body, length);
    body += block(address, length);
    body.append(static_cast<char const*>(data), size);
    return request(fd, detail::opSend, body) == 0 ? ssize_t(size) : -1;
}

ssize_t recvfrom(int fd, void* data, std::size_t size, int flags, void* address, std::uint32_t* length) {
    static thread_local char buffer[65536 + 512];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, flags);
    if (n < 0) return -1;
    if (n == 0) {
        // zeld dropped the socket.
        errno = ENOTCONN;
        return -1;
    }
    std::uint32_t addressLength = 0;
    std::memcpy(&addressLength, buffer, std::min<std::size_t>(4, std::size_t(n)));
    if (std::size_t(n) < 4 + std::size_t(addressLength)) {
        errno = EIO;
        return -1;
    }
    if (address && length) {
        std::memcpy(address, buffer + 4, std::min(*length, addressLength));
        *length = addressLength;
    }
    if (addressLength >= 8 && !(flags & MSG_PEEK)) {
        if (auto channels = find(fd)) {
            std::uint32_t id;
            std::memcpy(&id, buffer + 8, 4);
            std::lock_guard<std::mutex> lock(channels->unansweredMutex);
            channels->unanswered.insert(id);
        }
    }
    std::size_t payload = std::size_t(n) - 4 - addressLength;
    std::size_t count = std::min(size, payload);
    std::memcpy(data, buffer + 4 + addressLength, count);
    return ssize_t(count);
}

int close(int fd) {
    std::shared_ptr<Channels> channels;
    {
        std::lock_guard<std::mutex> lock(st_mutex);
        auto it = st_sockets.find(fd);
        if (it == st_sockets.end()) {
            errno = EBADF;
            return -1;
        }
        channels = std::move(it->second);
        st_sockets.erase(it);
    }
    // A thread blocked in the report wait holds its own reference; the shutdown wakes it.
    ::shutdown(channels->reports, SHUT_RDWR);
    ::shutdown(channels->data, SHUT_RDWR);
    ::shutdown(channels->control, SHUT_RDWR);
    return 0;
}

}  // namespace zel::wmio

// Keystore calls: one request per call on zeld's keystore socket, answered with a result code.
// Request: "add\n" name "\n" then the key bytes, or "remove\n" key id.
#include "platform/wmio/keystore.h"

#include "platform/pps/client.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <cstring>
#include <string>

namespace {

int call(std::string const& request) {
    std::string const path = zel::runtimeDir() + "/keystore.sock";
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return zel::keystore::resultNoService;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    int fd = ::socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0);
    if (fd < 0) return zel::keystore::resultNoService;
    int result = zel::keystore::resultNoService;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == ssize_t(request.size())) {
        int answer;
        if (::recv(fd, &answer, sizeof answer, 0) == sizeof answer) result = answer;
    }
    ::close(fd);
    return result;
}

}  // namespace

int ce_keystore_add_symmetrickey(char const* name, unsigned char const* key, std::size_t length, int, int, int, int,
                                 int) {
    if (!name || !key || length == 0) return zel::keystore::resultBadKey;
    std::string request = "add\n" + std::string(name) + "\n";
    request.append(reinterpret_cast<char const*>(key), length);
    return call(request);
}

int ce_keystore_remove_symmetrickey(int, char const* keyId, int) {
    if (!keyId) return zel::keystore::resultBadKey;
    return call("remove\n" + std::string(keyId));
}

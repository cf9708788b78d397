#include "testing/phone/HeldBack.h"

#include "platform/pps/client.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/phone/Phone.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

namespace pav::testing::phone {

namespace {
char const st_held[] = "zeld: holding back the frames of client";
}

HeldBack::HeldBack(Phone& phone, std::string const& object, std::string const& frame) {
    m_fd = zel::pps::openIn(phone.zeld().folder(), object.c_str(), O_WRONLY);
    if (m_fd < 0) return;
    // Far more than zeld keeps; its socket full, the client waits for zeld to read it again.
    for (int n = 0; n < 20000 && !zeldSays(phone, st_held); ++n) {
        if (::send(m_fd, frame.data(), frame.size(), MSG_NOSIGNAL | MSG_DONTWAIT) >= 0) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return;
        pollfd writable{m_fd, POLLOUT, 0};
        ::poll(&writable, 1, 100);
    }
    m_held = zeldSays(phone, st_held);
}

HeldBack::~HeldBack() {
    if (m_fd >= 0) ::close(m_fd);
}

bool HeldBack::zeldSays(Phone& phone, std::string const& line) {
    std::ifstream in(phone.zeld().folder() + "/zeld.log");
    std::string const log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return log.find(line) != std::string::npos;
}

}  // namespace pav::testing::phone

// The server peer as a program: listens on the socket named by its argument (or $ZEL_WMIO_PEER),
// forwards datagrams between the phones by PIN and prints one journal line per packet received,
// until SIGINT or SIGTERM.
#include "runtime/io/AsyncLoop.h"
#include "testing/server/ServerPeer.h"

#include <sys/signalfd.h>
#include <unistd.h>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <iostream>

int main(int argc, char** argv) {
    char const* fromEnvironment = std::getenv(zel::wmio::peer::environmentName);
    std::string const path = argc > 1 ? argv[1] : fromEnvironment ? fromEnvironment : "";
    if (path.empty() || argc > 2) {
        std::cerr << "usage: testserver [SOCKET]   (default: $" << zel::wmio::peer::environmentName << ")" << std::endl;
        return 2;
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    try {
        orv::io::AsyncLoop loop;
        pav::testing::server::ServerPeer peer(loop, path);
        peer.setObserver([](pav::testing::server::Entry const& entry) { std::cout << entry << std::endl; });
        loop.monitor(signalFd, orv::io::Event::Read, [&](orv::io::Event::type) { loop.stop(); });
        std::cout << "listening on " << path << std::endl;
        loop.run(boost::posix_time::seconds(-1));  // until stopped
        loop.unmonitor(signalFd);
    } catch (std::exception const& e) {
        std::cerr << "testserver: " << e.what() << std::endl;
        return 1;
    }
    ::close(signalFd);
    return 0;
}

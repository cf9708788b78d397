// The stand-in server as a program, for phones run by hand (scripts/run --server) and by tests:
//   testserver [--no-contacts] [--certificate FILE] [--cloud HOST] [--mail-link FOLDER] [--control PATH]
//              [SOCKET]
// It listens on SOCKET (default $ZEL_WMIO_PEER) and plays the server the phones' zelds attach to:
// key negotiation with its test certificate (written to FILE, by default SOCKET.der, for the
// phones' keynego.serverCertificate), registration with an id per phone, contact lists (the phones
// registered are contacts of each other; --no-contacts leaves the lists to the users), the users'
// display pictures (kept, told to the contacts an upload names, given to who asks), the groups
// server (its group tokens name the picture cloud at HOST, "127.0.0.1:PORT", given --cloud), the
// applications the phones register on their platforms (one pcid per application, the same on
// every phone), accounts that phones restore by e-mail or move to another device (AccountServer.h;
// given --mail-link, each account has the address its phone's e-mail account listens on in the
// phones' e-mail link FOLDER, and its confirmation mails go there, as the phones' zelds mail each
// other) and delivery by PIN, holding what a phone does not take until it does. Given --control, it
// takes commands on a control socket at PATH (testing/server/Control.h: users it plays besides
// the phones, who join the phones' lists and write to them), which its folder keeps private. It prints
// one line per phone attached, registered or gone and per datagram relayed (its type and size),
// until SIGINT or SIGTERM, then "stopped".
#include "platform/wmio/peer.h"
#include "platform/zeld/email/Link.h"
#include "runtime/io/AsyncLoop.h"
#include "runtime/log/SlogHelper.h"
#include "testing/server/AccountServer.h"
#include "testing/server/Canned.h"
#include "testing/server/Control.h"
#include "testing/server/Entry.h"
#include "testing/server/ServerPeer.h"
#include "testing/server/StandInServer.h"

#include <sys/signalfd.h>
#include <unistd.h>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <csignal>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace server = pav::testing::server;

// Registered phones get ids from here on.
std::int64_t const st_firstId = 1001;

struct Options {
    std::string socket;
    std::string certificate;
    std::string cloud;
    std::string mailLink;
    std::string control;
    bool contacts = true;
};

bool parse(int argc, char** argv, Options& options) {
    std::vector<std::string> const args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--no-contacts")
            options.contacts = false;
        else if (args[i] == "--certificate" && i + 1 < args.size())
            options.certificate = args[++i];
        else if (args[i] == "--cloud" && i + 1 < args.size())
            options.cloud = args[++i];
        else if (args[i] == "--mail-link" && i + 1 < args.size())
            options.mailLink = args[++i];
        else if (args[i] == "--control" && i + 1 < args.size())
            options.control = args[++i];
        else if (options.socket.empty() && !args[i].empty() && args[i][0] != '-')
            options.socket = args[i];
        else
            return false;
    }
    if (options.socket.empty())
        if (char const* fromEnvironment = std::getenv(zel::wmio::peer::environmentName))
            options.socket = fromEnvironment;
    if (options.certificate.empty() && !options.socket.empty()) options.certificate = options.socket + ".der";
    return !options.socket.empty();
}

void writeCertificate(std::string const& path, std::string const& der) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << der;
    out.close();
    if (!out) throw std::runtime_error("can't write the certificate to " + path);
}

// What the program prints of the peer's traffic: never a datagram's content.
void report(server::ServerPeer& peer, server::StandInServer& standIn) {
    peer.setObserver([](server::Entry const& entry) {
        if (entry.verb() == "hello") std::cout << "phone " << entry.pin << " attached" << std::endl;
        if (entry.verb() == "gone" && !entry.pin.empty()) std::cout << "phone " << entry.pin << " gone" << std::endl;
    });
    peer.setForwardObserver([](server::Entry const& entry, std::vector<std::string> const& pins) {
        std::cout << "relay " << entry.pin << " ->";
        for (std::string const& pin : pins) std::cout << " " << pin;
        std::cout << ": " << entry.cid();
        if (entry.orvIm && entry.orvIm->valid) std::cout << " type " << entry.orvIm->messageType;
        std::cout << ", " << entry.payload().size() << " bytes" << std::endl;
    });
    standIn.onRegistration([](std::string const& pin, std::int64_t id) {
        std::cout << "registered " << pin << " as " << id << std::endl;
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::cerr << "usage: testserver [--no-contacts] [--certificate FILE] [--cloud HOST] [--mail-link FOLDER] "
                     "[--control PATH] [SOCKET]"
                     "   (default: $"
                  << zel::wmio::peer::environmentName << ")" << std::endl;
        return 2;
    }
    // The loop's own records would drown the lines above: its warnings and errors only.
    orv::log::detail::setThreshold(3);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    ::sigprocmask(SIG_BLOCK, &signals, nullptr);
    int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC | SFD_NONBLOCK);
    try {
        orv::io::AsyncLoop loop;
        server::ServerPeer peer(loop, options.socket);
        server::StandInServer standIn(peer);
        standIn.assignIds(st_firstId);
        standIn.introduce(options.contacts);
        if (!options.cloud.empty()) standIn.cloud(options.cloud);
        standIn.applications();
        // An identity account given before the set-up is verified, as for a new account; the
        // accounts then answer it, and restores and device moves.
        server::canned::freshWmidAccounts(peer);
        server::AccountServer& accounts = standIn.accounts();
        if (!options.mailLink.empty())
            accounts.addressesOf([&options](std::string const& pin) {
                return zel::zeld::email::link::addressOf(options.mailLink, pin);
            });
        accounts.onMail([&options](server::AccountServer::Mail const& mail) {
            std::cout << "mail to " << mail.address << std::endl;
            if (!options.mailLink.empty())
                zel::zeld::email::link::send(
                    options.mailLink, {"server@example.org", mail.address, mail.subject, "text/plain", mail.body});
        });
        // What a phone does not take waits for it, offered as soon as its socket binds and then its
        // receive buffer's worth at a time, as a network pushes them.
        peer.holdAsTheNetwork();
        writeCertificate(options.certificate, standIn.keyNego().certificate());
        std::unique_ptr<server::Control> control;
        if (!options.control.empty()) control = std::make_unique<server::Control>(loop, standIn, options.control);
        // A phone that finds the socket finds the certificate it is to trust too.
        peer.listen();
        report(peer, standIn);
        // The journal is for tests: here it would only grow.
        loop.schedulePeriodic([&peer] { peer.journal().clear(); }, "testserver journal", boost::posix_time::seconds(10),
                              true);
        loop.monitor(signalFd, orv::io::Event::Read, [&](orv::io::Event::type) { loop.stop(); });
        std::cout << "listening on " << options.socket << std::endl;
        std::cout << "certificate " << options.certificate << std::endl;
        loop.run(boost::posix_time::seconds(-1));  // until stopped
        loop.unmonitor(signalFd);
    } catch (std::exception const& e) {
        std::cerr << "testserver: " << e.what() << std::endl;
        return 1;
    }
    ::close(signalFd);
    // The last line of a clean stop, as the services end their logs.
    std::cout << "stopped" << std::endl;
    return 0;
}

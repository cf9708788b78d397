// zeld: the daemon behind the platform stand-ins. One instance is one phone; its sockets live in
// the runtime folder ($ZEL_RUNTIME_DIR). Stops on SIGTERM or SIGINT.
// Each service is a class built on the poller and the folder, with a socket of its own there; the
// PPS object service is the first, the transport and the keystore join it here.
#include "platform/pps/client.h"
#include "platform/wmio/peer.h"
#include "platform/zeld/Poller.h"
#include "platform/zeld/authman/Service.h"
#include "platform/zeld/email/Service.h"
#include "platform/zeld/keystore/Service.h"
#include "platform/zeld/media/Service.h"
#include "platform/zeld/pps/Service.h"
#include "platform/zeld/push/Service.h"
#include "platform/zeld/standin/Responder.h"
#include "platform/zeld/wmio/Service.h"

#include <poll.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// Creates the folder and its parents; the last one private to the user.
bool makeFolder(std::string const& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0755);
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// What the phone's platform publishes at boot: its identity (the PIN of ZEL_DEVICE_PIN) and its
// properties (the model of ZEL_DEVICE_MODEL); a daemon without them is a bare platform.
void publishDevice(zel::zeld::pps::Service& pps) {
    if (char const* pin = std::getenv(zel::wmio::peer::pinEnvironmentName); pin && *pin)
        pps.publish("/pps/system/nvram/deviceinfo", std::string("PIN::") + pin + "\n");
    if (char const* model = std::getenv("ZEL_DEVICE_MODEL"); model && *model)
        pps.publish("/pps/services/deviceproperties", std::string("modelname::") + model + "\nscreen_res::1440x1440\n");
}

// The phone's country and time zone, from ZEL_COUNTRY and ZEL_TIMEZONE; the objects exist either way,
// so that their followers open them and see later writes.
void publishLocale(zel::zeld::pps::Service& pps) {
    char const* country = std::getenv("ZEL_COUNTRY");
    char const* zone = std::getenv("ZEL_TIMEZONE");
    pps.publish("/pps/services/geolocation/country/status",
                country ? std::string("countryCode::") + country + "\n" : "");
    pps.publish("/pps/services/confstr/_CS_TIMEZONE", zone ? std::string("_CS_TIMEZONE::") + zone + "\n" : "");
}

// The state objects of the phone's shell and networking that services follow, there from boot:
// the navigator's (no memory warning) and the networking status (no default interface yet).
void publishPlatformState(zel::zeld::pps::Service& pps, bool navigator) {
    if (navigator) pps.publish("/pps/services/navigator/state", "");
    pps.publish("/pps/services/networking/status_public", "");
}

// ZELD_WITHOUT lists the stand-ins (by name, comma-separated) this daemon leaves out, so that a test
// can play that service itself.
bool wanted(std::string const& name) {
    char const* without = std::getenv("ZELD_WITHOUT");
    std::string const list = std::string(",") + (without ? without : "") + ",";
    return list.find("," + name + ",") == std::string::npos;
}

}  // namespace

// ZELD_KILL_SERVER ("PATH COUNT TEXT"), for tests: the server of the object is killed as it writes
// its COUNT-th frame holding TEXT, before that frame reaches a client.
void killServerOn(zel::zeld::pps::Service& pps) {
    char const* kill = std::getenv("ZELD_KILL_SERVER");
    if (!kill) return;
    std::istringstream in(kill);
    std::string path, text;
    unsigned count = 0;
    if (!(in >> path >> count) || !std::getline(in >> std::ws, text) || text.empty() || count == 0) {
        std::cerr << "zeld: ignoring ZELD_KILL_SERVER=\"" << kill << "\": not PATH COUNT TEXT\n";
        return;
    }
    pps.killServerOn(path, count, text);
}

int main(int argc, char** argv) {
    std::string const folder = zel::runtimeDir();
    if (!makeFolder(folder)) {
        std::cerr << "zeld: can't create " << folder << ": " << std::strerror(errno) << "\n";
        return 1;
    }
    // Every client is a descriptor: take all the system allows.
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
        files.rlim_cur = files.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &files);
    }
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigprocmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);

    try {
        zel::zeld::Poller poller;
        poller.add(signalFd, POLLIN, [&](short) { poller.stop(); });
        // Before the PPS socket, which tells the daemon's users that it is ready.
        std::unique_ptr<zel::zeld::authman::Service> authman;
        if (wanted("authman")) authman = std::make_unique<zel::zeld::authman::Service>(poller, folder);
        zel::zeld::pps::Service pps(poller, folder);
        killServerOn(pps);
        publishDevice(pps);
        publishLocale(pps);
        publishPlatformState(pps, wanted("navigator"));
        zel::zeld::keystore::Service keystore(poller, folder);
        zel::zeld::wmio::Service wmio(poller, pps, folder);
        // The platform services the core's clients talk to, each left out by its name.
        using zel::zeld::standin::Responder;
        struct StandIn {
            char const* name;
            char const* path;
            Responder::Answer answer;
        } const standIns[] = {{"dialog", "/pps/services/dialog/system-control", Responder::dialog()},
                              {"navigator", "/pps/system/navigator/background", Responder::navigator()},
                              {"notify", "/pps/system/notify/control", Responder::notify()}};
        std::vector<std::unique_ptr<Responder>> responders;
        for (StandIn const& standIn : standIns)
            if (wanted(standIn.name))
                responders.push_back(std::make_unique<Responder>(poller, pps, standIn.path, standIn.answer));
        std::unique_ptr<zel::zeld::email::Service> email;
        if (wanted("email")) email = std::make_unique<zel::zeld::email::Service>(poller, pps);
        std::unique_ptr<zel::zeld::push::Service> push;
        if (wanted("push")) push = std::make_unique<zel::zeld::push::Service>(poller, pps, folder);
        std::unique_ptr<zel::zeld::media::Service> media;
        if (wanted("mediacontroller")) media = std::make_unique<zel::zeld::media::Service>(poller, pps);
        std::cerr << "zeld: ready in " << folder << std::endl;
        bool ok = poller.run();
        std::cerr << "zeld: stopped" << std::endl;
        ::close(signalFd);
        return ok ? 0 : 1;
    } catch (std::exception const& e) {
        std::cerr << "zeld: " << e.what() << "\n";
        return 1;
    }
}

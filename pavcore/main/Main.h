// The root component of pavcore: builds the core's services in one fixed order, each from the
// configuration keys read just before it, and takes them down in reverse.
#ifndef PAV_MAIN_MAIN_H
#define PAV_MAIN_MAIN_H

#include "crypto/keystead/Context.h"
#include "pavcore/device/CclClient.h"
#include "runtime/http/Curl.h"
#include "runtime/http/Multi.h"
#include "runtime/main/Main.h"
#include "runtime/navigator/NavigatorClient.h"

#include <functional>
#include <memory>
#include <string>

namespace orv::io {
class AsyncLoop;
}
namespace orv::main {
class Config;
}

namespace pav::channels {
class ChannelVazozizur;
class ProfileVazozizur;
}  // namespace pav::channels
namespace pav::core {
class UiVazozizur;
}
namespace pav::device {
class WmidClient;
}

namespace pav::main {

class Main {
public:
    class Settings;
    class DbSetup;
    class Sockets;
    class ServiceBook;
    // Ends the process at once with the status (a data wipe takes this road).
    using ExitFunction = std::function<void(int)>;

    // The program name is not used; the configuration is read here only, never kept.
    Main(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name, ExitFunction exitFunction);
    ~Main();
    Main(Main const&) = delete;
    Main& operator=(Main const&) = delete;

private:
    orv::io::AsyncLoop& m_loop;
    std::unique_ptr<Settings> m_settings;
    device::CclClient m_metrics;
    std::unique_ptr<DbSetup> m_dbSetup;
    crypto::keystead::ContextHolder m_random;
    orv::http::Curl m_curl;
    orv::http::Multi m_multi;
    orv::navigator::NavigatorClient m_navigator;
    // Until the UI's PPS server is built here, replies of the channels client go nowhere.
    std::unique_ptr<core::UiVazozizur> m_uiVazozizur;
    std::unique_ptr<device::WmidClient> m_wmid;
    std::unique_ptr<channels::ProfileVazozizur> m_profileVazozizur;
    std::unique_ptr<channels::ChannelVazozizur> m_channels;
};

// The frame's factory for pavcore: the root component with an exit function that ends the
// process through exit().
std::unique_ptr<Main> newMain(orv::io::AsyncLoop& loop, orv::main::Config const& config, std::string const& name);

}  // namespace pav::main

template <>
inline std::unique_ptr<pav::main::Main> orv::main::Main::prv_newComponent<pav::main::Main>(io::AsyncLoop& loop,
                                                                                           Config const& config,
                                                                                           std::string const& name) {
    return pav::main::newMain(loop, config, name);
}

#endif

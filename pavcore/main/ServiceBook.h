// The service book management: replaces the transport's service records of the core's content
// types for every configured service GUID and installs the server transport key; a run that fails
// anywhere schedules the next one with a doubling delay.
#ifndef PAV_MAIN_SERVICEBOOK_H
#define PAV_MAIN_SERVICEBOOK_H

#include "pavcore/main/Main.h"
#include "protocol/qmt/wmio/service_record.h"
#include "runtime/algorithm/Liveness.h"
#include "runtime/os/Permissions.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/optional/optional.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace orv::main {
class Config;
}

namespace pav::main {

class Main::ServiceBook {
public:
    // The key's name in the keystore and the length of its stored (scrambled) form.
    static char const* const keyName;
    static constexpr std::size_t keyLength = 23;

    struct Settings {
        bool create = true;
        boost::posix_time::time_duration initialRetryDelay = boost::posix_time::seconds(5);
        boost::posix_time::time_duration maxRetryDelay = boost::posix_time::seconds(3600);
        orv::os::Permissions permissions{0640, UINT32_MAX, UINT32_MAX};
        std::vector<std::string> guids{"PAV_P2P", "PAV_P2P_TPA"};
        bool cmime = false;
        std::string directory = orv::qmt::wmio::service_record::directory;
        // A file with the key's stored form; none: the built-in one.
        boost::optional<std::string> keyFile;

        // "qmt.service_book.*", "qmt.CMIME.experimentalEp2pAddressing" and "qmt.serverKeyFile".
        static Settings read(orv::main::Config const& config);
    };

    // Runs the callback once after the delay, under the name.
    using Schedule = std::function<void(std::function<void()> callback, std::string const& name,
                                        boost::posix_time::time_duration const& delay)>;
    using InstallKey = std::function<orv::qmt::wmio::service_record::KeyResult(
        std::string const& name, unsigned char const* stored, std::size_t length)>;

    // An empty installer installs through the transport's keystore.
    ServiceBook(Settings settings, Schedule schedule, InstallKey installKey = {});
    ~ServiceBook();
    ServiceBook(ServiceBook const&) = delete;
    ServiceBook& operator=(ServiceBook const&) = delete;

    // One run; delay only sets the wait before the next run when this one fails. A run while a
    // retry is pending starts over: the pending retry then does nothing.
    void manage(boost::posix_time::time_duration const& delay);

    // The stored key: the named file's content when it is a private regular file of this user of
    // the right size, else none (logged, never the content).
    static boost::optional<std::string> readKeyFile(std::string const& path);
    // hh:mm:ss, two digits each.
    static std::string printDelay(boost::posix_time::time_duration const& delay);

    Settings const& settings() const { return m_settings; }

private:
    void prv_run(std::uint64_t chain, boost::posix_time::time_duration const& delay);
    void prv_retry(std::uint64_t chain, boost::posix_time::time_duration const& delay);

    Settings const m_settings;
    Schedule m_schedule;
    InstallKey m_installKey;
    orv::algorithm::Liveness<ServiceBook> m_self;
    // The run whose retries go on; an older one's scheduled retry ends there.
    std::uint64_t m_chain = 0;
};

}  // namespace pav::main

#endif

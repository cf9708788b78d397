#include "pavcore/main/ServiceBook.h"

#include "pavcore/core/qmt/ContentType.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/main/Config.h"

#include <boost/filesystem/path.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace pav::main {

namespace {

using boost::posix_time::time_duration;

#define BOOK_LOG(severity) ORV_LOG(severity) << "pav::main::Main: "

// The built-in server transport key, in its stored form.
unsigned char const st_builtInKey[Main::ServiceBook::keyLength] = {0x06, 0xbe, 0xab, 0x3c, 0xb3, 0x43, 0xf2, 0xb5,
                                                                   0xfd, 0x81, 0x3c, 0xdb, 0xe0, 0xf8, 0x7a, 0xf7,
                                                                   0x25, 0x82, 0xc3, 0x37, 0x31, 0xde, 0x00};

struct Record {
    char const* contentType;
    std::uint32_t cm;
    std::uint32_t em;
    bool cmimeOnly;
};

Record const st_records[] = {
    {qmt::ContentType::KeyNego, 2, 1, false},
    {qmt::ContentType::OrvIm, 2, 2, false},
    {qmt::ContentType::Cmime, 1, 1, true},
};

std::string quoted(std::string const& text) { return "\"" + text + "\""; }

}  // namespace

char const* const Main::ServiceBook::keyName = "THELHNGYF";

Main::ServiceBook::Settings Main::ServiceBook::Settings::read(orv::main::Config const& config) {
    using orv::main::oct;
    Settings settings;
    settings.create = config.get<bool>("qmt.service_book.create", 6);
    settings.initialRetryDelay =
        boost::posix_time::seconds(config.get<unsigned>("qmt.service_book.initialRetryDelay", 6));
    settings.maxRetryDelay = boost::posix_time::seconds(config.get<unsigned>("qmt.service_book.maxRetryDelay", 6));
    settings.permissions =
        orv::os::Permissions(config.get<oct<unsigned>>("qmt.service_book.mode", 6), UINT32_MAX, UINT32_MAX);
    settings.guids = config.get<std::vector<std::string>>("qmt.service_book.guid", 6);
    settings.cmime = config.get<bool>("qmt.CMIME.experimentalEp2pAddressing", 6);
    auto found = config.find("qmt.serverKeyFile");
    if (found != config.end() && !found->second.empty()) {
        std::string const file = found->second.as<boost::filesystem::path>().string();
        if (!file.empty()) settings.keyFile = file;
    }
    return settings;
}

Main::ServiceBook::ServiceBook(Settings settings, Schedule schedule, InstallKey installKey)
    : m_settings(std::move(settings)),
      m_schedule(std::move(schedule)),
      m_installKey(installKey ? std::move(installKey) : InstallKey(&orv::qmt::wmio::service_record::addKey)),
      m_self(this) {}

Main::ServiceBook::~ServiceBook() { m_self.end(); }

std::string Main::ServiceBook::printDelay(time_duration const& delay) {
    long const total = delay.total_seconds();
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

boost::optional<std::string> Main::ServiceBook::readKeyFile(std::string const& path) {
    auto refuse = [&path](std::string const& why) {
        BOOK_LOG(2) << "Refusing server key file " << quoted(path) << ": " << why;
        return boost::none;
    };
    int const fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return refuse(std::strerror(errno));
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return refuse(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return refuse("not a regular file");
    if (info.st_uid != ::geteuid()) return refuse("not owned by the service's user");
    if (info.st_mode & 077) return refuse("open to group or others");
    if (info.st_size != off_t(keyLength)) return refuse("not " + std::to_string(keyLength) + " bytes long");
    std::string key(keyLength, '\0');
    std::size_t got = 0;
    while (got < keyLength) {
        ssize_t const n = ::read(fd, &key[got], keyLength - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return refuse(n < 0 ? std::strerror(errno) : "shorter than its size");
        got += std::size_t(n);
    }
    return key;
}

void Main::ServiceBook::manage(time_duration const& delay) { prv_run(++m_chain, delay); }

void Main::ServiceBook::prv_run(std::uint64_t chain, time_duration const& delay) {
    // A later run took over: its retries are the only ones.
    if (chain != m_chain) return;
    Settings const& s = m_settings;
    if (!s.create) {
        BOOK_LOG(5) << "Not managing service book (by configuration)";
        return;
    }
    std::string const types = std::string("KEYNEGO and ORV_IM ") + (s.cmime ? "and CMIME " : "");
    std::string const directory = quoted(s.directory);
    BOOK_LOG(5) << "Seeding service book entries for " << types << "in " << directory;

    bool removed = true;
    for (Record const& record : st_records) {
        if (record.cmimeOnly && !s.cmime) continue;
        int const error = orv::qmt::wmio::service_record::remove(record.contentType, s.directory);
        // No record directory yet means no record to remove.
        if (error != 0 && error != ENOENT) {
            BOOK_LOG(2) << "Couldn't remove all existing " << types << "service records in " << directory << ": "
                        << std::strerror(error);
            removed = false;
            break;
        }
    }
    if (!removed) {
        prv_retry(chain, delay);
        return;
    }

    bool created = true;
    for (std::string const& guid : s.guids) {
        for (Record const& record : st_records) {
            if (record.cmimeOnly && !s.cmime) continue;
            int const error = orv::qmt::wmio::service_record::create(record.contentType, guid, record.cm, record.em,
                                                                     s.permissions, s.directory);
            if (error) {
                BOOK_LOG(2) << "Couldn't create " << types << "service records for guid=" << guid << " in " << directory
                            << ": " << std::strerror(error);
                created = false;
                break;
            }
        }
        if (!created) break;
    }

    BOOK_LOG(6) << "Injecting PAV server QMT key";
    bool installed = false;
    boost::optional<std::string> stored;
    if (s.keyFile)
        stored = readKeyFile(*s.keyFile);
    else
        stored = std::string(reinterpret_cast<char const*>(st_builtInKey), keyLength);
    if (stored) {
        orv::qmt::wmio::service_record::KeyResult const result =
            m_installKey(keyName, reinterpret_cast<unsigned char const*>(stored->data()), stored->size());
        // The key's bytes are gone before anything else is logged.
        std::fill(stored->begin(), stored->end(), '\0');
        installed = result.success;
        if (!installed) BOOK_LOG(2) << "Can't inject PAV server QMT key; error=" << result.code;
    }
    if (installed && created) return;
    prv_retry(chain, delay);
}

void Main::ServiceBook::prv_retry(std::uint64_t chain, time_duration const& delay) {
    Settings const& s = m_settings;
    time_duration const wait = std::max(s.initialRetryDelay, std::min(delay, s.maxRetryDelay));
    BOOK_LOG(5) << "Will retry service book management in " << printDelay(wait);
    time_duration const next = std::min(wait * 2, s.maxRetryDelay);
    m_schedule(
        [self = m_self.weak(), chain, next] {
            if (auto alive = self.lock()) alive->prv_run(chain, next);
        },
        "Service Book", wait);
}

}  // namespace pav::main

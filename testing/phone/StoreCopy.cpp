#include "testing/phone/StoreCopy.h"

#include "testing/phone/Paused.h"

#include <boost/filesystem.hpp>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include <sys/types.h>
#include <unistd.h>

namespace pav::testing::phone {

namespace fs = boost::filesystem;

namespace {

// The other processes with the file open, by their descriptors in /proc.
std::vector<pid_t> holders(fs::path const& file) {
    std::vector<pid_t> found;
    boost::system::error_code error;
    for (fs::directory_iterator process("/proc", error), end; !error && process != end; process.increment(error)) {
        std::string const name = process->path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        pid_t const pid = pid_t(std::stol(name));
        if (pid == ::getpid()) continue;
        boost::system::error_code unreadable;
        for (fs::directory_iterator fd(process->path() / "fd", unreadable); !unreadable && fd != end;
             fd.increment(unreadable)) {
            boost::system::error_code gone;
            if (fs::read_symlink(fd->path(), gone) == file) {
                found.push_back(pid);
                break;
            }
        }
    }
    return found;
}

// Byte by byte: the copy crosses file systems (the store in /dev/shm, the copy in the temporary folder).
bool copied(fs::path const& from, std::string const& to) {
    std::ifstream in(from.string(), std::ios::binary);
    std::string const bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream out(to, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return !in.bad() && in.is_open() && out.good();
}

}  // namespace

StoreCopy::StoreCopy(std::string const& database) {
    fs::path const source = fs::canonical(database);
    m_folder = (fs::temp_directory_path() / fs::unique_path("pav-store-%%%%%%")).string();
    fs::create_directories(m_folder);
    m_path = (fs::path(m_folder) / source.filename()).string();
    bool done = false;
    {
        Paused const paused(holders(source));
        fs::path const journal = source.string() + "-journal";
        done = copied(source, m_path) && (!fs::exists(journal) || copied(journal, m_path + "-journal"));
    }
    if (!done) {
        fs::remove_all(m_folder);
        throw std::runtime_error("cannot copy the store " + database);
    }
}

StoreCopy::~StoreCopy() {
    boost::system::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

}  // namespace pav::testing::phone

#include "pavcore/core/core/DirectoryWhitelist.h"

#include "pavcore/core/core/detail/openNoSymlinks.h"
#include "pavcore/core/core/exceptions.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/ScopedTimer.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <ios>

namespace pav::core {

namespace {
char const* const tag = "pav::core::DirectoryWhitelist";
}  // namespace

// Paths are the user's file names: they stay out of the log lines.

DirectoryWhitelist::SymlinkRules::Chdir::Chdir(SymlinkRules const& rules) {
    ORV_LOG(7) << tag << "::SymlinkRules::Chdir: prefixDir=" << rules.prefixDir;
    try {
        orv::os::OpenFile prefix = detail::openNoSymlinks(rules.prefixDir.string(), O_RDONLY | O_DIRECTORY);
        int fd = prefix.fd();
        if (orv::os::retryTimed("fchdir", [fd] { return ::fchdir(fd); }) != 0) throw orv::os::system_error(errno);
    } catch (orv::os::system_error const& e) {
        ORV_LOG(4) << tag << "::SymlinkRules::Chdir: Can't chdir() to prefix=" << rules.prefixDir
                   << " with O_NOSYMLINK: " << std::strerror(e.code());
        throw;
    }
    std::string link = rules.allowedSymlink.string();
    if (orv::os::retryTimed("chdir", [&] { return ::chdir(link.c_str()); }) != 0) {
        int code = errno;
        ORV_LOG(4) << tag << "::SymlinkRules::Chdir: : Can't chdir() to allowedSymlink: " << std::strerror(code);
        throw orv::os::system_error(code);
    }
}

DirectoryWhitelist::DirectoryWhitelist(std::vector<std::string> const& directories) {
    for (std::string entry : directories) {
        bool symlinkAllowed = !entry.empty() && entry.back() == '!';
        if (symlinkAllowed) entry.pop_back();
        boost::filesystem::path path(entry);
        if (path.filename().empty() || path.filename() == ".") path = path.parent_path();
        if (!path.has_root_directory()) throw init_error("Not absolute path: " + path.string());
        m_directories.push_back(path);
        m_symlinkAllowed.push_back(symlinkAllowed);
    }
}

bool DirectoryWhitelist::isWhitelisted(boost::filesystem::path const& path,
                                       boost::optional<SymlinkRules>& rules) const {
    rules = boost::none;
    if (path.empty() || !path.has_root_directory()) {
        ORV_LOG(4) << tag << ": Path is not absolute";
        return false;
    }
    for (auto const& component : path) {
        if (component == "..") {
            ORV_LOG(4) << tag << ": Path contains illegal component=\"" << component.string() << "\"";
            return false;
        }
    }
    boost::filesystem::path leaf = path.filename();
    if (leaf.empty() || leaf == "." || leaf == ".." || leaf == "/") {
        ORV_LOG(4) << tag << ": Path contains illegal filename leaf";
        return false;
    }
    for (std::size_t i = 0; i < m_directories.size(); ++i) {
        boost::filesystem::path const& entry = m_directories[i];
        if (entry.empty() || !entry.has_root_directory()) continue;
        auto p = path.begin();
        bool matches = true;
        for (auto e = entry.begin(); e != entry.end(); ++e, ++p) {
            if (p == path.end() || *p != *e) {
                matches = false;
                break;
            }
        }
        if (!matches || p == path.end()) continue;
        if (!m_symlinkAllowed[i] || std::next(p) == path.end()) return true;
        SymlinkRules found{entry, *p, {}};
        for (++p; p != path.end(); ++p) found.relativePath /= *p;
        rules = found;
        return true;
    }
    ORV_LOG(4) << tag << ": Path is not in a whitelisted directory";
    return false;
}

orv::os::OpenFile DirectoryWhitelist::open(boost::filesystem::path const& path) const {
    boost::optional<SymlinkRules> rules;
    if (!isWhitelisted(path, rules)) throw orv::os::system_error(EACCES);
    return openSourceFile(path, rules);
}

orv::os::OpenFile DirectoryWhitelist::openSourceFile(boost::filesystem::path const& path,
                                                     boost::optional<SymlinkRules> const& rules) {
    // Non-blocking, so that a FIFO placed where a file was expected cannot stall the service; a
    // regular file reads the same either way.
    int const flags = O_RDONLY | O_NONBLOCK;
    orv::os::OpenFile file;
    if (rules) {
        SymlinkRules::Chdir inside(*rules);
        file = detail::openNoSymlinks(rules->relativePath.string(), flags);
    } else {
        file = detail::openNoSymlinks(path.string(), flags);
    }
    file.m_path = path.string();
    struct stat st;
    int result;
    {
        orv::os::ScopedTimer timer("::fstat");
        result = ::fstat(file.fd(), &st);
    }
    if (result != 0) {
        ORV_LOG(3) << tag << ": Can't stat file: " << std::strerror(errno) << "; refusing to open";
        throw orv::os::system_error(EACCES);
    }
    if (!S_ISREG(st.st_mode)) {
        ORV_LOG(3) << tag << ": Source file is not a regular file (st_mode=0x" << std::hex << st.st_mode << std::dec
                   << "); refusing to open";
        throw orv::os::system_error(EACCES);
    }
    ::fcntl(file.fd(), F_SETFL, ::fcntl(file.fd(), F_GETFL) & ~O_NONBLOCK);
    return file;
}

}  // namespace pav::core

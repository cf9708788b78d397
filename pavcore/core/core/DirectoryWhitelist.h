// Which files the core may read on the user's behalf and where it may place received files.
#ifndef PAV_CORE_DIRECTORYWHITELIST_H
#define PAV_CORE_DIRECTORYWHITELIST_H

#include "runtime/os/OpenFile.h"
#include "runtime/os/SavedCwd.h"

#include <boost/filesystem/path.hpp>
#include <boost/optional/optional.hpp>

#include <string>
#include <vector>

namespace pav::core {

class DirectoryWhitelist {
public:
    // How to reach a path below the one symbolic link a "!" entry allows.
    struct SymlinkRules {
        boost::filesystem::path prefixDir;
        boost::filesystem::path allowedSymlink;
        boost::filesystem::path relativePath;

        // While it lives the working directory is prefixDir/allowedSymlink, prefixDir reached without
        // following links; the previous one comes back when it goes. Throws orv::os::system_error.
        class Chdir {
        public:
            explicit Chdir(SymlinkRules const& rules);
            Chdir(Chdir const&) = delete;
            Chdir& operator=(Chdir const&) = delete;

        private:
            orv::os::SavedCwd m_saved;
        };
    };

    // Absolute directories; a trailing "!" allows one level of symbolic link below the directory.
    // Throws pav::core::init_error "Not absolute path: " + the entry.
    explicit DirectoryWhitelist(std::vector<std::string> const& directories);

    // Never throws; rules are set when the path runs through an allowed link.
    bool isWhitelisted(boost::filesystem::path const& path, boost::optional<SymlinkRules>& rules) const;
    // Throws orv::os::system_error: EACCES when the path is refused, else as openSourceFile.
    orv::os::OpenFile open(boost::filesystem::path const& path) const;
    // A regular file opened read-only without following links but the one the rules allow.
    // Throws orv::os::system_error.
    static orv::os::OpenFile openSourceFile(boost::filesystem::path const& path,
                                            boost::optional<SymlinkRules> const& rules);

    std::vector<boost::filesystem::path> const& directories() const { return m_directories; }

private:
    std::vector<boost::filesystem::path> m_directories;
    std::vector<bool> m_symlinkAllowed;
};

}  // namespace pav::core

#endif

#include "pavcore/core/core/detail/TransferrableFile.h"

#include "pavcore/core/core/detail/UnlinkAt.h"
#include "pavcore/core/core/detail/openNoSymlinks.h"
#include "runtime/io/TimerTask.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/Permissions.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <boost/date_time/posix_time/time_formatters.hpp>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

namespace pav::core::detail {

namespace {

char const* const tag = "pav::core::detail::TransferrableFile";

}  // namespace

#define FILE_LOG(severity) ORV_LOG(severity) << *this

TransferrableFile::TransferrableFile(std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId,
                                     orv::pin::Pin const& peer, std::uint32_t fileId, std::string const& mimeType)
    : TransferrableFile(tag, nullptr, messageId, recordId, pictureId, peer, fileId, mimeType) {}

TransferrableFile::TransferrableFile(char const* className, StatePrinter statePrinter, std::int64_t messageId,
                                     std::int64_t recordId, std::int64_t pictureId, orv::pin::Pin const& peer,
                                     std::uint32_t fileId, std::string const& mimeType)
    : m_recordId(recordId),
      m_pictureId(pictureId),
      m_peer(peer),
      m_fileId(fileId),
      m_messageId(messageId),
      m_mimeType(mimeType),
      m_className(className),
      m_statePrinter(statePrinter) {}

TransferrableFile::~TransferrableFile() {
    if (m_stateTimer) {
        FILE_LOG(6) << ": Cancelling state timeout";
        m_stateTimer->m_cancelled = true;
    }
    unlinkStagingFile();
}

void TransferrableFile::computeChunks(std::uint32_t size, std::uint16_t& chunkCount, std::uint32_t& lastChunkSize) {
    if (size == 0) {
        chunkCount = 1;
        lastChunkSize = 0;
        return;
    }
    chunkCount = static_cast<std::uint16_t>((size + std::uint64_t(st_chunkSize) - 1) / st_chunkSize);
    lastChunkSize = size % st_chunkSize ? size % st_chunkSize : st_chunkSize;
}

bool TransferrableFile::unlinkTemporaryFile(std::string const& path) const {
    if (::unlink(path.c_str()) == 0) return true;
    FILE_LOG(2) << ": Can't unlink temporary file=" << path << ": " << std::strerror(errno);
    return false;
}

bool TransferrableFile::unlinkStagingFile() {
    if (m_stagingPath.empty()) {
        FILE_LOG(6) << ": No staging file to unlink";
        return true;
    }
    FILE_LOG(6) << ": Unlinking staging file";
    if (!unlinkTemporaryFile(m_stagingPath)) return false;
    m_stagingPath.clear();
    return true;
}

int TransferrableFile::copyFile(std::string const& fromName, orv::os::OpenFile const& from, std::string const& toName,
                                orv::os::OpenFile const& to, bool* writeFailed) const {
    int const in = from.fd(), out = to.fd();
    if (writeFailed) *writeFailed = false;
    if (orv::os::retryTimed("::lseek", [in] { return ::lseek(in, 0, SEEK_SET); }) != 0) {
        int code = errno;
        FILE_LOG(2) << ": Can't seek to start of file=" << fromName << ": " << std::strerror(code);
        return code;
    }
    FILE_LOG(5) << ": Starting to copy " << fromName << " to " << toName;
    std::vector<char> buffer(65536);
    for (;;) {
        ssize_t got = orv::os::retryTimed("read", [&] { return ::read(in, buffer.data(), buffer.size()); });
        if (got == 0) {
            FILE_LOG(5) << ": Finished copying file";
            return 0;
        }
        int code = 0;
        if (got < 0) {
            code = errno;
        } else {
            // A full disk writes what fits, then fails the rest with its own errno.
            for (ssize_t done = 0; done < got && !code;) {
                errno = 0;
                ssize_t const put = orv::os::retryTimed(
                    "write", [&] { return ::write(out, buffer.data() + done, std::size_t(got - done)); });
                if (put <= 0)
                    code = put < 0 && errno ? errno : EIO;
                else
                    done += put;
            }
            if (code && writeFailed) *writeFailed = true;
        }
        if (code) {
            FILE_LOG(3) << ": Can't copy from file=" << fromName << " to " << toName << ": " << std::strerror(code);
            return code;
        }
    }
}

bool TransferrableFile::writeEntireFile(std::string const& path, orv::os::Permissions const& permissions,
                                        std::string const& contents,
                                        boost::optional<DirectoryWhitelist::SymlinkRules> const& symlinkRules) {
    // The path is the user's: only the line of a file that can't be created at all names it.
    ORV_LOG(6) << tag << ": Writing entire file of size=" << contents.size();
    try {
        boost::optional<DirectoryWhitelist::SymlinkRules::Chdir> inside;
        boost::filesystem::path local(path);
        if (symlinkRules) {
            inside.emplace(*symlinkRules);
            local = symlinkRules->relativePath;
        }
        boost::filesystem::path parent = local.parent_path();
        orv::os::OpenFile dir = openNoSymlinks(parent.empty() ? "." : parent.string(), O_RDONLY | O_DIRECTORY);
        std::string leaf = local.filename().string();
        std::string temporary;
        int fd = createUniqueAt(dir.fd(), permissions.m_mode, temporary);
        if (fd == -1) throw orv::os::system_error(errno);
        orv::os::ScopedFd file(fd);
        UnlinkAt guard(dir.fd(), temporary);
        if (!permissions.apply(fd)) {
            ORV_LOG(3) << tag << ": Can't set user, group, and permissions for entire file";
            return false;
        }
        errno = 0;
        ssize_t written = orv::os::retryTimed("write", [&] { return ::write(fd, contents.data(), contents.size()); });
        if (written != static_cast<ssize_t>(contents.size()) || ::fdatasync(fd) != 0) {
            ORV_LOG(3) << tag << ": Can't write entire file contents of size=" << contents.size() << ": "
                       << std::strerror(errno ? errno : EIO);
            return false;
        }
        file.release();
        if (orv::os::retryTimed("close", [fd] { return ::close(fd); }) != 0) {
            ORV_LOG(3) << tag << ": Error when closing entire file: " << std::strerror(errno);
            return false;
        }
        if (::renameat(dir.fd(), temporary.c_str(), dir.fd(), leaf.c_str()) != 0) {
            ORV_LOG(3) << tag << ": Can't rename entire file into place: " << std::strerror(errno);
            return false;
        }
        guard.release();
        return true;
    } catch (orv::os::system_error const& e) {
        ORV_LOG(3) << tag << ": Can't create entire file=" << path << ": " << e.what();
        return false;
    }
}

boost::shared_ptr<orv::io::TimerTask> TransferrableFile::setStateTimeout(
    boost::function<void()> const& callback, boost::posix_time::time_duration const& duration) {
    if (m_stateTimer) {
        FILE_LOG(6) << ": Cancelling previous state timeout";
        m_stateTimer->m_cancelled = true;
    }
    m_stateTimer = boost::shared_ptr<orv::io::TimerTask>(new orv::io::TimerTask(
        callback, "TransferrableFile timeout", duration, false, false, orv::io::TimePoint::now()));
    FILE_LOG(6) << ": Timeout from current state will be in " << boost::posix_time::to_simple_string(duration);
    return m_stateTimer;
}

void TransferrableFile::printFields(std::ostream& out) const {
    out << "recordId=" << m_recordId;
    if (m_pictureId != 0) out << " pictureId=" << m_pictureId;
    out << " peer=" << m_peer << " fileId=" << m_fileId;
    if (!m_stagingPath.empty()) out << " " << boost::filesystem::path(m_stagingPath).filename().string();
}

std::ostream& operator<<(std::ostream& out, TransferrableFile const& file) {
    out << file.m_className << "[";
    file.printFields(out);
    if (file.m_statePrinter) {
        out << " ";
        file.m_statePrinter(out, file);
    }
    return out << "]";
}

bool makeStagingFile(std::string const& directory, char const* pattern, std::string& path, int& fd) {
    std::string name = (boost::filesystem::path(directory) / pattern).string();
    mode_t old = ::umask(077);
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    int saved = errno;
    ::umask(old);
    errno = saved;
    if (fd == -1) return false;
    path = name;
    return true;
}

}  // namespace pav::core::detail

namespace pav::core::detail {

int createUniqueAt(int dirFd, unsigned mode, std::string& name) {
    static char const letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = ".pav.";
        for (int i = 0; i < 8; ++i) name += letters[random() % (sizeof letters - 1)];
        int fd = orv::os::retryTimed("open", [&] {
            return ::openat(dirFd, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        });
        if (fd != -1 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace pav::core::detail

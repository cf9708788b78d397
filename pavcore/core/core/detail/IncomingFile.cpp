#include "pavcore/core/core/detail/IncomingFile.h"

#include "pavcore/core/core/detail/UnlinkAt.h"
#include "pavcore/core/core/detail/openNoSymlinks.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/OpenFile.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"
#include "runtime/string/Print.h"

#include <fcntl.h>
#include <unistd.h>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cstring>
#include <new>
#include <ostream>

namespace pav::core::detail {

namespace {

void printState(std::ostream& out, TransferrableFile const& file) {
    out << static_cast<IncomingFile const&>(file).state();
}

}  // namespace

#define FILE_LOG(severity) ORV_LOG(severity) << *this

IncomingFile::IncomingFile(std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId, std::uint32_t kind,
                           orv::pin::Pin const& peer, std::uint32_t fileId, std::string const& mimeType,
                           std::uint32_t fileSize)
    : TransferrableFile("pav::core::detail::IncomingFile", &printState, messageId, recordId, pictureId, peer, fileId,
                        mimeType),
      m_fileSize(fileSize),
      m_permissions(std::uint32_t(-1), std::uint32_t(-1), std::uint32_t(-1)),
      m_lastChunkSize(0),
      m_receivedCount(0),
      m_kind(kind) {}

IncomingFile::State::type IncomingFile::state() const {
    if (m_destinationPath.empty()) return State::Offered;
    return m_receivedCount != m_received.size() ? State::Progressing : State::Completed;
}

bool IncomingFile::accept(std::string const& stagingDirectory, std::string const& destinationPath,
                          orv::os::Permissions const& permissions, boost::optional<std::uint32_t> const& finalSize,
                          boost::optional<DirectoryWhitelist::SymlinkRules> const& symlinkRules) {
    if (state() != State::Offered) {
        FILE_LOG(4) << ": Can't accept transfer that is not still in the Offered state";
        return false;
    }
    if (finalSize) {
        m_fileSize = *finalSize;
        FILE_LOG(5) << ": Final file size=" << m_fileSize << " applied";
    }
    if (m_fileSize > st_maxFileSize) {
        FILE_LOG(4) << ": Incoming file size=" << m_fileSize << " exceeds protocol max=" << st_maxFileSize;
        return false;
    }
    std::string staging;
    int fd;
    if (!makeStagingFile(stagingDirectory, "in.XXXXXXXX", staging, fd)) {
        FILE_LOG(3) << ": Can't create staging file in dir=" << stagingDirectory << ": " << std::strerror(errno);
        return false;
    }
    orv::os::ScopedFd file(fd);
    if (!permissions.apply(fd)) {
        FILE_LOG(3) << ": Can't set user, group, and permissions for staging file=" << staging;
        unlinkTemporaryFile(staging);
        return false;
    }
    if (orv::os::retryTimed("ftruncate", [&] { return ::ftruncate(fd, off_t(m_fileSize)); }) != 0) {
        FILE_LOG(3) << ": Can't pre-size staging file=" << staging << " to size=" << m_fileSize << ": "
                    << std::strerror(errno);
        unlinkTemporaryFile(staging);
        return false;
    }
    file.release();
    if (::close(fd) != 0) {
        FILE_LOG(3) << ": Error when closing pre-sized staging file=" << staging << " to size=" << m_fileSize << ": "
                    << std::strerror(errno);
        unlinkTemporaryFile(staging);
        return false;
    }
    std::uint16_t chunkCount;
    std::uint32_t lastChunkSize;
    computeChunks(m_fileSize, chunkCount, lastChunkSize);
    try {
        m_received.assign(chunkCount, false);
    } catch (std::bad_alloc const& e) {
        FILE_LOG(3) << ": Insufficient memory for chunk bitmap for file size=" << m_fileSize << ": " << e.what();
        unlinkTemporaryFile(staging);
        return false;
    }
    m_lastChunkSize = lastChunkSize;
    m_stagingPath = staging;
    m_destinationPath = destinationPath;
    m_permissions = permissions;
    m_symlinkRules = symlinkRules;
    FILE_LOG(5) << ": Ready to accept file size=" << m_fileSize << " in " << chunkCount
                << " chunk(s); last chunk size=" << m_lastChunkSize;
    return true;
}

bool IncomingFile::receiveChunk(std::uint16_t totalChunks, std::uint16_t sequence, char const* data,
                                std::uint32_t size) {
    if (state() != State::Progressing) {
        FILE_LOG(4) << ": Received chunk before transfer was accepted; failing receive";
        return false;
    }
    if (totalChunks != m_received.size()) {
        FILE_LOG(4) << ": Received chunk with totalChunks=" << totalChunks
                    << " different than expected chunk count=" << m_received.size() << "; failing receive";
        return false;
    }
    if (sequence >= totalChunks) {
        FILE_LOG(4) << ": Received chunk with out-of-range sequence=" << sequence << "; failing receive";
        return false;
    }
    if (sequence == totalChunks - 1) {
        if (size != m_lastChunkSize) {
            FILE_LOG(4) << ": Received invalid last sequence=" << sequence << " chunk size=" << size
                        << " != " << m_lastChunkSize << "; failing receive";
            return false;
        }
    } else if (size != st_chunkSize) {
        FILE_LOG(4) << ": Received invalid sequence=" << sequence << " chunk size=" << size << " != " << st_chunkSize
                    << "; failing receive";
        return false;
    }
    if (m_received[sequence]) {
        FILE_LOG(4) << ": Received duplicate chunk sequence=" << sequence << "; ignoring";
        return true;
    }
    off_t const offset = off_t(st_chunkSize) * sequence;
    FILE_LOG(5) << ": Received " << size << " bytes [" << offset << ", " << (offset + size)
                << ") in sequence=" << sequence;
    try {
        orv::os::OpenFile file = orv::os::open(m_stagingPath, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        int const fd = file.fd();
        if (orv::os::retryTimed("::lseek", [&] { return ::lseek(fd, offset, SEEK_SET); }) == -1) {
            FILE_LOG(3) << ": Can't seek to offset=" << offset << " in staging file=" << m_stagingPath
                        << " to write chunk: " << std::strerror(errno);
            return false;
        }
        errno = 0;
        ssize_t written = orv::os::retryTimed("write", [&] { return ::write(fd, data, size); });
        if (written != ssize_t(size)) {
            FILE_LOG(3) << ": Can't write chunk to staging file=" << m_stagingPath << ": "
                        << std::strerror(errno ? errno : EIO);
            return false;
        }
        file.m_fd.release();
        if (orv::os::retryTimed("close", [fd] { return ::close(fd); }) != 0) {
            FILE_LOG(3) << ": Error on close when writing chunk to staging file=" << m_stagingPath << ": "
                        << std::strerror(errno);
            return false;
        }
    } catch (orv::os::system_error const& e) {
        FILE_LOG(2) << ": Can't re-open staging file=" << m_stagingPath << " to write chunk: " << e.what();
        return false;
    }
    m_received[sequence] = true;
    ++m_receivedCount;
    return true;
}

std::uint32_t IncomingFile::bytesReceived() const {
    if (m_received.empty()) return 0;
    std::uint32_t bytes = m_receivedCount * st_chunkSize;
    if (m_received.back()) bytes -= st_chunkSize - m_lastChunkSize;
    return bytes;
}

bool IncomingFile::moveToDestination() {
    if (state() != State::Completed) {
        FILE_LOG(3) << ": Won't rename file before transfer is Completed";
        return false;
    }
    // The destination is the user's file name: the lines below leave it out.
    try {
        return prv_move();
    } catch (orv::os::system_error const& e) {
        FILE_LOG(2) << ": Can't securely move staging file=" << m_stagingPath << " to destination: " << e.what();
        return false;
    }
}

bool IncomingFile::prv_move() {
    // The destination's folder is reached without links (but the one the rules allow); the file is
    // replaced by a rename, so a failure leaves the previous one as it was.
    boost::optional<DirectoryWhitelist::SymlinkRules::Chdir> inside;
    boost::filesystem::path local(m_destinationPath);
    if (m_symlinkRules) {
        inside.emplace(*m_symlinkRules);
        local = m_symlinkRules->relativePath;
    }
    boost::filesystem::path parent = local.parent_path();
    orv::os::OpenFile dir = openNoSymlinks(parent.empty() ? "." : parent.string(), O_RDONLY | O_DIRECTORY);
    std::string const leaf = local.filename().string();
    if (::renameat(AT_FDCWD, m_stagingPath.c_str(), dir.fd(), leaf.c_str()) == 0) {
        m_stagingPath.clear();
        return true;
    }
    if (errno != EXDEV) {
        FILE_LOG(2) << ": Can't rename staging file=" << m_stagingPath << " to destination: " << std::strerror(errno);
        return false;
    }
    FILE_LOG(5) << ": Must use full copy to move staging file to destination on other filesystem";
    orv::os::OpenFile staging = orv::os::open(m_stagingPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    std::string temporary;
    int fd = createUniqueAt(dir.fd(), m_permissions.m_mode, temporary);
    if (fd == -1) throw orv::os::system_error(errno);
    orv::os::OpenFile target{orv::os::ScopedFd(fd), temporary};
    UnlinkAt guard(dir.fd(), temporary);
    if (m_permissions.m_uid != std::uint32_t(-1) || m_permissions.m_gid != std::uint32_t(-1)) {
        if (::fchown(fd, m_permissions.m_uid, m_permissions.m_gid) != 0) {
            FILE_LOG(3) << ": Can't chown() destination file to uid=" << m_permissions.m_uid
                        << " gid=" << m_permissions.m_gid
                        << "; assuming degenerate file system and ignoring: " << std::strerror(errno);
        }
    }
    int code = copyFile(boost::filesystem::path(m_stagingPath).filename().string(), staging, "destination", target);
    if (code != 0) throw orv::os::system_error(code);
    if (::fdatasync(fd) != 0) throw orv::os::system_error(errno);
    target.m_fd.release();
    if (orv::os::retryTimed("close", [fd] { return ::close(fd); }) != 0) throw orv::os::system_error(errno);
    if (::renameat(dir.fd(), temporary.c_str(), dir.fd(), leaf.c_str()) != 0) throw orv::os::system_error(errno);
    guard.release();
    unlinkStagingFile();
    m_stagingPath.clear();
    return true;
}

std::ostream& operator<<(std::ostream& out, IncomingFile::State::type state) {
    static char const* const names[] = {"Offered", "Progressing", "Completed"};
    if (state < sizeof names / sizeof names[0]) return out << names[state];
    return orv::string::printEnumCode(out, state);
}

}  // namespace pav::core::detail

#include "pavcore/core/core/detail/OutgoingFile.h"

#include "pavcore/core/core/detail/ImageProcessor.h"
#include "pavcore/core/core/detail/fileSize.h"
#include "pavcore/core/core/detail/storageReason.h"
#include "runtime/log/SlogHelper.h"
#include "runtime/os/Permissions.h"
#include "runtime/os/ScopedTimer.h"
#include "runtime/os/Unlinker.h"
#include "runtime/os/exceptions.h"
#include "runtime/os/retry.h"
#include "runtime/string/Print.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <boost/filesystem/path.hpp>
#include <cerrno>
#include <cstring>
#include <ostream>
#include <sstream>
#include <utility>

namespace pav::core::detail {

namespace {

char const* const tag = "pav::core::detail::OutgoingFile";

void printState(std::ostream& out, TransferrableFile const& file) {
    out << static_cast<OutgoingFile const&>(file).state();
}

std::string reasonText(OutgoingFile::AbortReason::type reason) {
    std::ostringstream text;
    text << tag << "::prep_failed[" << reason << "]";
    return text.str();
}

// Pictures above the configured maximum are shrunk to these limits.
ImageProcessor::Rules oversizeRules(std::uint32_t maxSize) { return {1280, 1280, maxSize, {60, 40, 20}}; }

}  // namespace

#define FILE_LOG(severity) ORV_LOG(severity) << *this

OutgoingFile::prep_failed::prep_failed(AbortReason::type failure)
    : std::runtime_error(reasonText(failure)), reason(failure) {}

OutgoingFile::OutgoingFile(std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId,
                           std::uint32_t largePictureRequest, orv::pin::Pin const& peer, std::uint32_t fileId,
                           std::string const& mimeType)
    : TransferrableFile(tag, &printState, messageId, recordId, pictureId, peer, fileId, mimeType),
      m_state(State::Offered),
      m_fileSize(0),
      m_chunkCount(0),
      m_nextOffset(0),
      m_nextSequence(0),
      m_largePictureRequest(pictureId == 0 ? 0 : largePictureRequest),
      m_offerId(0) {}

OutgoingFile::OutgoingFile(ImageProcessor& imageProcessor, std::int64_t messageId, std::int64_t recordId,
                           std::int64_t pictureId, std::uint32_t largePictureRequest, std::string const& sourcePath,
                           Source source, std::string const& stagingDirectory, orv::os::Permissions const& permissions,
                           orv::pin::Pin const& peer, std::uint32_t fileId, std::string const& mimeType,
                           std::uint32_t maxSize)
    : OutgoingFile(messageId, recordId, pictureId, largePictureRequest, peer, fileId, mimeType) {
    prv_prepare(imageProcessor, sourcePath, std::move(source), stagingDirectory, permissions, maxSize);
}

OutgoingFile::OutgoingFile(std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId,
                           std::uint32_t largePictureRequest, orv::pin::Pin const& peer, std::uint32_t fileId,
                           std::string const& mimeType, std::uint32_t fileSize, std::uint16_t chunkCount)
    : OutgoingFile(messageId, recordId, pictureId, largePictureRequest, peer, fileId, mimeType) {
    m_state = State::Sent;
    m_fileSize = m_nextOffset = fileSize;
    m_chunkCount = m_nextSequence = chunkCount;
}

void OutgoingFile::stage(ImageProcessor& imageProcessor, std::string const& sourcePath, Source source,
                         std::string const& stagingDirectory, orv::os::Permissions const& permissions,
                         std::uint32_t maxSize) {
    if (m_state != State::Offered) {
        FILE_LOG(4) << ": Can't stage transfer outside of Offered state";
        throw prep_failed(AbortReason::GeneralFailure);
    }
    if (!m_stagingPath.empty()) {
        FILE_LOG(2) << ": Can't stage transfer that already has a staging file";
        throw prep_failed(AbortReason::GeneralFailure);
    }
    prv_prepare(imageProcessor, sourcePath, std::move(source), stagingDirectory, permissions, maxSize);
    m_interruption = boost::none;
}

// The source is the user's file: its path stays out of the log lines.
void OutgoingFile::prv_prepare(ImageProcessor& imageProcessor, std::string const& sourcePath, Source source,
                               std::string const& stagingDirectory, orv::os::Permissions const& permissions,
                               std::uint32_t maxSize) {
    if (!source) {
        FILE_LOG(2) << ": An open source file must be provided";
        throw prep_failed(AbortReason::GeneralFailure);
    }
    struct stat st;
    int result;
    {
        orv::os::ScopedTimer timer("::fstat");
        result = ::fstat(source->fd(), &st);
    }
    if (result != 0) {
        FILE_LOG(3) << ": Can't determine size of source file: " << std::strerror(errno);
        throw prep_failed(AbortReason::ReadError);
    }
    if (st.st_size < 0 || st.st_size >= (off_t(1) << 32)) {
        FILE_LOG(3) << ": Can't determine size of source file: " << std::strerror(EFBIG);
        throw prep_failed(AbortReason::TooLarge);
    }
    std::uint32_t const sourceSize = std::uint32_t(st.st_size);
    if (!S_ISREG(st.st_mode)) {
        FILE_LOG(3) << ": Source file is not a regular file; refusing to send";
        throw prep_failed(AbortReason::AccessDenied);
    }
    bool const picture = m_pictureId != 0;
    if (!picture && sourceSize > maxSize) {
        FILE_LOG(4) << ": Source file size=" << sourceSize << " exceeds configured max=" << maxSize;
        throw prep_failed(AbortReason::TooLarge);
    }
    std::string staging;
    int fd;
    if (!makeStagingFile(stagingDirectory, "out.XXXXXXXX", staging, fd)) {
        int const code = errno;
        FILE_LOG(3) << ": Can't create staging file in dir=" << stagingDirectory << ": " << std::strerror(code);
        throw prep_failed(isStorageFault(code) ? storageReason(code) : AbortReason::GeneralFailure);
    }
    orv::os::OpenFile stagingFile{orv::os::ScopedFd(fd), staging};
    orv::os::Unlinker removeStaging(staging);
    if (!permissions.apply(stagingFile)) {
        FILE_LOG(3) << ": Can't set user, group, and permissions for staging file=" << staging;
        throw prep_failed(AbortReason::GeneralFailure);
    }
    std::string const stagingName = boost::filesystem::path(staging).filename().string();
    bool converted = false;
    boost::optional<std::string> fittedType;
    if (picture && sourceSize > maxSize) {
        std::string mimeType;
        if (!imageProcessor.fitPicture(stagingName, *source, oversizeRules(maxSize), stagingFile, mimeType,
                                       converted)) {
            FILE_LOG(4) << ": Can't resize file to fit; aborting";
            throw prep_failed(AbortReason::TooLarge);
        }
        fittedType = mimeType;
    }
    if (!converted) {
        bool writeFailed = false;
        if (int const code = copyFile("source", *source, stagingName, stagingFile, &writeFailed))
            throw prep_failed(writeFailed ? storageReason(code) : AbortReason::ReadError);
    }
    std::uint32_t stagingSize;
    if (!detail::fileSize(stagingFile, stagingSize)) {
        FILE_LOG(3) << ": Can't determine size of staging file=" << staging << ": " << std::strerror(errno);
        throw prep_failed(AbortReason::GeneralFailure);
    }
    if (!converted && stagingSize != sourceSize) {
        FILE_LOG(3) << ": File size changed while copying source to " << staging << "; failing";
        throw prep_failed(AbortReason::GeneralFailure);
    }
    if (stagingSize > maxSize) {
        FILE_LOG(4) << ": Staging file=" << staging << " size=" << stagingSize << " exceeds configured max=" << maxSize;
        throw prep_failed(AbortReason::TooLarge);
    }
    fd = stagingFile.m_fd.release();
    if (orv::os::retryTimed("close", [fd] { return ::close(fd); }) != 0) {
        int const code = errno;
        FILE_LOG(3) << ": Error closing " << staging << " after copying from source: " << std::strerror(code);
        throw prep_failed(isStorageFault(code) ? storageReason(code) : AbortReason::GeneralFailure);
    }
    m_fileSize = stagingSize;
    if (fittedType) m_mimeType = *fittedType;
    std::uint32_t lastChunkSize;
    computeChunks(m_fileSize, m_chunkCount, lastChunkSize);
    m_stagingPath = staging;
    removeStaging.release();
}

bool OutgoingFile::acceptedByReceiver() {
    if (m_state != State::Offered) {
        FILE_LOG(4) << ": Can't accept transfer outside of Offered state";
        return false;
    }
    if (m_stagingPath.empty()) {
        FILE_LOG(2) << ": Can't accept transfer without staging file";
        return false;
    }
    prv_setState(State::Progressing);
    FILE_LOG(5) << ": Accepted by receiver";
    return true;
}

OutgoingFile::Accepter OutgoingFile::awaitAcceptance(AbortReason::type why) {
    FILE_LOG(4) << ": This phone's storage interrupted it (abortReason=" << why << "); it waits to be accepted again";
    unlinkStagingFile();
    prv_setState(State::Offered);
    m_fileSize = 0;
    m_chunkCount = 0;
    m_nextOffset = 0;
    m_nextSequence = 0;
    m_inFlight.clear();
    m_sequenceOf.clear();
    m_interruption = why;
    return std::exchange(m_accepter, Accepter());
}

OutgoingFile::InFlight::iterator OutgoingFile::readNextChunk(std::uint16_t& sequence, std::string& data) {
    if (m_state != State::Progressing) {
        FILE_LOG(2) << ": Asked to read next chunk in wrong state!";
        return m_inFlight.end();
    }
    if (m_fileSize == 0) {
        FILE_LOG(5) << ": Sending special zero-length chunk for zero-length file";
        sequence = 0;
        data.clear();
        auto slot = m_inFlight.insert(m_inFlight.end(), 0);
        prv_setState(State::Sent);
        return slot;
    }
    std::uint32_t const n = std::min(st_chunkSize, m_fileSize - m_nextOffset);
    if (!prv_read(m_nextOffset, n, data)) return m_inFlight.end();
    sequence = m_nextSequence++;
    m_nextOffset += n;
    auto slot = m_inFlight.insert(m_inFlight.end(), 0);
    if (m_nextOffset == m_fileSize) prv_setState(State::Sent);
    return slot;
}

bool OutgoingFile::prv_read(std::uint32_t offset, std::uint32_t n, std::string& data) {
    try {
        orv::os::OpenFile file = orv::os::open(m_stagingPath, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        int const fd = file.fd();
        if (orv::os::retryTimed("::lseek", [&] { return ::lseek(fd, off_t(offset), SEEK_SET); }) == -1) {
            FILE_LOG(3) << ": Can't seek to offset=" << offset << " in file=" << m_stagingPath
                        << " to read chunk: " << std::strerror(errno);
            return false;
        }
        std::string chunk(n, '\0');
        ssize_t got = orv::os::retryTimed("read", [&] { return ::read(fd, &chunk[0], n); });
        if (got < 0) {
            FILE_LOG(3) << ": Can't read from offset=" << offset << " in file=" << m_stagingPath
                        << " to read chunk: " << std::strerror(errno);
            return false;
        }
        if (got != ssize_t(n)) {
            FILE_LOG(3) << ": Detected file shrinkage: only read " << got << " bytes from offset=" << offset
                        << " from file=" << m_stagingPath << " when reading chunk; failing";
            return false;
        }
        data.swap(chunk);
        return true;
    } catch (orv::os::system_error const& e) {
        FILE_LOG(3) << ": Can't open file=" << m_stagingPath << ": " << e.what();
        return false;
    }
}

void OutgoingFile::sentAs(std::uint32_t messageId, std::uint16_t sequence) { m_sequenceOf[messageId] = sequence; }

std::vector<std::uint16_t> OutgoingFile::takeUnreported() {
    std::vector<std::uint16_t> sequences;
    for (std::uint32_t const id : m_inFlight) {
        auto const known = m_sequenceOf.find(id);
        if (known != m_sequenceOf.end()) sequences.push_back(known->second);
    }
    std::sort(sequences.begin(), sequences.end());
    m_inFlight.clear();
    m_sequenceOf.clear();
    return sequences;
}

OutgoingFile::InFlight::iterator OutgoingFile::readChunkAgain(std::uint16_t sequence, std::string& data) {
    bool const readBefore = m_fileSize == 0 ? sequence == 0 && m_state == State::Sent : sequence < m_nextSequence;
    if ((m_state != State::Progressing && m_state != State::Sent) || !readBefore) {
        FILE_LOG(2) << ": Asked to read chunk sequence=" << sequence << " again in wrong state!";
        return m_inFlight.end();
    }
    std::uint32_t const offset = st_chunkSize * sequence;
    if (m_fileSize == 0)
        data.clear();
    else if (!prv_read(offset, std::min(st_chunkSize, m_fileSize - offset), data))
        return m_inFlight.end();
    return m_inFlight.insert(m_inFlight.end(), 0);
}

bool OutgoingFile::deliveryReported(std::uint32_t messageId) {
    std::size_t before = m_inFlight.size();
    m_inFlight.remove(messageId);
    m_sequenceOf.erase(messageId);
    std::size_t removed = before - m_inFlight.size();
    if (removed == 0) return false;
    FILE_LOG(6) << ": " << removed << " chunk(s) delivery reported by QMT id=" << messageId;
    return true;
}

void OutgoingFile::offeredAs(std::shared_ptr<orv::orv_im::FileTransferBlob const> request, std::uint32_t messageId) {
    m_offer = std::move(request);
    m_offerId = messageId;
}

bool OutgoingFile::offerReported(std::uint32_t messageId) {
    if (messageId == 0 || messageId != m_offerId) return false;
    m_offer.reset();
    m_offerId = 0;
    return true;
}

std::shared_ptr<orv::orv_im::FileTransferBlob const> OutgoingFile::unreportedOffer() const {
    if (m_state != State::Offered) return nullptr;
    return m_offer;
}

bool OutgoingFile::receivedByReceiver() {
    if (m_state != State::Sent) {
        FILE_LOG(4) << ": Can't mark transfer as received outside of Sent state";
        return false;
    }
    prv_setState(State::Completed);
    FILE_LOG(5) << ": Completely received by receiver";
    unlinkStagingFile();
    return true;
}

OutgoingFile::Source OutgoingFile::openSource(std::string const& path,
                                              boost::optional<DirectoryWhitelist::SymlinkRules> const& symlinkRules) {
    try {
        return std::make_unique<orv::os::OpenFile>(DirectoryWhitelist::openSourceFile(path, symlinkRules));
    } catch (orv::os::system_error const& e) {
        ORV_LOG(3) << tag << ": Can't open source file: " << e.what();
        switch (e.code()) {
        case ENOENT: throw prep_failed(AbortReason::FileNotFound);
        case EACCES:
        case ELOOP: throw prep_failed(AbortReason::AccessDenied);
        default: throw prep_failed(AbortReason::ReadError);
        }
    }
}

void OutgoingFile::readForDatagram(std::string& data, orv::os::OpenFile const& source, std::string const& path,
                                   std::uint32_t size) {
    // The path is the user's: it stays out of the log lines.
    if (size > st_chunkSize) {
        ORV_LOG(5) << tag << ": Can't send too large file of size=" << size << " (> " << st_chunkSize
                   << ") as datagram";
        throw prep_failed(AbortReason::TooLarge);
    }
    int const fd = source.fd();
    if (orv::os::retryTimed("::lseek", [fd] { return ::lseek(fd, 0, SEEK_SET); }) != 0) {
        ORV_LOG(2) << tag << ": Can't seek to beginning of file: " << std::strerror(errno);
        throw prep_failed(AbortReason::ReadError);
    }
    std::string bytes;
    if (!orv::os::readExactly(source, bytes, size)) {
        ORV_LOG(2) << tag << ": Can't read " << size << " bytes from file: " << std::strerror(errno);
        throw prep_failed(AbortReason::ReadError);
    }
    std::uint32_t current;
    if (!detail::fileSize(source, current)) {
        int code = errno;
        ORV_LOG(2) << tag << ": Refusing to send file; Cannot confirm file size: " << std::strerror(code);
        throw prep_failed(code == EFBIG ? AbortReason::TooLarge : AbortReason::ReadError);
    }
    if (current != size) {
        ORV_LOG(2) << tag << ": Refusing to send file changed size (" << size << " != " << current
                   << ") while reading contents; refusing to send";
        throw prep_failed(AbortReason::ReadError);
    }
    data.swap(bytes);
}

void OutgoingFile::splitIntoChunks(std::string const& data, std::vector<std::string>& chunks) {
    if (data.empty()) {
        chunks.emplace_back();
        return;
    }
    for (std::size_t at = 0; at < data.size(); at += st_chunkSize) chunks.push_back(data.substr(at, st_chunkSize));
}

void OutgoingFile::prv_setState(State::type state) {
    FILE_LOG(6) << ": Changing to state=" << state;
    m_state = state;
}

std::ostream& operator<<(std::ostream& out, OutgoingFile::State::type state) {
    static char const* const names[] = {"Offered", "Progressing", "Sent", "Completed"};
    if (state < sizeof names / sizeof names[0]) return out << names[state];
    return orv::string::printEnumCode(out, state);
}

}  // namespace pav::core::detail

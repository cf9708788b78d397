// What incoming and outgoing transfer files share: identity, staging file, state time-out, chunk
// arithmetic and the file operations of both sides.
#ifndef PAV_CORE_DETAIL_TRANSFERRABLEFILE_H
#define PAV_CORE_DETAIL_TRANSFERRABLEFILE_H

#include "pavcore/core/core/DirectoryWhitelist.h"
#include "runtime/pin/Pin.h"

#include <boost/date_time/posix_time/posix_time_duration.hpp>
#include <boost/function.hpp>
#include <boost/optional/optional.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <iosfwd>
#include <string>

namespace orv::io {
class TimerTask;
}
namespace orv::os {
class Permissions;
struct OpenFile;
}  // namespace orv::os

namespace pav::core::detail {

class TransferrableFile {
public:
    static constexpr std::uint32_t st_chunkSize = 15360;
    // 16383 chunks.
    static constexpr std::uint32_t st_maxFileSize = 251642880;

    TransferrableFile(std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId, orv::pin::Pin const& peer,
                      std::uint32_t fileId, std::string const& mimeType);
    // Cancels the state time-out and removes the staging file.
    ~TransferrableFile();
    TransferrableFile(TransferrableFile const&) = delete;
    TransferrableFile& operator=(TransferrableFile const&) = delete;

    // A zero-length file still travels as one, empty, chunk.
    static void computeChunks(std::uint32_t size, std::uint16_t& chunkCount, std::uint32_t& lastChunkSize);

    bool unlinkTemporaryFile(std::string const& path) const;
    // True when there is no staging file afterwards.
    bool unlinkStagingFile();
    // Copies from's whole content to to's position; 0, or the errno of the first failing step, and
    // in writeFailed whether that step wrote to (a short write goes on with the rest). The names
    // appear in log lines only.
    int copyFile(std::string const& fromName, orv::os::OpenFile const& from, std::string const& toName,
                 orv::os::OpenFile const& to, bool* writeFailed = nullptr) const;
    // Replaces the file at path with exactly contents, through a temporary file in the same folder,
    // so that a failure leaves the previous file, and no partial one, behind.
    static bool writeEntireFile(std::string const& path, orv::os::Permissions const& permissions,
                                std::string const& contents,
                                boost::optional<DirectoryWhitelist::SymlinkRules> const& symlinkRules);
    // Cancels the previous time-out; the caller schedules the returned task.
    boost::shared_ptr<orv::io::TimerTask> setStateTimeout(boost::function<void()> const& callback,
                                                          boost::posix_time::time_duration const& duration);

    void printFields(std::ostream& out) const;

    std::int64_t recordId() const { return m_recordId; }
    std::int64_t pictureId() const { return m_pictureId; }
    orv::pin::Pin const& peer() const { return m_peer; }
    std::uint32_t fileId() const { return m_fileId; }
    std::int64_t messageId() const { return m_messageId; }
    std::string const& mimeType() const { return m_mimeType; }
    std::string const& stagingPath() const { return m_stagingPath; }
    boost::shared_ptr<orv::io::TimerTask> const& stateTimer() const { return m_stateTimer; }

protected:
    // The derived class's name, and what prints its state after the fields.
    using StatePrinter = void (*)(std::ostream& out, TransferrableFile const& file);
    TransferrableFile(char const* className, StatePrinter statePrinter, std::int64_t messageId, std::int64_t recordId,
                      std::int64_t pictureId, orv::pin::Pin const& peer, std::uint32_t fileId,
                      std::string const& mimeType);

    std::int64_t m_recordId;
    std::int64_t m_pictureId;
    orv::pin::Pin m_peer;
    std::uint32_t m_fileId;
    std::int64_t m_messageId;
    std::string m_mimeType;
    std::string m_stagingPath;
    boost::shared_ptr<orv::io::TimerTask> m_stateTimer;

private:
    friend std::ostream& operator<<(std::ostream& out, TransferrableFile const& file);
    char const* m_className;
    StatePrinter m_statePrinter;
};

std::ostream& operator<<(std::ostream& out, TransferrableFile const& file);

// Creates a staging file from directory/pattern (mkstemp, owner-only); its path, or false with errno.
bool makeStagingFile(std::string const& directory, char const* pattern, std::string& path, int& fd);
// Creates a fresh hidden file in an open directory, exclusively and without following links, for
// writing; its descriptor and name, or -1 with errno.
int createUniqueAt(int dirFd, unsigned mode, std::string& name);

}  // namespace pav::core::detail

#endif

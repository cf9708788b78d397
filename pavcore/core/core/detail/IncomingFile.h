// One file a peer sends to this phone in chunks.
#ifndef PAV_CORE_DETAIL_INCOMINGFILE_H
#define PAV_CORE_DETAIL_INCOMINGFILE_H

#include "pavcore/core/core/detail/TransferrableFile.h"
#include "runtime/os/Permissions.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace pav::core::detail {

class IncomingFile : public TransferrableFile {
public:
    struct State {
        enum type : std::uint32_t { Offered = 0, Progressing = 1, Completed = 2 };
    };

    IncomingFile(std::int64_t messageId, std::int64_t recordId, std::int64_t pictureId, std::uint32_t kind,
                 orv::pin::Pin const& peer, std::uint32_t fileId, std::string const& mimeType, std::uint32_t fileSize);

    State::type state() const;
    // Creates the staging file at full size; the destination was checked against the whitelist.
    bool accept(std::string const& stagingDirectory, std::string const& destinationPath,
                orv::os::Permissions const& permissions, boost::optional<std::uint32_t> const& finalSize,
                boost::optional<DirectoryWhitelist::SymlinkRules> const& symlinkRules);
    // True when written or a duplicate; false refuses the chunk and the transfer should fail.
    bool receiveChunk(std::uint16_t totalChunks, std::uint16_t sequence, char const* data, std::uint32_t size);
    std::uint32_t bytesReceived() const;
    // Moves the complete file into place; a failure leaves any previous destination file as it was.
    bool moveToDestination();

    std::uint32_t fileSize() const { return m_fileSize; }
    std::string const& destinationPath() const { return m_destinationPath; }
    orv::os::Permissions const& permissions() const { return m_permissions; }
    boost::optional<DirectoryWhitelist::SymlinkRules> const& symlinkRules() const { return m_symlinkRules; }
    std::vector<bool> const& received() const { return m_received; }
    std::uint32_t lastChunkSize() const { return m_lastChunkSize; }
    std::uint32_t receivedCount() const { return m_receivedCount; }
    std::uint32_t kind() const { return m_kind; }

private:
    bool prv_move();

    std::uint32_t m_fileSize;
    std::string m_destinationPath;
    orv::os::Permissions m_permissions;
    boost::optional<DirectoryWhitelist::SymlinkRules> m_symlinkRules;
    std::vector<bool> m_received;
    std::uint32_t m_lastChunkSize;
    std::uint32_t m_receivedCount;
    std::uint32_t m_kind;
};

std::ostream& operator<<(std::ostream& out, IncomingFile::State::type state);

}  // namespace pav::core::detail

#endif

#include "platform/pps/parts.h"

#include "platform/pps/client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <sstream>

namespace zel::pps {

namespace {

std::string prv_name(std::string const& path) { return path.substr(path.rfind('/') + 1); }

// The lines of one part, without its text.
std::string prv_partHead(std::string const& seq, std::size_t n) {
    return "seq:n:" + seq + "\npart:n:" + std::to_string(n) + "\ntext::";
}

// The object's whole text, read once; empty when it can't be. zeld sends it right after its answer
// to the open, which may come first.
std::string prv_read(std::string const& folder, std::string const& path) {
    int const fd = openIn(folder, path.c_str(), O_RDONLY);
    if (fd < 0) return std::string();
    std::string text(maxFrameSize + 1, '\0');
    pollfd waiting{fd, POLLIN, 0};
    ssize_t const n = ::poll(&waiting, 1, 10000) == 1 ? ::recv(fd, text.data(), maxFrameSize, MSG_DONTWAIT) : -1;
    ::close(fd);
    text.resize(n > 0 ? std::size_t(n) : 0);
    return text;
}

}  // namespace

std::string partPath(std::string const& path, std::size_t n) { return path + "." + std::to_string(n); }

std::size_t objectSize(std::string const& path, std::string const& lines) {
    return prv_name(path).size() + 2 + lines.size();
}

std::vector<std::string> partFrames(std::string const& path, std::string const& seq, std::string const& text) {
    std::vector<std::string> frames;
    for (std::size_t from = 0; from < text.size();) {
        std::string const head = prv_partHead(seq, frames.size() + 1);
        std::size_t const room = maxFrameSize - objectSize(partPath(path, frames.size() + 1), head + "\n");
        std::size_t cut = std::min(text.size(), from + room);
        // A UTF-8 character's continuation bytes stay with its first.
        while (cut < text.size() && cut > from && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        frames.push_back(head + text.substr(from, cut - from) + "\n");
        from = cut;
    }
    return frames;
}

bool attributeOf(std::string const& text, std::string const& name, std::string* value) {
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.compare(0, name.size() + 1, name + ":") != 0) continue;
        std::size_t const type = line.find(':', name.size() + 1);
        if (type == std::string::npos) continue;
        *value = line.substr(type + 1);
        return true;
    }
    return false;
}

bool readParts(std::string const& folder, std::string const& path, std::string const& seq, std::size_t count,
               std::string* text) {
    std::string joined;
    for (std::size_t n = 1; n <= count; ++n) {
        std::string const part = prv_read(folder, partPath(path, n));
        std::string partSeq, number, piece;
        if (!attributeOf(part, "seq", &partSeq) || partSeq != seq || !attributeOf(part, "part", &number) ||
            number != std::to_string(n) || !attributeOf(part, "text", &piece))
            return false;
        joined += piece;
    }
    *text = std::move(joined);
    return true;
}

}  // namespace zel::pps

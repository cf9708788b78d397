// One PPS object kept by zeld: its attributes, owner, mode and the connections attached to it.
#ifndef ZEL_ZELD_PPS_OBJECT_H
#define ZEL_ZELD_PPS_OBJECT_H

#include "platform/zeld/pps/KeptFrames.h"

#include <sys/types.h>
#include <set>
#include <string>
#include <vector>

namespace zel::zeld::pps {

class Peer;

struct Attribute {
    std::string name;
    std::string encoding;
    std::string value;
    bool noPersist = false;
    bool listItem = false;

    bool operator==(Attribute const& other) const;
};

// "[n]", "[i]", "[ni]" or nothing, then name:encoding:value and a newline.
void appendLine(std::string& out, Attribute const& attribute);

class Object {
public:
    Object(std::string path, unsigned mode, uid_t uid, gid_t gid);

    std::string const& path() const { return m_path; }
    std::string const& name() const { return m_name; }
    unsigned mode() const { return m_mode; }
    uid_t uid() const { return m_uid; }
    gid_t gid() const { return m_gid; }
    std::vector<Attribute> const& attributes() const { return m_attributes; }

    // "@name\n" and one line per attribute.
    std::string fullText() const;
    // Applies the attribute lines of a written frame (object lines are skipped) and sets delta to the
    // lines that changed the object, deletions as "-name::" (empty when nothing changed). Returns 0,
    // EINVAL for a line that does not parse, or EFBIG when the object's text or the change would pass
    // limit bytes (readers get either as one frame); on an error nothing changes.
    int apply(std::string const& frame, std::size_t limit, std::string& delta);
    // Size of fullText().
    std::size_t fullSize() const;
    // Drops every attribute; false when there were none.
    bool truncate();

    // Read, write access for the credentials by the owner, group and other bits.
    bool allows(uid_t uid, std::vector<gid_t> const& groups, bool read, bool write) const;

    // Server mode: set once a server opened the object; the server, while attached.
    bool m_serverMode = false;
    Peer* m_server = nullptr;
    // Every other connection on the object, in the order they came.
    std::vector<Peer*> m_peers;
    // Client frames are kept until the server handled them (set by the last server that opened).
    bool m_keeps = false;
    KeptFrames m_kept;
    // The clients the attached server was told of and not yet of their end.
    std::set<std::string> m_announced;

private:
    std::size_t prv_sizeOf(std::vector<Attribute> const& attributes) const;

    std::string m_path;
    std::string m_name;
    unsigned m_mode;
    uid_t m_uid;
    gid_t m_gid;
    std::vector<Attribute> m_attributes;
};

}  // namespace zel::zeld::pps

#endif

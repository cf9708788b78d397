#include "platform/zeld/pps/Object.h"

#include "platform/pps/ppsparse.h"

#include <algorithm>
#include <cerrno>

namespace zel::zeld::pps {

bool Attribute::operator==(Attribute const& other) const {
    return name == other.name && encoding == other.encoding && value == other.value && noPersist == other.noPersist &&
           listItem == other.listItem;
}

void appendLine(std::string& out, Attribute const& attribute) {
    if (attribute.noPersist || attribute.listItem) {
        out += '[';
        if (attribute.noPersist) out += 'n';
        if (attribute.listItem) out += 'i';
        out += ']';
    }
    out += attribute.name;
    out += ':';
    out += attribute.encoding;
    out += ':';
    out += attribute.value;
    out += '\n';
}

std::size_t Object::prv_sizeOf(std::vector<Attribute> const& attributes) const {
    std::size_t size = m_name.size() + 2;
    for (auto const& a : attributes)
        size += a.name.size() + a.encoding.size() + a.value.size() + 3 + (a.noPersist || a.listItem ? 2 : 0) +
                (a.noPersist ? 1 : 0) + (a.listItem ? 1 : 0);
    return size;
}

Object::Object(std::string path, unsigned mode, uid_t uid, gid_t gid)
    : m_path(std::move(path)), m_mode(mode & 07777), m_uid(uid), m_gid(gid) {
    m_name = m_path.substr(m_path.rfind('/') + 1);
    // A folder's special object (".all") is named after its folder in frames: "@.all" would read
    // as an empty name with a client id.
    if (!m_name.empty() && m_name[0] == '.') {
        std::size_t const end = m_path.rfind('/');
        std::size_t const start = end == 0 || end == std::string::npos ? 0 : m_path.rfind('/', end - 1) + 1;
        if (end != std::string::npos && end > start) m_name = m_path.substr(start, end - start);
    }
}

std::string Object::fullText() const {
    std::string out = "@" + m_name + "\n";
    for (auto const& attribute : m_attributes) appendLine(out, attribute);
    return out;
}

int Object::apply(std::string const& frame, std::size_t limit, std::string& delta) {
    delta.clear();
    // Parsed and applied to a copy first, so a bad line or an oversized result leaves the object as it was.
    struct Change {
        bool remove;
        Attribute attribute;
        unsigned optionMask;
    };
    std::vector<Change> changes;
    std::string text = frame;
    char* cursor = text.data();
    pps_attrib_t info;
    for (;;) {
        int status = ppsparse(&cursor, nullptr, nullptr, &info, 0);
        if (status == PPS_END) break;
        if (status == PPS_ATTRIBUTE || status == PPS_ATTRIBUTE_DELETED) {
            if (!info.attr_name || !*info.attr_name) return EINVAL;
            Change change{status == PPS_ATTRIBUTE_DELETED, {}, info.option_mask};
            change.attribute.name = info.attr_name;
            change.attribute.encoding = info.encoding ? info.encoding : "";
            change.attribute.value = info.value ? info.value : "";
            change.attribute.noPersist = info.options & PPS_NOPERSIST;
            change.attribute.listItem = info.options & PPS_ITEM;
            changes.push_back(std::move(change));
        } else if (status < 0) {
            return EINVAL;
        }
    }
    if (changes.empty()) return 0;

    std::vector<Attribute> next = m_attributes;
    for (auto& change : changes) {
        auto it =
            std::find_if(next.begin(), next.end(), [&](Attribute const& a) { return a.name == change.attribute.name; });
        if (change.remove) {
            if (it == next.end()) continue;
            next.erase(it);
            delta += "-" + change.attribute.name + "::\n";
            continue;
        }
        Attribute attribute = std::move(change.attribute);
        // Options not named in the line keep their earlier state.
        if (it != next.end()) {
            if (!(change.optionMask & PPS_NOPERSIST)) attribute.noPersist = it->noPersist;
            if (!(change.optionMask & PPS_ITEM)) attribute.listItem = it->listItem;
            if (*it == attribute) continue;
            *it = attribute;
        } else {
            next.push_back(attribute);
        }
        appendLine(delta, attribute);
    }
    if (delta.empty()) return 0;
    std::size_t const header = m_name.size() + 2;
    if (header + delta.size() > limit || prv_sizeOf(next) > limit) {
        delta.clear();
        return EFBIG;
    }
    m_attributes.swap(next);
    return 0;
}

std::size_t Object::fullSize() const { return prv_sizeOf(m_attributes); }

bool Object::truncate() {
    bool had = !m_attributes.empty();
    m_attributes.clear();
    return had;
}

bool Object::allows(uid_t uid, std::vector<gid_t> const& groups, bool read, bool write) const {
    unsigned bits;
    if (uid == m_uid)
        bits = (m_mode >> 6) & 7;
    else if (std::find(groups.begin(), groups.end(), m_gid) != groups.end())
        bits = (m_mode >> 3) & 7;
    else
        bits = m_mode & 7;
    return (!read || (bits & 4)) && (!write || (bits & 2));
}

}  // namespace zel::zeld::pps

#include "platform/zeld/pps/Object.h"

#include "platform/pps/ppsparse.h"

#include <algorithm>

namespace zel::zeld::pps {

bool Attribute::operator==(Attribute const& other) const {
    return name == other.name && encoding == other.encoding && value == other.value &&
           noPersist == other.noPersist && listItem == other.listItem;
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

Object::Object(std::string path, unsigned mode, uid_t uid, gid_t gid)
    : m_path(std::move(path)), m_mode(mode & 07777), m_uid(uid), m_gid(gid) {
    m_name = m_path.substr(m_path.rfind('/') + 1);
}

std::string Object::fullText() const {
    std::string out = "@" + m_name + "\n";
    for (auto const& attribute : m_attributes) appendLine(out, attribute);
    return out;
}

std::string Object::apply(std::string const& frame, bool& bad) {
    bad = false;
    // Parsed first, applied after, so a bad line leaves the object as it was.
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
            if (!info.attr_name || !*info.attr_name) {
                bad = true;
                return {};
            }
            Change change{status == PPS_ATTRIBUTE_DELETED, {}, info.option_mask};
            change.attribute.name = info.attr_name;
            change.attribute.encoding = info.encoding ? info.encoding : "";
            change.attribute.value = info.value ? info.value : "";
            change.attribute.noPersist = info.options & PPS_NOPERSIST;
            change.attribute.listItem = info.options & PPS_ITEM;
            changes.push_back(std::move(change));
        } else if (status < 0) {
            bad = true;
            return {};
        }
    }

    std::string delta;
    for (auto& change : changes) {
        auto it = std::find_if(m_attributes.begin(), m_attributes.end(),
                               [&](Attribute const& a) { return a.name == change.attribute.name; });
        if (change.remove) {
            if (it == m_attributes.end()) continue;
            m_attributes.erase(it);
            delta += "-" + change.attribute.name + "::\n";
            continue;
        }
        Attribute next = change.attribute;
        // Options not named in the line keep their earlier state.
        if (it != m_attributes.end()) {
            if (!(change.optionMask & PPS_NOPERSIST)) next.noPersist = it->noPersist;
            if (!(change.optionMask & PPS_ITEM)) next.listItem = it->listItem;
            if (*it == next) continue;
            *it = next;
        } else {
            m_attributes.push_back(next);
        }
        appendLine(delta, next);
    }
    return delta;
}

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

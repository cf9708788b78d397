#include "wmgroups/device/PpsProfileSubscriber.h"

#include "runtime/log/SlogHelper.h"
#include "runtime/pps/Attribute.h"
#include "runtime/pps/Object.h"
#include "wmgroups/core/Profile.h"
#include "wmgroups/utils/print.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>

namespace tuq::device {

namespace {

#define PROFILE_LOG(severity) ORV_LOG(severity) << *this

// Signed 64-bit decimal with an optional sign; none for any other text.
bool parseRegistrationId(std::string const& text, std::int64_t& out) {
    std::size_t const digits = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (digits == text.size()) return false;
    for (std::size_t i = digits; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    errno = 0;
    long long const value = std::strtoll(text.c_str(), nullptr, 10);
    if (errno == ERANGE) return false;
    out = value;
    return true;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at the position, or -1.
long fourHex(std::string const& text, std::size_t at) {
    if (at + 4 > text.size()) return -1;
    long value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        int const digit = hexValue(text[i]);
        if (digit < 0) return -1;
        value = value * 16 + digit;
    }
    return value;
}

void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

}  // namespace

PpsProfileSubscriber::PpsProfileSubscriber(orv::io::AsyncLoop& loop, orv::pps::Path const& path,
                                           orv::os::Permissions const& permissions, core::Profile& profile,
                                           Callback callback)
    : core::ProfileSubscriber(profile, std::move(callback)),
      orv::pps::Connection(loop, path, orv::pps::File::Mode::Read, permissions, orv::pps::ConnectionOptions()) {
    // Frames carry the encrypted registration key: below every log threshold, 0 to 7.
    setFrameLogLevel(8);
}

PpsProfileSubscriber::~PpsProfileSubscriber() {
    close();
    pro_clearCallback();
}

void PpsProfileSubscriber::print(std::ostream& out) const {
    out << "TUQ::device::PpsProfileSubscriber[";
    pro_printDetails(out);
    out << "]";
}

std::string PpsProfileSubscriber::unescape(std::string const& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        char const c = text[++i];
        switch (c) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'u': {
            long cp = fourHex(text, i + 1);
            if (cp < 0) {
                out += c;
                break;
            }
            i += 4;
            if (cp >= 0xD800 && cp < 0xDC00 && i + 2 < text.size() && text[i + 1] == '\\' && text[i + 2] == 'u') {
                long const low = fourHex(text, i + 3);
                if (low >= 0xDC00 && low < 0xE000) {
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    i += 6;
                }
            }
            appendUtf8(out, static_cast<unsigned long>(cp));
            break;
        }
        default: out += c; break;
        }
    }
    return out;
}

void PpsProfileSubscriber::pro_handleFrame(orv::pps::Object const& object) {
    PROFILE_LOG(6) << ": pro_handleFrame()";
    core::Profile const& profile = pro_profile();
    std::int64_t registrationId = profile.m_registrationId;
    std::string encryptedKey = profile.m_encryptedRegistrationKey;
    std::string displayName = profile.m_displayName;
    std::string personalMessage = profile.m_personalMessage;
    std::string avatarHash = profile.m_avatarHash;
    std::string avatarFile = profile.m_avatarFile;
    std::string setupState = profile.m_setupState;
    bool blocked = profile.m_blocked;
    std::string migrationPin;
    for (auto const& attribute : object.m_attributes) {
        std::string const& name = attribute->m_name;
        std::string const& value = attribute->m_value;
        // The key and the registration id stay out of the log.
        bool const secret = name == "encryptedRegistrationKey";
        PROFILE_LOG(6) << ": name=" << name << " value=" << (secret ? std::string("(redacted)") : value);
        if (name == "registrationId") {
            // A text that is no number keeps the stored id: only a real id may wipe the groups. An
            // empty one is the core's profile before its registration: nothing to warn of.
            if (!parseRegistrationId(value, registrationId) && !value.empty())
                PROFILE_LOG(3) << ": registrationId is not a number, kept " << registrationId;
        } else if (name == "encryptedRegistrationKey") {
            encryptedKey = value;
        } else if (name == "displayName") {
            displayName = unescape(value);
        } else if (name == "personalMessage") {
            personalMessage = unescape(value);
        } else if (name == "avatarHash") {
            avatarHash = value;
        } else if (name == "avatarFile") {
            avatarFile = value;
        } else if (name == "setupState") {
            setupState = value;
        } else if (name == "blocked") {
            blocked = value == "true";
        } else if (name == "migrationPin") {
            migrationPin = value;
        }
    }
    update(registrationId, encryptedKey, displayName, personalMessage, avatarHash, avatarFile, setupState, blocked,
           migrationPin);
}

}  // namespace tuq::device

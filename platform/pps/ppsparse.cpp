#include "platform/pps/ppsparse.h"

#include <cstring>

namespace {

struct Prefix {
    char mark;
    int status;
    int flags;
};

// Object-line marks before "@".
constexpr Prefix prefixes[] = {
    {'+', PPS_OBJECT_CREATED, 0},  {'-', PPS_OBJECT_DELETED, 0}, {'#', PPS_OBJECT_TRUNCATED, 0},
    {'*', PPS_OBJECT, PPS_PURGED}, {'|', PPS_DELTA_PURGED, 0},
};

// Reads "n", "-n", "i", "-i" separated by optional commas; false on anything else.
bool parseOptions(char const* begin, char const* end, pps_attrib_t* info) {
    char const* p = begin;
    while (p < end) {
        if (*p == ',') {
            ++p;
            continue;
        }
        bool clear = false;
        if (*p == '-') {
            clear = true;
            ++p;
            if (p == end) return false;
        }
        unsigned bit;
        if (*p == 'n')
            bit = PPS_NOPERSIST;
        else if (*p == 'i')
            bit = PPS_ITEM;
        else
            return false;
        ++p;
        info->option_mask |= bit;
        if (clear)
            info->options &= ~bit;
        else
            info->options |= bit;
    }
    return true;
}

}  // namespace

extern "C" int ppsparse(char** ppsdata, const char* const*, const char* const*, pps_attrib_t* info, int) {
    std::memset(info, 0, sizeof *info);
    info->obj_index = -1;
    info->attr_index = -1;
    char* p = *ppsdata;
    if (p == nullptr) return PPS_END;
    while (*p == '\n') ++p;
    if (*p == '\0') {
        *ppsdata = p;
        return PPS_END;
    }
    char* line = p;
    char* eol = std::strchr(line, '\n');
    char* next = eol ? eol + 1 : line + std::strlen(line);
    info->line = line;
    // A bad line is still cut off, so the caller can log it alone.
    auto fail = [&] {
        if (eol) *eol = '\0';
        *ppsdata = next;
        return PPS_ERROR;
    };

    if (line[0] == '@' || (line[0] != '\0' && line[1] == '@')) {
        int status = PPS_OBJECT;
        char* name = line;
        if (line[0] != '@') {
            status = PPS_ERROR;
            for (auto const& prefix : prefixes) {
                if (prefix.mark == line[0]) {
                    status = prefix.status;
                    info->flags = prefix.flags;
                }
            }
            if (status == PPS_ERROR) return fail();
            name = line + 1;
        }
        if (eol) *eol = '\0';
        info->obj_name = name;
        *ppsdata = next;
        return status;
    }

    int status = PPS_ATTRIBUTE;
    char* q = line;
    char* end = eol ? eol : line + std::strlen(line);
    if (*q == '-') {
        status = PPS_ATTRIBUTE_DELETED;
        ++q;
    }
    if (*q == '[') {
        char* close = static_cast<char*>(std::memchr(q, ']', end - q));
        if (!close || !parseOptions(q + 1, close, info)) return fail();
        q = close + 1;
    }
    char* colon1 = static_cast<char*>(std::memchr(q, ':', end - q));
    char* colon2 = colon1 ? static_cast<char*>(std::memchr(colon1 + 1, ':', end - colon1 - 1)) : nullptr;
    if (!colon2 && status != PPS_ATTRIBUTE_DELETED) return fail();
    if (eol) *eol = '\0';
    info->attr_name = q;
    if (colon1 && colon2) {
        *colon1 = '\0';
        *colon2 = '\0';
        info->encoding = colon1 + 1;
        info->value = colon2 + 1;
    } else if (colon1) {
        *colon1 = '\0';
        info->encoding = colon1 + 1;
    }
    *ppsdata = next;
    return status;
}

// Line parser of PPS frames: splits a NUL-terminated frame in place, one line per call.
#ifndef ZEL_PLATFORM_PPSPARSE_H
#define ZEL_PLATFORM_PPSPARSE_H

#ifdef __cplusplus
extern "C" {
#endif

typedef enum {
    PPS_ERROR = -1,
    PPS_END = 0,
    PPS_OBJECT = 1,
    PPS_OBJECT_CREATED = 2,
    PPS_OBJECT_DELETED = 3,
    PPS_OBJECT_TRUNCATED = 4,
    PPS_ATTRIBUTE = 5,
    PPS_ATTRIBUTE_DELETED = 6,
    PPS_DELTA_PURGED = 7
} pps_status_t;

// flags: the object line announced a purged object ("*@name").
#define PPS_PURGED 0x10

// options and option_mask: bits of the "[...]" group of an attribute line.
#define PPS_NOPERSIST 0x01
#define PPS_ITEM 0x02

typedef struct {
    char* obj_name;  // object lines: the text from "@" on
    int obj_index;   // always -1: no object filter
    char* attr_name;
    int attr_index;  // always -1: no attribute filter
    char* encoding;
    char* value;
    int flags;
    unsigned int options;      // options set by the group
    unsigned int option_mask;  // options named by the group, set or cleared
    char* line;                // start of the line just parsed
} pps_attrib_t;

// Parses the line at *ppsdata, NUL-terminates its pieces and moves *ppsdata to the next line.
// objnames, attrnames and parse_flags are accepted for shape and ignored.
// Object lines: "@n" (PPS_OBJECT), "*@n" (PPS_OBJECT, PPS_PURGED), "+@n", "-@n", "#@n", "|@n".
// Attribute lines: ["-"]["[" options "]"]name[":" encoding ":" value]; a line that is
// not a deletion needs both colons. Empty lines are skipped.
int ppsparse(char** ppsdata, const char* const* objnames, const char* const* attrnames, pps_attrib_t* info,
             int parse_flags);

#ifdef __cplusplus
}
#endif

#endif

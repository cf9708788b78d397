// Test side of the usage-metrics stand-in: what callers did, and the results the next calls give.
#ifndef ZEL_PLATFORM_CCLRECORDER_H
#define ZEL_PLATFORM_CCLRECORDER_H

#include <cstdint>
#include <string>
#include <vector>

namespace zel::ccl {

struct Key {
    std::string key;
    std::string value;
    std::int16_t flags;
};

struct Emitted {
    // "custom", "corporateliable", "contentview", or "start", "end", "foreground", "background",
    // "error" for the application events
    std::string kind;
    std::string appId;  // empty for a null client
    std::string name;   // empty for the application events
    std::vector<Key> keys;
};

struct Recorder {
    // Calls made.
    std::vector<std::string> inits;  // "appId version"
    std::vector<std::string> shutdowns;
    std::vector<Emitted> emitted;
    int keysCreated = 0;
    int keysDeleted = 0;
    // Results of the next calls.
    bool failInit = false;
    bool failKeysCreate = false;
    int addResult = 0;
    int emitResult = 0;
    int shutdownResult = 0;

    // The one recorder of the process, reset to its defaults.
    static Recorder& instance();
    static void reset();
};

}  // namespace zel::ccl

#endif

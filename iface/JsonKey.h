// One member (by name) or one element (by index) of a node of an incoming message.
#ifndef IFACE_JSONKEY_H
#define IFACE_JSONKEY_H

namespace iface {

struct JsonKey {
    // -1 for a member.
    int index = -1;
    // UTF-8, not copied: the bytes must outlive the key. Null for an element.
    const char* name = nullptr;
};

}  // namespace iface

#endif

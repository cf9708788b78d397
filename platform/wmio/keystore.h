// The keystore of zeld: symmetric keys by name. Result codes are the platform's.
#ifndef ZEL_PLATFORM_WMIO_KEYSTORE_H
#define ZEL_PLATFORM_WMIO_KEYSTORE_H

#include <cstddef>

namespace zel::keystore {

constexpr int resultOk = 100;
constexpr int resultNotFound = 303;
constexpr int resultBadKey = 300;
constexpr int resultNoService = 301;  // zeld does not answer

}  // namespace zel::keystore

// Adds a key under its name. Key material: one type byte, the key id as text with its terminating
// zero, then the key bytes (see platform/wmio/keyIds.h).
int ce_keystore_add_symmetrickey(char const* name, unsigned char const* key, std::size_t length, int flags, int owner,
                                 int group, int reserved1, int reserved2);
// Removes the keys whose key id is the text (type 3: by key id).
int ce_keystore_remove_symmetrickey(int flags, char const* keyId, int type);

#endif

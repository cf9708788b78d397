// The published base64 test vectors (RFC 4648, section 10): the oracle of every base64 coder here.
#ifndef PAV_TESTING_BASE64VECTORS_H
#define PAV_TESTING_BASE64VECTORS_H

#include <utility>

namespace pav::testing {

inline constexpr std::pair<char const*, char const*> base64Vectors[] = {{"", ""},
                                                                        {"f", "Zg=="},
                                                                        {"fo", "Zm8="},
                                                                        {"foo", "Zm9v"},
                                                                        {"foob", "Zm9vYg=="},
                                                                        {"fooba", "Zm9vYmE="},
                                                                        {"foobar", "Zm9vYmFy"}};

}  // namespace pav::testing

#endif

// Runs a block of test code on the portable provider code, whatever the processor offers.
#ifndef PAV_CRYPTO_TESTS_PORTABLESWITCH_H
#define PAV_CRYPTO_TESTS_PORTABLESWITCH_H

#include "crypto/provider/CpuFeatures.h"

#include <cstdlib>

namespace pav::crypto::test {

// The test program runs a second time with PAV_TEST_PORTABLE set (see crypto/CMakeLists.txt), so
// every test also checks the portable code; the tests that compare both paths flip the switch.
inline bool portableRun() { return std::getenv("PAV_TEST_PORTABLE") != nullptr; }

class PortableOnly {
public:
    explicit PortableOnly(bool on = true) { cpu_ForcePortable(on); }
    ~PortableOnly() { cpu_ForcePortable(portableRun()); }
    PortableOnly(const PortableOnly&) = delete;
    PortableOnly& operator=(const PortableOnly&) = delete;
};

}  // namespace pav::crypto::test

#endif

// The common frame of the wrapper's true/false operations.
#ifndef PAV_CRYPTO_KEYSTEAD_GUARDED_H
#define PAV_CRYPTO_KEYSTEAD_GUARDED_H

#include <functional>

namespace pav::crypto::keystead {

// Runs the operation; a pav::crypto::keystead_error (or random_error) is logged at severity 2 and
// gives false. Objects the operation made are its own to release (they live on its stack).
bool guarded(std::function<void()> const& operation);

}  // namespace pav::crypto::keystead

#endif

#include "crypto/keystead/guarded.h"

#include "crypto/exceptions.h"
#include "runtime/log/SlogHelper.h"

namespace pav::crypto::keystead {

bool guarded(std::function<void()> const& operation) {
    try {
        operation();
        return true;
    } catch (keystead_error const& e) {
        ORV_LOG(2) << "pav::crypto::keystead"
                   << ": " << e.what();
    } catch (random_error const& e) {
        ORV_LOG(2) << "pav::crypto::keystead"
                   << ": " << e.what();
    }
    return false;
}

}  // namespace pav::crypto::keystead

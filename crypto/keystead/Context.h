// A provider global context with this system's providers registered, and optionally a random generator.
#ifndef PAV_CRYPTO_KEYSTEAD_CONTEXT_H
#define PAV_CRYPTO_KEYSTEAD_CONTEXT_H

#include "platform/sectk/types.h"

#include <memory>
#include <string>

namespace pav::crypto::keystead {

class Context {
public:
    // Throws pav::crypto::keystead_error when a step fails; nothing is left behind then.
    explicit Context(bool withRng);
    ~Context();
    Context(Context const&) = delete;
    Context& operator=(Context const&) = delete;

    _kc_GlobalCtx globalCtx() const { return m_globalCtx; }
    _kc_RNGCtx rngCtx() const { return m_rngCtx; }

private:
    void prv_build(bool withRng);
    void prv_release();

    _kc_GlobalCtx m_globalCtx;
    _kc_RNGCtx m_rngCtx;
};

using ContextHolder = std::unique_ptr<Context>;

// Throws pav::crypto::keystead_error(message, result) when result is not 0.
void check(uint32_t result, std::string const& message);

// A Context with a random generator; a failure is reported as pav::crypto::random_error.
ContextHolder makeContext();

}  // namespace pav::crypto::keystead

#endif

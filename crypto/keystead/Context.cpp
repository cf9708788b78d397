#include "crypto/keystead/Context.h"

#include "crypto/exceptions.h"
#include "crypto/provider/Register.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Rng.h"

namespace pav::crypto::keystead {

namespace {

constexpr uint32_t st_seedLength = 32;

// Registration steps in their order, each with the message of its failure.
struct Registration {
    uint32_t (*call)(_kc_GlobalCtx);
    char const* message;
};

constexpr Registration st_registrations[] = {
    {&husw_RegisterAES, "Could not register AES functions"},
    {&husw_RegisterECC, "Could not register ECC functions"},
    {&husw_RegisterECCsecp160r1_2, "Could not register ECCSecp160r1_2 functions"},
    {&husw_RegisterRSA, "Could not register RSA functions"},
    {&husw_RegisterSHA1, "Could not register SHA1 functions"},
    {&husw_RegisterSHA256, "Could not register SHA256 functions"},
};

}  // namespace

void check(uint32_t result, std::string const& message) {
    if (result != 0) throw keystead_error(message, result);
}

Context::Context(bool withRng) : m_globalCtx(nullptr), m_rngCtx(nullptr) {
    try {
        prv_build(withRng);
    } catch (...) {
        prv_release();
        throw;
    }
}

Context::~Context() { prv_release(); }

void Context::prv_build(bool withRng) {
    check(hu_GlobalCtxCreateDefault(&m_globalCtx), "Could not create default context");
    for (auto const& step : st_registrations) check(step.call(m_globalCtx), step.message);
    if (!withRng) return;
    check(husw_RegisterANSIRng(m_globalCtx), "Could not register ANSIRng functions");
    uint8_t seed[st_seedLength];
    uint32_t seedLength = st_seedLength;
    check(hu_SeedFromSystem(&seedLength, seed, m_globalCtx), "Could not generate a seed");
    uint32_t rc = hu_RngCreate(seedLength, seed, nullptr, nullptr, nullptr, &m_rngCtx, m_globalCtx);
    volatile uint8_t* wipe = seed;
    for (uint32_t i = 0; i < st_seedLength; ++i) wipe[i] = 0;
    check(rc, "Could not create RNG context");
}

void Context::prv_release() {
    if (!m_globalCtx) return;
    // also without a generator: the toolkit is handed the null handle
    hu_RngDestroy(&m_rngCtx, m_globalCtx);
    hu_GlobalCtxDestroy(&m_globalCtx);
    m_rngCtx = nullptr;
}

ContextHolder makeContext() {
    try {
        return std::make_unique<Context>(true);
    } catch (keystead_error const& e) {
        throw random_error(e.what(), e.code());
    }
}

}  // namespace pav::crypto::keystead

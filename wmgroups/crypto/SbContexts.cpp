#include "wmgroups/crypto/SbContexts.h"

#include "crypto/provider/Register.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Kcv56.h"
#include "platform/sectk/Rng.h"
#include "platform/sectk/resultCodes.h"
#include "runtime/log/SlogHelper.h"

#include <cstring>

namespace tuq::crypto {
namespace {

uint32_t yieldNothing(void*) { return 0; }

uint32_t registerSha512(_kc_GlobalCtx g) {
    hu_HashPtrs const sha512 = {
        HU_TABLE_VERSION,      &husw_SHA512Begin,        &husw_SHA512Hash,     &husw_SHA512End, &husw_SHA512CtxReset,
        &husw_SHA512DigestGet, &husw_SHA512CtxDuplicate, &husw_SHA512Msg,      nullptr,         &husw_SHA512Hash,
        &husw_SHA512End,       &husw_SHA512CtxReset,     &husw_SHA512DigestGet};
    return hu_GlobalCtxSetProvHashSha512Ptrs(g, &sha512);
}

// Our own hash, AES and generator providers, then the curve set on top of them.
uint32_t registerProviderSet(_kc_GlobalCtx g) {
    using Register = uint32_t (*)(_kc_GlobalCtx);
    static Register const steps[] = {&husw_RegisterSHA1, &husw_RegisterSHA256,  &registerSha512,
                                     &husw_RegisterAES,  &husw_RegisterANSIRng, &hu_RegisterKcv56};
    for (Register step : steps) {
        if (uint32_t rc = step(g)) return rc;
    }
    return RC_SUCCESS;
}

}  // namespace

SbContexts::SbContexts(bool wantRng, bool wantYield) {
    if (hu_GlobalCtxCreateDefault(&m_global) != RC_SUCCESS) {
        m_global = nullptr;
        return;
    }
    if (registerProviderSet(m_global) != RC_SUCCESS) {
        ORV_LOG(2) << "TUQ::crypto::CreateSbContexts: hu_RegisterKcv56 failure";
        prv_destroy();
        return;
    }
    uint32_t rc = hu_InitKcv56(m_global);
    if (rc != RC_SUCCESS && rc != RC_KCV56_ALREADY_READY) {
        ORV_LOG(2) << "TUQ::crypto::CreateSbContexts: hu_InitKcv56 failure " << rc;
        prv_destroy();
        return;
    }
    if (wantRng) {
        uint8_t seed[32];
        uint32_t seedLen = sizeof seed;
        rc = hu_SeedFromSystem(&seedLen, seed, m_global);
        if (rc == RC_SUCCESS) rc = hu_RngCreate(seedLen, seed, nullptr, nullptr, nullptr, &m_rng, m_global);
        std::memset(seed, 0, sizeof seed);
        if (rc != RC_SUCCESS) {
            ORV_LOG(2) << "TUQ::crypto::CreateSbContexts: random generator failure " << rc;
            prv_destroy();
            return;
        }
    }
    if (wantYield && hu_YieldCreate(&yieldNothing, nullptr, &m_yield, m_global) != RC_SUCCESS) {
        ORV_LOG(2) << "TUQ::crypto::CreateSbContexts: yield context failure";
        prv_destroy();
    }
}

SbContexts::~SbContexts() { prv_destroy(); }

void SbContexts::prv_destroy() {
    if (!m_global) return;
    if (m_rng) hu_RngDestroy(&m_rng, m_global);
    if (m_yield) hu_YieldDestroy(&m_yield, m_global);
    hu_GlobalCtxDestroy(&m_global);
    m_rng = nullptr;
    m_yield = nullptr;
    m_global = nullptr;
}

}  // namespace tuq::crypto

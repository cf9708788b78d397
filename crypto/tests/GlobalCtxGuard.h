// A provider global context for a test, with every hash family and the random generator registered.
#ifndef PAV_CRYPTO_TESTS_GLOBALCTXGUARD_H
#define PAV_CRYPTO_TESTS_GLOBALCTXGUARD_H

#include "crypto/provider/Register.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Util.h"
#include "platform/sectk/resultCodes.h"

#include <gtest/gtest.h>

namespace pav::crypto::test {

#define PAV_TEST_HASH_TABLE(NAME)                                                                                \
    hu_HashPtrs {                                                                                                \
        HU_TABLE_VERSION, &husw_##NAME##Begin, &husw_##NAME##Hash, &husw_##NAME##End, &husw_##NAME##CtxReset,    \
            &husw_##NAME##DigestGet, &husw_##NAME##CtxDuplicate, &husw_##NAME##Msg, nullptr, &husw_##NAME##Hash, \
            &husw_##NAME##End, &husw_##NAME##CtxReset, &husw_##NAME##DigestGet                                   \
    }

class GlobalCtxGuard {
public:
    GlobalCtxGuard() {
        EXPECT_EQ(RC_SUCCESS, hu_GlobalCtxCreateDefault(&m_g));
        EXPECT_EQ(RC_SUCCESS, husw_RegisterSHA1(m_g));
        EXPECT_EQ(RC_SUCCESS, husw_RegisterSHA256(m_g));
        EXPECT_EQ(RC_SUCCESS, husw_RegisterANSIRng(m_g));
        hu_HashPtrs sha224 = PAV_TEST_HASH_TABLE(SHA224);
        hu_HashPtrs sha384 = PAV_TEST_HASH_TABLE(SHA384);
        hu_HashPtrs sha512 = PAV_TEST_HASH_TABLE(SHA512);
        EXPECT_EQ(RC_SUCCESS, hu_GlobalCtxSetProvHashSha224Ptrs(m_g, &sha224));
        EXPECT_EQ(RC_SUCCESS, hu_GlobalCtxSetProvHashSha384Ptrs(m_g, &sha384));
        EXPECT_EQ(RC_SUCCESS, hu_GlobalCtxSetProvHashSha512Ptrs(m_g, &sha512));
    }
    ~GlobalCtxGuard() { hu_GlobalCtxDestroy(&m_g); }
    GlobalCtxGuard(const GlobalCtxGuard&) = delete;
    GlobalCtxGuard& operator=(const GlobalCtxGuard&) = delete;

    _kc_GlobalCtx get() const { return m_g; }

private:
    _kc_GlobalCtx m_g = nullptr;
};

}  // namespace pav::crypto::test

#endif

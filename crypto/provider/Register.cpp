#include "crypto/provider/Register.h"

#include "crypto/provider/AnsiRng.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Util.h"
#include "platform/sectk/resultCodes.h"

// The AES, CCM, ECC and RSA tables are built here in their final shape; entries of providers that this
// build does not carry stay null, and the toolkit answers calls to them with RC_PROVIDER_MISSING.

uint32_t husw_RegisterAES(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    hu_SymCipherAesPtrs aes{};
    aes.version = HU_TABLE_VERSION;
    uint32_t rc = hu_GlobalCtxSetProvSymCipherAesPtrs(g, &aes);
    if (rc != RC_SUCCESS)
        return rc;
    hu_AesCtxResetPtrs reset{};
    reset.version = HU_TABLE_VERSION;
    if ((rc = hu_GlobalCtxSetProvAesCtxResetPtrs(g, &reset)) != RC_SUCCESS)
        return rc;
    if ((rc = husw_RegisterAESCCM(g)) != RC_SUCCESS)
        return rc;
    return husw_RegisterAESCCMStar(g);
}

uint32_t husw_RegisterAESCCM(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    hu_AuthEncCcmPtrs ccm{};
    ccm.version = HU_TABLE_VERSION;
    return hu_GlobalCtxSetProvAuthEncCcmPtrs(g, &ccm);
}

uint32_t husw_RegisterAESCCMStar(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    hu_AuthEncCcmPtrs ccmStar{};
    ccmStar.version = HU_TABLE_VERSION;
    return hu_GlobalCtxSetProvAuthEncCcmStarPtrs(g, &ccmStar);
}

uint32_t husw_RegisterECC(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    hu_EccPtrs ecc{};
    uint32_t rc = hu_GlobalCtxGetProvEccPtrs(g, &ecc);
    if (rc != RC_SUCCESS)
        return rc;
    ecc.version = HU_TABLE_VERSION;
    if ((rc = hu_GlobalCtxSetProvEccPtrs(g, &ecc)) != RC_SUCCESS)
        return rc;
    hu_KeyPairConversionPtrs conversion{};
    return hu_GlobalCtxSetProvKeyPairConversionEccPtrs(g, &conversion);
}

uint32_t husw_RegisterECCsecp160r1_2(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    hu_EccPtrs ecc{};
    uint32_t rc = hu_GlobalCtxGetProvEccPtrs(g, &ecc);
    if (rc != RC_SUCCESS)
        return rc;
    return hu_GlobalCtxSetProvEccPtrs(g, &ecc);
}

uint32_t husw_RegisterRSA(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    hu_RsaPtrs rsa{};
    uint32_t rc = hu_GlobalCtxGetProvRsaPtrs(g, &rsa);
    if (rc != RC_SUCCESS)
        return rc;
    rsa.version = HU_TABLE_VERSION;
    if ((rc = hu_GlobalCtxSetProvRsaPtrs(g, &rsa)) != RC_SUCCESS)
        return rc;
    hu_KeyPairConversionPtrs conversion{};
    return hu_GlobalCtxSetProvKeyPairConversionRsaPtrs(g, &conversion);
}

uint32_t husw_RegisterSHA1(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    const hu_HashPtrs sha1 = {HU_TABLE_VERSION,   &husw_SHA1Begin,     &husw_SHA1Hash,        &husw_SHA1End,
                              &husw_SHA1CtxReset, &husw_SHA1DigestGet, &husw_SHA1CtxDuplicate, &husw_SHA1Msg,
                              &hu_UtilSHA1BeginNativeGet, &husw_SHA1Hash, &husw_SHA1End, &husw_SHA1CtxReset,
                              &husw_SHA1DigestGet};
    return hu_GlobalCtxSetProvHashSha1Ptrs(g, &sha1);
}

uint32_t husw_RegisterSHA256(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    const hu_HashPtrs sha256 = {HU_TABLE_VERSION,     &husw_SHA256Begin,     &husw_SHA256Hash,
                                &husw_SHA256End,      &husw_SHA256CtxReset,  &husw_SHA256DigestGet,
                                &husw_SHA256CtxDuplicate, &husw_SHA256Msg,   &hu_UtilSHA256BeginNativeGet,
                                &husw_SHA256Hash,     &husw_SHA256End,       &husw_SHA256CtxReset,
                                &husw_SHA256DigestGet};
    return hu_GlobalCtxSetProvHashSha256Ptrs(g, &sha256);
}

uint32_t husw_RegisterANSIRng(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    const hu_RngPtrs rng = {HU_TABLE_VERSION, &husw_ANSIRngCreate, &husw_ANSIRngDestroy};
    return hu_GlobalCtxSetProvRngPtrs(g, &rng);
}

#include "crypto/provider/Register.h"

#include "crypto/provider/AnsiRng.h"
#include "crypto/provider/EccParams.h"
#include "crypto/provider/EccSchemes.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/Ecc.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Util.h"
#include "platform/sectk/resultCodes.h"

namespace {

// Table entries are stored untyped; the toolkit casts them back to the entry's own signature.
template <typename Fn>
hu_ProvFn prov(Fn fn)
{
    return reinterpret_cast<hu_ProvFn>(fn);
}

}  // namespace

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
    ecc.paramsGet = prov(husw_ECCParamsGet);
    ecc.paramsModeSet = prov(husw_ECCParamsModeSet);
    ecc.paramsModeGet = prov(husw_ECCParamsModeGet);
    ecc.paramsDestroy = prov(husw_ECCParamsDestroy);
    ecc.keyGen = prov(husw_ECCKeyGen);
    ecc.keySet = prov(husw_ECCKeySet);
    ecc.keyGet = prov(husw_ECCKeyGet);
    ecc.keyExpand = prov(husw_ECCKeyExpand);
    ecc.keyPairCopy = prov(husw_ECCKeyPairCopy);
    ecc.keyDestroy = prov(husw_ECCKeyDestroy);
    ecc.ecdsaNoHashSign = prov(husw_ECDSANoHashSign);
    ecc.ecdsaNoHashVerify = prov(husw_ECDSANoHashVerify);
    ecc.ecdhCofacRawSharedGen = prov(husw_ECDHCofacRawSharedGen);
    ecc.ecdhRawSharedGen = prov(husw_ECDHRawSharedGen);
    ecc.ecdhCofacSharedGen = prov(husw_ECDHCofacSharedGen);
    ecc.ecdhKdfIeeeSharedGen = prov(husw_ECDHKDFIEEESharedGen);
    ecc.ecdhSharedGen = prov(husw_ECDHSharedGen);
    ecc.ecmqvSharedGen = prov(husw_ECMQVSharedGen);
    ecc.ecmqvRawSharedGen = prov(husw_ECMQVRawSharedGen);
    ecc.eciesEncrypt = prov(husw_ECIESEncrypt);
    ecc.eciesDecrypt = prov(husw_ECIESDecrypt);
    ecc.ecqvPubKeyReconstGen = prov(husw_ECQVPubKeyReconstGen);
    ecc.ecqvPriKeyReconstGen = prov(husw_ECQVPriKeyReconstGen);
    ecc.ecqvPriKeyDerive = prov(husw_ECQVPriKeyDerive);
    ecc.ecqvPriKeyValidate = prov(husw_ECQVPriKeyValidate);
    ecc.ecqvPubKeyConv = prov(husw_ECQVPubKeyConv);
    if ((rc = hu_GlobalCtxSetProvEccPtrs(g, &ecc)) != RC_SUCCESS)
        return rc;
    hu_KeyPairConversionPtrs conversion{};
    conversion.exportData = prov(husw_ECCKeyPairExportData);
    conversion.importData = prov(husw_ECCKeyPairImportData);
    if ((rc = hu_GlobalCtxSetProvKeyPairConversionEccPtrs(g, &conversion)) != RC_SUCCESS)
        return rc;
    hu_EcnrPtrs ecnr{};
    if ((rc = hu_GlobalCtxGetProvEcnrPtrs(g, &ecnr)) != RC_SUCCESS)
        return rc;
    ecnr.noHashSign = prov(husw_ECNRNoHashSign);
    ecnr.noHashVerify = prov(husw_ECNRNoHashVerify);
    if ((rc = hu_GlobalCtxSetProvEcnrPtrs(g, &ecnr)) != RC_SUCCESS)
        return rc;
    hu_EcdhPtrs ecdh{};
    if ((rc = hu_GlobalCtxGetProvEcdhPtrs(g, &ecdh)) != RC_SUCCESS)
        return rc;
    ecdh.cofacRawXYSharedGen = prov(husw_ECDHCofacRawXYSharedGen);
    if ((rc = hu_GlobalCtxSetProvEcdhPtrs(g, &ecdh)) != RC_SUCCESS)
        return rc;
    hu_EciesPtrs ecies{};
    if ((rc = hu_GlobalCtxGetProvEciesPtrs(g, &ecies)) != RC_SUCCESS)
        return rc;
    ecies.kdfXorEncrypt = prov(husw_ECIESKDFXOREncrypt);
    ecies.kdfXorDecrypt = prov(husw_ECIESKDFXORDecrypt);
    return hu_GlobalCtxSetProvEciesPtrs(g, &ecies);
}

uint32_t husw_RegisterECCsecp160r1_2(_kc_GlobalCtx g)
{
    if (!g)
        return RC_GLOBAL_CONTEXT_MISSING;
    hu_EccPtrs ecc{};
    uint32_t rc = hu_GlobalCtxGetProvEccPtrs(g, &ecc);
    if (rc != RC_SUCCESS)
        return rc;
    ecc.paramsCreate[HU_CURVE_SECP160R1 - 1] = prov(husw_ECCsecp160r1_2ParamsCreate);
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

#include "crypto/provider/Register.h"

#include "crypto/provider/Aes.h"
#include "crypto/provider/AnsiRng.h"
#include "crypto/provider/Ccm.h"
#include "crypto/provider/EccParams.h"
#include "crypto/provider/EccSchemes.h"
#include "crypto/provider/Rsa.h"
#include "crypto/provider/Sha.h"
#include "platform/sectk/Ecc.h"
#include "platform/sectk/GlobalCtx.h"
#include "platform/sectk/Util.h"
#include "platform/sectk/resultCodes.h"

// The AES, CCM, ECC and RSA tables are built here in their final shape; entries of providers that this
// build does not carry stay null, and the toolkit answers calls to them with RC_PROVIDER_MISSING.

// Table entries are stored untyped; the toolkit casts them back to the entry's type when it calls.
#define HU_PROV(fn) reinterpret_cast<hu_ProvFn>(&fn)
#define HU_CCM_TABLE(Name)                                                                              \
    {                                                                                                   \
        HU_TABLE_VERSION, HU_PROV(husw_AuthEnc##Name##KeySet), HU_PROV(husw_AuthEnc##Name##KeyDestroy), \
            HU_PROV(husw_AuthEnc##Name##Begin), HU_PROV(husw_AuthEnc##Name##Authenticate),              \
            HU_PROV(husw_AuthEnc##Name##Encrypt), HU_PROV(husw_AuthEnc##Name##Decrypt),                 \
            HU_PROV(husw_AuthEnc##Name##EncryptEnd), HU_PROV(husw_AuthEnc##Name##DecryptEnd),           \
            HU_PROV(husw_AuthEnc##Name##EncryptMsg), HU_PROV(husw_AuthEnc##Name##DecryptMsg)            \
    }

namespace {

// Tables that other registrations also fill are read, amended and written back, so entries set by
// another provider survive.
template <class Table, class Fill>
uint32_t updateTable(_kc_GlobalCtx g, uint32_t (*get)(_kc_GlobalCtx, Table*),
                     uint32_t (*set)(_kc_GlobalCtx, const Table*), Fill fill) {
    Table table{};
    uint32_t rc = get(g, &table);
    if (rc != RC_SUCCESS) return rc;
    fill(table);
    return set(g, &table);
}

}  // namespace

uint32_t husw_RegisterAES(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    const hu_SymCipherAesPtrs aes = {
        HU_TABLE_VERSION,
        HU_PROV(husw_AESEncrypt),
        HU_PROV(husw_AESDecrypt),
        HU_PROV(husw_AESEnd),
        HU_PROV(husw_AESKeyDestroy),
        HU_PROV(husw_AESParamsDestroy),
        HU_PROV(husw_AESBegin),
        HU_PROV(husw_AESBeginV2),
        HU_PROV(husw_AESEncryptMsg),
        HU_PROV(husw_AESDecryptMsg),
        HU_PROV(husw_AESParamsCreate),
        HU_PROV(husw_AESParamsGet),
        HU_PROV(husw_AESKeyGen),
        HU_PROV(husw_AESKeySet),
        HU_PROV(husw_AESKeyGet),
        HU_PROV(husw_AESKeyWrap),
        HU_PROV(husw_AESKeyUnwrap),
        HU_PROV(husw_AESCCMStarAuthEncrypt),
        HU_PROV(husw_AESCCMStarAuthDecrypt),
        HU_PROV(husw_AESEncryptKeyGen),
        HU_PROV(husw_AESEncryptKeySet),
        HU_PROV(husw_AESDecryptKeySet),
    };
    uint32_t rc = hu_GlobalCtxSetProvSymCipherAesPtrs(g, &aes);
    if (rc != RC_SUCCESS) return rc;
    const hu_AesCtxResetPtrs reset = {HU_TABLE_VERSION, HU_PROV(husw_AESCtxReset)};
    if ((rc = hu_GlobalCtxSetProvAesCtxResetPtrs(g, &reset)) != RC_SUCCESS) return rc;
    if ((rc = husw_RegisterAESCCM(g)) != RC_SUCCESS) return rc;
    return husw_RegisterAESCCMStar(g);
}

uint32_t husw_RegisterAESCCM(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    const hu_AuthEncCcmPtrs ccm = HU_CCM_TABLE(Ccm);
    return hu_GlobalCtxSetProvAuthEncCcmPtrs(g, &ccm);
}

uint32_t husw_RegisterAESCCMStar(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    const hu_AuthEncCcmPtrs ccmStar = HU_CCM_TABLE(CcmStar);
    return hu_GlobalCtxSetProvAuthEncCcmStarPtrs(g, &ccmStar);
}

uint32_t husw_RegisterECC(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    uint32_t rc = updateTable(g, &hu_GlobalCtxGetProvEccPtrs, &hu_GlobalCtxSetProvEccPtrs, [](hu_EccPtrs& ecc) {
        ecc.version = HU_TABLE_VERSION;
        ecc.paramsGet = HU_PROV(husw_ECCParamsGet);
        ecc.paramsModeSet = HU_PROV(husw_ECCParamsModeSet);
        ecc.paramsModeGet = HU_PROV(husw_ECCParamsModeGet);
        ecc.paramsDestroy = HU_PROV(husw_ECCParamsDestroy);
        ecc.keyGen = HU_PROV(husw_ECCKeyGen);
        ecc.keySet = HU_PROV(husw_ECCKeySet);
        ecc.keyGet = HU_PROV(husw_ECCKeyGet);
        ecc.keyExpand = HU_PROV(husw_ECCKeyExpand);
        ecc.keyPairCopy = HU_PROV(husw_ECCKeyPairCopy);
        ecc.keyDestroy = HU_PROV(husw_ECCKeyDestroy);
        ecc.ecdsaNoHashSign = HU_PROV(husw_ECDSANoHashSign);
        ecc.ecdsaNoHashVerify = HU_PROV(husw_ECDSANoHashVerify);
        ecc.ecdhCofacRawSharedGen = HU_PROV(husw_ECDHCofacRawSharedGen);
        ecc.ecdhRawSharedGen = HU_PROV(husw_ECDHRawSharedGen);
        ecc.ecdhCofacSharedGen = HU_PROV(husw_ECDHCofacSharedGen);
        ecc.ecdhKdfIeeeSharedGen = HU_PROV(husw_ECDHKDFIEEESharedGen);
        ecc.ecdhSharedGen = HU_PROV(husw_ECDHSharedGen);
        ecc.ecmqvSharedGen = HU_PROV(husw_ECMQVSharedGen);
        ecc.ecmqvRawSharedGen = HU_PROV(husw_ECMQVRawSharedGen);
        ecc.eciesEncrypt = HU_PROV(husw_ECIESEncrypt);
        ecc.eciesDecrypt = HU_PROV(husw_ECIESDecrypt);
        ecc.ecqvPubKeyReconstGen = HU_PROV(husw_ECQVPubKeyReconstGen);
        ecc.ecqvPriKeyReconstGen = HU_PROV(husw_ECQVPriKeyReconstGen);
        ecc.ecqvPriKeyDerive = HU_PROV(husw_ECQVPriKeyDerive);
        ecc.ecqvPriKeyValidate = HU_PROV(husw_ECQVPriKeyValidate);
        ecc.ecqvPubKeyConv = HU_PROV(husw_ECQVPubKeyConv);
    });
    if (rc != RC_SUCCESS) return rc;
    hu_KeyPairConversionPtrs conversion{};
    conversion.exportData = HU_PROV(husw_ECCKeyPairExportData);
    conversion.importData = HU_PROV(husw_ECCKeyPairImportData);
    if ((rc = hu_GlobalCtxSetProvKeyPairConversionEccPtrs(g, &conversion)) != RC_SUCCESS) return rc;
    rc = updateTable(g, &hu_GlobalCtxGetProvEcnrPtrs, &hu_GlobalCtxSetProvEcnrPtrs, [](hu_EcnrPtrs& ecnr) {
        ecnr.noHashSign = HU_PROV(husw_ECNRNoHashSign);
        ecnr.noHashVerify = HU_PROV(husw_ECNRNoHashVerify);
    });
    if (rc != RC_SUCCESS) return rc;
    rc = updateTable(g, &hu_GlobalCtxGetProvEcdhPtrs, &hu_GlobalCtxSetProvEcdhPtrs,
                     [](hu_EcdhPtrs& ecdh) { ecdh.cofacRawXYSharedGen = HU_PROV(husw_ECDHCofacRawXYSharedGen); });
    if (rc != RC_SUCCESS) return rc;
    return updateTable(g, &hu_GlobalCtxGetProvEciesPtrs, &hu_GlobalCtxSetProvEciesPtrs, [](hu_EciesPtrs& ecies) {
        ecies.kdfXorEncrypt = HU_PROV(husw_ECIESKDFXOREncrypt);
        ecies.kdfXorDecrypt = HU_PROV(husw_ECIESKDFXORDecrypt);
    });
}

uint32_t husw_RegisterECCsecp160r1_2(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    return updateTable(g, &hu_GlobalCtxGetProvEccPtrs, &hu_GlobalCtxSetProvEccPtrs, [](hu_EccPtrs& ecc) {
        ecc.paramsCreate[HU_CURVE_SECP160R1 - 1] = HU_PROV(husw_ECCsecp160r1_2ParamsCreate);
    });
}

uint32_t husw_RegisterRSA(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    uint32_t rc = updateTable(g, &hu_GlobalCtxGetProvRsaPtrs, &hu_GlobalCtxSetProvRsaPtrs, [](hu_RsaPtrs& rsa) {
        rsa.version = HU_TABLE_VERSION;
        rsa.paramsCreate = HU_PROV(husw_RSAParamsCreate);
        rsa.paramsGet = HU_PROV(husw_RSAParamsGet);
        rsa.paramsDestroy = HU_PROV(husw_RSAParamsDestroy);
        rsa.keySet = HU_PROV(husw_RSAKeySet);
        rsa.keyGen = HU_PROV(husw_RSAKeyGen);
        rsa.keyGetV2 = HU_PROV(husw_RSAKeyGetV2);
        rsa.keyPairCopy = HU_PROV(husw_RSAKeyPairCopy);
        rsa.keyDestroy = HU_PROV(husw_RSAKeyDestroy);
        rsa.privateEncrypt = HU_PROV(husw_RSAPrivateEncrypt);
        rsa.publicDecrypt = HU_PROV(husw_RSAPublicDecrypt);
        rsa.pkcs1v15NoHashSign = HU_PROV(husw_RSAPKCS1v15NoHashSign);
        rsa.pkcs1v15NoHashVerify = HU_PROV(husw_RSAPKCS1v15NoHashVerify);
        rsa.pkcs1v15SigPadExponent = HU_PROV(husw_RSAPKCS1v15SigPadExponent);
        rsa.pkcs1v15VerPadExponent = HU_PROV(husw_RSAPKCS1v15VerPadExponent);
        rsa.pkcs1v15Enc = HU_PROV(husw_RSAPKCS1v15Enc);
        rsa.pkcs1v15Dec = HU_PROV(husw_RSAPKCS1v15Dec);
        const hu_ProvFn pssSign[] = {HU_PROV(husw_RSAPSSSha1NoHashSign), HU_PROV(husw_RSAPSSSha224NoHashSign),
                                     HU_PROV(husw_RSAPSSSha256NoHashSign), HU_PROV(husw_RSAPSSSha384NoHashSign),
                                     HU_PROV(husw_RSAPSSSha512NoHashSign)};
        const hu_ProvFn pssVerify[] = {HU_PROV(husw_RSAPSSSha1NoHashVerify), HU_PROV(husw_RSAPSSSha224NoHashVerify),
                                       HU_PROV(husw_RSAPSSSha256NoHashVerify), HU_PROV(husw_RSAPSSSha384NoHashVerify),
                                       HU_PROV(husw_RSAPSSSha512NoHashVerify)};
        for (unsigned i = 0; i < 5; ++i) {
            rsa.pssNoHashSign[i] = pssSign[i];
            rsa.pssNoHashVerify[i] = pssVerify[i];
        }
        rsa.pkcs1v21Sha1Decrypt = HU_PROV(husw_RSAPKCS1v21SHA1Decrypt);
        rsa.pkcs1v21Sha1Encrypt = HU_PROV(husw_RSAPKCS1v21SHA1Encrypt);
    });
    if (rc != RC_SUCCESS) return rc;
    const hu_KeyPairConversionPtrs conversion = {0, HU_PROV(husw_RSAKeyPairExportData),
                                                 HU_PROV(husw_RSAKeyPairImportData)};
    if ((rc = hu_GlobalCtxSetProvKeyPairConversionRsaPtrs(g, &conversion)) != RC_SUCCESS) return rc;
    const hu_RsaKemRawPtrs kem = {HU_PROV(husw_RSAKEMRawSecretEncrypt), HU_PROV(husw_RSAKEMRawSecretDecrypt)};
    if ((rc = hu_GlobalCtxSetRSAKEMRawPtrs(g, &kem)) != RC_SUCCESS) return rc;
    const hu_RsaNSizeGetPtrs nSize = {HU_PROV(husw_RSANSizeGet)};
    return hu_GlobalCtxSetRSANSizeGetPtrs(g, &nSize);
}

uint32_t husw_RegisterSHA1(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    const hu_HashPtrs sha1 = {HU_TABLE_VERSION,       &husw_SHA1Begin,    &husw_SHA1Hash,
                              &husw_SHA1End,          &husw_SHA1CtxReset, &husw_SHA1DigestGet,
                              &husw_SHA1CtxDuplicate, &husw_SHA1Msg,      &hu_UtilSHA1BeginNativeGet,
                              &husw_SHA1Hash,         &husw_SHA1End,      &husw_SHA1CtxReset,
                              &husw_SHA1DigestGet};
    return hu_GlobalCtxSetProvHashSha1Ptrs(g, &sha1);
}

uint32_t husw_RegisterSHA256(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    const hu_HashPtrs sha256 = {HU_TABLE_VERSION,         &husw_SHA256Begin,    &husw_SHA256Hash,
                                &husw_SHA256End,          &husw_SHA256CtxReset, &husw_SHA256DigestGet,
                                &husw_SHA256CtxDuplicate, &husw_SHA256Msg,      &hu_UtilSHA256BeginNativeGet,
                                &husw_SHA256Hash,         &husw_SHA256End,      &husw_SHA256CtxReset,
                                &husw_SHA256DigestGet};
    return hu_GlobalCtxSetProvHashSha256Ptrs(g, &sha256);
}

uint32_t husw_RegisterANSIRng(_kc_GlobalCtx g) {
    if (!g) return RC_GLOBAL_CONTEXT_MISSING;
    const hu_RngPtrs rng = {HU_TABLE_VERSION, &husw_ANSIRngCreate, &husw_ANSIRngDestroy};
    return hu_GlobalCtxSetProvRngPtrs(g, &rng);
}

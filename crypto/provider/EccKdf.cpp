// The two SHA-1 key derivation functions of the elliptic-curve schemes.
#include "crypto/provider/EccSchemes.h"

#include "crypto/provider/EccSchemeUtil.h"
#include "crypto/provider/HashCounterKdf.h"
#include "crypto/provider/Sha.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

namespace {

uint32_t checkInputs(uint32_t zLen, const uint8_t* z, uint32_t infoLen, const uint8_t* info) {
    if (infoLen && !info) return RC_SHARED_INFO_MISSING;
    if (!z) return RC_INPUT_MISSING;
    if (!zLen) return RC_INPUT_LENGTH_INVALID;
    return 0;
}

}  // namespace

uint32_t husw_KDFANSISHA1Derive(uint32_t zLen, const uint8_t* z, uint32_t infoLen, const uint8_t* info, uint32_t keyLen,
                                uint8_t* key, _kc_GlobalCtx g) {
    if (!key) return RC_OUTPUT_MISSING;
    if (!keyLen) return RC_OUTPUT_TOO_SMALL;
    uint32_t rc = checkInputs(zLen, z, infoLen, info);
    if (rc) return rc;
    return kdf_HashCounter(ecc_Sha1Methods(), zLen, z, infoLen, info, 1, keyLen, key, g);
}

uint32_t husw_KDFIEEEDerive(uint32_t zLen, const uint8_t* z, uint32_t infoLen, const uint8_t* info, uint32_t keyLen,
                            uint8_t* key, _kc_GlobalCtx g) {
    if (!key) return RC_OUTPUT_MISSING;
    if (keyLen != 20) return RC_OUTPUT_TOO_SMALL;
    uint32_t rc = checkInputs(zLen, z, infoLen, info);
    if (rc) return rc;
    _kc_Context ctx = nullptr;
    if ((rc = husw_SHA1Begin(20, nullptr, &ctx, g))) return rc;
    rc = husw_SHA1Hash(ctx, zLen, z, g);
    if (!rc && infoLen) rc = husw_SHA1Hash(ctx, infoLen, info, g);
    uint32_t endRc = husw_SHA1End(&ctx, rc ? nullptr : key, g);
    return rc ? rc : endRc;
}

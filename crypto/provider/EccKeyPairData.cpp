// Key-pair export format: 01 02, curve identifier (4), private key (length 2 + value), public key (length 2 + value).
#include "crypto/provider/EccParams.h"

#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/Ecc.h"
#include "platform/sectk/resultCodes.h"

namespace {

constexpr uint8_t FORMAT_VERSION[2] = {0x01, 0x02};

void putBE(uint8_t* out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = uint8_t(value >> (8 * (bytes - 1 - i)));
}

uint32_t getBE(const uint8_t* in, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | in[i];
    return v;
}

// Reads a two-octet length and the field after it, moving `at` past both; false when either does not fit
// in what is left.
bool readField(const uint8_t* data, uint32_t length, uint32_t* at, uint32_t* fieldLen, const uint8_t** field) {
    if (length < *at + 2) return false;
    *fieldLen = getBE(data + *at, 2);
    *at += 2;
    if (*fieldLen > length - *at) return false;
    *field = data + *at;
    *at += *fieldLen;
    return true;
}

}  // namespace

uint32_t husw_ECCKeyPairCopy(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, _kc_PrivateKey* privOut,
                             _kc_PublicKey* pubOut, _kc_GlobalCtx g) {
    return hu_UtilECCKeyPairCopy(params, priv, pub, privOut, pubOut, husw_ECCKeyGet, husw_ECCKeySet, g);
}

uint32_t husw_ECCKeyPairExportData(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* lenInOut,
                                   uint8_t* buf, _kc_GlobalCtx g) {
    if (!priv && !pub) return RC_NOTHING_REQUESTED;
    uint32_t curveId = 0;
    uint32_t rc = hu_ECCParamsInfo(params, &curveId, g);
    if (rc) return rc;
    uint32_t privLen = 0, pubLen = 0;
    if (priv && (rc = husw_ECCKeyGet(params, priv, nullptr, &privLen, nullptr, nullptr, nullptr, g))) return rc;
    if (pub && (rc = husw_ECCKeyGet(params, nullptr, pub, nullptr, nullptr, &pubLen, nullptr, g))) return rc;
    const uint32_t total = privLen + pubLen + 10;
    if (!lenInOut) return RC_LENGTH_OUT_MISSING;
    if (!buf) {
        *lenInOut = total;
        return 0;
    }
    if (total > *lenInOut) return RC_OUTPUT_TOO_SMALL;
    buf[0] = FORMAT_VERSION[0];
    buf[1] = FORMAT_VERSION[1];
    putBE(buf + 2, curveId, 4);
    putBE(buf + 6, privLen, 2);
    if (priv && (rc = husw_ECCKeyGet(params, priv, nullptr, &privLen, buf + 8, nullptr, nullptr, g))) return rc;
    putBE(buf + 8 + privLen, pubLen, 2);
    if (pub && (rc = husw_ECCKeyGet(params, nullptr, pub, nullptr, nullptr, &pubLen, buf + 10 + privLen, g))) return rc;
    *lenInOut = total;
    return 0;
}

uint32_t husw_ECCKeyPairImportData(uint32_t length, const uint8_t* data, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                   _kc_Params* paramsOut, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                                   _kc_GlobalCtx g) {
    if (length <= 5 || !data) return RC_INPUT_TOO_SHORT;
    if (data[0] != FORMAT_VERSION[0] || data[1] != FORMAT_VERSION[1]) return RC_FORMAT_VERSION_UNSUPPORTED;
    // Each length field must be present and its value must fit in what is left.
    uint32_t at = 6;
    uint32_t privLen = 0, pubLen = 0;
    const uint8_t* priv = nullptr;
    const uint8_t* pub = nullptr;
    if (!readField(data, length, &at, &privLen, &priv) || !readField(data, length, &at, &pubLen, &pub))
        return RC_INPUT_INVALID;
    uint32_t rc = hu_ECCParamsCreate(getBE(data + 2, 4), rng, yield, paramsOut, g);
    if (rc) return rc;
    if (privOut) *privOut = nullptr;
    if (pubOut) *pubOut = nullptr;
    return husw_ECCKeySet(*paramsOut, privLen, privLen ? priv : nullptr, pubLen, pubLen ? pub : nullptr,
                          privLen ? privOut : nullptr, (privLen || pubLen) ? pubOut : nullptr, g);
}

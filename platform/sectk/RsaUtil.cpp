#include "platform/sectk/RsaUtil.h"

#include "platform/sectk/Rng.h"
#include "platform/sectk/RsaCalls.h"
#include "platform/sectk/resultCodes.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// Bytes that may hold secrets: zero-filled when they go.
class Block {
public:
    explicit Block(uint32_t n) : m_bytes(n, 0) {}
    ~Block() {
        volatile uint8_t* p = m_bytes.data();
        for (size_t i = 0; i < m_bytes.size(); ++i) p[i] = 0;
    }
    uint8_t* data() { return m_bytes.data(); }
    uint8_t& operator[](uint32_t i) { return m_bytes[i]; }

private:
    std::vector<uint8_t> m_bytes;
};

bool sameBytes(const uint8_t* a, const uint8_t* b, uint32_t n) {
    unsigned diff = 0;
    for (uint32_t i = 0; i < n; ++i) diff |= unsigned(a[i] ^ b[i]);
    return diff == 0;
}

struct DigestInfo {
    uint32_t hashAlg;
    uint32_t digestLen;
    const char* prefixHex;
};

const DigestInfo kDigestInfos[] = {
    {HU_HASH_SHA1, 20, "3021300906052b0e03021a05000414"},
    {HU_HASH_SHA224, 28, "302d300d06096086480165030402040500041c"},
    {HU_HASH_SHA256, 32, "3031300d060960864801650304020105000420"},
    {HU_HASH_SHA384, 48, "3041300d060960864801650304020205000430"},
    {HU_HASH_SHA512, 64, "3051300d060960864801650304020305000440"},
};

std::vector<uint8_t> fromHex(const char* hex) {
    std::vector<uint8_t> out;
    for (; hex[0] && hex[1]; hex += 2) out.push_back(uint8_t(std::stoul(std::string(hex, 2), nullptr, 16)));
    return out;
}

uint32_t modulusBytes(_kc_Params params, hu_RSAParamsGetFn paramsGet, uint32_t* k, uint32_t* bits, _kc_GlobalCtx g) {
    uint32_t b = 0;
    if (uint32_t rc = paramsGet(params, &b, g)) return rc;
    *k = (b + 7) / 8;
    if (bits) *bits = b;
    return RC_SUCCESS;
}

// EMSA-PKCS1-v1_5: 00 01 FF.. 00 DigestInfo digest in k bytes.
uint32_t encodeSignatureBlock(uint32_t hashAlg, uint32_t digestLen, const uint8_t* digest, uint32_t k, Block& em) {
    const DigestInfo* info = nullptr;
    for (const auto& d : kDigestInfos) {
        if (d.hashAlg == hashAlg) info = &d;
    }
    if (!info) return RC_INPUT_INVALID;
    if (digestLen != info->digestLen) return RC_INPUT_LENGTH_INVALID;
    std::vector<uint8_t> prefix = fromHex(info->prefixHex);
    uint32_t tLen = uint32_t(prefix.size()) + digestLen;
    if (k < tLen + 11) return RC_INPUT_LENGTH_INVALID;
    em[0] = 0x00;
    em[1] = 0x01;
    std::memset(em.data() + 2, 0xFF, k - tLen - 3);
    em[k - tLen - 1] = 0x00;
    std::memcpy(em.data() + k - tLen, prefix.data(), prefix.size());
    std::memcpy(em.data() + k - digestLen, digest, digestLen);
    return RC_SUCCESS;
}

// MGF1: out = H(seed || 0) || H(seed || 1) || ... cut to outLen, XORed into out.
uint32_t mgf1Xor(const hu_RSAHashMethods* h, uint32_t hLen, const uint8_t* seed, uint32_t seedLen, uint8_t* out,
                 uint32_t outLen, _kc_GlobalCtx g) {
    Block input(seedLen + 4), digest(hLen);
    std::memcpy(input.data(), seed, seedLen);
    for (uint32_t counter = 0, done = 0; done < outLen; ++counter) {
        for (int i = 0; i < 4; ++i) input[seedLen + i] = uint8_t(counter >> (24 - 8 * i));
        if (uint32_t rc = h->msg(hLen, nullptr, seedLen + 4, input.data(), digest.data(), g)) return rc;
        for (uint32_t i = 0; i < hLen && done < outLen; ++i) out[done++] ^= digest[i];
    }
    return RC_SUCCESS;
}

// H(00 x 8 || mHash || salt)
uint32_t pssHash(const hu_RSAHashMethods* h, uint32_t hLen, const uint8_t* mHash, const uint8_t* salt, uint32_t saltLen,
                 uint8_t* out, _kc_GlobalCtx g) {
    Block m(8 + hLen + saltLen);
    std::memcpy(m.data() + 8, mHash, hLen);
    if (saltLen) std::memcpy(m.data() + 8 + hLen, salt, saltLen);
    return h->msg(hLen, nullptr, 8 + hLen + saltLen, m.data(), out, g);
}

}  // namespace

uint32_t hu_UtilRSAPKCS1v15SigPadExponent(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                          const uint8_t* digest, uint32_t* sigLen, uint8_t* sig,
                                          hu_RSAParamsGetFn paramsGet, hu_RSAPrivateOpFn privateOp, _kc_GlobalCtx g) {
    if (!digest) return RC_INPUT_MISSING;
    if (!sigLen) return RC_RESULT_LENGTH_MISSING;
    uint32_t k = 0;
    if (uint32_t rc = modulusBytes(params, paramsGet, &k, nullptr, g)) return rc;
    if (!sig) {
        *sigLen = k;
        return RC_SUCCESS;
    }
    if (*sigLen < k) {
        *sigLen = k;
        return RC_OUTPUT_TOO_SMALL;
    }
    Block em(k);
    if (uint32_t rc = encodeSignatureBlock(hashAlg, digestLen, digest, k, em)) return rc;
    if (uint32_t rc = privateOp(params, priv, em.data(), sig, g)) return rc;
    *sigLen = k;
    return RC_SUCCESS;
}

uint32_t hu_UtilRSAPKCS1v15VerPadExponent(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                          const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                          hu_RSAParamsGetFn paramsGet, hu_RSAPublicOpFn publicOp, _kc_GlobalCtx g) {
    if (!digest || !sig) return RC_INPUT_MISSING;
    if (!result) return RC_RESULT_LENGTH_MISSING;
    *result = 0;
    uint32_t k = 0;
    if (uint32_t rc = modulusBytes(params, paramsGet, &k, nullptr, g)) return rc;
    if (sigLen != k) return RC_SUCCESS;
    Block expected(k), opened(k);
    if (uint32_t rc = encodeSignatureBlock(hashAlg, digestLen, digest, k, expected)) return rc;
    // A signature not below n opens to nothing: the public operation refuses it.
    uint32_t rc = publicOp(params, pub, sig, opened.data(), g);
    if (rc == RC_INPUT_INVALID) return RC_SUCCESS;
    if (rc != RC_SUCCESS) return rc;
    *result = sameBytes(expected.data(), opened.data(), k) ? 1 : 0;
    return RC_SUCCESS;
}

uint32_t hu_UtilRSAPKCS1v15NoHashSign(_kc_Params params, _kc_PrivateKey priv, uint32_t hashAlg, uint32_t digestLen,
                                      const uint8_t* digest, uint32_t* sigLen, uint8_t* sig,
                                      hu_RSAParamsGetFn paramsGet, hu_RSASigPadFn sigPad, _kc_GlobalCtx g) {
    uint32_t bits = 0;
    if (uint32_t rc = paramsGet(params, &bits, g)) return rc;
    return sigPad(params, priv, hashAlg, digestLen, digest, sigLen, sig, g);
}

uint32_t hu_UtilRSAPKCS1v15NoHashVerify(_kc_Params params, _kc_PublicKey pub, uint32_t hashAlg, uint32_t digestLen,
                                        const uint8_t* digest, uint32_t sigLen, const uint8_t* sig, uint32_t* result,
                                        hu_RSAParamsGetFn paramsGet, hu_RSAVerPadFn verPad, _kc_GlobalCtx g) {
    uint32_t bits = 0;
    if (uint32_t rc = paramsGet(params, &bits, g)) return rc;
    return verPad(params, pub, hashAlg, digestLen, digest, sigLen, sig, result, g);
}

uint32_t hu_UtilRSAPSSNoHashSign(_kc_Params params, _kc_PrivateKey priv, _kc_RNGCtx rng, hu_RSAParamsGetFn paramsGet,
                                 hu_RSAPrivateOpFn privateOp, const hu_RSAHashMethods* hash,
                                 const hu_RSAHashMethods* mgfHash, uint32_t hLen, uint32_t saltLen, uint32_t digestLen,
                                 const uint8_t* digest, uint32_t* sigLen, uint8_t* sig, _kc_GlobalCtx g) {
    if (!digest) return RC_INPUT_MISSING;
    if (!sigLen) return RC_RESULT_LENGTH_MISSING;
    if (digestLen != hLen) return RC_INPUT_LENGTH_INVALID;
    uint32_t k = 0, bits = 0;
    if (uint32_t rc = modulusBytes(params, paramsGet, &k, &bits, g)) return rc;
    if (!sig) {
        *sigLen = k;
        return RC_SUCCESS;
    }
    if (*sigLen < k) {
        *sigLen = k;
        return RC_OUTPUT_TOO_SMALL;
    }
    const uint32_t emBits = bits - 1, emLen = (emBits + 7) / 8;
    if (emLen < hLen + saltLen + 2) return RC_INPUT_LENGTH_INVALID;
    Block block(k), salt(saltLen ? saltLen : 1);
    if (saltLen) {
        if (uint32_t rc = hu_RngGetBytes(rng, saltLen, salt.data(), g)) return rc;
    }
    uint8_t* em = block.data() + (k - emLen);
    const uint32_t dbLen = emLen - hLen - 1;
    uint8_t* h = em + dbLen;
    if (uint32_t rc = pssHash(hash, hLen, digest, salt.data(), saltLen, h, g)) return rc;
    // DB = zeros || 01 || salt, masked with MGF1(H)
    em[dbLen - saltLen - 1] = 0x01;
    if (saltLen) std::memcpy(em + dbLen - saltLen, salt.data(), saltLen);
    if (uint32_t rc = mgf1Xor(mgfHash, hLen, h, hLen, em, dbLen, g)) return rc;
    em[0] &= uint8_t(0xFF >> (8 * emLen - emBits));
    em[emLen - 1] = 0xBC;
    if (uint32_t rc = privateOp(params, priv, block.data(), sig, g)) return rc;
    *sigLen = k;
    return RC_SUCCESS;
}

uint32_t hu_UtilRSAPSSNoHashVerify(_kc_Params params, _kc_PublicKey pub, hu_RSAParamsGetFn paramsGet,
                                   hu_RSAPublicOpFn publicOp, const hu_RSAHashMethods* hash,
                                   const hu_RSAHashMethods* mgfHash, uint32_t hLen, uint32_t saltLen,
                                   uint32_t digestLen, const uint8_t* digest, uint32_t sigLen, const uint8_t* sig,
                                   uint32_t* result, _kc_GlobalCtx g) {
    if (!digest || !sig) return RC_INPUT_MISSING;
    if (!result) return RC_RESULT_LENGTH_MISSING;
    *result = 0;
    if (digestLen != hLen) return RC_INPUT_LENGTH_INVALID;
    uint32_t k = 0, bits = 0;
    if (uint32_t rc = modulusBytes(params, paramsGet, &k, &bits, g)) return rc;
    const uint32_t emBits = bits - 1, emLen = (emBits + 7) / 8;
    if (sigLen != k || emLen < hLen + saltLen + 2) return RC_SUCCESS;
    Block block(k);
    uint32_t rc = publicOp(params, pub, sig, block.data(), g);
    if (rc == RC_INPUT_INVALID) return RC_SUCCESS;
    if (rc != RC_SUCCESS) return rc;
    for (uint32_t i = 0; i < k - emLen; ++i) {
        if (block[i] != 0) return RC_SUCCESS;
    }
    uint8_t* em = block.data() + (k - emLen);
    const uint32_t dbLen = emLen - hLen - 1;
    const uint8_t* h = em + dbLen;
    if (em[emLen - 1] != 0xBC || (em[0] & ~uint8_t(0xFF >> (8 * emLen - emBits))) != 0) return RC_SUCCESS;
    if ((rc = mgf1Xor(mgfHash, hLen, h, hLen, em, dbLen, g)) != RC_SUCCESS) return rc;
    em[0] &= uint8_t(0xFF >> (8 * emLen - emBits));
    for (uint32_t i = 0; i < dbLen - saltLen - 1; ++i) {
        if (em[i] != 0) return RC_SUCCESS;
    }
    if (em[dbLen - saltLen - 1] != 0x01) return RC_SUCCESS;
    Block check(hLen);
    if ((rc = pssHash(hash, hLen, digest, em + dbLen - saltLen, saltLen, check.data(), g)) != RC_SUCCESS) return rc;
    *result = sameBytes(check.data(), h, hLen) ? 1 : 0;
    return RC_SUCCESS;
}

namespace {

constexpr int kComponents = 8;  // e, n, d, p, q, dP, dQ, qInv

// Gets every component the keys hold into `parts` (empty for absent ones).
uint32_t getComponents(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, hu_RSAKeyGetFn keyGet,
                       std::vector<uint8_t> (&parts)[kComponents], _kc_GlobalCtx g) {
    uint32_t lens[kComponents] = {};
    uint32_t* l = lens;
    // e comes only from a public key, the private parts only from a private key
    uint32_t rc =
        keyGet(params, priv, pub, pub ? &l[0] : nullptr, nullptr, &l[1], nullptr, priv ? &l[2] : nullptr, nullptr,
               priv ? &l[3] : nullptr, nullptr, priv ? &l[4] : nullptr, nullptr, priv ? &l[5] : nullptr, nullptr,
               priv ? &l[6] : nullptr, nullptr, priv ? &l[7] : nullptr, nullptr, g);
    if (rc != RC_SUCCESS) return rc;
    for (int i = 0; i < kComponents; ++i) parts[i].assign(lens[i], 0);
    auto at = [&](int i) { return parts[i].data(); };
    return keyGet(params, priv, pub, pub ? &l[0] : nullptr, at(0), &l[1], at(1), priv ? &l[2] : nullptr, at(2),
                  priv ? &l[3] : nullptr, at(3), priv ? &l[4] : nullptr, at(4), priv ? &l[5] : nullptr, at(5),
                  priv ? &l[6] : nullptr, at(6), priv ? &l[7] : nullptr, at(7), g);
}

void putLength(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (24 - 8 * i)));
}

uint32_t getLength(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void wipe(std::vector<uint8_t>& v) {
    volatile uint8_t* p = v.data();
    for (size_t i = 0; i < v.size(); ++i) p[i] = 0;
}

}  // namespace

uint32_t hu_UtilRSAKeyPairExportData(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* dataLen,
                                     uint8_t* data, hu_RSAParamsGetFn paramsGet, hu_RSAKeyGetFn keyGet,
                                     _kc_GlobalCtx g) {
    if (!dataLen) return RC_RESULT_LENGTH_MISSING;
    uint32_t bits = 0;
    if (uint32_t rc = paramsGet(params, &bits, g)) return rc;
    std::vector<uint8_t> parts[kComponents];
    uint32_t rc = getComponents(params, priv, pub, keyGet, parts, g);
    std::vector<uint8_t> out;
    if (rc == RC_SUCCESS) {
        putLength(out, bits);
        for (auto& part : parts) {
            putLength(out, uint32_t(part.size()));
            out.insert(out.end(), part.begin(), part.end());
        }
        if (!data) {
            *dataLen = uint32_t(out.size());
        } else if (*dataLen < out.size()) {
            *dataLen = uint32_t(out.size());
            rc = RC_OUTPUT_TOO_SMALL;
        } else {
            std::memcpy(data, out.data(), out.size());
            *dataLen = uint32_t(out.size());
        }
    }
    for (auto& part : parts) wipe(part);
    wipe(out);
    return rc;
}

uint32_t hu_UtilRSAKeyPairImportData(uint32_t dataLen, const uint8_t* data, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                     _kc_Params* paramsOut, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                                     hu_RSAParamsCreateFn paramsCreate, hu_RSAKeySetFn keySet, _kc_GlobalCtx g) {
    if (!data) return RC_INPUT_MISSING;
    if (!paramsOut) return RC_PARAMS_OUT_MISSING;
    *paramsOut = nullptr;
    const uint8_t* part[kComponents] = {};
    uint32_t len[kComponents] = {};
    if (dataLen < 4) return RC_INPUT_LENGTH_INVALID;
    uint32_t pos = 4;
    for (int i = 0; i < kComponents; ++i) {
        if (dataLen - pos < 4) return RC_INPUT_LENGTH_INVALID;
        len[i] = getLength(data + pos);
        pos += 4;
        if (dataLen - pos < len[i]) return RC_INPUT_LENGTH_INVALID;
        part[i] = len[i] ? data + pos : nullptr;
        pos += len[i];
    }
    if (pos != dataLen) return RC_INPUT_LENGTH_INVALID;
    _kc_Params params = nullptr;
    if (uint32_t rc = paramsCreate(getLength(data), rng, yield, &params, g)) return rc;
    uint32_t rc = keySet(params, len[0], part[0], len[1], part[1], len[2], part[2], len[3], part[3], len[4], part[4],
                         len[5], part[5], len[6], part[6], len[7], part[7], len[2] ? privOut : nullptr, pubOut, g);
    if (rc != RC_SUCCESS) {
        hu_RSAParamsDestroy(&params, g);
        return rc;
    }
    *paramsOut = params;
    return RC_SUCCESS;
}

uint32_t hu_UtilRSAKeyPairCopy(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, _kc_PrivateKey* privOut,
                               _kc_PublicKey* pubOut, hu_RSAKeyGetFn keyGet, hu_RSAKeySetFn keySet, _kc_GlobalCtx g) {
    std::vector<uint8_t> parts[kComponents];
    uint32_t rc = getComponents(params, priv, pub, keyGet, parts, g);
    if (rc == RC_SUCCESS) {
        auto len = [&](int i) { return uint32_t(parts[i].size()); };
        auto at = [&](int i) { return parts[i].empty() ? nullptr : parts[i].data(); };
        rc = keySet(params, len(0), at(0), len(1), at(1), len(2), at(2), len(3), at(3), len(4), at(4), len(5), at(5),
                    len(6), at(6), len(7), at(7), priv ? privOut : nullptr, pub ? pubOut : nullptr, g);
    }
    for (auto& part : parts) wipe(part);
    return rc;
}

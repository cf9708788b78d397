// RSA params and key objects: creation, generation, setting from components, output, destruction.
#include "crypto/provider/Memory.h"
#include "crypto/provider/ModArith.h"
#include "crypto/provider/RsaWork.h"
#include "platform/sectk/RsaUtil.h"
#include "platform/sectk/resultCodes.h"

using namespace pav::crypto::provider;

namespace {

const uint8_t kDefaultExponent[] = {0x01, 0x00, 0x01};

// Bit length of a big-endian octet string.
uint32_t octetBits(uint32_t len, const uint8_t* os) {
    for (uint32_t i = 0; i < len; ++i) {
        if (os[i] != 0) {
            uint32_t bits = 8 * (len - i);
            for (uint8_t b = os[i]; !(b & 0x80); b <<= 1) --bits;
            return bits;
        }
    }
    return 0;
}

// The modulus must fill the params' bytes: its real bit length serves the key, so a modulus with
// leading zero bits (a 2047-bit modulus on 2048-bit params) is accepted.
bool modulusFits(const RsaParams* params, uint32_t nBits) {
    return nBits != 0 && nBits <= params->bits && rsa_Bytes(nBits) == rsa_Bytes(params->bits);
}

// The CRT shortcut computes right only when n = p q with p and q prime (a key of three or more
// primes splits into a prime and a composite).
uint32_t primesSplitModulus(const RsaParams* params, const RsaPrivateKey* key, bool* ok, _kc_GlobalCtx g) {
    *ok = false;
    if (key->pBits < 2 || key->qBits < 2 || !(key->p[0] & 1) || !(key->q[0] & 1)) return RC_SUCCESS;
    const uint32_t pq = key->pWords + key->qWords;
    WipedWords product(pq > key->nWords ? pq : key->nWords);
    z_multPartial(key->pWords, key->p, key->qWords, key->q, product.size(), product.data());
    if (z_compareDiffSize(product.size(), product.data(), key->nWords, key->n) != 0) return RC_SUCCESS;
    const struct {
        uint32_t words;
        const uint32_t* value;
    } primes[] = {{roundEven(wordsFor(key->pBits)), key->p}, {roundEven(wordsFor(key->qBits)), key->q}};
    for (const auto& x : primes) {
        int isPrime = 0;
        if (uint32_t rc = rsa_ProbablePrime(params, x.words, x.value, &isPrime, g)) return rc;
        if (!isPrime) return RC_SUCCESS;
    }
    *ok = true;
    return RC_SUCCESS;
}

// An n-and-d key whose primes are not known: the private operation works with d modulo n.
void dropPrimes(RsaPrivateKey* key) {
    uint32_t* parts[] = {key->p, key->dP, key->qInv};
    for (uint32_t* x : parts) z_setToZero(key->pWords, x);
    z_setToZero(key->qWords, key->q);
    z_setToZero(key->qWords, key->dQ);
    key->pBits = 0;
    key->qBits = 0;
}

void freePublic(RsaPublicKey* key, _kc_GlobalCtx g) {
    if (!key) return;
    husw_MemWipeFree(key->e, key->bufferSize, g);
    husw_MemWipeFree(key, sizeof *key, g);
}

void freePrivate(RsaPrivateKey* key, _kc_GlobalCtx g) {
    if (!key) return;
    husw_MemWipeFree(key->n, key->bufferSize, g);
    husw_MemWipeFree(key, sizeof *key, g);
}

// Allocates a private key whose arrays are sized for n of nBits and primes of pWords and qWords.
RsaPrivateKey* allocPrivate(uint32_t nBits, uint32_t pWords, uint32_t qWords, uint32_t eLen, _kc_GlobalCtx g) {
    auto* key = static_cast<RsaPrivateKey*>(husw_MemAllocZero(sizeof(RsaPrivateKey), g));
    if (!key) return nullptr;
    key->tag = RSA_PRIVATE_KEY_TAG;
    key->nBits = nBits;
    key->nWords = wordsFor(nBits);
    key->pWords = roundEven(pWords);
    key->qWords = roundEven(qWords);
    key->eLen = eLen;
    key->eWords = wordsFor(8 * eLen);
    uint32_t words = 2 * key->nWords + key->eWords + 3 * key->pWords + 2 * key->qWords;
    key->bufferSize = words * 4;
    auto* buf = static_cast<uint32_t*>(husw_MemAllocZero(key->bufferSize, g));
    if (!buf) {
        husw_MemWipeFree(key, sizeof *key, g);
        return nullptr;
    }
    key->n = buf;
    key->e = key->n + key->nWords;
    key->d = key->e + key->eWords;
    key->p = key->d + key->nWords;
    key->q = key->p + key->pWords;
    key->dP = key->q + key->qWords;
    key->dQ = key->dP + key->pWords;
    key->qInv = key->dQ + key->qWords;
    return key;
}

uint32_t makePublic(uint32_t eLen, const uint8_t* e, uint32_t nBits, const uint32_t* n, RsaPublicKey** out,
                    _kc_GlobalCtx g) {
    auto* key = static_cast<RsaPublicKey*>(husw_MemAllocZero(sizeof(RsaPublicKey), g));
    if (!key) return RC_NO_MEMORY;
    key->tag = RSA_PUBLIC_KEY_TAG;
    key->eLen = eLen;
    key->eWords = wordsFor(8 * eLen);
    key->nBits = nBits;
    key->nWords = wordsFor(nBits);
    key->bufferSize = (key->eWords + key->nWords) * 4;
    key->e = static_cast<uint32_t*>(husw_MemAllocZero(key->bufferSize, g));
    if (!key->e) {
        husw_MemWipeFree(key, sizeof *key, g);
        return RC_NO_MEMORY;
    }
    key->n = key->e + key->eWords;
    z_ConvertFromOS(eLen, e, key->eWords, key->e);
    z_copy(key->nWords, n, key->n);
    *out = key;
    return RC_SUCCESS;
}

// Writes a component as `need` octets, or only its length when the buffer is null.
uint32_t report(uint32_t* len, uint8_t* out, uint32_t need, uint32_t words, const uint32_t* value) {
    if (!len) return RC_SUCCESS;
    if (out) {
        if (*len < need) return RC_OUTPUT_TOO_SMALL;
        if (uint32_t rc = z_ConvertToOS(words, value, need, out)) return rc;
    }
    *len = need;
    return RC_SUCCESS;
}

}  // namespace

uint32_t husw_RSAParamsCreate(uint32_t bits, _kc_RNGCtx rng, _kc_YieldCtx yield, _kc_Params* paramsOut,
                              _kc_GlobalCtx g) {
    if (bits < RSA_MIN_BITS) return RC_INPUT_INVALID;
    if (!paramsOut) return RC_PARAMS_OUT_MISSING;
    auto* p = static_cast<RsaParams*>(husw_MemAllocZero(sizeof(RsaParams), g));
    if (!p) return RC_NO_MEMORY;
    p->tag = RSA_PARAMS_TAG;
    p->bits = bits;
    p->rng = rng;
    p->yield = yield;
    *paramsOut = reinterpret_cast<_kc_Params>(p);
    return RC_SUCCESS;
}

uint32_t husw_RSAParamsDestroy(_kc_Params* paramsInOut, _kc_GlobalCtx g) {
    if (!paramsInOut) return RC_PARAMS_OUT_MISSING;
    RsaParams* p = rsaParams(*paramsInOut);
    if (!p) return RC_PARAMS_MISSING;
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    husw_MemWipeFree(p, sizeof *p, g);
    *paramsInOut = nullptr;
    return RC_SUCCESS;
}

uint32_t husw_RSAParamsGet(_kc_Params params, uint32_t* bitsOut, _kc_GlobalCtx) {
    const RsaParams* p = rsaParams(params);
    if (!p) return RC_PARAMS_MISSING;
    if (!bitsOut) return RC_VALUE_OUT_MISSING;
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    *bitsOut = p->bits;
    return RC_SUCCESS;
}

uint32_t rsa_ParamsRngGet(_kc_Params params, _kc_RNGCtx* rngOut) {
    const RsaParams* p = rsaParams(params);
    if (!p) return RC_PARAMS_MISSING;
    if (!rngOut) return RC_VALUE_OUT_MISSING;
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    *rngOut = p->rng;
    return RC_SUCCESS;
}

uint32_t husw_RSAKeyGen(_kc_Params params, uint32_t eLen, const uint8_t* e, _kc_PrivateKey* privOut,
                        _kc_PublicKey* pubOut, _kc_GlobalCtx g) {
    const RsaParams* p = rsaParams(params);
    if (!p) return RC_PARAMS_MISSING;
    if (!privOut || !pubOut) return RC_VALUE_OUT_MISSING;
    *privOut = nullptr;
    *pubOut = nullptr;
    if (p->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (!p->rng) return RC_NO_RNG;
    if (!e || eLen == 0) {
        e = kDefaultExponent;
        eLen = sizeof kDefaultExponent;
    }
    if (eLen > rsa_Bytes(p->bits)) return RC_EXPONENT_TOO_LONG;
    const uint32_t bits = p->bits;
    const uint32_t qBits = bits / 2, pBits = bits - qBits;
    RsaPrivateKey* key = allocPrivate(bits, wordsFor(pBits), wordsFor(qBits), eLen, g);
    if (!key) return RC_NO_MEMORY;
    z_ConvertFromOS(eLen, e, key->eWords, key->e);
    uint32_t rc = rsa_GeneratePrimes(p, bits, key->eWords, key->e, key->pWords, key->p, key->qWords, key->q,
                                     key->nWords, key->n, g);
    if (rc == RC_SUCCESS) {
        key->pBits = bitLength(key->pWords, key->p);
        key->qBits = bitLength(key->qWords, key->q);
        // d = e^-1 mod (p - 1)(q - 1)
        WipedWords pm1(key->pWords), qm1(key->qWords), phi(key->nWords);
        z_copy(key->pWords, key->p, pm1.data());
        z_decrement(key->pWords, pm1.data());
        z_copy(key->qWords, key->q, qm1.data());
        z_decrement(key->qWords, qm1.data());
        z_multPartial(key->pWords, pm1.data(), key->qWords, qm1.data(), key->nWords, phi.data());
        rsa_ModCtx* ctx = nullptr;
        rc = rsa_ModCtxCreate(bitLength(key->nWords, phi.data()), phi.data(), &ctx, g);
        if (rc == RC_SUCCESS) {
            WipedWords d(ctx->ke);
            bool f4 = eLen == 3 && e[0] == 1 && e[1] == 0 && e[2] == 1;
            rc = f4 ? rsa_InverseOf65537(ctx, d.data(), g)
                    : rsa_ModInverseDispatch(ctx, key->eWords, key->e, d.data(), p->yield, g);
            z_copy(ctx->ke < key->nWords ? ctx->ke : key->nWords, d.data(), key->d);
            rsa_ModCtxDestroy(&ctx, g);
        }
    }
    if (rc == RC_SUCCESS) rc = rsa_CompleteCrt(p, key, key->nWords, 0, nullptr, 0, nullptr, 0, nullptr, g);
    RsaPublicKey* pub = nullptr;
    if (rc == RC_SUCCESS) rc = makePublic(eLen, e, bits, key->n, &pub, g);
    if (rc != RC_SUCCESS) {
        freePrivate(key, g);
        return rc;
    }
    *privOut = reinterpret_cast<_kc_PrivateKey>(key);
    *pubOut = reinterpret_cast<_kc_PublicKey>(pub);
    return RC_SUCCESS;
}

uint32_t husw_RSAKeySet(_kc_Params params, uint32_t eLen, const uint8_t* e, uint32_t nLen, const uint8_t* n,
                        uint32_t dLen, const uint8_t* d, uint32_t pLen, const uint8_t* p, uint32_t qLen,
                        const uint8_t* q, uint32_t dPLen, const uint8_t* dP, uint32_t dQLen, const uint8_t* dQ,
                        uint32_t qInvLen, const uint8_t* qInv, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                        _kc_GlobalCtx g) {
    const RsaParams* prm = rsaParams(params);
    if (!prm) return RC_PARAMS_MISSING;
    if (!privOut && !pubOut) return RC_VALUE_OUT_MISSING;
    if (privOut) *privOut = nullptr;
    if (pubOut) *pubOut = nullptr;
    bool hasE = e && eLen;
    if (hasE && nLen && eLen > nLen) return RC_EXPONENT_TOO_LONG;
    if (prm->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (!hasE) {
        e = kDefaultExponent;
        eLen = sizeof kDefaultExponent;
    }
    bool hasN = n && nLen, hasD = d && dLen, hasPQ = p && pLen && q && qLen;
    uint32_t nBits = hasN ? octetBits(nLen, n) : 0;
    if (hasN && !modulusFits(prm, nBits)) return RC_MODULUS_SIZE_MISMATCH;

    RsaPrivateKey* key = nullptr;
    uint32_t rc = RC_SUCCESS;
    if (privOut) {
        bool crt = hasPQ;
        if (!crt && !(hasN && hasD)) return RC_INPUT_INVALID;
        if (crt && !((dP && dPLen && dQ && dQLen) || hasD)) return RC_INPUT_INVALID;
        uint32_t pBits = crt ? octetBits(pLen, p) : 0, qBits = crt ? octetBits(qLen, q) : 0;
        if (crt && (pBits == 0 || qBits == 0)) return RC_INPUT_INVALID;
        uint32_t keyBits = hasN ? nBits : prm->bits;
        // primes recovered from n and d may be unbalanced; give them n's size
        uint32_t pWords = crt ? (pBits + 31) / 32 : wordsFor(keyBits),
                 qWords = crt ? (qBits + 31) / 32 : wordsFor(keyBits);
        key = allocPrivate(keyBits, pWords, qWords, eLen, g);
        if (!key) return RC_NO_MEMORY;
        z_ConvertFromOS(eLen, e, key->eWords, key->e);
        if (hasN) rc = z_ConvertFromOS(nLen, n, key->nWords, key->n);
        if (rc == RC_SUCCESS && hasD) rc = z_ConvertFromOS(dLen, d, key->nWords, key->d);
        if (rc == RC_SUCCESS && crt) {
            key->pBits = pBits;
            key->qBits = qBits;
            rc = z_ConvertFromOS(pLen, p, key->pWords, key->p);
            if (rc == RC_SUCCESS) rc = z_ConvertFromOS(qLen, q, key->qWords, key->q);
            if (rc == RC_SUCCESS && !hasN) {
                z_multPartial(key->pWords, key->p, key->qWords, key->q, key->nWords, key->n);
                key->nBits = bitLength(key->nWords, key->n);
                if (!modulusFits(prm, key->nBits)) rc = RC_MODULUS_SIZE_MISMATCH;
            }
        } else if (rc == RC_SUCCESS) {
            rc = rsa_FactorFromExponents(key, prm, g);
        }
        bool split = false;
        if (rc == RC_SUCCESS) rc = primesSplitModulus(prm, key, &split, g);
        if (rc == RC_SUCCESS && !split) {
            // given primes must be the modulus' own; recovered ones that are not leave an n-and-d key
            if (crt)
                rc = RC_INPUT_INVALID;
            else
                dropPrimes(key);
        }
        if (rc == RC_SUCCESS && split)
            rc = rsa_CompleteCrt(prm, key, key->nWords, dPLen, dP, dQLen, dQ, qInvLen, qInv, g);
    }
    RsaPublicKey* pub = nullptr;
    if (rc == RC_SUCCESS && pubOut) {
        if (!hasN) {
            rc = RC_INPUT_INVALID;
        } else {
            WipedWords nw(wordsFor(nBits));
            z_ConvertFromOS(nLen, n, nw.size(), nw.data());
            rc = makePublic(eLen, e, nBits, nw.data(), &pub, g);
        }
    }
    if (rc != RC_SUCCESS) {
        freePrivate(key, g);
        freePublic(pub, g);
        return rc;
    }
    if (privOut) *privOut = reinterpret_cast<_kc_PrivateKey>(key);
    if (pubOut) *pubOut = reinterpret_cast<_kc_PublicKey>(pub);
    return RC_SUCCESS;
}

uint32_t husw_RSAKeyGetV2(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* eLen, uint8_t* e,
                          uint32_t* nLen, uint8_t* n, uint32_t* dLen, uint8_t* d, uint32_t* pLen, uint8_t* p,
                          uint32_t* qLen, uint8_t* q, uint32_t* dPLen, uint8_t* dP, uint32_t* dQLen, uint8_t* dQ,
                          uint32_t* qInvLen, uint8_t* qInv, _kc_GlobalCtx) {
    const RsaParams* prm = rsaParams(params);
    if (!prm) return RC_PARAMS_MISSING;
    if (!priv && !pub) return RC_NOTHING_REQUESTED;
    if (prm->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    const RsaPrivateKey* k = rsaPrivate(priv);
    const RsaPublicKey* u = rsaPublic(pub);
    if (k && (k->tag != RSA_PRIVATE_KEY_TAG || !k->n)) return RC_PRIVATE_KEY_INVALID;
    if (u && (u->tag != RSA_PUBLIC_KEY_TAG || !u->e)) return RC_PUBLIC_KEY_INVALID;
    uint32_t rc = RC_SUCCESS;
    if (k) {
        uint32_t kBytes = rsa_Bytes(k->nBits), pBytes = rsa_Bytes(k->pBits), qBytes = rsa_Bytes(k->qBits);
        const struct {
            uint32_t* len;
            uint8_t* out;
            uint32_t need, words;
            const uint32_t* value;
        } parts[] = {
            {nLen, n, kBytes, k->nWords, k->n},          {dLen, d, kBytes, k->nWords, k->d},
            {pLen, p, pBytes, k->pWords, k->p},          {qLen, q, qBytes, k->qWords, k->q},
            {dPLen, dP, pBytes, k->pWords, k->dP},       {dQLen, dQ, qBytes, k->qWords, k->dQ},
            {qInvLen, qInv, pBytes, k->pWords, k->qInv},
        };
        for (const auto& component : parts) {
            if ((rc = report(component.len, component.out, component.need, component.words, component.value)) !=
                RC_SUCCESS)
                return rc;
        }
    }
    if (u) {
        if ((rc = report(nLen, n, rsa_Bytes(u->nBits), u->nWords, u->n)) != RC_SUCCESS) return rc;
        rc = report(eLen, e, u->eLen, u->eWords, u->e);
    }
    return rc;
}

uint32_t husw_RSAKeyDestroy(_kc_Params params, _kc_PrivateKey* privInOut, _kc_PublicKey* pubInOut, _kc_GlobalCtx g) {
    const RsaParams* prm = rsaParams(params);
    if (!prm) return RC_PARAMS_MISSING;
    if (prm->tag != RSA_PARAMS_TAG) return RC_PARAMS_INVALID;
    if (privInOut && !*privInOut) return RC_PRIVATE_KEY_MISSING;
    if (pubInOut && !*pubInOut) return RC_PUBLIC_KEY_MISSING;
    if (privInOut && rsaPrivate(*privInOut)->tag != RSA_PRIVATE_KEY_TAG) return RC_PRIVATE_KEY_INVALID;
    if (pubInOut && rsaPublic(*pubInOut)->tag != RSA_PUBLIC_KEY_TAG) return RC_PUBLIC_KEY_INVALID;
    if (privInOut) {
        freePrivate(rsaPrivate(*privInOut), g);
        *privInOut = nullptr;
    }
    if (pubInOut) {
        freePublic(rsaPublic(*pubInOut), g);
        *pubInOut = nullptr;
    }
    return RC_SUCCESS;
}

uint32_t husw_RSANSizeGet(uint32_t pLen, const uint8_t* p, uint32_t qLen, const uint8_t* q, uint32_t* bitsOut,
                          _kc_GlobalCtx) {
    if (pLen == 0 || qLen == 0) return RC_INPUT_LENGTH_INVALID;
    if (!p || !q) return RC_INPUT_MISSING;
    if (!bitsOut) return RC_VALUE_OUT_MISSING;
    uint32_t pWords = (pLen + 3) / 4, qWords = (qLen + 3) / 4;
    WipedWords pw(pWords), qw(qWords), n(pWords + qWords);
    z_ConvertFromOS(pLen, p, pWords, pw.data());
    z_ConvertFromOS(qLen, q, qWords, qw.data());
    if (z_isZero(pWords, pw.data()) || z_isZero(qWords, qw.data())) return RC_INPUT_INVALID;
    z_multPartial(pWords, pw.data(), qWords, qw.data(), n.size(), n.data());
    *bitsOut = bitLength(n.size(), n.data());
    return RC_SUCCESS;
}

uint32_t husw_RSAKeyPairCopy(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, _kc_PrivateKey* privOut,
                             _kc_PublicKey* pubOut, _kc_GlobalCtx g) {
    return hu_UtilRSAKeyPairCopy(params, priv, pub, privOut, pubOut, husw_RSAKeyGetV2, husw_RSAKeySet, g);
}

uint32_t husw_RSAKeyPairExportData(_kc_Params params, _kc_PrivateKey priv, _kc_PublicKey pub, uint32_t* dataLen,
                                   uint8_t* data, _kc_GlobalCtx g) {
    return hu_UtilRSAKeyPairExportData(params, priv, pub, dataLen, data, husw_RSAParamsGet, husw_RSAKeyGetV2, g);
}

uint32_t husw_RSAKeyPairImportData(uint32_t dataLen, const uint8_t* data, _kc_RNGCtx rng, _kc_YieldCtx yield,
                                   _kc_Params* paramsOut, _kc_PrivateKey* privOut, _kc_PublicKey* pubOut,
                                   _kc_GlobalCtx g) {
    return hu_UtilRSAKeyPairImportData(dataLen, data, rng, yield, paramsOut, privOut, pubOut, husw_RSAParamsCreate,
                                       husw_RSAKeySet, g);
}

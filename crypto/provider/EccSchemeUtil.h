// Helpers shared by the elliptic-curve scheme functions (internal to the provider).
#ifndef PAV_CRYPTO_PROVIDER_ECCSCHEMEUTIL_H
#define PAV_CRYPTO_PROVIDER_ECCSCHEMEUTIL_H

#include "crypto/provider/EccParams.h"
#include "crypto/provider/HashMethods.h"

// SHA-1 through the provider's own functions.
const hash_Methods* ecc_Sha1Methods();

// A point object that frees itself; valid() false when the allocation failed.
class ecc_TempPoint {
public:
    ecc_TempPoint(const eca_CurveCtx* c, _kc_GlobalCtx g);
    ~ecc_TempPoint();
    ecc_TempPoint(const ecc_TempPoint&) = delete;
    ecc_TempPoint& operator=(const ecc_TempPoint&) = delete;
    bool valid() const { return m_point != nullptr; }
    eca_Point* get() const { return m_point; }

private:
    const eca_CurveCtx* m_c;
    _kc_GlobalCtx m_g;
    eca_Point* m_point = nullptr;
};

// A digest (or other octet string) as a scalar: cut to its leftmost bits bits when longer, then mod n.
void ecc_DigestToScalar(const eca_CurveCtx* c, uint32_t bits, uint32_t len, const uint8_t* digest, uint32_t* e);

// r = a b mod n and r = a + b mod n, fully reduced, in the order field.
void ecc_OrderMul(const eca_CurveCtx* c, const uint32_t* a, const uint32_t* b, uint32_t* r);
void ecc_OrderAdd(const eca_CurveCtx* c, const uint32_t* a, const uint32_t* b, uint32_t* r);

// Zeroes scalar temporaries in a way the compiler keeps.
void ecc_Wipe(void* p, uint32_t bytes);

// Checks of one key and its params, in their order: key missing, params missing or foreign, key foreign.
template <class Key>
uint32_t ecc_KeyCheck(const ecc_Params* p, const Key* key, uint32_t keyMissing, uint32_t keyTag, uint32_t keyInvalid) {
    if (!key) return keyMissing;
    if (uint32_t rc = ecc_ParamsCheck(p)) return rc;
    return key->tag == keyTag ? 0 : keyInvalid;
}

// The first checks of every ECIES entry, in their order: the result length, then the input and its length.
uint32_t ecc_IesBufferCheck(const uint32_t* outLenInOut, uint32_t inLen, const uint8_t* in);

// Reads the layout of an ECIES ciphertext R || C || T from its first octet and length: the size of R and
// of the message C. RC_INPUT_LENGTH_INVALID when R and a tag of tagLen octets do not fit.
uint32_t ecc_IesCiphertextSplit(const eca_CurveCtx* c, uint32_t mode, const uint8_t* ct, uint32_t ctLen,
                                uint32_t tagLen, uint32_t* pointSize, uint32_t* msgLen);

// Compares tags without an early exit, so the time taken does not tell where they differ.
bool ecc_EqualConstantTime(const uint8_t* a, const uint8_t* b, uint32_t len);

#endif

// Point objects, encodings and the point operations that the key and scheme code shares.
#ifndef PAV_CRYPTO_PROVIDER_ECCPOINT_H
#define PAV_CRYPTO_PROVIDER_ECCPOINT_H

#include "crypto/provider/EcCurve.h"

// Point formats of SEC 1 / X9.62, as in the params' mode bits 1-2.
constexpr uint32_t ECC_FORMAT_UNCOMPRESSED = 2;
constexpr uint32_t ECC_FORMAT_COMPRESSED = 4;
constexpr uint32_t ECC_FORMAT_HYBRID = 6;

uint32_t ecc_PointNew(const eca_CurveCtx* c, eca_Point** out, _kc_GlobalCtx g);
uint32_t ecc_PointFree(const eca_CurveCtx* c, eca_Point** inOut, _kc_GlobalCtx g);

// R = P + Q; k P through P's own multiply operation; x (and R when given) of k1 P1 + k2 P2.
uint32_t ecc_PointAdd(const eca_CurveCtx* c, eca_Point* P, eca_Point* Q, eca_Point* R, _kc_GlobalCtx g);
uint32_t ecc_PointMult(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g);
uint32_t ecc_PointLinMult(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                          eca_Point* R, uint32_t* x, _kc_GlobalCtx g);

// Encoded size of a point in a format (2, 4 or 6).
uint32_t ecc_PointSize(const eca_CurveCtx* c, uint32_t format);
// Format and size for a params mode word.
void ecc_PointFormat(const eca_CurveCtx* c, uint32_t mode, uint32_t* formatOut, uint32_t* sizeOut);
// Format and size of an encoded point from its first byte; with the strict bit of mode, only the mode's format.
uint32_t ecc_PointFormatOfOS(const eca_CurveCtx* c, uint32_t mode, uint8_t first, uint32_t* formatOut,
                             uint32_t* sizeOut);
uint32_t ecc_PointToOS(const eca_CurveCtx* c, eca_Point* P, uint32_t format, uint32_t length, uint8_t* out);
// Decodes and validates a point: on the curve, coordinates below p.
uint32_t ecc_PointFromOS(const eca_CurveCtx* c, uint32_t length, const uint8_t* in, eca_Point* P);

// Cuts an octet string to ceil(bits / 8) bytes and its leftmost bits bits.
void ecc_TruncateToBits(uint32_t bits, uint32_t* lenInOut, uint8_t* buf);

#endif

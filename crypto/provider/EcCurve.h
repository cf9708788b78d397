// Prime-field elliptic curves y^2 = x^3 + a x + b: curve context, point objects and point operations.
#ifndef PAV_CRYPTO_PROVIDER_ECCURVE_H
#define PAV_CRYPTO_PROVIDER_ECCURVE_H

#include "crypto/provider/PrimeField.h"

constexpr uint32_t ECA_CURVE_TAG = 0xD000;

struct eca_CurveCtx;
struct eca_Point;

typedef uint32_t (*eca_MultFn)(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g);

// Affine point; (0, 0) is the point at infinity.
struct eca_Point {
    uint32_t x[FP_MAX_WORDS];
    uint32_t y[FP_MAX_WORDS];
    uint32_t ownsTable;  // 1: the comb table was allocated for this point and is freed with it
    uint32_t reserved1;
    uint32_t* combTable;  // eca_CombTable block, or null
    eca_MultFn multiply;  // eca_fpMult, or eca_fpCombMult once the point has a comb table
    uint32_t reserved2;
};

// Jacobian point (x / z^2, y / z^3); z = 0 is the point at infinity. x and y sit where eca_Point has them.
struct eca_JacPoint {
    uint32_t x[FP_MAX_WORDS];
    uint32_t y[FP_MAX_WORDS];
    uint32_t z[FP_MAX_WORDS];
};

struct eca_CurveCtx {
    uint32_t tag;
    uint32_t expansionCombType;  // comb-table type built when a public key is expanded
    uint32_t identifier;
    const uint8_t* oid;
    const uint8_t* seed;
    _kc_YieldCtx yield;
    const fp_FieldCtx* field;
    const fp_FieldCtx* orderField;
    eca_Point* basePoint;
    const uint32_t* cofactor;
    const uint32_t* a;
    const uint32_t* b;
    void* scratch;  // 32 bytes owned by the context when set
    uint32_t (*add)(const eca_CurveCtx* c, eca_Point* P, eca_Point* Q, eca_Point* R);
    uint32_t (*linMultX)(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                         eca_Point* R, uint32_t* x, _kc_GlobalCtx g);
    void (*negate)(const eca_CurveCtx* c, const eca_Point* P, eca_Point* R);
    int (*isPointAtInfinity)(const eca_CurveCtx* c, eca_Point* P);
    uint32_t (*combTableSize)(const eca_CurveCtx* c, uint32_t type, uint32_t* sizeOut);
    uint32_t (*combTableCreate)(const eca_CurveCtx* c, uint32_t type, eca_Point* P, _kc_GlobalCtx g);
    uint32_t (*combTableDestroy)(const eca_CurveCtx* c, eca_Point* P, _kc_GlobalCtx g);
    eca_MultFn mult;
    eca_MultFn combMult;
    uint32_t (*linMult)(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                        eca_Point* R, uint32_t* x, _kc_GlobalCtx g);
    uint32_t (*combLinMult)(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                            eca_Point* R, _kc_GlobalCtx g);
    void (*doubleJacobian)(const eca_CurveCtx* c, const eca_JacPoint* P, eca_JacPoint* R);
    uint32_t reserved;
};

// G is n words of x followed by n words of y; combTableG is the constant table of G (or null).
uint32_t eca_fpCurveCreate(const fp_FieldCtx* field, const fp_FieldCtx* orderField, const uint32_t* a,
                           const uint32_t* b, const uint32_t* G, const uint32_t* cofactor, const uint32_t* combTableG,
                           uint32_t identifier, const uint8_t* oid, const uint8_t* seed, eca_CurveCtx** out,
                           _kc_GlobalCtx g);
uint32_t eca_fpCurveDestroy(eca_CurveCtx** inOut, _kc_GlobalCtx g);

uint32_t eca_fpPointSet(const fp_FieldCtx* field, const uint32_t* x, const uint32_t* y, eca_Point* P, _kc_GlobalCtx g);
int eca_fpCheckInfinity(const eca_CurveCtx* c, eca_Point* P);

uint32_t eca_fpAdd(const eca_CurveCtx* c, eca_Point* P, eca_Point* Q, eca_Point* R);
void eca_fpDouble(const eca_CurveCtx* c, eca_Point* P, eca_Point* R);
void eca_fpNegate(const eca_CurveCtx* c, const eca_Point* P, eca_Point* R);
int eca_fpIsPointAtInfinity(const eca_CurveCtx* c, eca_Point* P);
void eca_fppm3DoubleJacobian(const eca_CurveCtx* c, const eca_JacPoint* P, eca_JacPoint* R);
// R = Q + A, A with z = 1.
void eca_fpAddMixed(const eca_CurveCtx* c, const eca_JacPoint* A, const eca_JacPoint* Q, eca_JacPoint* R);
void eca_fpAddJacobianFull(const eca_CurveCtx* c, const eca_JacPoint* T, const eca_JacPoint* Q, eca_JacPoint* R);

#endif

// Curve context creation and affine point operations (one inversion each).
#include "crypto/provider/EcCurve.h"

#include "crypto/provider/EcScalarMult.h"
#include "crypto/provider/EccPoint.h"
#include "crypto/provider/Memory.h"
#include "platform/sectk/resultCodes.h"

uint32_t eca_fpCurveCreate(const fp_FieldCtx* field, const fp_FieldCtx* orderField, const uint32_t* a,
                           const uint32_t* b, const uint32_t* G, const uint32_t* cofactor, const uint32_t* combTableG,
                           uint32_t identifier, const uint8_t* oid, const uint8_t* seed, eca_CurveCtx** out,
                           _kc_GlobalCtx g) {
    if (!out) return RC_PARAMS_OUT_MISSING;
    *out = nullptr;
    if (!field || field->tag != FP_FIELD_TAG) return RC_PARAMS_INVALID;
    auto* c = static_cast<eca_CurveCtx*>(husw_MemAllocZero(sizeof(eca_CurveCtx), g));
    if (!c) return RC_NO_MEMORY;
    c->tag = ECA_CURVE_TAG;
    c->identifier = identifier;
    c->oid = oid;
    c->seed = seed;
    c->field = field;
    c->orderField = orderField;
    c->cofactor = cofactor;
    c->a = a;
    c->b = b;
    c->add = eca_fpAdd;
    c->linMultX = eca_linMultX;
    c->negate = eca_fpNegate;
    c->isPointAtInfinity = eca_fpIsPointAtInfinity;
    c->combTableSize = eca_combTableSize;
    c->combTableCreate = eca_combTableCreate;
    c->combTableDestroy = eca_combTableDestroy;
    c->mult = eca_fpMult;
    c->combMult = eca_fpCombMult;
    c->linMult = eca_fpLinMult;
    c->combLinMult = eca_fpCombLinMult;
    c->doubleJacobian = eca_fppm3DoubleJacobian;
    eca_Point* base = nullptr;
    uint32_t rc = ecc_PointNew(c, &base, g);
    if (rc) {
        husw_MemWipeFree(c, sizeof(eca_CurveCtx), g);
        return rc;
    }
    eca_fpPointSet(field, G, G + field->words, base, g);
    base->ownsTable = 0;
    base->combTable = const_cast<uint32_t*>(combTableG);
    base->multiply = combTableG ? eca_fpCombMult : eca_fpMult;
    c->basePoint = base;
    *out = c;
    return 0;
}

uint32_t eca_fpCurveDestroy(eca_CurveCtx** inOut, _kc_GlobalCtx g) {
    if (!inOut) return RC_PARAMS_OUT_MISSING;
    eca_CurveCtx* c = *inOut;
    if (!c) return RC_PARAMS_MISSING;
    if (c->tag != ECA_CURVE_TAG) return RC_PARAMS_INVALID;
    ecc_PointFree(c, &c->basePoint, g);
    husw_MemWipeFree(c->scratch, 32, g);
    husw_MemWipeFree(c, sizeof(eca_CurveCtx), g);
    *inOut = nullptr;
    return 0;
}

uint32_t eca_fpPointSet(const fp_FieldCtx* field, const uint32_t* x, const uint32_t* y, eca_Point* P, _kc_GlobalCtx) {
    field->Copy(field, x, P->x);
    field->Copy(field, y, P->y);
    return 0;
}

int eca_fpCheckInfinity(const eca_CurveCtx* c, eca_Point* P) { return c->isPointAtInfinity(c, P); }

int eca_fpIsPointAtInfinity(const eca_CurveCtx* c, eca_Point* P) {
    const fp_FieldCtx* f = c->field;
    return f->IsZero(f, P->x) && f->IsZero(f, P->y) ? 1 : 0;
}

void eca_fpNegate(const eca_CurveCtx* c, const eca_Point* P, eca_Point* R) {
    const fp_FieldCtx* f = c->field;
    f->Copy(f, P->x, R->x);
    f->Neg(f, P->y, R->y);
}

void eca_fpDouble(const eca_CurveCtx* c, eca_Point* P, eca_Point* R) {
    const fp_FieldCtx* f = c->field;
    R->combTable = nullptr;
    uint32_t t1[FP_MAX_WORDS], t2[FP_MAX_WORDS], t3[FP_MAX_WORDS];
    f->Copy(f, P->y, t1);
    if (f->IsZero(f, t1)) {
        f->SetToZero(f, R->x);
        f->SetToZero(f, R->y);
        return;
    }
    f->Add(f, P->y, P->y, t1);
    f->Inv(f, t1, t1);
    f->Sqr(f, P->x, t2);
    f->Add(f, t2, t2, t3);
    f->Add(f, t2, t3, t2);
    f->Add(f, t2, c->a, t2);
    f->Mul(f, t1, t2, t2);  // lambda
    f->Sqr(f, t2, t1);
    f->Sub(f, t1, P->x, t1);
    f->Sub(f, t1, P->x, t1);  // x3
    f->Sub(f, P->x, t1, t3);
    f->Mul(f, t2, t3, t2);
    f->Copy(f, t1, R->x);
    f->Sub(f, t2, P->y, R->y);
}

uint32_t eca_fpAdd(const eca_CurveCtx* c, eca_Point* P, eca_Point* Q, eca_Point* R) {
    const fp_FieldCtx* f = c->field;
    R->combTable = nullptr;
    if (eca_fpIsPointAtInfinity(c, P)) {
        f->Copy(f, Q->x, R->x);
        f->Copy(f, Q->y, R->y);
        return 0;
    }
    if (eca_fpIsPointAtInfinity(c, Q)) {
        f->Copy(f, P->x, R->x);
        f->Copy(f, P->y, R->y);
        return 0;
    }
    if (!f->IsEqual(f, P->x, Q->x)) {
        uint32_t t1[FP_MAX_WORDS], t2[FP_MAX_WORDS], t3[FP_MAX_WORDS];
        f->Sub(f, Q->x, P->x, t1);
        f->Inv(f, t1, t1);
        f->Sub(f, Q->y, P->y, t2);
        f->Mul(f, t1, t2, t2);  // lambda
        f->Sqr(f, t2, t1);
        f->Sub(f, t1, P->x, t1);
        f->Sub(f, t1, Q->x, t1);  // x3
        f->Sub(f, P->x, t1, t3);
        f->Mul(f, t2, t3, t2);
        f->Copy(f, t1, R->x);
        f->Sub(f, t2, P->y, R->y);
        return 0;
    }
    if (!f->IsEqual(f, P->y, Q->y)) {
        f->SetToZero(f, R->x);
        f->SetToZero(f, R->y);
        return 0;
    }
    eca_fpDouble(c, P, R);
    return 0;
}

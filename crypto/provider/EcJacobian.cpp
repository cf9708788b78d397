// Jacobian point operations for the scalar multiplications: no inversions.
#include "crypto/provider/EcCurve.h"

namespace {

void copyPoint(const fp_FieldCtx* f, const eca_JacPoint* P, eca_JacPoint* R) {
    f->Copy(f, P->x, R->x);
    f->Copy(f, P->y, R->y);
    f->Copy(f, P->z, R->z);
}

bool zIsZero(const fp_FieldCtx* f, const eca_JacPoint* P) {
    uint32_t z[FP_MAX_WORDS];
    f->Copy(f, P->z, z);
    return f->IsZero(f, z) != 0;
}

}  // namespace

void eca_fppm3DoubleJacobian(const eca_CurveCtx* c, const eca_JacPoint* P, eca_JacPoint* R) {
    const fp_FieldCtx* f = c->field;
    if (zIsZero(f, P)) {
        f->SetToZero(f, R->z);
        return;
    }
    uint32_t t1[FP_MAX_WORDS], t2[FP_MAX_WORDS];
    f->Sqr(f, P->z, t1);
    f->Add(f, P->x, t1, t2);
    f->Sub(f, P->x, t1, t1);
    f->Mul(f, t1, t2, t1);
    f->Add(f, t1, t1, t2);
    f->Add(f, t2, t1, t1);  // M = 3 (X - Z^2)(X + Z^2)
    uint32_t y[FP_MAX_WORDS];
    f->Copy(f, P->y, y);
    f->Mul(f, y, P->z, R->z);
    f->Add(f, R->z, R->z, R->z);
    f->Sqr(f, y, R->y);
    f->Mul(f, P->x, R->y, t2);
    f->Add(f, t2, t2, t2);
    f->Add(f, t2, t2, t2);  // S = 4 X Y^2
    f->Sqr(f, t1, R->x);
    f->Sub(f, R->x, t2, R->x);
    f->Sub(f, R->x, t2, R->x);  // M^2 - 2 S
    f->Sub(f, t2, R->x, t2);
    f->Mul(f, t1, t2, t2);
    f->Sqr(f, R->y, t1);
    f->Add(f, t1, t1, t1);
    f->Add(f, t1, t1, t1);
    f->Add(f, t1, t1, t1);  // 8 Y^4
    f->Sub(f, t2, t1, R->y);
}

void eca_fpAddMixed(const eca_CurveCtx* c, const eca_JacPoint* A, const eca_JacPoint* Q, eca_JacPoint* R) {
    const fp_FieldCtx* f = c->field;
    if (zIsZero(f, Q)) {
        copyPoint(f, A, R);
        return;
    }
    uint32_t t1[FP_MAX_WORDS], t2[FP_MAX_WORDS], t3[FP_MAX_WORDS], t4[FP_MAX_WORDS];
    f->Sqr(f, Q->z, t1);
    f->Mul(f, A->x, t1, t2);  // U2
    f->Mul(f, Q->z, t1, t1);
    f->Mul(f, A->y, t1, t3);  // S2
    f->Sub(f, Q->y, t3, t4);  // r
    f->Sub(f, Q->x, t2, t1);  // H
    if (f->IsZero(f, t1)) {
        if (!f->IsZero(f, t4))
            f->SetToZero(f, R->z);
        else
            c->doubleJacobian(c, A, R);
        return;
    }
    f->Mul(f, Q->z, t1, R->z);
    f->Sqr(f, t1, R->x);
    f->Mul(f, t2, R->x, t2);
    f->Mul(f, R->x, t1, t1);  // H^3
    f->Sqr(f, t4, R->x);
    f->Sub(f, R->x, t1, R->x);
    f->Add(f, t2, t2, R->y);
    f->Sub(f, R->x, R->y, R->x);
    f->Mul(f, t3, t1, t1);
    f->Sub(f, t2, R->x, t3);
    f->Mul(f, t4, t3, t3);
    f->Sub(f, t3, t1, R->y);
}

void eca_fpAddJacobianFull(const eca_CurveCtx* c, const eca_JacPoint* T, const eca_JacPoint* Q, eca_JacPoint* R) {
    const fp_FieldCtx* f = c->field;
    if (zIsZero(f, T)) {
        copyPoint(f, Q, R);
        return;
    }
    if (zIsZero(f, Q)) {
        copyPoint(f, T, R);
        return;
    }
    uint32_t t1[FP_MAX_WORDS], t2[FP_MAX_WORDS], t3[FP_MAX_WORDS], t4[FP_MAX_WORDS];
    f->Sqr(f, Q->z, t1);
    f->Mul(f, T->x, t1, t2);  // U1
    f->Mul(f, Q->z, t1, t1);
    f->Mul(f, T->y, t1, t3);  // S1
    f->Sqr(f, T->z, t1);
    f->Mul(f, Q->x, t1, t4);  // U2
    uint32_t tz3[FP_MAX_WORDS];
    f->Mul(f, T->z, t1, tz3);
    f->Sub(f, t4, t2, t1);  // H
    f->Mul(f, Q->y, tz3, t4);
    f->Sub(f, t4, t3, t4);  // r
    if (f->IsZero(f, t1)) {
        if (!f->IsZero(f, t4))
            f->SetToZero(f, R->z);
        else
            c->doubleJacobian(c, T, R);
        return;
    }
    uint32_t qz[FP_MAX_WORDS];
    f->Copy(f, Q->z, qz);
    f->Mul(f, qz, t1, R->x);
    f->Mul(f, T->z, R->x, R->z);
    f->Sqr(f, t1, R->x);
    f->Mul(f, t2, R->x, t2);
    f->Mul(f, R->x, t1, t1);
    f->Sqr(f, t4, R->x);
    f->Sub(f, R->x, t1, R->x);
    f->Add(f, t2, t2, R->y);
    f->Sub(f, R->x, R->y, R->x);
    f->Mul(f, t3, t1, t1);
    f->Sub(f, t2, R->x, t3);
    f->Mul(f, t4, t3, t3);
    f->Sub(f, t3, t1, R->y);
}

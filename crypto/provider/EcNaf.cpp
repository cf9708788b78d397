// Variable-base multiplication: sliding windows of up to four NAF digits over a 16-point table.
#include "crypto/provider/EcScalarMult.h"

#include "crypto/provider/Bignum.h"
#include "crypto/provider/EccPoint.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

#include <initializer_list>

namespace {

constexpr uint32_t WINDOW_POINTS = 16;

// Index of the multiple d (plus or minus 1..5, 7, 8, 9) in the window table.
int windowIndex(int d) { return (d + 9) - ((d + 9) / 3 + 1) / 2; }

int nafDigit(const uint32_t* naf, uint32_t t) {
    uint32_t code = (naf[t / 16] >> (2 * (t % 16))) & 3;
    return code == 1 ? 1 : code == 3 ? -1 : 0;
}

// Highest position with a non-zero digit, or -1.
int nafTop(uint32_t w, const uint32_t* naf) {
    for (int t = int(32 * w); t >= 0; --t)
        if (nafDigit(naf, uint32_t(t))) return t;
    return -1;
}

void negateJac(const fp_FieldCtx* f, const eca_JacPoint* P, eca_JacPoint* R) {
    f->Copy(f, P->x, R->x);
    f->Neg(f, P->y, R->y);
    f->Copy(f, P->z, R->z);
}

// The 16 multiples -9 .. 9 (without 0 and plus or minus 6) of the affine P.
void buildWindowTable(const eca_CurveCtx* c, const eca_Point* P, eca_JacPoint* T) {
    const fp_FieldCtx* f = c->field;
    eca_JacPoint* p1 = &T[windowIndex(1)];
    f->Copy(f, P->x, p1->x);
    f->Copy(f, P->y, p1->y);
    f->SetToUnity(f, p1->z);
    eca_JacPoint* m1 = &T[windowIndex(-1)];
    negateJac(f, p1, m1);
    c->doubleJacobian(c, p1, &T[windowIndex(2)]);
    c->doubleJacobian(c, &T[windowIndex(2)], &T[windowIndex(4)]);
    eca_fpAddMixed(c, m1, &T[windowIndex(4)], &T[windowIndex(3)]);
    eca_fpAddMixed(c, p1, &T[windowIndex(4)], &T[windowIndex(5)]);
    c->doubleJacobian(c, &T[windowIndex(4)], &T[windowIndex(8)]);
    eca_fpAddMixed(c, m1, &T[windowIndex(8)], &T[windowIndex(7)]);
    eca_fpAddMixed(c, p1, &T[windowIndex(8)], &T[windowIndex(9)]);
    for (int d : {2, 3, 4, 5, 7, 8, 9}) negateJac(f, &T[windowIndex(d)], &T[windowIndex(-d)]);
}

// One scalar's open window while the digits are walked from the top.
struct Window {
    int w = 0;
    int c = 0;
};

void openAt(Window& win, int d) {
    if (d) {
        win.w = d;
        win.c = 1;
    }
}

// After Q has been doubled: widen the window by one digit and close it when it is full or a digit ends it.
void step(const eca_CurveCtx* c, Window& win, int d, const eca_JacPoint* T, eca_JacPoint* Q) {
    win.w *= 2;
    win.c *= 2;
    if (d == 0) {
        if (win.c == 8) {
            eca_fpAddJacobianFull(c, Q, &T[windowIndex(win.w)], Q);
            win = Window{};
        }
    } else if (win.c) {
        eca_fpAddJacobianFull(c, Q, &T[windowIndex(win.w + d)], Q);
        win = Window{};
    } else {
        openAt(win, d);
    }
}

void closeWindow(const eca_CurveCtx* c, Window& win, const eca_JacPoint* T, eca_JacPoint* Q) {
    if (win.w) eca_fpAddJacobianFull(c, Q, &T[windowIndex(win.w)], Q);
    win = Window{};
}

}  // namespace

void eca_nafRecode(uint32_t w, const uint32_t* k, uint32_t* naf) {
    // (digit code, carry) by bit + 2 carry + 4 next
    static const uint8_t DIGIT[8] = {0, 1, 1, 0, 0, 3, 3, 0};
    static const uint8_t CARRY[8] = {0, 0, 0, 1, 0, 1, 1, 1};
    uint32_t top = 0;
    uint32_t L = z_bitLength(w, k, &top);
    if (L == 0) return;
    auto bit = [&](uint32_t t) -> uint32_t { return t < L ? (k[t / 32] >> (t % 32)) & 1 : 0; };
    uint32_t carry = 0;
    for (uint32_t t = 0; t <= L; ++t) {
        uint32_t index = bit(t) + 2 * carry + 4 * bit(t + 1);
        naf[t / 16] ^= uint32_t(DIGIT[index]) << (2 * (t % 16));
        carry = CARRY[index];
    }
}

uint32_t eca_fpMult(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g) {
    const fp_FieldCtx* f = c->field;
    const uint32_t w = uint32_t(c->orderField->words);
    const size_t nafBytes = 4 * (2 * w + 1);
    auto* naf = static_cast<uint32_t*>(husw_MemAllocZero(nafBytes, g));
    if (!naf) return RC_NO_MEMORY;
    eca_nafRecode(w, k, naf);
    int top = nafTop(w, naf);
    if (top < 0) {
        husw_MemWipeFree(naf, nafBytes, g);
        f->SetToZero(f, R->x);
        f->SetToZero(f, R->y);
        return RC_POINT_AT_INFINITY;
    }
    const size_t workBytes = (WINDOW_POINTS + 1) * sizeof(eca_JacPoint);
    auto* T = static_cast<eca_JacPoint*>(husw_MemAllocZero(workBytes, g));
    if (!T) {
        husw_MemWipeFree(naf, nafBytes, g);
        return RC_NO_MEMORY;
    }
    eca_JacPoint* Q = T + WINDOW_POINTS;
    buildWindowTable(c, P, T);
    Window win;
    openAt(win, nafDigit(naf, uint32_t(top)));
    for (int t = top - 1; t >= 0; --t) {
        c->doubleJacobian(c, Q, Q);
        step(c, win, nafDigit(naf, uint32_t(t)), T, Q);
        if (t % 16 == 0) z_yield(c->yield);
    }
    closeWindow(c, win, T, Q);
    eca_toAffine(c, Q, R);
    husw_MemWipeFree(T, workBytes, g);
    husw_MemWipeFree(naf, nafBytes, g);
    return eca_fpIsPointAtInfinity(c, R) ? RC_POINT_AT_INFINITY : 0;
}

uint32_t eca_fpLinMult(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                       eca_Point* R, uint32_t* x, _kc_GlobalCtx g) {
    const fp_FieldCtx* f = c->field;
    const uint32_t w = uint32_t(c->orderField->words);
    const size_t nafBytes = 4 * (2 * w + 1);
    const size_t workBytes = 2 * nafBytes + (2 * WINDOW_POINTS + 1) * sizeof(eca_JacPoint) + sizeof(eca_Point);
    auto* work = static_cast<uint8_t*>(husw_MemAllocZero(workBytes, g));
    if (!work) return RC_NO_MEMORY;
    auto* naf1 = reinterpret_cast<uint32_t*>(work);
    auto* naf2 = reinterpret_cast<uint32_t*>(work + nafBytes);
    auto* T1 = reinterpret_cast<eca_JacPoint*>(work + 2 * nafBytes);
    eca_JacPoint* T2 = T1 + WINDOW_POINTS;
    eca_JacPoint* Q = T2 + WINDOW_POINTS;
    auto* res = reinterpret_cast<eca_Point*>(Q + 1);
    eca_nafRecode(w, k1, naf1);
    eca_nafRecode(w, k2, naf2);
    int top1 = nafTop(w, naf1), top2 = nafTop(w, naf2);
    uint32_t rc = 0;
    if (top1 < 0 || eca_fpIsPointAtInfinity(c, P1)) {
        rc = ecc_PointMult(c, k2, P2, res, g);
    } else if (top2 < 0 || eca_fpIsPointAtInfinity(c, P2)) {
        rc = ecc_PointMult(c, k1, P1, res, g);
    } else {
        buildWindowTable(c, P1, T1);
        buildWindowTable(c, P2, T2);
        int top = top1 > top2 ? top1 : top2;
        Window win1, win2;
        openAt(win1, nafDigit(naf1, uint32_t(top)));
        openAt(win2, nafDigit(naf2, uint32_t(top)));
        for (int t = top - 1; t >= 0; --t) {
            c->doubleJacobian(c, Q, Q);
            step(c, win1, nafDigit(naf1, uint32_t(t)), T1, Q);
            step(c, win2, nafDigit(naf2, uint32_t(t)), T2, Q);
            if (t % 16 == 0) z_yield(c->yield);
        }
        closeWindow(c, win1, T1, Q);
        closeWindow(c, win2, T2, Q);
        eca_toAffine(c, Q, res);
        rc = eca_fpIsPointAtInfinity(c, res) ? RC_POINT_AT_INFINITY : 0;
    }
    if (rc == 0 || rc == RC_POINT_AT_INFINITY) {
        f->FinalRed(f, res->x);
        f->FinalRed(f, res->y);
        f->Copy(f, res->x, x);
        if (R) {
            f->Copy(f, res->x, R->x);
            f->Copy(f, res->y, R->y);
        }
    }
    husw_MemWipeFree(work, workBytes, g);
    return rc;
}

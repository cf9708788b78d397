// Fixed-base comb method: tables, columns and the comb multiplications.
#include "crypto/provider/EcScalarMult.h"

#include "crypto/provider/Bignum.h"
#include "crypto/provider/EccPoint.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

namespace {

struct CombShape {
    uint32_t h, v, a, b, points;
};

bool combShape(const eca_CurveCtx* c, uint32_t type, CombShape* s) {
    if (type < 1 || type > ECA_COMB_TYPES) return false;
    s->h = ECA_COMB_TEETH[type - 1];
    s->v = ECA_COMB_BLOCKS[type - 1];
    s->a = (c->orderField->bits - 1) / s->h + 1;
    s->b = (s->a - 1) / s->v + 1;
    s->points = s->v * ((1u << s->h) - 1);
    return true;
}

uint32_t* entry(const eca_CurveCtx* c, uint32_t* table, const CombShape& s, uint32_t j, uint32_t u) {
    return table + 1 + (j * ((1u << s.h) - 1) + (u - 1)) * 2 * uint32_t(c->field->words);
}

void load(const eca_CurveCtx* c, const uint32_t* e, uint32_t* x, uint32_t* y) {
    const fp_FieldCtx* f = c->field;
    f->Copy(f, e, x);
    f->Copy(f, e + f->words, y);
}

void store(const eca_CurveCtx* c, eca_Point* P, uint32_t* e) {
    const fp_FieldCtx* f = c->field;
    f->FinalRed(f, P->x);
    f->FinalRed(f, P->y);
    f->Copy(f, P->x, e);
    f->Copy(f, P->y, e + f->words);
}

// The a-word column array of a table's shape, zeroed.
uint32_t* newColumns(const CombShape& s, _kc_GlobalCtx g) {
    return static_cast<uint32_t*>(husw_MemAllocZero(4 * s.a, g));
}

}  // namespace

void eca_combColumns(const eca_CurveCtx* c, const uint32_t* k, uint32_t h, eca_CombColumns* cols) {
    const uint32_t l = c->orderField->bits;
    const uint32_t w = uint32_t(c->orderField->words);
    uint32_t top = 0;
    uint32_t len = z_bitLength(w, k, &top);
    if (len > l) len = l;
    if (l == 0 || len == 0) {
        cols->teeth = 0;
        cols->count = 0;
        return;
    }
    cols->teeth = h;
    cols->count = (l - 1) / h + 1;
    bool any = false;
    for (uint32_t t = 0; t < len; ++t) {
        if ((k[t / 32] >> (t % 32)) & 1) {
            cols->words[t % cols->count] |= 1u << (t / cols->count);
            any = true;
        }
    }
    if (!any) {
        cols->teeth = 0;
        cols->count = 0;
    }
}

uint32_t eca_combTableSize(const eca_CurveCtx* c, uint32_t type, uint32_t* sizeOut) {
    if (!c) return RC_PARAMS_MISSING;
    CombShape s;
    *sizeOut = combShape(c, type, &s) ? 4 + 8 * s.points * uint32_t(c->field->words) : 0;
    return 0;
}

uint32_t eca_combTableCreate(const eca_CurveCtx* c, uint32_t type, eca_Point* P, _kc_GlobalCtx g) {
    if (!c || !P) return RC_PARAMS_MISSING;
    uint32_t* table = P->combTable;
    if (!table) return 0;
    CombShape s;
    if (!combShape(c, type, &s)) return RC_PARAMS_INVALID;
    table[0] = type;
    eca_Point* T = nullptr;
    eca_Point* U = nullptr;
    uint32_t rc = ecc_PointNew(c, &T, g);
    if (!rc) rc = ecc_PointNew(c, &U, g);
    // T <- 2^times T, by affine doublings.
    auto doubleTimes = [&](uint32_t times) {
        for (uint32_t d = 0; d < times && !rc; ++d) {
            rc = ecc_PointAdd(c, T, T, T, g);
            z_yield(c->yield);
        }
    };
    if (!rc) {
        c->field->Copy(c->field, P->x, T->x);
        c->field->Copy(c->field, P->y, T->y);
        store(c, T, entry(c, table, s, 0, 1));
    }
    for (uint32_t i = 1; i < s.h && !rc; ++i) {
        load(c, entry(c, table, s, 0, 1u << (i - 1)), T->x, T->y);
        doubleTimes(s.a);
        if (!rc) store(c, T, entry(c, table, s, 0, 1u << i));
    }
    for (uint32_t j = 1; j < s.v && !rc; ++j) {
        for (uint32_t i = 0; i < s.h && !rc; ++i) {
            load(c, entry(c, table, s, j - 1, 1u << i), T->x, T->y);
            doubleTimes(s.b);
            if (!rc) {
                store(c, T, entry(c, table, s, j, 1u << i));
                z_yield(c->yield);
            }
        }
    }
    for (uint32_t j = 0; j < s.v && !rc; ++j) {
        for (uint32_t u = 3; u < (1u << s.h) && !rc; ++u) {
            uint32_t low = u & (0u - u);
            if (low == u) continue;
            load(c, entry(c, table, s, j, low), T->x, T->y);
            load(c, entry(c, table, s, j, u - low), U->x, U->y);
            rc = ecc_PointAdd(c, T, U, T, g);
            z_yield(c->yield);
            if (!rc) store(c, T, entry(c, table, s, j, u));
        }
    }
    ecc_PointFree(c, &T, g);
    ecc_PointFree(c, &U, g);
    return rc;
}

uint32_t eca_combTableDestroy(const eca_CurveCtx* c, eca_Point* P, _kc_GlobalCtx g) {
    if (!c || !P) return RC_PARAMS_MISSING;
    if (P->combTable) husw_MemFree(P->combTable, g);
    return 0;
}

void eca_toAffine(const eca_CurveCtx* c, const eca_JacPoint* Q, eca_Point* R) {
    const fp_FieldCtx* f = c->field;
    uint32_t z[FP_MAX_WORDS];
    f->Copy(f, Q->z, z);
    if (f->IsZero(f, z) || f->Inv(f, z, z)) {
        f->SetToZero(f, R->x);
        f->SetToZero(f, R->y);
        return;
    }
    f->Mul(f, z, Q->y, R->y);
    f->Sqr(f, z, z);
    f->Mul(f, z, Q->x, R->x);
    f->Mul(f, z, R->y, R->y);
    f->FinalRed(f, R->x);
    f->FinalRed(f, R->y);
}

namespace {

// Q = sum over the scalars of their comb columns against their tables; cols[i] belongs to tables[i].
uint32_t combSum(const eca_CurveCtx* c, const CombShape& s, uint32_t count, const eca_CombColumns* cols,
                 const uint32_t* const* tables, eca_Point* R, _kc_GlobalCtx g) {
    const fp_FieldCtx* f = c->field;
    auto* work = static_cast<eca_JacPoint*>(husw_MemAllocZero(2 * sizeof(eca_JacPoint), g));
    if (!work) return RC_NO_MEMORY;
    eca_JacPoint* A = work;
    eca_JacPoint* Q = work + 1;
    f->SetToUnity(f, A->z);
    uint32_t columns = 0;
    for (uint32_t m = 0; m < count; ++m)
        if (cols[m].count) {
            columns = cols[m].count;
            break;
        }
    if (columns) {
        const uint32_t b = (columns - 1) / s.v + 1;
        for (uint32_t i = b; i-- > 0;) {
            c->doubleJacobian(c, Q, Q);
            for (uint32_t j = s.v; j-- > 0;) {
                uint32_t col = i + j * b;
                for (uint32_t m = 0; m < count; ++m) {
                    if (col >= cols[m].count || cols[m].words[col] == 0) continue;
                    load(c, entry(c, const_cast<uint32_t*>(tables[m]), s, j, cols[m].words[col]), A->x, A->y);
                    eca_fpAddMixed(c, A, Q, Q);
                }
            }
            z_yield(c->yield);
        }
    }
    eca_toAffine(c, Q, R);
    husw_MemWipeFree(work, 2 * sizeof(eca_JacPoint), g);
    return 0;
}

}  // namespace

uint32_t eca_fpCombMult(const eca_CurveCtx* c, const uint32_t* k, eca_Point* P, eca_Point* R, _kc_GlobalCtx g) {
    CombShape s;
    if (!P->combTable || !combShape(c, P->combTable[0], &s)) return RC_PARAMS_INVALID;
    eca_CombColumns cols{0, 0, newColumns(s, g)};
    if (!cols.words) return RC_NO_MEMORY;
    eca_combColumns(c, k, s.h, &cols);
    const uint32_t* tables[1] = {P->combTable};
    uint32_t rc = combSum(c, s, 1, &cols, tables, R, g);
    husw_MemWipeFree(cols.words, 4 * s.a, g);
    if (rc) return rc;
    return eca_fpIsPointAtInfinity(c, R) ? RC_POINT_AT_INFINITY : 0;
}

uint32_t eca_fpCombLinMult(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                           eca_Point* R, _kc_GlobalCtx g) {
    CombShape s;
    if (!P1->combTable || !P2->combTable || P1->combTable[0] != P2->combTable[0] || !combShape(c, P1->combTable[0], &s))
        return RC_PARAMS_INVALID;
    eca_CombColumns cols[2] = {{0, 0, newColumns(s, g)}, {0, 0, newColumns(s, g)}};
    uint32_t rc = RC_NO_MEMORY;
    if (cols[0].words && cols[1].words) {
        eca_combColumns(c, k1, s.h, &cols[0]);
        eca_combColumns(c, k2, s.h, &cols[1]);
        const uint32_t* tables[2] = {P1->combTable, P2->combTable};
        rc = combSum(c, s, 2, cols, tables, R, g);
    }
    husw_MemWipeFree(cols[0].words, 4 * s.a, g);
    husw_MemWipeFree(cols[1].words, 4 * s.a, g);
    return rc;
}

// k1 P1 + k2 P2 with the best method the two points allow.
#include "crypto/provider/EcScalarMult.h"

#include "crypto/provider/Bignum.h"
#include "crypto/provider/EccPoint.h"
#include "crypto/provider/Memory.h"
#include "crypto/provider/eccResultCodes.h"
#include "platform/sectk/resultCodes.h"

uint32_t eca_linMultX(const eca_CurveCtx* c, const uint32_t* k1, eca_Point* P1, const uint32_t* k2, eca_Point* P2,
                      eca_Point* R, uint32_t* x, _kc_GlobalCtx g) {
    const fp_FieldCtx* f = c->field;
    auto* pts = static_cast<eca_Point*>(husw_MemAllocZero(2 * sizeof(eca_Point), g));
    if (!pts) return RC_NO_MEMORY;
    eca_Point* R1 = pts;
    eca_Point* R2 = pts + 1;
    z_yield(c->yield);
    uint32_t rc;
    if (P1->combTable && P2->combTable && P1->combTable[0] == P2->combTable[0] && c->combLinMult) {
        rc = c->combLinMult(c, k1, P1, k2, P2, R1, g);
    } else if (c->linMult) {
        rc = c->linMult(c, k1, P1, k2, P2, R1, R1->x, g);
    } else {
        rc = P1->multiply(c, k1, P1, R1, g);
        z_yield(c->yield);
        if (rc != RC_NO_MEMORY) rc = P2->multiply(c, k2, P2, R2, g);
        if (rc != RC_NO_MEMORY) rc = ecc_PointAdd(c, R1, R2, R1, g);
    }
    if (rc == RC_NO_MEMORY) {
        husw_MemWipeFree(pts, 2 * sizeof(eca_Point), g);
        return rc;
    }
    z_yield(c->yield);
    if (rc == 0 || rc == RC_POINT_AT_INFINITY) {
        rc = eca_fpIsPointAtInfinity(c, R1) ? RC_POINT_AT_INFINITY : 0;
        f->Copy(f, R1->x, x);
        if (R) {
            f->FinalRed(f, R1->y);
            f->Copy(f, R1->x, R->x);
            f->Copy(f, R1->y, R->y);
        }
    }
    husw_MemWipeFree(pts, 2 * sizeof(eca_Point), g);
    return rc;
}

// A table of one hash family's operations, through which HMAC and the counter-mode derivation run.
#ifndef PAV_CRYPTO_PROVIDER_HASHMETHODS_H
#define PAV_CRYPTO_PROVIDER_HASHMETHODS_H

#include "platform/sectk/types.h"

struct hash_Methods {
    uint32_t digestLen;
    hu_HashBeginFn begin;
    hu_HashHashFn hash;
    hu_HashEndFn end;
    hu_HashDigestGetFn digestGet;
    hu_HashCtxResetFn reset;
    uint32_t zero;
};

#endif

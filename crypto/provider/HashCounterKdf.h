// Counter-mode hash derivation: the ANSI X9.63 KDF (first counter 1) and MGF1 (first counter 0).
#ifndef PAV_CRYPTO_PROVIDER_HASHCOUNTERKDF_H
#define PAV_CRYPTO_PROVIDER_HASHCOUNTERKDF_H

#include "crypto/provider/HashMethods.h"

// out = H(Z || counter || info) || H(Z || counter + 1 || info) || ..., cut to outLen bytes.
// A failing hash operation is returned and the output is cleared.
uint32_t kdf_HashCounter(const hash_Methods* methods, uint32_t zLen, const uint8_t* z, uint32_t infoLen,
                         const uint8_t* info, uint32_t counter, uint32_t outLen, uint8_t* out, _kc_GlobalCtx globalCtx);

#endif

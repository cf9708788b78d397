// Registration of the in-process providers into a provider global context.
#ifndef PAV_CRYPTO_PROVIDER_REGISTER_H
#define PAV_CRYPTO_PROVIDER_REGISTER_H

#include "platform/sectk/types.h"

uint32_t husw_RegisterAES(_kc_GlobalCtx globalCtx);
uint32_t husw_RegisterAESCCM(_kc_GlobalCtx globalCtx);
uint32_t husw_RegisterAESCCMStar(_kc_GlobalCtx globalCtx);
uint32_t husw_RegisterECC(_kc_GlobalCtx globalCtx);
uint32_t husw_RegisterECCsecp160r1_2(_kc_GlobalCtx globalCtx);
uint32_t husw_RegisterRSA(_kc_GlobalCtx globalCtx);
uint32_t husw_RegisterSHA1(_kc_GlobalCtx globalCtx);
uint32_t husw_RegisterSHA256(_kc_GlobalCtx globalCtx);
uint32_t husw_RegisterANSIRng(_kc_GlobalCtx globalCtx);

#endif

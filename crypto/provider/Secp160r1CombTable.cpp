#include "crypto/provider/Secp160r1.h"

const uint32_t SECP160R1_COMB_G[5041] = {2};

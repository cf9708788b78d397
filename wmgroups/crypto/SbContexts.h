// The toolkit contexts one crypto routine opens for itself and releases before it returns.
#ifndef TUQ_CRYPTO_SBCONTEXTS_H
#define TUQ_CRYPTO_SBCONTEXTS_H

#include "platform/sectk/types.h"

namespace tuq::crypto {

class SbContexts {
public:
    SbContexts(bool wantRng, bool wantYield);
    ~SbContexts();
    SbContexts(SbContexts const&) = delete;
    SbContexts& operator=(SbContexts const&) = delete;

    bool ok() const { return m_global != nullptr; }
    _kc_GlobalCtx global() const { return m_global; }
    _kc_RNGCtx rng() const { return m_rng; }
    _kc_YieldCtx yield() const { return m_yield; }

private:
    void prv_destroy();

    _kc_GlobalCtx m_global = nullptr;
    _kc_RNGCtx m_rng = nullptr;
    _kc_YieldCtx m_yield = nullptr;
};

}  // namespace tuq::crypto

#endif

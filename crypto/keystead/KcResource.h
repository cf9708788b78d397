// Owner of one toolkit object: created through a bound toolkit call, destroyed with the owner.
#ifndef PAV_CRYPTO_KEYSTEAD_KCRESOURCE_H
#define PAV_CRYPTO_KEYSTEAD_KCRESOURCE_H

#include "crypto/keystead/Context.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace pav::crypto::keystead {

template <class T>
class KcResource {
public:
    using Creator = std::function<uint32_t(T*)>;
    using Destroyer = std::function<void(T)>;

    // Throws pav::crypto::keystead_error when the creator fails; nothing is owned then.
    KcResource(Creator const& creator, Destroyer destroyer) : m_handle(nullptr), m_destroyer(std::move(destroyer)) {
        check(creator(&m_handle), "Could not create KcResource");
    }
    ~KcResource() { m_destroyer(m_handle); }
    KcResource(KcResource const&) = delete;
    KcResource& operator=(KcResource const&) = delete;

    T get() const { return m_handle; }
    // For a toolkit call that ends the object early and nulls the handle (a hash end with a digest);
    // the destroyer then sees the null handle.
    T* address() { return &m_handle; }

private:
    T m_handle;
    Destroyer m_destroyer;
};

}  // namespace pav::crypto::keystead

#endif

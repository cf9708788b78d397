// A class's test peer: the one friend its tests use to reach a private step they check on its own.
// PAV_TEST_PEER(Name) forwards peer.Name(args...) to the target's prv_Name(args...).
#ifndef PAV_TESTING_TESTPEER_H
#define PAV_TESTING_TESTPEER_H

#include <utility>

#define PAV_TEST_PEER(name)                                      \
    template <typename... Args>                                  \
    decltype(auto) name(Args&&... args) {                        \
        return m_target.prv_##name(std::forward<Args>(args)...); \
    }

// The same for a static member, reached without an object.
#define PAV_TEST_PEER_STATIC(Target, name)                      \
    template <typename... Args>                                 \
    static decltype(auto) name(Args&&... args) {                \
        return Target::prv_##name(std::forward<Args>(args)...); \
    }

#endif

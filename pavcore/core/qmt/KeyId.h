// The key ids a datagram of the server link names, as the transport configuration knows them.
#ifndef PAV_QMT_KEYID_H
#define PAV_QMT_KEYID_H

namespace pav::qmt {

struct KeyId {
    // Encrypted for the server.
    static constexpr char const server[] = "srvky";
    // Encrypted end to end between PINs.
    static constexpr char const ep2p[] = "ep2pk";
};

}  // namespace pav::qmt

#endif

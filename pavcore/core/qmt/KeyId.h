// The key ids a datagram of the server link names; the transport's keystore holds a key under each.
#ifndef PAV_QMT_KEYID_H
#define PAV_QMT_KEYID_H

namespace pav::qmt {

struct KeyId {
    // Encrypted for the server.
    static constexpr char const server[] = "WMSRV";
    // Encrypted end to end between PINs.
    static constexpr char const ep2p[] = "WMP2P";
};

}  // namespace pav::qmt

#endif

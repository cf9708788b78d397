// Accepts the clients of one listening socket without ever blocking. Out of descriptors (EMFILE,
// ENFILE), a waiting client is still taken, told the refusal and closed, through a spare descriptor
// kept for that moment: otherwise the listener stays readable and the loop spins while the client
// waits for ever.
#ifndef ZEL_ZELD_ACCEPTOR_H
#define ZEL_ZELD_ACCEPTOR_H

#include <string>

namespace zel::zeld {

class Acceptor {
public:
    // refusal: the bytes a client refused for want of descriptors is sent (its open's answer).
    Acceptor(int listenFd, std::string refusal) : m_listenFd(listenFd), m_refusal(std::move(refusal)) {}

    // The next client's descriptor (non-blocking, close-on-exec), or -1 when none is waiting.
    int next();

private:
    int m_listenFd;
    std::string m_refusal;
};

}  // namespace zel::zeld

#endif

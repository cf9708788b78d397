// A client of a service's object that writes requests its service does not read (one stopped) until
// zeld holds its frames back: zeld then keeps all it may keep for the object, and what another client
// (pav) writes to it waits in that client. The client closes when the object ends.
#ifndef PAV_TESTING_PHONE_HELDBACK_H
#define PAV_TESTING_PHONE_HELDBACK_H

#include <string>

namespace pav::testing::phone {

class Phone;

class HeldBack {
public:
    // The object's path ("/pps/services/pavcore/pav") and the frame it writes again and again.
    HeldBack(Phone& phone, std::string const& object, std::string const& frame);
    ~HeldBack();
    HeldBack(HeldBack const&) = delete;
    HeldBack& operator=(HeldBack const&) = delete;

    // Whether zeld held the client back; false when it never did in 20,000 frames.
    bool held() const { return m_held; }
    // Whether zeld's log of the phone holds the line.
    static bool zeldSays(Phone& phone, std::string const& line);

private:
    int m_fd = -1;
    bool m_held = false;
};

}  // namespace pav::testing::phone

#endif

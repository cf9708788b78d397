// Phones A and B, each running its messaging core, and the server between them.
#ifndef PAV_TESTING_PHONE_TWOCOREPHONES_H
#define PAV_TESTING_PHONE_TWOCOREPHONES_H

#include "runtime/io/AsyncLoop.h"
#include "testing/phone/CorePhone.h"
#include "testing/phone/Server.h"

#include <gtest/gtest.h>

namespace pav::testing::phone {

class TwoCorePhones : public ::testing::Test {
protected:
    TwoCorePhones() {
        m_server.add(m_a, 8642);
        m_server.add(m_b, 8643);
    }

    orv::io::AsyncLoop m_loop;
    // Before the phones: their zelds attach to it.
    Server m_server{m_loop};
    CorePhone m_a{"0a0b0c01"};
    CorePhone m_b{"0b0b0c02"};
};

}  // namespace pav::testing::phone

#endif

// The kit's big phones: phones a ("Al Harbour") and b ("Bea Harbour") with both services, the test
// server between them holding what a phone does not take as the network does (as testserver
// holds), the web services of a run's routes (the channels mode, and the groups' picture cloud)
// that their cores reach and that push to them (as scripts/run's); set up with their identity
// accounts, each other's contacts on the server's lists, then History's history made on them
// (History.h says what it holds and how a test finds it: plan()). Each owns its loop: a test runs
// its scripts there.
//
// Making them takes a while (measured in docs/testing.md): a test program that has several tests
// on them takes once() instead of a BigPhones of each test's own. pav is not started: a test
// starts the UI application (UiApp) on a() once they are made, as on any kit phone.
#ifndef PAV_TESTING_PHONE_BIGPHONES_H
#define PAV_TESTING_PHONE_BIGPHONES_H

#include "runtime/io/AsyncLoop.h"
#include "testing/TempDir.h"
#include "testing/phone/History.h"
#include "testing/phone/HistoryPlan.h"
#include "testing/phone/Phone.h"
#include "testing/phone/PhoneWebServices.h"
#include "testing/phone/Server.h"

#include <memory>
#include <string>

namespace pav::testing {
class Script;
}

namespace pav::testing::phone {

class BigPhones {
public:
    static constexpr char const* aName = "Al Harbour";
    static constexpr char const* bName = "Bea Harbour";
    // How long make's steps may take in all: the sanitized build on a loaded machine, within the
    // test program's own time-out (libpav/CMakeLists.txt), so that a stuck making says where.
    static constexpr int makingLimitMs = 25 * 60 * 1000;

    // The phones' PINs end in the digits (two hexadecimal digits; other tests' phones have others).
    // Smaller sizes make phones of less use with the same steps (HistoryPlan::newPhone()).
    explicit BigPhones(std::string const& digits = "b1", HistoryPlan::Sizes const& sizes = HistoryPlan::Sizes());
    // Stops the services; each must end with status 0.
    ~BigPhones();
    BigPhones(BigPhones const&) = delete;
    BigPhones& operator=(BigPhones const&) = delete;

    // The steps that start the phones, set them up, make them contacts and make the history.
    void make(pav::testing::Script& script);
    // The same, run on the loop; "" when made, else the step that failed with the history's progress.
    std::string make();

    // Runs a test's script on the phones' loop: the server, whose watches the making's run dropped
    // when it ended, serves the phones again first. "" when it ended, else the step it stuck at.
    std::string run(pav::testing::Script& script, int timeoutMs);

    // The big phones of the test program, made at the first call (a failure to make them fails each
    // test that asks); they live until the program ends.
    static BigPhones& once();
    // Why once() could not make them, "" when it did.
    static std::string const& onceFailure();

    orv::io::AsyncLoop& loop() { return m_loop; }
    Server& server() { return m_server; }
    PhoneWebServices& web() { return m_web; }
    Phone& a() { return *m_a; }
    Phone& b() { return *m_b; }
    HistoryPlan const& plan() const { return m_plan; }
    History& history() { return *m_history; }
    // How long make() took, in seconds.
    double madeInSeconds() const { return m_madeIn; }

private:
    orv::io::AsyncLoop m_loop;
    Server m_server{m_loop};
    // Where the web services push to, as a run's (.sandbox/server/push).
    pav::testing::TempDir m_push;
    PhoneWebServices m_web{m_push.str()};
    std::unique_ptr<Phone> m_a;
    std::unique_ptr<Phone> m_b;
    HistoryPlan m_plan;
    std::unique_ptr<History> m_history;
    double m_madeIn = 0;
};

}  // namespace pav::testing::phone

#endif

#include "testing/phone/BigPhones.h"

#include "platform/zeld/testing/ZeldProcess.h"
#include "testing/LoopRunner.h"
#include "testing/TestPaths.h"
#include "testing/phone/Story.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <chrono>
#include <cstdio>

namespace pav::testing::phone {

namespace {

// The server ids of a and b.
constexpr std::int64_t st_firstId = 7101;

Phone::Options optionsOf(std::string pin, std::string name) {
    Phone::Options options;
    options.pin = std::move(pin);
    options.name = std::move(name);
    // The identity service gives the channels' tokens as often as the core asks.
    std::string tokens;
    for (int i = 0; i < 12; ++i) tokens += "token-secret:ct:cs;";
    options.serviceEnvironment["ZEL_WMID_OUTCOMES"] = tokens;
    return options;
}

History::User userOf(Phone& phone) {
    return History::User{phone.pin(), phone.zeld().folder(), phone.home(), phone.sandbox().sharedFolder()};
}

std::unique_ptr<BigPhones> st_once;
std::string st_onceFailure;

// Stops the program's big phones once its tests ran, while a failure still counts.
class OnceEnvironment : public ::testing::Environment {
public:
    void TearDown() override { st_once.reset(); }
};

}  // namespace

BigPhones::BigPhones(std::string const& digits, HistoryPlan::Sizes const& sizes)
    : m_a(std::make_unique<Phone>(optionsOf("0a0e" + digits + "a1", aName))),
      m_b(std::make_unique<Phone>(optionsOf("0b0e" + digits + "b2", bName))),
      m_plan(1, sizes) {
    m_server.peer().holdAsTheNetwork();
    // A run's routes: the channels mode, and the picture cloud that keeps what is uploaded, which
    // the group tokens name and the groups services trust.
    m_web.routesFrom(pav::testing::sourceDir() + "/testing/webservices/phone.routes");
    m_server.cloud(m_web.url("").substr(sizeof "https://" - 1));
    std::int64_t id = st_firstId;
    for (Phone* phone : {m_a.get(), m_b.get()}) {
        m_server.add(*phone, id++);
        m_web.serve(*phone);
        phone->addConfig(Service::Groups, quickGroupRetries);
        phone->addConfig(Service::Groups, "veridia.caPath=" + PhoneWebServices::authority() + "\n");
    }
    m_history = std::make_unique<History>(userOf(*m_a), userOf(*m_b), m_server.controlPath(), m_plan);
}

BigPhones::~BigPhones() { stopPhones({m_a.get(), m_b.get()}); }

void BigPhones::make(pav::testing::Script& script) {
    std::vector<Phone*> const phones{m_a.get(), m_b.get()};
    startPhones(script, m_server, phones, {Service::Core, Service::Groups});
    setUpPhonesWithIdentities(script, m_server, phones);
    makeContacts(script, m_server, phones);
    script.waitFor("a's and b's cores share a key", [this] {
        return m_a->logged(Service::Core, "Created new encryption key for") &&
               m_b->logged(Service::Core, "Created new encryption key for");
    });
    m_history->make(script);
}

std::string BigPhones::make() {
    auto const started = std::chrono::steady_clock::now();
    pav::testing::Script script;
    make(script);
    // A long making says how far it got, for the output of a test that waits on it.
    m_loop.schedulePeriodic([this] { std::fprintf(stderr, "big phones:\n%s", m_history->progress().c_str()); },
                            "big phones' progress", boost::posix_time::seconds(30), true);
    std::string const failed = script.run(m_loop, makingLimitMs);
    m_madeIn = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (failed.empty()) return failed;
    return failed + "\n" + m_history->progress() + logTails({m_a.get(), m_b.get()});
}

std::string BigPhones::run(pav::testing::Script& script, int timeoutMs) {
    m_server.rewatch();
    return script.run(m_loop, timeoutMs);
}

BigPhones& BigPhones::once() {
    if (!st_once) {
        ::testing::AddGlobalTestEnvironment(new OnceEnvironment);
        st_once = std::make_unique<BigPhones>();
        st_onceFailure = st_once->make();
    }
    return *st_once;
}

std::string const& BigPhones::onceFailure() { return st_onceFailure; }

}  // namespace pav::testing::phone

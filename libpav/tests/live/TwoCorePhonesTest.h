// Test helper: the fixture of the live tests on two phones' messaging cores, the test server
// between them; the pipe's retries run ten times faster than the delays the log names.
#ifndef PAV_LIBPAV_TESTS_LIVE_TWOCOREPHONESTEST_H
#define PAV_LIBPAV_TESTS_LIVE_TWOCOREPHONESTEST_H

#include "iface/tests/support.h"
#include "libpav/tests/TemporaryHome.h"
#include "pav/GlobalsManager.h"
#include "pav/PAVServices.h"
#include "pav/PPSManager.h"
#include "pavui/AllServices.h"
#include "testing/LoopRunner.h"
#include "testing/phone/Story.h"
#include "testing/phone/TwoCorePhones.h"

#include <iostream>
#include <string>

namespace pav::test {

class TwoCorePhonesTest : public pav::testing::phone::TwoCorePhones {
protected:
    TwoCorePhonesTest() { PPSManager::setRetrySpeedUp(10); }
    ~TwoCorePhonesTest() override { PPSManager::setRetrySpeedUp(1); }

    // Runs the story; the step it stuck at, with the ends of the logs on stderr.
    std::string run(pav::testing::Script& script) {
        const std::string stuck = script.run(m_loop, m_timeoutMs);
        if (!stuck.empty())
            std::cerr << pav::testing::phone::logTails({&m_a, &m_b}, 6000) << "\n"
                      << m_log.lines.join('\n').toStdString() << "\n";
        return stuck;
    }

    // A phone's UI services on its own zeld, the profile asked for at once.
    static QSharedPointer<pavui::AllServices> uiOf(pav::testing::phone::CorePhone& phone) {
        phone.useZeld();
        QSharedPointer<pavui::AllServices> services = pavui::AllServices::create();
        services->pavServices()->globalsManager()->profile();
        return services;
    }

    // The phones' UIs keep their options below HOME.
    TemporaryHome m_home;
    // How long a story may take before it counts as stuck.
    int m_timeoutMs = 90000;
    iface::testing::LogCapture m_log;
};

}  // namespace pav::test

#endif

// Test helper: the fixture of the live tests on one phone's messaging core, the test server between
// the phone and the world; the pipe's retries run ten times faster than the delays the log names.
#ifndef PAV_LIBPAV_TESTS_LIVE_COREPHONETEST_H
#define PAV_LIBPAV_TESTS_LIVE_COREPHONETEST_H

#include "iface/tests/support.h"
#include "pav/PPSManager.h"
#include "runtime/io/AsyncLoop.h"
#include "testing/LoopRunner.h"
#include "testing/phone/CorePhone.h"
#include "testing/phone/Server.h"
#include "testing/phone/Story.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace pav::test {

class CorePhoneTest : public ::testing::Test {
protected:
    CorePhoneTest() {
        // What an earlier test let go later goes now: its pipes would log their retries among ours.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PPSManager::setRetrySpeedUp(10);
        m_server.add(m_phone, 8642);
    }
    ~CorePhoneTest() override { PPSManager::setRetrySpeedUp(1); }

    // Runs the story; the step it stuck at, with the ends of the logs on stderr.
    std::string run(pav::testing::Script& script) {
        const std::string stuck = script.run(m_loop, m_timeoutMs);
        if (!stuck.empty())
            std::cerr << pav::testing::phone::logTails({&m_phone}, 6000) << "\n"
                      << m_log.lines.join('\n').toStdString() << "\n";
        return stuck;
    }
    // The phone's core starts and reaches the test server.
    void startCore(pav::testing::Script& script) {
        pav::testing::phone::startPhones(script, m_server, {&m_phone}, {pav::testing::phone::Service::Core});
    }
    // The core runs once to make its database, which then gets the rows.
    void seed(pav::testing::Script& script, const std::string& sql) {
        startCore(script);
        script.step("the core stops and its database is seeded", [this, sql] {
            EXPECT_EQ(m_phone.stop(), 0);
            EXPECT_EQ(m_phone.query(sql), "");
        });
    }

    // How long a story may take before it counts as stuck.
    int m_timeoutMs = 60000;
    orv::io::AsyncLoop m_loop;
    pav::testing::phone::Server m_server{m_loop};
    pav::testing::phone::CorePhone m_phone;
    iface::testing::LogCapture m_log;
};

// An insert of a row with the given columns into the phone's core database; every other required
// column gets 0, '' or an empty blob.
inline std::string insertRow(const pav::testing::phone::CorePhone& phone, const std::string& table, std::string columns,
                             std::string values) {
    std::istringstream info(phone.query("select name, type, \"notnull\", pk from pragma_table_info('" + table + "');"));
    const std::string given = ", " + columns + ",";
    for (std::string line; std::getline(info, line);) {
        std::istringstream fields(line);
        std::string name, type, required, key;
        std::getline(fields, name, '|');
        std::getline(fields, type, '|');
        std::getline(fields, required, '|');
        std::getline(fields, key, '|');
        if (required != "1" || key == "1" || given.find(", " + name + ",") != std::string::npos) continue;
        columns += ", " + name;
        values += type.find("int") != std::string::npos ? ", 0" : type == "blob" ? ", x''" : ", ''";
    }
    return "insert into " + table + " (" + columns + ") values (" + values + ");\n";
}

}  // namespace pav::test

#endif

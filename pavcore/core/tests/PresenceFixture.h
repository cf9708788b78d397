// The server link over a store-backed UI, with presence timers set by hand and peer frames handed
// straight to its receive entry.
#ifndef PAV_CORE_TESTS_PRESENCEFIXTURE_H
#define PAV_CORE_TESTS_PRESENCEFIXTURE_H

#include "pavcore/core/qmt/ContentType.h"
#include "pavcore/core/tests/ServerLinkFixture.h"
#include "protocol/orv_im/Deserializer.h"
#include "protocol/orv_im/Serializer.h"
#include "protocol/qmt/MessageIn.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pav::test {

class PresenceFixture : public ServerLinkFixture {
protected:
    void SetUp() override {
        ServerLinkFixture::SetUp();
        completeSetup();
        m_dbUi = std::make_unique<core::UiVazozizur>(database(), *m_profile,
                                                     [this](std::string const& text, std::string const& clientId) {
                                                         m_ui_sent.push_back(clientId + "|" + text);
                                                     });
        m_linkUi = m_dbUi.get();
        makeLink();
        setTimers();
    }
    void TearDown() override {
        m_link.reset();
        m_dbUi.reset();
        ServerLinkFixture::TearDown();
    }
    void setTimers() {
        m_link->setTimers({[this] { return m_monotonic; },
                           [this](boost::shared_ptr<orv::io::TimerTask> const& task) { m_tasks.push_back(task); }});
    }

    // Runs the timers due within the next milliseconds, in deadline order.
    void advance(long long milliseconds) {
        orv::io::TimePoint end = m_monotonic;
        end.addMilliseconds(boost::posix_time::milliseconds(milliseconds));
        for (;;) {
            pendingTasks();
            auto next = std::min_element(m_tasks.begin(), m_tasks.end(),
                                         [](auto const& a, auto const& b) { return a->m_deadline < b->m_deadline; });
            if (next == m_tasks.end() || end < (*next)->m_deadline) break;
            auto task = *next;
            m_tasks.erase(next);
            m_monotonic = task->m_deadline;
            task->m_callback();
        }
        m_monotonic = end;
    }
    std::vector<boost::shared_ptr<orv::io::TimerTask>> const& pendingTasks() {
        m_tasks.erase(std::remove_if(m_tasks.begin(), m_tasks.end(), [](auto const& t) { return t->m_cancelled; }),
                      m_tasks.end());
        return m_tasks;
    }
    // Milliseconds from now to the named pending task (-1: none).
    long long dueIn(std::string const& name) {
        for (auto const& task : pendingTasks()) {
            if (task->m_name != name) continue;
            return (static_cast<long long>(task->m_deadline.seconds()) - m_monotonic.seconds()) * 1000 +
                   (task->m_deadline.nanoseconds() - m_monotonic.nanoseconds()) / 1000000;
        }
        return -1;
    }

    // A peer's frame, as the transport hands it over.
    void receiveFrom(std::string const& pin, orv::orv_im::MessageTle const& message) {
        std::string frame;
        orv::orv_im::Serializer(0, boost::none).serialize(message, frame, false);
        orv::qmt::MessageIn in;
        in.id = ++m_frameId;
        in.data = frame.data();
        in.size = static_cast<std::uint32_t>(frame.size());
        in.from = orv::qmt::Endpoint(pin, "");
        m_link->receive(in, qmt::ContentType::OrvIm);
    }
    void receiveFromServer(orv::orv_im::MessageTle const& message) { receiveFrom(serverGuid, message); }

    template <typename T>
    static T decoded(SentDatagram const& sent) {
        orv::orv_im::Deserializer const frame(sent.frame.data(), sent.frame.data() + sent.frame.size());
        char const* position = frame.payloadBegin();
        return T(position, frame.payloadEnd());
    }
    std::vector<std::string> uiTexts() {
        std::vector<std::string> texts;
        for (auto const& line : m_ui_sent) texts.push_back(line.substr(line.find('|') + 1));
        m_ui_sent.clear();
        return texts;
    }

    std::unique_ptr<core::UiVazozizur> m_dbUi;
    orv::io::TimePoint m_monotonic{1000, 0};
    std::vector<boost::shared_ptr<orv::io::TimerTask>> m_tasks;
    std::uint32_t m_frameId = 0;
    zel::slog::SlogCapture m_log;
};

}  // namespace pav::test

#endif

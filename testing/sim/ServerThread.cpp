#include "testing/sim/ServerThread.h"

#include "runtime/io/AsyncLoop.h"
#include "testing/phone/Server.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <boost/date_time/posix_time/posix_time_types.hpp>

#include <future>
#include <stdexcept>

namespace pav::testing::sim {

ServerThread::ServerThread() : m_wake(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (m_wake < 0) throw std::runtime_error("eventfd failed");
    std::promise<void> made;
    std::future<void> ready = made.get_future();
    m_thread = std::thread([this, &made] {
        m_load.begin("server", true);
        try {
            orv::io::AsyncLoop loop;
            phone::Server server(loop);
            m_loop = &loop;
            m_server = &server;
            m_trace.follow(server.peer());
            loop.monitor(m_wake, orv::io::Event::Read, [this](orv::io::Event::type) { prv_drain(); });
            // The journal is for tests that read it: here it would only grow.
            loop.schedulePeriodic([&server] { server.peer().journal().clear(); }, "pavsim journal",
                                  boost::posix_time::seconds(1), true);
            loop.schedulePeriodic(
                [this, &server] {
                    if (!m_trace.measuring()) return;
                    std::size_t const unread = server.peer().unreadBytes();
                    if (unread > m_mostUnread) m_mostUnread = unread;
                },
                "pavsim unread", boost::posix_time::milliseconds(250), true);
            m_running = true;
            made.set_value();
            loop.run(boost::posix_time::seconds(-1));
            loop.unmonitor(m_wake);
            m_running = false;
            m_server = nullptr;
            m_loop = nullptr;
        } catch (...) {
            if (!m_running) made.set_exception(std::current_exception());
        }
        m_load.end();
    });
    try {
        ready.get();
    } catch (...) {
        m_thread.join();
        ::close(m_wake);
        throw;
    }
}

ServerThread::~ServerThread() {
    stop();
    ::close(m_wake);
}

void ServerThread::call(std::function<void(phone::Server&)> work) {
    if (!m_running) throw std::logic_error("the server is not running");
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_work.push_back([this, &work, &done] {
            try {
                work(*m_server);
                done.set_value();
            } catch (...) {
                done.set_exception(std::current_exception());
            }
        });
    }
    std::uint64_t const one = 1;
    if (::write(m_wake, &one, sizeof one) != sizeof one) throw std::runtime_error("can't wake the server");
    finished.get();
}

void ServerThread::prv_drain() {
    std::uint64_t count;
    while (::read(m_wake, &count, sizeof count) == sizeof count) {
    }
    std::deque<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        work.swap(m_work);
    }
    for (auto& piece : work) piece();
}

void ServerThread::stop() {
    if (!m_thread.joinable()) return;
    if (m_running) call([this](phone::Server&) { m_loop->stop(); });
    m_thread.join();
}

}  // namespace pav::testing::sim

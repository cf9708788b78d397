// The phones' UI replies read off the simulation's driving thread: each reader thread waits on the
// UI sockets of its share of the phones and hands what came to its phone (SimPhone::read()), so
// that neither the driver's turns nor the server hold the replies up, and each keeps the time it
// arrived.
#ifndef PAV_TESTING_SIM_UIREADERS_H
#define PAV_TESTING_SIM_UIREADERS_H

#include "testing/sim/ThreadLoad.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <thread>
#include <vector>

namespace pav::testing::sim {

class SimPhone;

class UiReaders {
public:
    // Reads for the phones (which must outlive the readers) on that many threads; phone i goes to
    // reader i modulo the count.
    UiReaders(std::vector<std::unique_ptr<SimPhone>> const& phones, unsigned threads);
    ~UiReaders();
    UiReaders(UiReaders const&) = delete;
    UiReaders& operator=(UiReaders const&) = delete;

    // A UI socket the phone opened, to be read from now on (any thread).
    void watch(unsigned phone, int fd);
    // Whether the lags and queues are measured (while the texts go).
    void measure(bool on) { m_measuring = on; }
    // Stops and joins the threads; what they measured stays readable.
    void stop();

    // How long after their arrival the replies were read while measured, in ms (once stopped).
    std::vector<double> lagsMs() const;
    // The most bytes seen waiting on the phones' UI sockets at once while measured (a sum of each
    // reader's most).
    std::size_t mostUnreadBytes() const;
    std::vector<ThreadLoad*> loads();

private:
    struct Reader {
        int epoll = -1;
        std::thread thread;
        ThreadLoad load;
        std::vector<double> lagsMs;
        std::atomic<std::size_t> mostUnread{0};
    };
    void prv_run(Reader& reader, unsigned index);

    std::vector<std::unique_ptr<SimPhone>> const& m_phones;
    std::vector<std::unique_ptr<Reader>> m_readers;
    std::atomic<bool> m_stopping{false};
    std::atomic<bool> m_measuring{false};
};

}  // namespace pav::testing::sim

#endif

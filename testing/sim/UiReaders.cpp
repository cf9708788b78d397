#include "testing/sim/UiReaders.h"

#include "testing/sim/SimPhone.h"
#include "testing/sim/Times.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace pav::testing::sim {

namespace {
// The readers look up this often when no reply comes: for the stop, and to sample the queues.
constexpr int waitMs = 50;
constexpr auto sampleEvery = std::chrono::milliseconds(250);
}  // namespace

UiReaders::UiReaders(std::vector<std::unique_ptr<SimPhone>> const& phones, unsigned threads) : m_phones(phones) {
    for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
        auto reader = std::make_unique<Reader>();
        reader->epoll = ::epoll_create1(EPOLL_CLOEXEC);
        if (reader->epoll < 0) throw std::runtime_error("epoll_create1 failed");
        m_readers.push_back(std::move(reader));
    }
    for (unsigned i = 0; i < m_readers.size(); ++i)
        m_readers[i]->thread = std::thread([this, i] { prv_run(*m_readers[i], i); });
}

UiReaders::~UiReaders() {
    stop();
    for (auto& reader : m_readers) ::close(reader->epoll);
}

void UiReaders::watch(unsigned phone, int fd) {
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u32 = phone;
    ::epoll_ctl(m_readers[phone % m_readers.size()]->epoll, EPOLL_CTL_ADD, fd, &event);
}

void UiReaders::stop() {
    m_stopping = true;
    for (auto& reader : m_readers)
        if (reader->thread.joinable()) reader->thread.join();
}

void UiReaders::prv_run(Reader& reader, unsigned index) {
    reader.load.begin("UI reader " + std::to_string(index + 1), true);
    auto nextSample = Clock::now();
    epoll_event events[64];
    while (!m_stopping) {
        int const count = ::epoll_wait(reader.epoll, events, 64, waitMs);
        // A phone may have its two sockets ready at once: it is read once.
        std::vector<unsigned> ready;
        for (int i = 0; i < count; ++i) ready.push_back(events[i].data.u32);
        std::sort(ready.begin(), ready.end());
        ready.erase(std::unique(ready.begin(), ready.end()), ready.end());
        bool const measuring = m_measuring;
        for (unsigned phone : ready) m_phones[phone]->read(measuring ? &reader.lagsMs : nullptr);
        if (!measuring || Clock::now() < nextSample) continue;
        nextSample = Clock::now() + sampleEvery;
        std::size_t unread = 0;
        for (std::size_t phone = index; phone < m_phones.size(); phone += m_readers.size())
            unread += m_phones[phone]->unreadBytes();
        if (unread > reader.mostUnread) reader.mostUnread = unread;
    }
    reader.load.end();
}

std::vector<double> UiReaders::lagsMs() const {
    std::vector<double> out;
    for (auto const& reader : m_readers) out.insert(out.end(), reader->lagsMs.begin(), reader->lagsMs.end());
    return out;
}

std::size_t UiReaders::mostUnreadBytes() const {
    std::size_t total = 0;
    for (auto const& reader : m_readers) total += reader->mostUnread;
    return total;
}

std::vector<ThreadLoad*> UiReaders::loads() {
    std::vector<ThreadLoad*> out;
    for (auto& reader : m_readers) out.push_back(&reader->load);
    return out;
}

}  // namespace pav::testing::sim

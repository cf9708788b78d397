// Fan-out of one PPS publisher to 1, 10 and 100 delta subscribers through a private zeld, beside
// the same traffic through a bare seqpacket relay thread (receive a frame, send it to each
// subscriber) as the reference. Prints updates/s and the p50 and p99 publish-to-receipt latency.
// The publisher keeps at most a window of updates ahead of the slowest subscriber, so neither side
// drops anything. Before timing, and again for the timed runs, both must deliver every update, in
// order, to every subscriber; otherwise the program fails. The two sides take turns for a number of
// rounds and each figure is the median of its rounds, so that a change of the machine's load during
// the run hits both alike.
#include "platform/pps/client.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr long window = 32;

long long nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

struct Result {
    double updatesPerSecond = 0;
    double p50Us = 0;
    double p99Us = 0;
    // Per subscriber: updates received in order; a gap or a repeat makes it -1.
    std::vector<long> received;
};

// Receives on every subscriber descriptor until each has seen the last update.
class Receivers {
public:
    Receivers(std::vector<int> fds, long updates)
        : m_fds(std::move(fds)), m_updates(updates), m_last(m_fds.size(), 0) {}

    long slowest() const { return m_slowest.load(std::memory_order_acquire); }

    void run() {
        std::vector<pollfd> polls;
        for (int fd : m_fds) polls.push_back(pollfd{fd, POLLIN, 0});
        static thread_local char buffer[zel::pps::maxFrameSize + 1];
        std::size_t done = 0;
        while (done < m_fds.size()) {
            if (::poll(polls.data(), polls.size(), 10000) <= 0) return;  // stalled: the check fails
            for (std::size_t i = 0; i < polls.size(); ++i) {
                if (!(polls[i].revents & POLLIN)) continue;
                for (;;) {
                    ssize_t n = ::recv(m_fds[i], buffer, zel::pps::maxFrameSize, MSG_DONTWAIT);
                    if (n <= 0) break;
                    buffer[n] = 0;
                    char const* seq = std::strstr(buffer, "seq::");
                    char const* sent = std::strstr(buffer, "t::");
                    if (!seq || !sent) continue;  // the object as it was at open
                    long const number = std::atol(seq + 5);
                    m_latencies.push_back(nowNs() - std::atoll(sent + 3));
                    if (m_last[i] >= 0) m_last[i] = number == m_last[i] + 1 ? number : -1;
                    if (number == m_updates) ++done;
                }
            }
            long slowest = m_updates;
            for (long last : m_last) slowest = std::min(slowest, last < 0 ? m_updates : last);
            m_slowest.store(slowest, std::memory_order_release);
        }
    }

    std::vector<long> const& last() const { return m_last; }
    std::vector<long long>& latencies() { return m_latencies; }

private:
    std::vector<int> m_fds;
    long m_updates;
    std::vector<long> m_last;
    std::vector<long long> m_latencies;
    std::atomic<long> m_slowest{0};
};

// Publishes through write(fd) and measures what the receivers see.
Result publish(int publisher, std::vector<int> const& subscribers, long updates) {
    Receivers receivers(subscribers, updates);
    auto const start = Clock::now();
    std::thread thread([&] { receivers.run(); });
    for (long i = 1; i <= updates; ++i) {
        while (i - receivers.slowest() > window) std::this_thread::yield();
        std::string const frame = "seq::" + std::to_string(i) + "\nt::" + std::to_string(nowNs()) + "\n";
        if (::send(publisher, frame.data(), frame.size(), MSG_NOSIGNAL) != ssize_t(frame.size())) break;
    }
    thread.join();
    double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
    Result result;
    result.updatesPerSecond = double(updates) / seconds;
    auto& latencies = receivers.latencies();
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        result.p50Us = double(latencies[latencies.size() / 2]) / 1000.0;
        result.p99Us = double(latencies[latencies.size() * 99 / 100]) / 1000.0;
    }
    result.received = receivers.last();
    return result;
}

Result throughZeld(std::size_t count, long updates) {
    // A fresh object for each run: a subscriber's first frame is then the empty object.
    static int runs = 0;
    std::string const path = "/pps/bench/fanout" + std::to_string(count) + "-" + std::to_string(++runs);
    int publisher = zel::pps::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    std::vector<int> subscribers;
    for (std::size_t i = 0; i < count; ++i) subscribers.push_back(zel::pps::open((path + "?delta").c_str(), O_RDONLY));
    if (publisher < 0 || std::count(subscribers.begin(), subscribers.end(), -1)) {
        std::cerr << "zeld_bench: can't open " << path << ": " << std::strerror(errno) << "\n";
        std::exit(1);
    }
    Result result = publish(publisher, subscribers, updates);
    ::close(publisher);
    for (int fd : subscribers) ::close(fd);
    return result;
}

// The reference: one thread between the publisher and the subscribers, nothing else.
Result throughRelay(std::size_t count, long updates) {
    int in[2];
    ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, in);
    std::vector<int> relayEnds, subscribers;
    for (std::size_t i = 0; i < count; ++i) {
        int pair[2];
        ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair);
        relayEnds.push_back(pair[0]);
        subscribers.push_back(pair[1]);
    }
    std::string const objectLine = "@fanout" + std::to_string(count) + "\n";
    std::thread relay([&] {
        static thread_local char buffer[zel::pps::maxFrameSize + 1];
        std::string frame;
        for (;;) {
            ssize_t n = ::recv(in[1], buffer, sizeof buffer, 0);
            if (n <= 0) return;
            frame.assign(objectLine).append(buffer, std::size_t(n));
            for (int fd : relayEnds) ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
        }
    });
    Result result = publish(in[0], subscribers, updates);
    ::shutdown(in[0], SHUT_RDWR);
    relay.join();
    for (int fd : {in[0], in[1]}) ::close(fd);
    for (int fd : relayEnds) ::close(fd);
    for (int fd : subscribers) ::close(fd);
    return result;
}

pid_t startZeld(std::string const& folder) {
    ::setenv("ZEL_RUNTIME_DIR", folder.c_str(), 1);
    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 2);
        ::execl(ZELD_PROGRAM, ZELD_PROGRAM, static_cast<char*>(nullptr));
        ::_exit(127);
    }
    for (int i = 0; i < 2000; ++i) {
        int fd = zel::pps::open("/pps/bench/ready", O_WRONLY | O_CREAT, 0644);
        if (fd >= 0) {
            ::close(fd);
            return pid;
        }
        ::usleep(5000);
    }
    std::cerr << "zeld_bench: zeld did not start\n";
    std::exit(1);
}

double median(std::vector<Result> const& results, double Result::*field) {
    std::vector<double> values;
    for (auto const& r : results) values.push_back(r.*field);
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void line(std::string const& name, double ours, double reference, char const* unit, double ratio) {
    std::printf("BENCH\t%s\t%.1f\t%.1f\t%s\t%.2f\n", name.c_str(), ours, reference, unit, ratio);
}

}  // namespace

int main() {
    std::signal(SIGPIPE, SIG_IGN);
    char pattern[] = "/tmp/zeldbench.XXXXXX";
    std::string const folder = ::mkdtemp(pattern);
    pid_t const zeld = startZeld(folder);
    int status = 0;
    struct Size {
        std::size_t subscribers;
        long updates;
    };
    for (Size const size : {Size{1, 60000}, Size{10, 10000}, Size{100, 2000}}) {
        std::vector<long> const checked(size.subscribers, 100);
        if (throughZeld(size.subscribers, 100).received != checked ||
            throughRelay(size.subscribers, 100).received != checked) {
            std::cerr << "zeld_bench: with " << size.subscribers << " subscribers, the two sides differ\n";
            status = 1;
            break;
        }
        constexpr int rounds = 11;
        std::vector<long> const all(size.subscribers, size.updates);
        std::vector<Result> ours, reference;
        for (int round = 0; round < rounds && status == 0; ++round) {
            ours.push_back(throughZeld(size.subscribers, size.updates));
            reference.push_back(throughRelay(size.subscribers, size.updates));
            if (ours.back().received != all || reference.back().received != all) {
                std::cerr << "zeld_bench: with " << size.subscribers
                          << " subscribers, an update was lost or out of order\n";
                status = 1;
            }
        }
        if (status != 0) break;
        std::string const name =
            "zeld fan-out to " + std::to_string(size.subscribers) + " subscriber" + (size.subscribers == 1 ? "" : "s");
        double const rate = median(ours, &Result::updatesPerSecond);
        double const referenceRate = median(reference, &Result::updatesPerSecond);
        line(name, rate, referenceRate, "updates/s", rate / referenceRate);
        // Latencies: lower is better, so the ratio is reference/ours.
        for (auto const& [label, field] :
             {std::pair{", p50 latency", &Result::p50Us}, {", p99 latency", &Result::p99Us}}) {
            double const mine = median(ours, field), theirs = median(reference, field);
            line(name + label, mine, theirs, "us", theirs / mine);
        }
        std::fflush(stdout);
    }
    ::kill(zeld, SIGTERM);
    ::waitpid(zeld, nullptr, 0);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
    return status;
}

// The pipe against a real zeld whose service reads slowly: writes past the service's bound wait in
// the pipe, and every one reaches the service once, in the order written; those waiting when zeld
// is killed are written after the reopen, in order.
#include "../QtPump.h"
#include "iface/tests/support.h"
#include "pav/PPSManager.h"
#include "platform/pps/client.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pav {
namespace {

// The service's end of the object: reads what is there, answering for each frame when it keeps them.
class Service {
public:
    Service(const std::string& options, bool keeps)
        : m_fd(zel::pps::open(("/pps/services/pavcore/pav" + options).c_str(),
                              O_RDWR | O_CREAT | (keeps ? zel::pps::keepUntilHandled : 0), 0666)),
          m_keeps(keeps) {}
    ~Service() {
        if (m_fd >= 0) ::close(m_fd);
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    bool ok() const { return m_fd >= 0; }
    // The next frame within the time, "" when none came.
    std::string read(int timeoutMs) {
        pollfd p{m_fd, POLLIN, 0};
        if (::poll(&p, 1, timeoutMs) != 1) return std::string();
        static char buffer[zel::pps::maxFrameSize + 1];
        const ssize_t n = ::recv(m_fd, buffer, zel::pps::maxFrameSize, 0);
        if (n <= 0) return std::string();
        std::string frame(buffer, std::size_t(n));
        if (m_keeps && frame.rfind("@pav.", 0) == 0) {
            prv_write(zel::pps::takenNotice("pav", "m"));
            prv_write(zel::pps::handledNotice("pav"));
        }
        return frame;
    }

private:
    void prv_write(const std::string& notice) {
        EXPECT_EQ(::send(m_fd, notice.data(), notice.size(), MSG_NOSIGNAL), ssize_t(notice.size()));
    }

    int m_fd;
    bool m_keeps;
};

// The service reads nothing until the pipe has written far more than its bound; then it reads.
TEST(PipeBackPressureTest, WritesPastTheServicesBoundAllReachItInOrder) {
    struct Row {
        const char* name;
        std::string options;
        bool keeps;
        int messages;
    };
    // Past the frames zeld keeps for a UI object; past a backlog of 64 of one that keeps none.
    const Row rows[] = {{"kept frames", "?server", true, 5000},
                        {"a server's queue", "?server,backlog=64", false, 3000}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::ZeldProcess zeld;
        iface::testing::LogCapture log;
        Service service(row.options, row.keeps);
        ASSERT_TRUE(service.ok());
        PPSManager pipe("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048");
        ASSERT_TRUE(pipe.connected()->get());
        ASSERT_EQ(service.read(30000).rfind("+@pav.", 0), 0u);
        for (int n = 0; n < row.messages; ++n) pipe.writeEncoded("dat::" + QByteArray::number(n) + "\n");
        EXPECT_TRUE(log.has("pav: Messages wait to be written to PPS")) << log.lines.join('\n').toStdString();
        int received = 0;
        bool ordered = true;
        const bool all = test::pumpUntil(
            [&] {
                for (std::string frame = service.read(0); !frame.empty(); frame = service.read(0)) {
                    if (frame.rfind("@pav.", 0) != 0) continue;
                    ordered = ordered && std::atoi(frame.c_str() + frame.find("dat::") + 5) == received;
                    ++received;
                }
                return received >= row.messages;
            },
            120000);
        EXPECT_TRUE(all) << received << " of " << row.messages;
        EXPECT_TRUE(ordered) << "out of order";
        EXPECT_EQ(service.read(0), "") << "each message once";
        EXPECT_TRUE(log.has(" messages that waited were written to PPS")) << log.lines.join('\n').toStdString();
        EXPECT_FALSE(log.has("refused")) << log.lines.join('\n').toStdString();
        EXPECT_FALSE(log.has("error")) << log.lines.join('\n').toStdString();
    }
}

// zeld dies while writes wait in the pipe (what it held of the earlier ones dies with it): once it
// is back and the service serves its object again, the pipe reopens and writes every one that
// waited, once, in order, then what is written after.
TEST(PipeBackPressureTest, WritesWaitingWhenZeldIsKilledAreWrittenAfterTheReopen) {
    PPSManager::setRetrySpeedUp(10);
    testing::ZeldProcess zeld;
    iface::testing::LogCapture log;
    auto service = std::make_unique<Service>("?server,backlog=64", false);
    ASSERT_TRUE(service->ok());
    PPSManager pipe("/pps/services/pavcore/pav", "pav", "pav", "?backlog=2048");
    ASSERT_TRUE(pipe.connected()->get());
    ASSERT_EQ(service->read(30000).rfind("+@pav.", 0), 0u);
    const int messages = 3000;
    for (int n = 0; n < messages; ++n) pipe.writeEncoded("dat::" + QByteArray::number(n) + "\n");
    ASSERT_TRUE(log.has("pav: Messages wait to be written to PPS"));
    zeld.kill();
    service.reset();
    // Written while the connection is away (the pipe may not know it yet): they wait too.
    for (int n = messages; n < messages + 10; ++n) pipe.writeEncoded("dat::" + QByteArray::number(n) + "\n");
    ASSERT_TRUE(test::pumpUntil([&] { return !pipe.connected()->get(); }, 30000));
    zeld.start();
    service = std::make_unique<Service>("?server,backlog=64", false);
    ASSERT_TRUE(service->ok());
    std::vector<int> received;
    const bool all = test::pumpUntil(
        [&] {
            for (std::string frame = service->read(0); !frame.empty(); frame = service->read(0))
                if (frame.rfind("@pav.", 0) == 0)
                    received.push_back(std::atoi(frame.c_str() + frame.find("dat::") + 5));
            return !received.empty() && received.back() == messages + 9;
        },
        120000);
    ASSERT_TRUE(all) << received.size() << " received\n" << log.lines.join('\n').toStdString();
    // From the first that waited on: each once, in order, up to the last.
    const int first = received.front();
    EXPECT_LT(first, messages) << "what waited when zeld went came";
    for (std::size_t i = 0; i < received.size(); ++i) ASSERT_EQ(first + int(i), received[i]) << i;
    EXPECT_EQ(service->read(200), "") << "each message once";
    EXPECT_TRUE(log.has("wait for the connection to be made again")) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.has("messages that waited while the connection was away"));
    EXPECT_FALSE(log.has("were lost"));
    PPSManager::setRetrySpeedUp(1);
}

}  // namespace
}  // namespace pav

// A writer that closes at once, without reading what zeld sent it, still has its frame applied.
#include "platform/pps/client.h"
#include "platform/zeld/testing/ZeldProcess.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>
#include <string>

TEST(ZeldWriteCloseTest, FramesOfAWriterThatClosesAtOnceAreKept) {
    pav::testing::ZeldProcess zeld;
    for (int i = 0; i < 100; ++i) {
        std::string const path = "/pps/test/write-close-" + std::to_string(i);
        int writer = zel::pps::open(path.c_str(), O_RDWR | O_CREAT, 0644);
        ASSERT_GE(writer, 0);
        std::string const frame = "value::" + std::to_string(i) + "\n";
        ASSERT_EQ(ssize_t(frame.size()), ::send(writer, frame.data(), frame.size(), MSG_NOSIGNAL));
        ::close(writer);
        // The daemon takes the writer's frame in its own time: read until it has.
        int reader = -1;
        std::string text;
        for (int attempt = 0; attempt < 200 && text.find("value") == std::string::npos; ++attempt) {
            if (reader >= 0) ::close(reader);
            if (attempt) ::usleep(1000);
            reader = zel::pps::open(path.c_str(), O_RDONLY);
            ASSERT_GE(reader, 0);
            char buffer[256];
            ssize_t n = ::read(reader, buffer, sizeof buffer);
            text.assign(buffer, n > 0 ? std::size_t(n) : 0);
        }
        ::close(reader);
        ASSERT_EQ("@write-close-" + std::to_string(i) + "\n" + frame, text) << i;
    }
}

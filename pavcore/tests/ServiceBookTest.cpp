// The service book management: records in zeld's record directory, the server transport key in
// zeld's keystore or from a key file, and the retry delays of failing runs.
#include "pavcore/main/ServiceBook.h"

#include "pavcore/tests/KeyTableConfig.h"
#include "platform/pps/client.h"
#include "platform/wmio/keystore.h"
#include "platform/zeld/testing/ZeldProcess.h"
#include "protocol/qmt/wmio/service_record.h"
#include "testing/LogCapture.h"
#include "testing/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace pav::test {
namespace {

using main::Main;
using ServiceBook = Main::ServiceBook;
namespace pt = boost::posix_time;
namespace record = orv::qmt::wmio::service_record;

// The text of a PPS object of zeld, "" when it can't be opened; waits until the daemon has the frame.
std::string readObject(std::string const& path, std::string const& until = "suid") {
    std::string text;
    for (int attempt = 0; attempt < 500; ++attempt) {
        if (attempt) ::usleep(2000);
        int fd = zel::pps::open(path.c_str(), O_RDONLY);
        if (fd < 0) return "";
        char buffer[1024];
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        ::close(fd);
        text.assign(buffer, n > 0 ? std::size_t(n) : 0);
        if (text.find(until) != std::string::npos) break;
    }
    return text;
}

std::string recordText(std::string const& type, std::string const& guid, int cm, int em) {
    return "@" + type + "." + guid + "\ncid::" + type + "\ncm:n:" + std::to_string(cm) +
           "\nem:n:" + std::to_string(em) + "\nsuid::" + guid + "\n";
}

class ServiceBookTest : public ::testing::Test {
protected:
    struct Scheduled {
        std::function<void()> callback;
        std::string name;
        pt::time_duration delay;
    };

    std::unique_ptr<ServiceBook> makeBook(ServiceBook::Settings settings, bool realKeystore = false) {
        ServiceBook::InstallKey install;
        if (!realKeystore)
            install = [this](std::string const& name, unsigned char const* stored, std::size_t length) {
                m_installed.push_back(name + ":" + std::string(reinterpret_cast<char const*>(stored), length));
                return record::KeyResult{m_installResult, m_installResult ? zel::keystore::resultOk : 301};
            };
        return std::make_unique<ServiceBook>(
            std::move(settings),
            [this](std::function<void()> callback, std::string const& name, pt::time_duration const& delay) {
                m_scheduled.push_back(Scheduled{std::move(callback), name, delay});
            },
            install);
    }
    // A directory that can't be listed: removal fails.
    std::string unlistable() {
        std::ofstream(m_dir.file("plain")) << "x";
        return m_dir.file("plain") + "/";
    }

    pav::testing::TempDir m_dir;
    pav::testing::LogCapture m_log;
    std::vector<Scheduled> m_scheduled;
    std::vector<std::string> m_installed;
    bool m_installResult = true;
};

TEST_F(ServiceBookTest, SettingsComeFromTheKeyTable) {
    ServiceBook::Settings const defaults = ServiceBook::Settings::read(keyTableConfig({}));
    EXPECT_TRUE(defaults.create);
    EXPECT_EQ(pt::seconds(5), defaults.initialRetryDelay);
    EXPECT_EQ(pt::seconds(3600), defaults.maxRetryDelay);
    EXPECT_EQ(0640u, defaults.permissions.m_mode);
    EXPECT_EQ(UINT32_MAX, defaults.permissions.m_uid);
    EXPECT_EQ((std::vector<std::string>{"PAV_P2P", "PAV_P2P_TPA"}), defaults.guids);
    EXPECT_FALSE(defaults.cmime);
    EXPECT_FALSE(defaults.keyFile);
    ServiceBook::Settings const s = ServiceBook::Settings::read(
        keyTableConfig({"--qmt.service_book.create=false", "--qmt.service_book.guid=G1",
                        "--qmt.CMIME.experimentalEp2pAddressing=true", "--qmt.serverKeyFile=/etc/key"}));
    EXPECT_FALSE(s.create);
    EXPECT_EQ(std::vector<std::string>{"G1"}, s.guids);
    EXPECT_TRUE(s.cmime);
    EXPECT_EQ(std::string("/etc/key"), s.keyFile.value_or(""));
}

TEST_F(ServiceBookTest, CreateFalseDoesNothing) {
    ServiceBook::Settings settings;
    settings.create = false;
    settings.directory = unlistable();
    makeBook(settings)->manage(pt::seconds(0));
    EXPECT_TRUE(m_log.contains("pav::main::Main: Not managing service book (by configuration)"));
    EXPECT_FALSE(m_log.contains("Seeding"));
    EXPECT_TRUE(m_installed.empty());
    EXPECT_TRUE(m_scheduled.empty());
}

TEST_F(ServiceBookTest, ACompleteRunWritesTheRecordsAndTheKeyAndSchedulesNothing) {
    pav::testing::ZeldProcess zeld;
    for (bool cmime : {false, true}) {
        SCOPED_TRACE(cmime);
        m_log.clear();
        ServiceBook::Settings settings;
        settings.cmime = cmime;
        settings.guids = {cmime ? "G-CMIME" : "G-PLAIN"};
        makeBook(settings, true)->manage(pt::seconds(0));
        std::string const guid = settings.guids[0];
        EXPECT_TRUE(
            m_log.contains(std::string("pav::main::Main: Seeding service book entries for KEYNEGO and ORV_IM ") +
                           (cmime ? "and CMIME " : "") + "in \"/pps/services/wmio/sb/srs/\""));
        EXPECT_TRUE(m_log.contains("pav::main::Main: Injecting PAV server QMT key"));
        EXPECT_FALSE(m_log.contains("Can't inject"));
        EXPECT_FALSE(m_log.contains("Will retry"));
        EXPECT_TRUE(m_scheduled.empty());
        EXPECT_EQ(recordText("KEYNEGO", guid, 2, 1), readObject("/pps/services/wmio/sb/srs/KEYNEGO." + guid));
        EXPECT_EQ(recordText("ORV_IM", guid, 2, 2), readObject("/pps/services/wmio/sb/srs/ORV_IM." + guid));
        EXPECT_EQ(cmime ? recordText("CMIME", guid, 1, 1) : "", readObject("/pps/services/wmio/sb/srs/CMIME." + guid));
    }
}

TEST_F(ServiceBookTest, ARemovalFailureCreatesNothingInstallsNothingAndRetries) {
    ServiceBook::Settings settings;
    settings.directory = unlistable();
    makeBook(settings)->manage(pt::seconds(0));
    EXPECT_TRUE(
        m_log.contains("pav::main::Main: Couldn't remove all existing KEYNEGO and ORV_IM service records in \"" +
                       settings.directory + "\": Not a directory"));
    EXPECT_FALSE(m_log.contains("Injecting"));
    EXPECT_TRUE(m_installed.empty());
    EXPECT_TRUE(m_log.contains("pav::main::Main: Will retry service book management in 00:00:05"));
    ASSERT_EQ(1u, m_scheduled.size());
    EXPECT_EQ("Service Book", m_scheduled[0].name);
    EXPECT_EQ(pt::seconds(5), m_scheduled[0].delay);
}

TEST_F(ServiceBookTest, ASecondGuidFailingKeepsWhatWasWrittenStillInstallsTheKeyAndRetries) {
    pav::testing::ZeldProcess zeld;
    // The second GUID's ORV_IM record is an object the service may not write.
    int fd = zel::pps::open("/pps/services/wmio/sb/srs/ORV_IM.G2", O_RDWR | O_CREAT, 0400);
    ASSERT_GE(fd, 0);
    ::close(fd);
    ServiceBook::Settings settings;
    settings.guids = {"G1", "G2", "G3"};
    settings.cmime = true;
    makeBook(settings)->manage(pt::seconds(0));
    EXPECT_EQ(recordText("KEYNEGO", "G1", 2, 1), readObject("/pps/services/wmio/sb/srs/KEYNEGO.G1"));
    EXPECT_EQ(recordText("ORV_IM", "G1", 2, 2), readObject("/pps/services/wmio/sb/srs/ORV_IM.G1"));
    EXPECT_EQ(recordText("CMIME", "G1", 1, 1), readObject("/pps/services/wmio/sb/srs/CMIME.G1"));
    EXPECT_EQ(recordText("KEYNEGO", "G2", 2, 1), readObject("/pps/services/wmio/sb/srs/KEYNEGO.G2"));
    EXPECT_EQ("", readObject("/pps/services/wmio/sb/srs/CMIME.G2"));
    EXPECT_EQ("", readObject("/pps/services/wmio/sb/srs/KEYNEGO.G3"));
    EXPECT_TRUE(
        m_log.contains("pav::main::Main: Couldn't create KEYNEGO and ORV_IM and CMIME service records for guid=G2 in "
                       "\"/pps/services/wmio/sb/srs/\": Permission denied"));
    ASSERT_EQ(1u, m_installed.size());
    EXPECT_EQ(0u, m_installed[0].find("THELHNGYF:"));
    EXPECT_EQ(std::string("THELHNGYF:").size() + ServiceBook::keyLength, m_installed[0].size());
    ASSERT_EQ(1u, m_scheduled.size());
}

TEST_F(ServiceBookTest, AKeyNotInstalledIsLoggedWithItsCodeAndRetried) {
    pav::testing::ZeldProcess zeld;
    m_installResult = false;
    ServiceBook::Settings settings;
    settings.guids = {"G1"};
    makeBook(settings)->manage(pt::seconds(0));
    EXPECT_TRUE(m_log.contains("pav::main::Main: Can't inject PAV server QMT key; error=301"));
    EXPECT_EQ(1u, m_scheduled.size());
}

TEST_F(ServiceBookTest, RetriesWaitDoublingDelaysUpToTheLargest) {
    struct Case {
        char const* name;
        long initial, largest;
        std::vector<long> waits;
    } const cases[] = {
        {"defaults", 5, 3600, {5, 10, 20, 40, 80, 160, 320, 640, 1280, 2560, 3600, 3600}},
        {"initial larger than largest", 50, 20, {50, 50, 50}},
        {"largest zero", 5, 0, {5, 5, 5}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        m_scheduled.clear();
        ServiceBook::Settings settings;
        settings.directory = unlistable();
        settings.initialRetryDelay = pt::seconds(c.initial);
        settings.maxRetryDelay = pt::seconds(c.largest);
        auto book = makeBook(settings);
        book->manage(pt::seconds(0));
        std::vector<long> waits;
        while (waits.size() < c.waits.size()) {
            ASSERT_EQ(waits.size() + 1, m_scheduled.size());
            waits.push_back(m_scheduled.back().delay.total_seconds());
            m_scheduled.back().callback();
        }
        EXPECT_EQ(c.waits, waits);
    }
    EXPECT_EQ("00:00:05", ServiceBook::printDelay(pt::seconds(5)));
    EXPECT_EQ("01:00:00", ServiceBook::printDelay(pt::seconds(3600)));
    EXPECT_EQ("00:42:40", ServiceBook::printDelay(pt::seconds(2560)));
}

// A run while a retry is pending (the daemon came back) starts over: the old retry does nothing,
// so one chain of retries goes on.
TEST_F(ServiceBookTest, ARunWhileARetryIsPendingLeavesOneChain) {
    ServiceBook::Settings settings;
    settings.directory = unlistable();
    auto book = makeBook(settings);
    book->manage(pt::seconds(0));
    book->manage(pt::seconds(0));
    ASSERT_EQ(2u, m_scheduled.size());
    // A copy runs: a retry it schedules grows the list.
    auto const run = [this](std::size_t i) {
        std::function<void()> const callback = m_scheduled[i].callback;
        callback();
    };
    m_log.clear();
    run(0);
    EXPECT_FALSE(m_log.contains("Seeding"));
    EXPECT_EQ(2u, m_scheduled.size());
    run(1);
    EXPECT_TRUE(m_log.contains("Seeding"));
    ASSERT_EQ(3u, m_scheduled.size());
    EXPECT_EQ(pt::seconds(10), m_scheduled[2].delay);
}

TEST_F(ServiceBookTest, APendingRetryDoesNothingOnceTheBookIsGone) {
    ServiceBook::Settings settings;
    settings.directory = unlistable();
    makeBook(settings)->manage(pt::seconds(0));
    ASSERT_EQ(1u, m_scheduled.size());
    m_log.clear();
    m_scheduled[0].callback();
    EXPECT_FALSE(m_log.contains("Seeding"));
}

TEST_F(ServiceBookTest, TheKeyFileMustBeAPrivateRegularFileOfTheRightSize) {
    std::string const key(ServiceBook::keyLength, 'k');
    auto write = [this](std::string const& name, std::string const& content, mode_t mode) {
        std::string const path = m_dir.file(name);
        std::ofstream(path) << content;
        ::chmod(path.c_str(), mode);
        return path;
    };
    std::string const good = write("good", key, 0600);
    std::string const link = m_dir.file("link");
    ASSERT_EQ(0, ::symlink(good.c_str(), link.c_str()));
    std::string const foreign = write("foreign", key, 0600);
    ASSERT_EQ(0, ::chown(foreign.c_str(), 65534, 65534));
    struct Case {
        char const* name;
        std::string path;
        char const* refusal;  // null: accepted
    } const cases[] = {
        {"private regular file", good, nullptr},
        {"owner read only", write("readonly", key, 0400), nullptr},
        {"missing", m_dir.file("none"), "No such file or directory"},
        {"symbolic link", link, "Too many levels of symbolic links"},
        {"directory", m_dir.path().string(), "not a regular file"},
        {"group readable", write("group", key, 0640), "open to group or others"},
        {"others readable", write("others", key, 0604), "open to group or others"},
        {"other user's", foreign, "not owned by the service's user"},
        {"short", write("short", key.substr(1), 0600), "not 23 bytes long"},
        {"long", write("long", key + "x", 0600), "not 23 bytes long"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        m_log.clear();
        boost::optional<std::string> const read = ServiceBook::readKeyFile(c.path);
        if (!c.refusal) {
            EXPECT_EQ(key, read.value_or(""));
            continue;
        }
        EXPECT_FALSE(read);
        EXPECT_TRUE(m_log.contains("pav::main::Main: Refusing server key file \"" + c.path + "\": " + c.refusal));
    }
}

TEST_F(ServiceBookTest, AKeyFileReplacesTheBuiltInKeyAndIsNeverLogged) {
    pav::testing::ZeldProcess zeld;
    std::string const key = "\x01WMSRV" + std::string(1, '\0') + "SECRETKEYBYTES16";
    ASSERT_EQ(ServiceBook::keyLength, key.size());
    std::string const stored = record::scramble(key);
    std::string const path = m_dir.file("server.key");
    std::ofstream(path) << stored;
    ::chmod(path.c_str(), 0600);
    ServiceBook::Settings settings;
    settings.guids = {"G1"};
    settings.keyFile = path;
    makeBook(settings)->manage(pt::seconds(0));
    ASSERT_EQ(1u, m_installed.size());
    EXPECT_EQ("THELHNGYF:" + stored, m_installed[0]);
    EXPECT_TRUE(m_scheduled.empty());
    for (auto const& line : m_log.lines()) {
        EXPECT_EQ(std::string::npos, line.find("SECRETKEY"));
        EXPECT_EQ(std::string::npos, line.find(stored.substr(7)));
    }

    // Through zeld's keystore: the stored file installs; a refused file is retried like a failed installation.
    m_installed.clear();
    makeBook(settings, true)->manage(pt::seconds(0));
    EXPECT_TRUE(m_scheduled.empty());
    ::chmod(path.c_str(), 0644);
    m_log.clear();
    makeBook(settings, true)->manage(pt::seconds(0));
    EXPECT_TRUE(m_log.contains("Refusing server key file"));
    EXPECT_TRUE(m_log.contains("Will retry service book management in 00:00:05"));
    EXPECT_EQ(1u, m_scheduled.size());
}

}  // namespace
}  // namespace pav::test

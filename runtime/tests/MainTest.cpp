// The program frame run as a real process.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

class MainTest : public ::testing::Test {
protected:
    void SetUp() override {
        char dirTemplate[] = "/tmp/frameprobe-XXXXXX";
        ASSERT_TRUE(mkdtemp(dirTemplate));
        m_dir = dirTemplate;
        m_log = m_dir + "/slog";
        m_config = m_dir + "/probe.cfg";
        m_ready = m_dir + "/ready";
    }
    void TearDown() override { std::system(("rm -rf " + m_dir).c_str()); }

    void writeConfig(std::string const& text) { std::ofstream(m_config) << text; }

    // Starts the probe with the arguments; standard output goes to a file.
    pid_t start(std::vector<std::string> args, char const* lang = "C") {
        pid_t pid = fork();
        if (pid == 0) {
            setenv("ZEL_SLOG_FILE", m_log.c_str(), 1);
            if (lang)
                setenv("LANG", lang, 1);
            else
                unsetenv("LANG");
            std::string out = m_dir + "/stdout";
            freopen(out.c_str(), "w", stdout);
            std::vector<char*> argv{const_cast<char*>(FRAME_PROBE)};
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(FRAME_PROBE, argv.data());
            _exit(99);
        }
        return pid;
    }

    int wait(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
    }

    int runToEnd(std::vector<std::string> args, char const* lang = "C") { return wait(start(args, lang)); }

    void waitReady() { awaitFile(m_ready); }
    // Waits for the probe to write the file, long enough for a loaded machine.
    static void awaitFile(std::string const& path) {
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (access(path.c_str(), F_OK) != 0 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_EQ(access(path.c_str(), F_OK), 0) << path;
    }

    std::string slurp(std::string const& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string log() { return slurp(m_log); }

    std::string m_dir, m_log, m_config, m_ready;
};

TEST_F(MainTest, HelpPrintsOptionsAndExits1WithoutReadingTheFile) {
    EXPECT_EQ(runToEnd({"-h", "-c", m_dir + "/missing.cfg"}), 1);
    std::string out = slurp(m_dir + "/stdout");
    EXPECT_NE(out.find("The following supplements the \"use\" output for this program."), std::string::npos);
    EXPECT_NE(out.find("--logThreshold"), std::string::npos);
    EXPECT_NE(out.find("--config"), std::string::npos);
    EXPECT_EQ(log().find("could not be read"), std::string::npos);
    EXPECT_NE(log().find("Shutdown complete; exiting pid="), std::string::npos);
    EXPECT_NE(log().find("with status=1"), std::string::npos);
}

TEST_F(MainTest, ConfigurationErrorsExit127) {
    struct Case {
        std::string file;
        std::vector<std::string> args;
    } cases[] = {
        {"unknown.key = 1\n", {}},    {"", {"-g", "seven"}},
        {"probe.mode = 0x1A4\n", {}}, {"probe.mode = 08\n", {}},
        {"probe.mode = 0644 \n", {}}, {"scopedTimerLoggingThreshold = 5\n", {"--scopedTimerLoggingThreshold", "5"}},
    };
    for (auto const& c : cases) {
        writeConfig(c.file);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-c", m_config});
        EXPECT_EQ(runToEnd(args), 127) << c.file;
        EXPECT_NE(log().find("orv::main::Main: Configuration error: "), std::string::npos) << c.file;
        std::remove(m_log.c_str());
    }
}

TEST_F(MainTest, CommandLineThresholdBeatsTheFileAndSigtermStopsCleanly) {
    writeConfig("logThreshold = 3\nprobe.mode = 0644\nprobe.ready = " + m_ready + "\n");
    pid_t pid = start({"-g", "7", "-c", m_config});
    waitReady();
    kill(pid, SIGPIPE);
    kill(pid, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    kill(pid, SIGTERM);
    EXPECT_EQ(wait(pid), 0);
    std::string text = log();
    EXPECT_NE(text.find("orv::main::Main: Setting internal log threshold to 7"), std::string::npos);
    EXPECT_NE(text.find("\"probe.mode\": 0644"), std::string::npos);
    EXPECT_NE(text.find("frameprobe " PAV_VERSION ": Taking no action on received signal=13"), std::string::npos);
    EXPECT_NE(text.find("Taking no action on received signal=10"), std::string::npos);
    EXPECT_NE(text.find("[SHUTDOWN] frameprobe " PAV_VERSION ": Shutting down on signal=15 ("), std::string::npos);
    EXPECT_NE(text.find("[SHUTDOWN] frameprobe " PAV_VERSION ": Main loop stopped cleanly"), std::string::npos);
    EXPECT_NE(text.find("with status=0"), std::string::npos);
}

// A terminal's Ctrl-C reaches every program of a run, and then the run's own stop follows.
TEST_F(MainTest, AServiceAlreadyStoppingFinishesItsShutdownWhateverSignalsFollow) {
    std::string const hold = m_dir + "/hold";
    writeConfig("probe.ready = " + m_ready + "\nprobe.hold = " + hold + "\n");
    pid_t pid = start({"-c", m_config});
    waitReady();
    kill(pid, SIGINT);
    awaitFile(hold + ".stopping");
    for (int signal : {SIGTERM, SIGINT, SIGQUIT, SIGTERM}) kill(pid, signal);
    std::ofstream(hold) << "go\n";
    EXPECT_EQ(wait(pid), 0);
    std::string text = log();
    while (!text.empty() && text.back() == '\n') text.pop_back();
    std::string const last = text.substr(text.rfind('\n') + 1);
    EXPECT_NE(last.find("Shutdown complete; exiting pid="), std::string::npos) << last;
    EXPECT_NE(last.find("with status=0"), std::string::npos) << last;
}

TEST_F(MainTest, MissingConfigFileKeepsDefaults) {
    pid_t pid = start({"-c", m_dir + "/missing.cfg", "-g", "7"});
    // The default ready file is relative to the working directory; wait on the log instead.
    for (int i = 0; i < 1000 && log().find("Startup complete") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    kill(pid, SIGINT);
    EXPECT_EQ(wait(pid), 0);
    EXPECT_NE(log().find("orv::main::Config: Config file " + m_dir + "/missing.cfg could not be read: "),
              std::string::npos);
    std::remove("ready");
}

TEST_F(MainTest, ThrowingComponentExits127WithoutRunningTheLoop) {
    writeConfig("probe.throw = true\n");
    EXPECT_EQ(runToEnd({"-c", m_config}), 127);
    std::string text = log();
    EXPECT_NE(text.find("[SHUTDOWN] frameprobe " PAV_VERSION ": Uncaught exception: probe refused to start"),
              std::string::npos);
    EXPECT_EQ(text.find("Startup complete"), std::string::npos);
}

TEST_F(MainTest, LocaleOtherThanCIsRefused) {
    writeConfig("probe.throw = true\n");
    EXPECT_EQ(runToEnd({"-c", m_config}, "en_US"), 127);
    EXPECT_NE(log().find("Cowardly refusing to change LANG=en_US"), std::string::npos);
    // Unset LANG becomes C and the program goes on (to the component, which throws here).
    EXPECT_EQ(runToEnd({"-c", m_config}, nullptr), 127);
    EXPECT_NE(log().find("Setting default locale by setting environment variable LANG=C"), std::string::npos);
    EXPECT_NE(log().find("Uncaught exception: probe refused to start"), std::string::npos);
}

}  // namespace

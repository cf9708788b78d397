// Every test program's main: GoogleTest as usual, closed by why each failed test failed (its
// failed assertions and where its processes' logs were kept), so that a shortened output still
// says it at its end.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Of a long message, its first lines, each cut short.
std::string shortened(std::string const& text) {
    std::istringstream in(text);
    std::string out, line;
    for (int n = 0; std::getline(in, line); ++n) {
        if (n == 12) {
            out += "    ...\n";
            break;
        }
        if (line.size() > 300) line = line.substr(0, 300) + "...";
        out += "    " + line + "\n";
    }
    return out;
}

class WhyTestsFailed : public ::testing::EmptyTestEventListener {
public:
    // Named here: asking GoogleTest for the running test while it reports a result would deadlock.
    void OnTestStart(::testing::TestInfo const& info) override {
        m_running = std::string(info.test_suite_name()) + "." + info.name();
    }
    void OnTestEnd(::testing::TestInfo const& info) override {
        prv_keptLogs(info);
        m_running = "(outside any test)";
    }

    void OnTestPartResult(::testing::TestPartResult const& result) override {
        if (!result.failed()) return;
        Failed* failed = prv_test();
        if (!failed || failed->notes.size() > 4000) return;
        std::ostringstream note;
        note << "  " << (result.file_name() ? result.file_name() : "?") << ":" << result.line_number() << "\n"
             << shortened(result.message());
        failed->notes += note.str();
    }

    void OnTestProgramEnd(::testing::UnitTest const&) override {
        if (m_notes.empty()) return;
        std::printf("== why the failed tests failed\n");
        for (Failed const& failed : m_notes) std::printf("%s\n%s", failed.name.c_str(), failed.notes.c_str());
        std::fflush(stdout);
    }

private:
    struct Failed {
        std::string name;
        std::string notes;
    };
    static constexpr std::size_t st_maxNotes = 50;

    // Where its processes' logs were kept (platform/zeld/testing/KeptLogs.h).
    void prv_keptLogs(::testing::TestInfo const& info) {
        ::testing::TestResult const& result = *info.result();
        if (!result.Failed()) return;
        Failed* failed = prv_test();
        for (int i = 0; failed && i < result.test_property_count(); ++i) {
            ::testing::TestProperty const& property = result.GetTestProperty(i);
            if (std::string(property.key()).rfind("logs", 0) == 0)
                failed->notes += std::string("  ") + property.key() + " kept in " + property.value() + "\n";
        }
    }

    // The running test's entry, made at its first failure; none past the first few failed tests.
    Failed* prv_test() {
        if (m_notes.empty() || m_notes.back().name != m_running) {
            if (m_notes.size() == st_maxNotes) return nullptr;
            m_notes.push_back(Failed{m_running, ""});
        }
        return &m_notes.back();
    }

    std::string m_running = "(outside any test)";
    std::vector<Failed> m_notes;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new WhyTestsFailed);
    return RUN_ALL_TESTS();
}

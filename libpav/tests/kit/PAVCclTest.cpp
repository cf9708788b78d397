// The analytics client over the recording usage-metrics library: which call each event kind makes,
// the attributes an event carries, the repeat rule of the error log, and the two value helpers.
#include "iface/tests/support.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "platform/ccl/CclRecorder.h"
#include "platform/wm/SystemInfo.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace pav_ccl {
namespace {

using zel::ccl::Key;
using zel::ccl::Recorder;

class PAVCclTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::reset(); }
    void TearDown() override { Recorder::reset(); }
    Recorder& recorder() { return Recorder::instance(); }
    // The keys of the last event as "key=value" texts.
    std::vector<std::string> lastKeys() {
        std::vector<std::string> texts;
        for (const Key& key : recorder().emitted.back().keys) texts.push_back(key.key + "=" + key.value);
        return texts;
    }
};

TEST_F(PAVCclTest, EachKindMakesItsLibraryCall) {
    struct Case {
        int kind;
        const char* emitted;  // "" when nothing is sent
        const char* name;
        int shutdowns;
    } const cases[] = {
        {PAVCcl::Start, "start", "", 0},
        {PAVCcl::End, "end", "", 1},
        {PAVCcl::Custom, "custom", "d", 0},
        {3, "", "", 0},
        {PAVCcl::Foreground, "foreground", "", 0},
        {PAVCcl::Background, "background", "", 0},
        {PAVCcl::Error, "error", "", 0},
        {PAVCcl::ContentView, "contentview", "d", 0},
        {8, "", "", 0},
    };
    for (const Case& c : cases) {
        Recorder::reset();
        iface::testing::LogCapture log;
        PAVCcl("pageName").logEvent(c.kind, "d", QString(), QString());
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(recorder().inits,
                  std::vector<std::string>{"ggi32piyvdf " + wm::PackageInfo().version().toStdString()});
        EXPECT_EQ(recorder().shutdowns.size(), std::size_t(c.shutdowns));
        if (*c.emitted) {
            ASSERT_EQ(recorder().emitted.size(), 1u);
            EXPECT_EQ(recorder().emitted[0].kind, c.emitted);
            EXPECT_EQ(recorder().emitted[0].name, c.name);
            EXPECT_EQ(recorder().emitted[0].appId, "ggi32piyvdf");
            EXPECT_EQ(lastKeys(), std::vector<std::string>{"eventDesc=d"});
            EXPECT_TRUE(log.lines.isEmpty());
        } else {
            EXPECT_TRUE(recorder().emitted.empty());
            EXPECT_EQ(log.count("PAV CCL Error Exception: pageName"), 1);
        }
        EXPECT_EQ(recorder().keysCreated, recorder().keysDeleted);
    }
}

TEST_F(PAVCclTest, AttributesFollowDescriptionKeyAndValue) {
    struct Case {
        const char* description;
        const char* key;
        const char* value;
        std::vector<std::string> keys;
    } const cases[] = {
        {"", "type", "1:1", {}},
        {"onChatEnded", "type", "1:1", {"eventDesc=onChatEnded", "type=1:1"}},
        {"onTabSelected", "", "chatsTab", {"eventDesc=onTabSelected", "chatsTab=chatsTab"}},
        {"onCustomStatusAdded", "ignored", "", {"eventDesc=onCustomStatusAdded"}},
    };
    for (const Case& c : cases) {
        Recorder::reset();
        PAVCcl("p").logEvent(PAVCcl::Custom, c.description, c.key, c.value);
        ASSERT_EQ(recorder().emitted.size(), 1u);
        EXPECT_EQ(recorder().emitted[0].name, c.description);
        EXPECT_EQ(lastKeys(), c.keys) << c.description;
        // No keys handle at all without a description.
        EXPECT_EQ(recorder().keysCreated, *c.description ? 1 : 0);
        EXPECT_EQ(recorder().keysDeleted, recorder().keysCreated);
    }
}

TEST_F(PAVCclTest, LogErrorAndCustomEventsWithAttributes) {
    PAVCcl("p").logError("boom");
    EXPECT_EQ(recorder().emitted.back().name, "onError");
    EXPECT_EQ(lastKeys(), (std::vector<std::string>{"eventDesc=onError", "error=boom"}));

    {
        PAVCclEventAttributes attributes;
        attributes.add("size_category", PAVCcl::sizeCategory(150000));
        attributes.add("raw_size", "150000");
        PAVCcl("p").logCustomEvent("onPictureSent", attributes);
    }
    EXPECT_EQ(recorder().emitted.back().name, "onPictureSent");
    EXPECT_EQ(lastKeys(), (std::vector<std::string>{"size_category=100kB-200kB", "raw_size=150000"}));
    EXPECT_EQ(recorder().keysCreated, 2);
    EXPECT_EQ(recorder().keysDeleted, 2);
}

TEST_F(PAVCclTest, ARepeatedErrorCodeIsLoggedEveryOtherTime) {
    struct Step {
        int result;
        bool custom;  // logCustomEvent rather than logEvent
        const char* logged;
    } const steps[] = {
        {-7, false, "PAV CCL ERROR CODE: -7"}, {-7, false, nullptr},
        {-7, false, "PAV CCL ERROR CODE: -7"}, {0, false, nullptr},
        {-7, true, "CCL ERROR CODE: -7"},      {-9, false, "PAV CCL ERROR CODE: -9"},
        {-7, false, "PAV CCL ERROR CODE: -7"},
    };
    for (const Step& step : steps) {
        recorder().emitResult = step.result;
        iface::testing::LogCapture log;
        if (step.custom) {
            PAVCclEventAttributes attributes;
            PAVCcl("p").logCustomEvent("x", attributes);
        } else {
            PAVCcl("p").logEvent(PAVCcl::Foreground);
        }
        EXPECT_EQ(log.lines.size(), step.logged ? 1 : 0);
        if (step.logged) {
            EXPECT_TRUE(log.lines[0].endsWith(step.logged)) << log.lines[0].toStdString();
        }
    }
}

TEST_F(PAVCclTest, EndJudgesTheShutdownResult) {
    recorder().shutdownResult = -4;
    iface::testing::LogCapture log;
    PAVCcl("p").logEvent(PAVCcl::End);
    EXPECT_EQ(recorder().emitted.back().kind, "end");
    EXPECT_EQ(log.count("PAV CCL ERROR CODE: -4"), 1);
}

TEST_F(PAVCclTest, DestroyedDuringAnExceptionLogsItsName) {
    iface::testing::LogCapture log;
    try {
        PAVCcl client("sharePage");
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    { PAVCcl quiet("quietPage"); }
    EXPECT_EQ(log.lines.size(), 1);
    EXPECT_EQ(log.count("PAV CCL Error Exception: sharePage"), 1);
}

TEST(PAVCclValuesTest, SizeCategoryBuckets) {
    struct Case {
        qint64 bytes;
        const char* bucket;
    } const cases[] = {
        {0, "<100kB"},
        {102399, "<100kB"},
        {102400, "100kB-200kB"},
        {204799, "100kB-200kB"},
        {204800, "200kB-300kB"},
        {307200, "300kB-400kB"},
        {409600, "400kB-500kB"},
        {511999, "400kB-500kB"},
        {512000, "500kB-1MB"},
        {1048575, "500kB-1MB"},
        {1048576, "1MB-2MB"},
        {2097152, "2MB-3MB"},
        {3145728, "3MB-4MB"},
        {4194303, "3MB-4MB"},
        {4194304, "4MB-5MB"},
        {4500000, "4MB-5MB"},
        {5242879, "4MB-5MB"},
        {5242880, ">5MB"},
        {Q_INT64_C(10000000000), ">5MB"},
    };
    for (const Case& c : cases) EXPECT_EQ(PAVCcl::sizeCategory(c.bytes), QString(c.bucket)) << c.bytes;
}

TEST(PAVCclValuesTest, AnonymisedIdIsTheMd5OfTheLatin1Bytes) {
    // RFC 1321's vectors; the last one hashes the Latin-1 bytes of "été", not its UTF-8 form.
    struct Case {
        QString text;
        const char* digest;
    } const cases[] = {
        {"", ""},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {QString::fromUtf8("\xc3\xa9t\xc3\xa9"), "70b06e3087350c8c4fc3f13e741879f3"},
    };
    for (const Case& c : cases) EXPECT_EQ(PAVCcl::anonymisedId(c.text), QString(c.digest)) << c.text.toStdString();
}

}  // namespace
}  // namespace pav_ccl

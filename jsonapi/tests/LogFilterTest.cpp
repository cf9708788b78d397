// The per-file log filter: file names, patterns and levels, for the UI's lines and the observable
// library's.
#include "iface/Log.h"
#include "iface/tests/support.h"
#include "pav/Log.h"

#include <gtest/gtest.h>

#include <QtCore/QRegExp>

namespace pav {
namespace {

TEST(LogFilterTest, FileNames) {
    struct Case {
        const char* path;
        const char* name;
    } const cases[] = {
        {"jsonapi/src/PPSManager.cpp", "PPSManager.cpp"},
        {"C:\\work\\src\\ContactManager.cpp", "ContactManager.cpp"},
        {"mixed/dir\\File.h", "File.h"},
        {"Bare.cpp", "Bare.cpp"},
        {"folder/", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_STREQ(LogFilter::fileName(c.path), c.name) << c.path;
}

TEST(LogFilterTest, PatternsAndLevels) {
    struct Case {
        const char* file;
        int level;
        bool everyFile;  // with "*"
        bool ppsFiles;   // with "pps*"
    } const cases[] = {
        {"jsonapi/src/PPSManager.cpp", 1, true, true}, {"src/ppsjsonsource.cpp", 2, true, true},
        {"src/JsonWriter.cpp", 2, true, false},        {"src/AppPPS.cpp", 2, true, false},
        {"src/PPSManager.cpp", 0, false, false},       {"EventQueue", 2, true, false},
    };
    for (const Case& c : cases) EXPECT_EQ(LogFilter::isEnabled(c.file, c.level), c.everyFile) << c.file;

    LogFilter::setPattern(QRegExp("pps*"));
    LogFilter::setPattern(QRegExp("(unbalanced"));  // invalid: ignored
    for (const Case& c : cases) EXPECT_EQ(LogFilter::isEnabled(c.file, c.level), c.ppsFiles) << c.file;
    // The observable library's lines pass the same filter.
    EXPECT_FALSE(iface::Log::isEnabled("EventQueue", 2));
    EXPECT_TRUE(iface::Log::isEnabled("PpsThing", 2));

    // A line that is not wanted is not even built.
    int built = 0;
    auto text = [&] {
        ++built;
        return QString("x");
    };
    iface::testing::LogCapture log;
    PAV_LOG(2) << text();
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(log.lines.isEmpty());

    LogFilter::setPattern(QRegExp("*", Qt::CaseSensitive, QRegExp::Wildcard));
    for (const Case& c : cases) EXPECT_EQ(LogFilter::isEnabled(c.file, c.level), c.everyFile) << c.file;
    PAV_LOG(2) << text() << 5;
    EXPECT_EQ(built, 1);
    ASSERT_EQ(log.lines.size(), 1);
    EXPECT_TRUE(QRegExp("LogFilterTest\\.cpp\\[\\d+\\]: x5").exactMatch(log.lines[0])) << log.lines[0].toStdString();
}

}  // namespace
}  // namespace pav

#include "platform/utility/i18n/CustomDateFormatter.h"

#include <gtest/gtest.h>

using namespace wm::utility::i18n;

namespace {

// ICU's own English data is the oracle: these are the strings an en_US phone shows.
TEST(CustomDateFormatterTest, SkeletonsOfTheAppInTheTestLocale) {
    QLocale us(QLocale::English, QLocale::UnitedStates);
    QDateTime when(QDate(2026, 3, 5), QTime(14, 7), Qt::OffsetFromUTC, -5 * 3600);
    struct Case {
        char const* skeleton;
        char const* text;
    } const cases[] = {
        {"MMMd", "Mar 5"},
        {"MMMEd", "Thu, Mar 5"},
        {"MMMMd", "March 5"},
        {"hm", "2:07\u202fPM"},
        {"EMMMdy", "Thu, Mar 5, 2026"},
        {"MMMdhm", "Mar 5, 2:07\u202fPM"},
        {"MMMdyhm", "Mar 5, 2026, 2:07\u202fPM"},
        {"yyyy-MM-dd HH:mm", "2026-03-05 14:07"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(CustomDateFormatter(c.skeleton, us).format(when).toStdString(), std::string(c.text)) << c.skeleton;
    EXPECT_EQ(CustomDateFormatter("MMMd", us).format(QDateTime()), QString());
    EXPECT_EQ(CustomDateFormatter("MMMd", QLocale(QLocale::German, QLocale::Germany)).format(when), "5. März");
}

// The callers format with QLocale: its texts and the formatter's agree, "PM" in capitals as ICU has it.
TEST(CustomDateFormatterTest, LocalePatternsAsQLocaleTakesThem) {
    QLocale us(QLocale::English, QLocale::UnitedStates);
    QLocale de(QLocale::German, QLocale::Germany);
    EXPECT_EQ(timeFormat(us, 1).toStdString(), "h:mm\u202fAP");
    EXPECT_EQ(dateFormat(us, DateFormatType::Short), "M/d/yy");
    EXPECT_EQ(dateFormat(us, DateFormatType::Full).toStdString(), "dddd, MMMM d, yyyy");
    EXPECT_EQ(timeFormat(de, 1), "HH:mm");
    QDateTime const when(QDate(2026, 3, 5), QTime(14, 7), Qt::OffsetFromUTC, -5 * 3600);
    EXPECT_EQ(us.toString(when.time(), timeFormat(us, 1)), CustomDateFormatter("hm", us).format(when));
    EXPECT_EQ(us.toString(when.date(), dateFormat(us, DateFormatType::Full)).toStdString(), "Thursday, March 5, 2026");
    EXPECT_EQ(de.toString(when.time(), timeFormat(de, 1)), "14:07");
}

}  // namespace

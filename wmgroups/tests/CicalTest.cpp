#include "runtime/io/Clock.h"
#include "wmgroups/calendar/cical/CicalReader.h"
#include "wmgroups/calendar/cical/CicalWriter.h"
#include "wmgroups/tests/RecordingWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace tuq::calendar;
using tuq::test::RecordingWriter;

std::string be(std::uint32_t value, unsigned width) {
    std::string out;
    for (unsigned i = width; i-- > 0;) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}
std::string rec(unsigned tag, std::string const& value) {
    return std::string(1, static_cast<char>(tag)) + static_cast<char>(value.size()) + value;
}
std::string const header = std::string("\x16\x10", 2);
std::string const end(1, '\0');

// 2014-03-06 09:00:00 UTC.
std::uint32_t const st_start = 1394096400;
std::uint64_t const st_nowMillis = 1400000000000ull;

cical::CicalReader reader() {
    return cical::CicalReader(orv::io::Clock([] { return st_nowMillis; }));
}

std::string readCalls(std::string const& bytes, unsigned& result) {
    RecordingWriter writer;
    result = reader().read(bytes, writer);
    return writer.joined();
}

TEST(CicalReader, MinimalEvent) {
    unsigned result = 9;
    std::string const calls = readCalls(header + rec(2, be(7, 4)) + rec(11, be(st_start, 4)) + end + end, result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(calls,
              "BeginVCalendar\nBeginProperty PROPERTY_VERSION\nText 2.0\nEndProperty\n"
              "BeginProperty PROPERTY_PRODID\nText //TALLOWMERE LABS//WQS 3.0\nEndProperty\n"
              "BeginProperty PROPERTY_METHOD\nMethod 15\nEndProperty\nBeginVEvent\n"
              "BeginProperty uri\nInteger 7\nEndProperty\n"
              "BeginProperty start\nDateTime 20140306T090000Z\nEndProperty\n"
              "BeginProperty PROPERTY_DTSTAMP\nDateTime 20140513T165320Z\nEndProperty\n"
              "EndVEvent\nEndVCalendar\n");
}

TEST(CicalReader, FieldValuesAsTable) {
    struct Case {
        char const* name;
        std::string records;
        char const* expected;
    } const cases[] = {
        {"busy 7 reads busy", rec(28, "\x07"), "BusyStatus 2\n"},
        {"busy 1", rec(28, "\x01"), "BusyStatus 1\n"},
        {"private 5 reads public", rec(49, "\x05"), "Class 0\n"},
        {"private 3", rec(49, "\x03"), "Class 3\n"},
        {"latin-1 summary", rec(13, "\xE9"), "Text \xC3\xA9\n"},
        {"utf-8 summary", rec(13, "\xC3\xA9t\xC3\xA9"), "Text \xC3\xA9t\xC3\xA9\n"},
        {"flagged text", rec(13 | 0x80, std::string("\0abc", 4)), "Text abc\n"},
        {"text ends at zero", rec(14, std::string("ab\0cd", 5)), "Text ab\n"},
        {"week of month 5", rec(16, "\x03") + rec(17, "\x01") + rec(22, be(5, 2)), "BySetPos [-1,]\n"},
        {"day of month clears weekdays", rec(16, "\x03") + rec(17, "\x7F") + rec(19, "\x0F"),
         "ByDay []\nByMonthDay [15,]\n"},
        {"revision", rec(26, be(12, 4)), "BeginProperty X-ORV-REVISION\nText 12\n"},
        {"zone", rec(31, be(35, 2)) + rec(11, be(st_start, 4)),
         "BeginParameter PARAM_TZID\nParameterValue America/New_York\nEndParameter\nLocalDateTime 1394096400 "
         "America/New_York\n"},
        {"unknown zone is utc", rec(31, be(7, 2)) + rec(11, be(st_start, 4)), "DateTime 20140306T090000Z\n"},
        {"reminder", rec(15, be(15, 4)), "Duration -P00DT00H15M00S\n"},
        {"wrong length ignored", rec(2, be(7, 2)), "Integer 0\n"},
        {"start past 2100 dropped", rec(11, be(4200000000u, 4)), "BeginProperty start\nDateTime 20140513T165320Z\n"},
    };
    for (auto const& c : cases) {
        unsigned result = 9;
        std::string const calls = readCalls(header + c.records + end + end, result);
        EXPECT_EQ(result, 0u) << c.name;
        EXPECT_NE(calls.find(c.expected), std::string::npos) << c.name << "\n" << calls;
    }
}

TEST(CicalReader, BadInputEndsTheCalendar) {
    struct Case {
        char const* name;
        std::string bytes;
    } const cases[] = {
        {"empty", ""},
        {"short header", "\x16"},
        {"wrong version", std::string("\x16\x11", 2) + end},
        {"no closing tag", header + rec(2, be(7, 4)) + end},
        {"length past the end", header + std::string("\x0d\x10", 2) + "abc"},
        {"length above 65536", header + std::string("\x0d\x84\x80\x81", 4)},
        {"malformed number", header + std::string("\x0d\xff\xff\xff\xff\xff", 6)},
        {"truncated skip block", header + std::string("\xff\x05", 2) + "ab"},
    };
    for (auto const& c : cases) {
        unsigned result = 0;
        std::string const calls = readCalls(c.bytes, result);
        EXPECT_EQ(result, 1u) << c.name;
        EXPECT_EQ(calls.substr(calls.size() - 13), "EndVCalendar\n") << c.name;
        EXPECT_EQ(calls.find("Method 15") == std::string::npos, c.bytes.size() < 2 || c.bytes[1] != 0x10) << c.name;
    }
}

// Drives a writer as the vCalendar model would for one event.
using Script = std::function<void(CalendarWriter&)>;

void property(CalendarWriter& w, PropertyId id, std::function<void()> const& value) {
    w.BeginProperty(id);
    value();
    w.EndProperty();
}

data::DateTime utc(std::uint32_t seconds) {
    data::DateTime value;
    data::DateTime::fromSeconds(seconds, true, value);
    return value;
}

std::string write(Script const& script, bool unicode = false, unsigned* result = nullptr) {
    std::string out;
    cical::CicalWriter writer(out, unicode);
    writer.BeginVCalendar();
    script(writer);
    unsigned const r = writer.EndVCalendar();
    if (result) *result = r;
    return out;
}

void simpleEvent(CalendarWriter& w, std::uint32_t uid) {
    w.BeginVEvent();
    property(w, PROPERTY_DTSTART, [&] { w.DateTimePropertyValue(utc(st_start)); });
    property(w, PROPERTY_UID, [&] { w.IntegerPropertyValue(uid); });
    w.EndVEvent();
}

TEST(CicalWriter, MinimalEventBytes) {
    std::string const out = write([](CalendarWriter& w) { simpleEvent(w, 7); });
    EXPECT_EQ(out, header + rec(1, "\x01") + rec(26, be(0, 4)) + rec(49, std::string(1, '\0')) +
                       rec(11, be(st_start, 4)) + rec(12, be(st_start, 4)) + rec(2, be(7, 4)) + end + end);
}

TEST(CicalWriter, MethodBytes) {
    struct Case {
        int method;
        int status;
        char first;
    } const cases[] = {{2, 9, 18}, {15, 5, 24}, {15, 2, 22}, {0, 9, 22}, {1, 9, 16}, {4, 9, 20}, {7, 9, 0}};
    for (auto const& c : cases) {
        std::string const out = write([&](CalendarWriter& w) {
            w.MethodPropertyValue(c.method);
            w.StatusPropertyValue(c.status);
        });
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[0], c.first) << c.method << " " << c.status;
    }
}

TEST(CicalWriter, EventFieldsAsTable) {
    struct Case {
        char const* name;
        Script script;
        bool unicode;
        std::string expected;
    };
    std::vector<Case> const cases = {
        {"unicode summary",
         [](CalendarWriter& w) { property(w, PROPERTY_SUMMARY, [&] { w.TextPropertyValue("a\xC3\xA9"); }); }, true,
         std::string("\x8d\x04\x00"
                     "a\xC3\xA9",
                     6)},
        {"plain summary without the flag",
         [](CalendarWriter& w) { property(w, PROPERTY_SUMMARY, [&] { w.TextPropertyValue("a\xC3\xA9"); }); }, false,
         rec(13, "a\xC3\xA9")},
        {"daily on weekdays is weekly",
         [](CalendarWriter& w) {
             property(w, PROPERTY_RRULE, [&] {
                 w.RRuleFrequency(data::DAILY);
                 w.RRuleInterval(3);
                 w.RRuleByDay({1, 3});
                 w.EndRRule();
             });
         },
         false, rec(16, "\x02") + rec(17, "\x0A") + rec(21, be(1, 4)) + rec(46, std::string(1, '\0'))},
        {"reminder",
         [](CalendarWriter& w) {
             w.BeginVAlarm();
             property(w, PROPERTY_TRIGGER, [&] { w.DurationPropertyValue(data::Duration::fromSeconds(-900)); });
             w.EndVAlarm();
         },
         false, rec(15, be(15, 4))},
        {"quoted printable",
         [](CalendarWriter& w) {
             w.BeginProperty(PROPERTY_LOCATION);
             w.BeginParameter(PARAM_ENCODING);
             w.ParameterValue("QUOTED-PRINTABLE");
             w.EndParameter();
             w.TextPropertyValue("Caf=C3=A9 =\r\nRoom=3D1");
             w.EndProperty();
         },
         false, rec(14, "Caf\xC3\xA9 Room=1")},
        {"base64",
         [](CalendarWriter& w) {
             w.BeginProperty(PROPERTY_DESCRIPTION);
             w.BeginParameter(PARAM_ENCODING);
             w.ParameterValue("BASE64");
             w.EndParameter();
             w.TextPropertyValue("aGVs\nbG8=");
             w.EndProperty();
         },
         false, rec(24, "hello")},
        {"short attendee address is skipped",
         [](CalendarWriter& w) {
             property(w, PROPERTY_ORGANIZER, [&] { w.CalAddressPropertyValue("mailto:o@x"); });
             w.BeginProperty(PROPERTY_ATTENDEE);
             w.BeginParameter(PARAM_CN);
             w.ParameterValue("\"Ann\"");
             w.EndParameter();
             w.CalAddressPropertyValue("a@x");
             w.EndProperty();
         },
         false, rec(6, std::string("o@x\0", 4))},
    };
    for (auto const& c : cases) {
        std::string const out = write(
            [&](CalendarWriter& w) {
                w.BeginVEvent();
                property(w, PROPERTY_DTSTART, [&] { w.DateTimePropertyValue(utc(st_start)); });
                c.script(w);
                w.EndVEvent();
            },
            c.unicode);
        EXPECT_NE(out.find(c.expected), std::string::npos) << c.name;
    }
}

TEST(CicalWriter, EndFromDurationCarriesIntoTheNextYear) {
    struct Case {
        char const* start;
        char const* end;
    } const cases[] = {{"20131231T233000Z", "20140101T003000Z"}, {"20131210T100000Z", "20131210T110000Z"}};
    for (auto const& c : cases) {
        data::DateTime start;
        ASSERT_TRUE(start.parse(c.start));
        std::string const out = write([&](CalendarWriter& w) {
            w.BeginVEvent();
            property(w, PROPERTY_DTSTART, [&] { w.DateTimePropertyValue(start); });
            property(w, PROPERTY_DURATION, [&] { w.DurationPropertyValue(data::Duration::fromSeconds(3600)); });
            w.EndVEvent();
        });
        RecordingWriter seen;
        ASSERT_EQ(reader().read(out, seen), 0u);
        EXPECT_NE(seen.joined().find(std::string("BeginProperty end\nDateTime ") + c.end), std::string::npos)
            << c.start;
    }
}

TEST(CicalWriter, RefusesEventsItCannotStore) {
    unsigned result = 0;
    std::string out = write(
        [](CalendarWriter& w) {
            w.BeginVEvent();
            property(w, PROPERTY_UID, [&] { w.IntegerPropertyValue(1); });
            w.EndVEvent();
        },
        false, &result);
    EXPECT_EQ(result, 1u);
    data::DateTime late;
    ASSERT_TRUE(late.parse("21010101T000000Z"));
    out = write(
        [&](CalendarWriter& w) {
            w.BeginVEvent();
            property(w, PROPERTY_DTSTART, [&] { w.DateTimePropertyValue(late); });
            w.EndVEvent();
        },
        false, &result);
    EXPECT_EQ(result, 1u);
    out = write(
        [](CalendarWriter& w) {
            w.BeginVEvent();
            property(w, PROPERTY_DTSTART, [&] { w.DateTimePropertyValue(utc(st_start)); });
            property(w, PROPERTY_RRULE, [&] {
                w.RRuleFrequency(data::HOURLY);
                w.EndRRule();
            });
            w.EndVEvent();
        },
        false, &result);
    EXPECT_EQ(result, 1u);
    std::string none;
    cical::CicalWriter empty(none, false);
    EXPECT_EQ(empty.TextPropertyValue("x"), 1u);
    EXPECT_EQ(empty.EndVEvent(), 1u);
}

// A writer that replays what it receives into a CICAL writer, to read back what was written.
std::string reread(std::string const& bytes) {
    std::string out;
    cical::CicalWriter writer(out, true);
    EXPECT_EQ(reader().read(bytes, writer), 0u);
    return out;
}

TEST(Cical, WriteReadWriteRoundTrips) {
    std::vector<Script> const events = {
        [](CalendarWriter& w) { simpleEvent(w, 1); },
        [](CalendarWriter& w) {
            w.BeginVEvent();
            property(w, PROPERTY_DTSTART, [&] { w.DateTimePropertyValue(utc(st_start)); });
            property(w, PROPERTY_DTEND, [&] { w.DateTimePropertyValue(utc(st_start + 3600)); });
            property(w, PROPERTY_SUMMARY, [&] { w.TextPropertyValue("Caf\xC3\xA9 meeting"); });
            property(w, PROPERTY_LOCATION, [&] { w.TextPropertyValue("Room 1"); });
            property(w, PROPERTY_DESCRIPTION, [&] { w.TextPropertyValue("notes"); });
            property(w, PROPERTY_UID, [&] { w.IntegerPropertyValue(42); });
            property(w, PROPERTY_FREEBUSY, [&] { w.BusyStatusPropertyValue(3); });
            property(w, PROPERTY_CLASS, [&] { w.ClassPropertyValue(2); });
            w.BeginVAlarm();
            property(w, PROPERTY_TRIGGER, [&] { w.DurationPropertyValue(data::Duration::fromSeconds(-1800)); });
            w.EndVAlarm();
            w.EndVEvent();
        },
        [](CalendarWriter& w) {
            w.BeginVEvent();
            w.BeginProperty(PROPERTY_DTSTART);
            w.BeginParameter(PARAM_TZID);
            w.ParameterValue("America/New_York");
            w.EndParameter();
            w.LocalDateTimePropertyValue(st_start, "America/New_York");
            w.EndProperty();
            property(w, PROPERTY_RRULE, [&] {
                w.RRuleFrequency(data::MONTHLY);
                w.RRuleCount(10);
                w.RRuleInterval(2);
                w.RRuleByDay({14});
                w.RRuleUntilValue(utc(st_start + 86400 * 400));
                w.EndRRule();
            });
            property(w, PROPERTY_EXDATE, [&] { w.DateTimePropertyValue(utc(st_start + 86400 * 60)); });
            property(w, PROPERTY_UID, [&] { w.IntegerPropertyValue(43); });
            w.EndVEvent();
        },
        [](CalendarWriter& w) {
            w.BeginVEvent();
            property(w, PROPERTY_DTSTART, [&] { w.DateTimePropertyValue(utc(st_start)); });
            property(w, PROPERTY_RECURRENCEID, [&] { w.DateTimePropertyValue(utc(st_start + 86400)); });
            property(w, PROPERTY_RELATEDTO, [&] { w.IntegerPropertyValue(43); });
            property(w, PROPERTY_ALLDAYEVENT, [&] { w.BooleanPropertyValue(true); });
            property(w, PROPERTY_RRULE, [&] {
                w.RRuleFrequency(data::YEARLY);
                w.RRuleByMonth({3});
                w.RRuleByMonthDay({6});
                w.EndRRule();
            });
            w.EndVEvent();
        },
    };
    std::string all;
    for (auto const& event : events) {
        std::string const first = write(event, true);
        ASSERT_GT(first.size(), 3u);
        EXPECT_EQ(reread(first), first);
    }
    std::string const together = write(
        [&](CalendarWriter& w) {
            for (auto const& event : events) event(w);
        },
        true);
    EXPECT_EQ(reread(together), together);
}

TEST(Cical, DamagedRecordsAreReadWithinBounds) {
    std::string const valid = write(
        [](CalendarWriter& w) {
            w.BeginVEvent();
            property(w, PROPERTY_DTSTART, [&] { w.DateTimePropertyValue(utc(st_start)); });
            property(w, PROPERTY_SUMMARY, [&] { w.TextPropertyValue("Caf\xC3\xA9"); });
            property(w, PROPERTY_RRULE, [&] {
                w.RRuleFrequency(data::WEEKLY);
                w.RRuleByDay({1, 3, 5});
                w.RRuleCount(3);
                w.EndRRule();
            });
            property(w, PROPERTY_EXDATE, [&] { w.DateTimePropertyValue(utc(st_start + 86400 * 7)); });
            w.BeginVAlarm();
            property(w, PROPERTY_TRIGGER, [&] { w.DurationPropertyValue(data::Duration::fromSeconds(-600)); });
            w.EndVAlarm();
            w.EndVEvent();
        },
        true);
    for (std::size_t length = 0; length < valid.size(); ++length) {
        std::string out;
        cical::CicalWriter writer(out, true);
        EXPECT_EQ(reader().read(valid.substr(0, length), writer), 1u) << length;
    }
    for (std::size_t at = 0; at < valid.size(); ++at) {
        for (int delta : {1, 0x7F, 0x80, 0xFF}) {
            std::string damaged = valid;
            damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) + delta);
            std::string out;
            cical::CicalWriter writer(out, true);
            unsigned const result = reader().read(damaged, writer);
            EXPECT_LE(result, 1u);
        }
    }
}

}  // namespace

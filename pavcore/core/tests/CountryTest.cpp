// The country table against Debian's ISO 3166-1 data, and its lookups both ways.
#include "pavcore/core/core/country.h"

#include "platform/slog/SlogCapture.h"
#include "runtime/json/parser/Value.h"

#include <gtest/gtest.h>
#include <boost/optional/optional_io.hpp>

#include <fstream>
#include <iterator>
#include <map>
#include <set>

namespace pav::test {
namespace {

namespace country = core::country;

std::string lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

TEST(Country, EveryRowAgreesWithIsoCodes) {
    std::ifstream file("/usr/share/iso-codes/json/iso_3166-1.json");
    ASSERT_TRUE(file) << "iso-codes is not installed";
    std::string const text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    orv::json::parser::Value const document(text);
    // The names of each code, lower case, joined.
    std::map<std::string, std::string> names;
    for (auto const& entry : document.asObject().get("3166-1").asArray()) {
        std::string all;
        for (auto const& member : entry.asObject()) {
            if (member.key == "name" || member.key == "common_name" || member.key == "official_name")
                all += lower(member.value->asString()) + "|";
        }
        names[entry.asObject().get("alpha_2").asString()] = all;
    }
    // Flags named otherwise than the country itself: parts of a country, former and short names.
    std::set<std::string> const ownNames{"GB England",
                                         "GB Scotland",
                                         "GB Wales",
                                         "XK Kosovo",
                                         "TR Turkey",
                                         "PM Saint-Pierre_and_Miquelon",
                                         "VI the_United_States_Virgin_Islands",
                                         "GP France",
                                         "MQ France",
                                         "CW the_Netherlands_Antilles",
                                         "MO Macau",
                                         "CN the_Peoples_Republic_of_China",
                                         "TW the_Republic_of_China",
                                         "TL East_Timor",
                                         "WF France",
                                         "NC France",
                                         "CI Ivory_Coast",
                                         "CV Cape_Verde",
                                         "CD the_Democratic_Republic_of_the_Congo",
                                         "RE Reunion_Local",
                                         "SZ Swaziland",
                                         "CR Costa_Rica_state",
                                         "GF France"};
    std::size_t count = 0;
    country::Row const* rows = country::rows(count);
    ASSERT_EQ(231u, count);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < count; ++i) {
        std::string const code = rows[i].code;
        std::string const location = rows[i].location;
        std::string const prefix = "Flag_of_", suffix = ".svg.20.png";
        ASSERT_EQ(0u, location.rfind(prefix, 0)) << location;
        ASSERT_EQ(location.size() - suffix.size(), location.rfind(suffix)) << location;
        std::string const name = location.substr(prefix.size(), location.size() - prefix.size() - suffix.size());
        EXPECT_TRUE(seen.insert(code + " " + name).second) << code << " " << name;
        if (ownNames.count(code + " " + name)) {
            EXPECT_TRUE(code == "XK" || names.count(code)) << code;
            continue;
        }
        ASSERT_TRUE(names.count(code)) << code;
        std::string plain = name.rfind("the_", 0) == 0 ? name.substr(4) : name;
        for (char& c : plain) c = c == '_' ? ' ' : c;
        EXPECT_NE(std::string::npos, names[code].find(lower(plain))) << code << " " << name << ": " << names[code];
    }
}

TEST(Country, LookupsBothWays) {
    zel::slog::SlogCapture log;
    struct Case {
        char const* code;
        char const* location;
    } const byCode[] = {
        {"gb", "Flag_of_the_United_Kingdom.svg.20.png"},
        {"GB", "Flag_of_the_United_Kingdom.svg.20.png"},
        {"RE", "Flag_of_Reunion_Local.svg.20.png"},
        {"CR", "Flag_of_Costa_Rica_state.svg.20.png"},
        {"Gf", "Flag_of_France.svg.20.png"},
        {"", ""},
    };
    for (auto const& c : byCode) EXPECT_EQ(std::string(c.location), country::getLocation(std::string(c.code)));
    Case const byLocation[] = {
        {"GB", "Flag_of_England.svg.20.png"},
        {"FR", "Flag_of_France.svg.20.png"},
        {"FR", "FLAG_OF_FRANCE.SVG.20.PNG"},
        {"XK", "Flag_of_Kosovo.svg.20.png"},
        {"", ""},
    };
    for (auto const& c : byLocation) EXPECT_EQ(std::string(c.code), country::getCountryCode(std::string(c.location)));
    EXPECT_TRUE(log.records().empty());

    EXPECT_EQ(std::string(), country::getLocation(std::string("ZZ")));
    EXPECT_EQ(std::string(), country::getCountryCode(std::string("Flag_of_Atlantis.svg.20.png")));
    ASSERT_EQ(2u, log.records().size());
    EXPECT_EQ(3, log.records()[0].severity);
    EXPECT_EQ("pav::core::country::getLocation(): No mapping found for ISO Alpha-2 Country Code=ZZ", log.texts()[0]);
    EXPECT_EQ("pav::core::country::getCountryCode(): No mapping found for WMOS location=Flag_of_Atlantis.svg.20.png",
              log.texts()[1]);

    log.clear();
    EXPECT_EQ(boost::none, country::getLocation(boost::none));
    EXPECT_EQ(boost::none, country::getCountryCode(boost::none));
    EXPECT_TRUE(log.records().empty());
}

}  // namespace
}  // namespace pav::test

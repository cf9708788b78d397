// The country table of the channel forms: its rows, the drop-down in code-unit order with the
// chosen code selected, names of codes, and the address text built from it.
#include "pav/Location.h"
#include "pavui/CountryUtil.h"
#include "pavui/channels/channelAddressText.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

QStringList texts(const wm::rillwork::DropDown& dropDown) {
    QStringList out;
    for (int i = 0; i < dropDown.count(); ++i) out << dropDown.at(i)->text();
    return out;
}

TEST(CountryUtilTest, TheDropDownHoldsEveryCountryInCodeUnitOrder) {
    const CountryUtil countries;
    EXPECT_EQ(countries.size(), 222);
    wm::rillwork::DropDown dropDown;
    dropDown.add(new wm::rillwork::Option);
    countries.fillDropDown(&dropDown, QStringLiteral("CA"));
    ASSERT_EQ(dropDown.count(), 222);
    ASSERT_NE(dropDown.selectedOption(), nullptr);
    EXPECT_EQ(dropDown.selectedOption()->text(), "Canada");
    EXPECT_EQ(dropDown.selectedValue().toString(), "CA");
    const QStringList names = texts(dropDown);
    EXPECT_EQ(names.first(), "Afghanistan");
    EXPECT_EQ(names.last(), "Zimbabwe");
    for (int i = 1; i < names.size(); ++i) EXPECT_LT(names[i - 1].compare(names[i]), 0) << names[i].toStdString();
    // Plain code-unit order: capitals and the full stop before small letters.
    struct Before {
        const char* first;
        const char* second;
    };
    for (const Before& c : {Before{"United States", "Uruguay"}, Before{"U.S. Virgin Islands", "Uganda"},
                            Before{"St Vincent and the Grenadines", "Sudan"}, Before{"Guinea", "Guinea-Bissau"}}) {
        EXPECT_LT(names.indexOf(c.first), names.indexOf(c.second)) << c.first;
        EXPECT_GE(names.indexOf(c.first), 0) << c.first;
    }
    for (int i = 0; i < dropDown.count(); ++i)
        EXPECT_EQ(countries.countryName(dropDown.at(i)->value().toString()), dropDown.at(i)->text());
}

TEST(CountryUtilTest, ACodeNotInTheTableSelectsNothing) {
    const CountryUtil countries;
    wm::rillwork::DropDown dropDown;
    for (const char* code : {"", "XX", "ca", "CA "}) {
        countries.fillDropDown(&dropDown, QString::fromLatin1(code));
        EXPECT_EQ(dropDown.count(), 222) << code;
        EXPECT_EQ(dropDown.selectedIndex(), -1) << code;
    }
    countries.fillDropDown(nullptr, QStringLiteral("CA"));
}

TEST(CountryUtilTest, NamesOfCodes) {
    const CountryUtil countries;
    struct Case {
        const char* code;
        const char* name;
    };
    for (const Case& c : {Case{"BB", "Barbados"}, Case{"DE", "Germany"}, Case{"CA", "Canada"},
                          Case{"VI", "U.S. Virgin Islands"}, Case{"LS", "Lesoth"}, Case{"MM", "Burma (Myanmar)"},
                          Case{"ZW", "Zimbabwe"}, Case{"XX", ""}, Case{"", ""}, Case{"de", ""}})
        EXPECT_EQ(countries.countryName(QString::fromLatin1(c.code)), QString::fromUtf8(c.name)) << c.code;
}

TEST(CountryUtilTest, ChannelAddressText) {
    struct Case {
        const char* street;
        const char* city;
        const char* country;
        const char* text;
    };
    for (const Case& c : {Case{"1 Main St", "Waterloo", "CA", "1 Main St\nWaterloo\nCanada"},
                          Case{"", "Berlin", "DE", "Berlin\nGermany"}, Case{"", "", "BB", "Barbados"},
                          Case{"1 Main St", "", "XX", "1 Main St"}, Case{"", "", "", ""}}) {
        pav::Location location;
        location.setStreet(c.street);
        location.setCity(c.city);
        location.setCountry(c.country);
        location.setState(QStringLiteral("Ontario"));
        location.setPostalCode(QStringLiteral("N2L"));
        EXPECT_EQ(channelAddressText(location), QString::fromUtf8(c.text)) << c.text;
    }
}

}  // namespace
}  // namespace pavui

// A text style based on a system style, by the style or by its name, takes its values; what the
// page sets after that wins; a base of no known name changes nothing.
#include "platform/rillwork/TextStyle.h"

#include <gtest/gtest.h>

using namespace wm::rillwork;

namespace {

TEST(TextStyleTest, ABaseGivesItsValuesAndLaterSetsWin) {
    struct Case {
        QVariant base;
        int fontSize;
    };
    Case const cases[] = {
        {QStringLiteral("TitleText"), FontSize::Medium},
        {QStringLiteral("BodyText"), FontSize::Small},
        {QStringLiteral("SubtitleText"), FontSize::XSmall},
        {QVariant::fromValue<QObject*>(SystemDefaults::titleText()), FontSize::Medium},
        {QStringLiteral("NoSuchText"), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.base.toString().toStdString());
        TextStyle style;
        style.setBase(c.base);
        EXPECT_EQ(style.base(), c.base);
        EXPECT_EQ(style.fontSize(), c.fontSize);
        EXPECT_EQ(style.color().isValid(), c.fontSize != 0);
        style.setColor(Color::Red);
        style.setFontWeight(FontWeight::Bold);
        EXPECT_EQ(style.color(), Color::Red);
        EXPECT_EQ(style.fontWeight(), int(FontWeight::Bold));
        EXPECT_EQ(style.fontSize(), c.fontSize);
    }
}

}  // namespace

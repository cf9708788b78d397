// Drop-down texts under a translation: built-in statuses translated, the user's own as typed, the
// default category as "Contacts" with its id as value.
#include "pav/Category.h"
#include "pav/StatusType.h"
#include "pavui/DropDownOptionManager.h"
#include "pavui/dropDownTexts.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QTranslator>

#include <memory>

namespace pavui {
namespace {

class German : public QTranslator {
public:
    QString translate(const char* context, const char* text, const char*, int) const override {
        if (QLatin1String(context) != QLatin1String("QObject")) return QString();
        if (QLatin1String(text) == QLatin1String("Busy")) return QStringLiteral("Beschäftigt");
        if (QLatin1String(text) == QLatin1String("Available")) return QStringLiteral("Verfügbar");
        if (QLatin1String(text) == QLatin1String("Contacts")) return QStringLiteral("Kontakte");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

class DropDownOptionTest : public ::testing::Test {
protected:
    void SetUp() override { QCoreApplication::installTranslator(&m_german); }
    void TearDown() override { QCoreApplication::removeTranslator(&m_german); }
    German m_german;
};

TEST_F(DropDownOptionTest, BuiltInStatusesTranslatedAndOwnStatusesAsTyped) {
    struct Case {
        bool readOnly;
        const char* status;
        QString shown;
    };
    const Case cases[] = {{true, "Busy", "Beschäftigt"},
                          {true, "Available", "Verfügbar"},
                          {false, "Busy", "Busy"},
                          {true, "In a meeting", "In a meeting"},
                          {false, "<b>x</b>&amp;", "<b>x</b>&amp;"}};
    StatusDropDownManager manager;
    for (const Case& c : cases) {
        std::unique_ptr<wm::rillwork::Option> option(
            manager.createOption(QVariant::fromValue(pav::StatusType(3, false, c.readOnly, c.status))));
        EXPECT_EQ(option->text(), c.shown) << c.status;
    }
    EXPECT_EQ(statusDisplayText("Busy"), "Beschäftigt");
    EXPECT_EQ(std::unique_ptr<wm::rillwork::Option>(DropDownOptionManager().createOption(QVariant()))->text(),
              "Option");
}

TEST_F(DropDownOptionTest, TheDefaultCategoryIsListedAsContactsWithItsId) {
    wm::rillwork::DropDown dropDown;
    addCategoryOption(pav::Category(1, "Friends default", false), &dropDown, 1);
    addCategoryOption(pav::Category(4, "Work", true), &dropDown, 1);
    ASSERT_EQ(dropDown.count(), 2);
    EXPECT_EQ(dropDown.at(0)->text(), "Kontakte");
    EXPECT_EQ(dropDown.at(0)->value(), QVariant(1));
    EXPECT_EQ(dropDown.at(1)->text(), "Work");
    EXPECT_EQ(dropDown.at(1)->value(), QVariant(4));
    std::unique_ptr<wm::rillwork::Option> option(
        CategoryDropDownManager().createOption(QVariant::fromValue(pav::Category(4, "Work", true))));
    EXPECT_EQ(option->text(), "Work");
}

}  // namespace
}  // namespace pavui

// The owner profile sheet: the stored profile in its fields (typed fields kept when it changes),
// the account name shown and not editable, the done action opened by the name or phone, a save of
// the trimmed fields, also of fields marked for holding ":" or ",".
#include "channels/ChannelFormsSupport.h"

#include "pavui/channels/ChannelOwnerProfilePage.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"

namespace pavui::test {
namespace {

const char* const st_fieldNames[] = {
    "fullNameField", "businessNameField", "secondaryEmailField", "phoneField", "street", "city", "region", "postalCode",
    "country"};

class ChannelOwnerProfilePageTest : public ChannelFormsTest {
protected:
    void releaseHeld() override {
        delete m_page.data();
        ChannelFormsTest::releaseHeld();
    }
    void open(bool creation) {
        m_page =
            new ChannelOwnerProfilePage(PageContext{SpNavigationContext(), m_activity, m_services}, creation, nullptr);
        ASSERT_NE(m_page->sheet(), nullptr);
        connect();
        iface::testing::turnLoop();
    }
    void connect() {
        QObject::connect(m_page.data(), &ChannelOwnerProfilePage::done, [this] { ++m_done; });
    }
    SmartTextField* field(const char* name) { return m_page->field(QLatin1String(name)); }
    wm::rillwork::ActionItem* action(const char* name) {
        return m_page->sheet()->findChild<wm::rillwork::ActionItem*>(QLatin1String(name));
    }
    static QJsonObject stored() {
        return {{"name", "Ann Owner"},
                {"businessName", "Ann's"},
                {"emailAddress", "ann@example.com"},
                {"secondaryEmailAddress", "ann2@example.com"},
                {"phoneNumber", "555 0100"},
                {"address", QJsonObject{{"street", "1 Main St"},
                                        {"city", "Waterloo"},
                                        {"region", "ON"},
                                        {"postalCode", "N2L 3G1"},
                                        {"country", "Canada"}}}};
    }

    QPointer<ChannelOwnerProfilePage> m_page;
    int m_done = 0;
};

TEST_F(ChannelOwnerProfilePageTest, TheSheetShowsTheProfileAndTheAccountName) {
    accountName("ann@example.com");
    ownerProfile(stored());
    for (bool creation : {true, false}) {
        SCOPED_TRACE(creation);
        delete m_page.data();
        open(creation);
        EXPECT_EQ(m_page->sheet()->property("showCreationPrompt").toBool(), creation);
        EXPECT_TRUE(m_page->sheet()->isOpened());
        EXPECT_FALSE(action("doneAction")->isEnabled());
        EXPECT_TRUE(field("fullNameField")->isFocused());
        // Done waits for the name alone: its hint marks it required, as the channel name's does.
        EXPECT_EQ(field("fullNameField")->hintText(), "Full name *");
        const QStringList texts{"Ann Owner", "Ann's", "ann2@example.com", "555 0100", "1 Main St",
                                "Waterloo",  "ON",    "N2L 3G1",          "Canada"};
        for (int i = 0; i < texts.size(); ++i) EXPECT_EQ(field(st_fieldNames[i])->text(), texts[i]) << i;
    }
    // The account name is a label, not a field, in the order of the form, under a label saying what
    // it is.
    auto* stack = m_page->sheet()->findChild<wm::rillwork::Container*>("contentStack");
    ASSERT_NE(stack, nullptr);
    auto* primary = stack->findChild<wm::rillwork::Label*>("primaryEmail");
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary->text(), "ann@example.com");
    EXPECT_EQ(stack->findChildren<wm::rillwork::TextField*>().size(), 9);
    EXPECT_EQ(stack->indexOf(primary), 4);
    auto* named = qobject_cast<wm::rillwork::Label*>(stack->at(3));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->text(), "Email (your Wintermoss ID)");
    EXPECT_EQ(stack->indexOf(field("secondaryEmailField")), 5);
    accountName("ann.new@example.com");
    iface::testing::turnLoop();
    EXPECT_EQ(primary->text(), "ann.new@example.com");
}

TEST_F(ChannelOwnerProfilePageTest, TheNameOrPhoneEditOpensDoneAndTheSaveSendsTrimmedFields) {
    ownerProfile(stored());
    open(true);
    struct Step {
        const char* field;
        const char* text;
        bool enabled;
    };
    for (const Step& s : {Step{"businessNameField", "Other", false}, Step{"fullNameField", "   ", false},
                          Step{"phoneField", "555", false}, Step{"fullNameField", "  Bea  ", true},
                          Step{"city", "", true}, Step{"phoneField", " 555 0199 ", true}}) {
        type(field(s.field), s.text);
        EXPECT_EQ(action("doneAction")->isEnabled(), s.enabled) << s.field << s.text;
    }
    requests();
    action("doneAction")->trigger();
    const QList<QJsonObject> saved = ownerProfilesSent();
    ASSERT_EQ(saved.size(), 1);
    const QJsonObject& p = saved[0];
    EXPECT_EQ(p.value("name"), "Bea");
    EXPECT_EQ(p.value("businessName"), "Other");
    EXPECT_EQ(p.value("phoneNumber"), "555 0199");
    EXPECT_EQ(p.value("emailAddress"), "ann@example.com");
    EXPECT_EQ(p.value("secondaryEmailAddress"), "ann2@example.com");
    const QJsonObject address = p.value("address").toObject();
    EXPECT_EQ(address.value("city").toString(), "");
    EXPECT_EQ(address.value("street"), "1 Main St");
    EXPECT_EQ(address.value("country"), "Canada");
    EXPECT_EQ(m_done, 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_page.isNull());
}

TEST_F(ChannelOwnerProfilePageTest, AFieldWithAColonOrCommaIsMarkedAndSavedAsTyped) {
    for (const char* bad : {"a:b", "Waterloo, ON"}) {
        open(true);
        type(field("fullNameField"), "Ann");
        commit(field("city"), bad);
        EXPECT_TRUE(field("city")->isInvalid()) << bad;
        EXPECT_FALSE(field("fullNameField")->isInvalid());
        requests();
        action("doneAction")->trigger();
        const QList<QJsonObject> saved = ownerProfilesSent();
        ASSERT_EQ(saved.size(), 1) << bad;
        EXPECT_EQ(saved[0].value("address").toObject().value("city").toString(), bad);
        EXPECT_FALSE(m_page->sheet()->isOpened());
    }
    EXPECT_EQ(m_done, 2);
}

TEST_F(ChannelOwnerProfilePageTest, TypedFieldsStayWhenTheStoredProfileChanges) {
    ownerProfile(stored());
    open(false);
    type(field("businessNameField"), "Typed Inc");
    QJsonObject changed = stored();
    changed["name"] = "Ann Changed";
    changed["businessName"] = "Stored Inc";
    ownerProfile(changed);
    EXPECT_EQ(field("businessNameField")->text(), "Typed Inc");
    EXPECT_EQ(field("fullNameField")->text(), "Ann Changed");
    EXPECT_FALSE(action("doneAction")->isEnabled());
}

TEST_F(ChannelOwnerProfilePageTest, FieldsAreCutAtTheirLengths) {
    open(false);
    const QString longText(200, QLatin1Char('x'));
    for (const char* name : st_fieldNames) {
        type(field(name), longText);
        EXPECT_EQ(field(name)->text().size(), QLatin1String(name) == QLatin1String("phoneField") ? 128 : 64) << name;
    }
}

TEST_F(ChannelOwnerProfilePageTest, BackClosesWithoutSaving) {
    open(false);
    type(field("fullNameField"), "Ann");
    requests();
    action("backAction")->trigger();
    EXPECT_FALSE(m_page->sheet()->isOpened());
    EXPECT_TRUE(ownerProfilesSent().isEmpty());
    EXPECT_EQ(m_done, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m_page.isNull());
}

}  // namespace
}  // namespace pavui::test

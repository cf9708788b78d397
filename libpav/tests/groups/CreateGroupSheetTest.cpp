// Creating a group: the name and description limits, the save action following the name, the icon
// choice as the request carries it, and the new group's arrival under the request's cookie.
#include "FingerTap.h"
#include "groups/GroupPagesSupport.h"
#include "libpav/tests/ShownToasts.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/CreateGroupSheet.h"
#include "pavui/groups/GroupIconPicker.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/ImageView.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/rillwork/pickers/FilePicker.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QPointer>

namespace pavui {
namespace {

using namespace wm::rillwork;

class CreateGroupSheetTest : public pavtest::GroupPagesFixture {
protected:
    CreateGroupSheet* open() {
        m_sheet =
            new CreateGroupSheet({}, {}, m_groups, [this](SpNavigationContext, QString uri) { m_lobbies << uri; });
        settle();
        return m_sheet;
    }
    template <class T>
    T* child(const char* name) {
        return m_sheet->sheet()->findChild<T*>(QLatin1String(name));
    }
    void type(const char* area, const QString& text) { child<SmartTextArea>(area)->textArea()->type(text); }
    // The creation requests sent, as JSON objects.
    QList<QJsonObject> creations() {
        QList<QJsonObject> out;
        for (const QString& sent : m_pipe.takeSent()) {
            const QJsonObject message = QJsonDocument::fromJson(sent.toUtf8()).object();
            if (message.contains("groupCreateNew")) out << message.value("groupCreateNew").toObject();
        }
        return out;
    }
    // Opens the icon picker from the icon, as a tap does.
    GroupIconPicker* pickIcon() {
        child<ImageView>("groupIcon")->sendTouch(TouchType::Down, 1, 1);
        EXPECT_EQ(m_sheet->iconPicker(), nullptr) << "only the touch's end opens the picker";
        child<ImageView>("groupIcon")->sendTouch(TouchType::Up, 1, 1);
        return m_sheet->iconPicker();
    }

    QPointer<CreateGroupSheet> m_sheet;
    QStringList m_lobbies;
};

TEST_F(CreateGroupSheetTest, TheNameDecidesTheSaveAndBothTextsStopAtTheirLimits) {
    open();
    auto* save = child<ActionItem>("saveButton");
    ASSERT_NE(save, nullptr);
    EXPECT_EQ(child<SmartTextArea>("groupName")->hintText(), "Group Name");
    EXPECT_EQ(child<SmartTextArea>("groupDescription")->hintText(), "Enter a description");
    type("groupName", "   ");
    EXPECT_FALSE(save->isEnabled());
    type("groupName", " Hikers ");
    EXPECT_TRUE(save->isEnabled());
    type("groupName", QString(25, 'n'));
    EXPECT_EQ(child<SmartTextArea>("groupName")->text(), QString(20, 'n'));
    type("groupDescription", QString(100, 'd'));
    EXPECT_EQ(child<SmartTextArea>("groupDescription")->text(), QString(96, 'd'));
    type("groupName", " <b>Hikers</b> ");
    child<ToggleButton>("adminToggleButton")->setChecked(true);
    save->trigger();
    EXPECT_FALSE(save->isEnabled());
    const QList<QJsonObject> sent = creations();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].value("name").toString(), " <b>Hikers</b> ") << "sent as typed";
    EXPECT_EQ(sent[0].value("description").toString(), QString(96, 'd'));
    EXPECT_EQ(sent[0].value("allowNonAdminToInvite"), QJsonValue(true));
    EXPECT_EQ(sent[0].value("localizedGeneralDiscussionConversationName").toString(), "General Discussion");
    m_sheet->sheet()->close();
}

// The name's "This field is full" toast does not hide the name it tells of: typed by a finger
// with the keyboard up, and once the keyboard went down while it shows.
TEST_F(CreateGroupSheetTest, TheFullNamesToastLeavesTheNameInSight) {
    open();
    auto* name = child<SmartTextArea>("groupName");
    ASSERT_EQ(pavtest::fingerType(name->textArea(), QString(25, 'n')), "");
    settle();
    ASSERT_EQ(wm::system::SystemToast::shownToasts().size(), 1);
    wm::system::SystemToast* toast = wm::system::SystemToast::shownToasts().first();
    EXPECT_EQ(toast->body(), "This field is full (20 characters)");
    SceneRenderer renderer;
    for (bool typing : {true, false}) {
        SCOPED_TRACE(typing ? "the keyboard up" : "the keyboard down");
        if (!typing) {
            name->loseFocus();
            settle();
        }
        renderer.render();
        EXPECT_EQ(renderer.keyboardArea().isNull(), !typing);
        const QRect field = renderer.rectOf(name->textArea());
        ASSERT_FALSE(field.isNull());
        EXPECT_FALSE(renderer.rectOf(toast).intersects(field)) << "the toast over the name";
        EXPECT_EQ(renderer.faults().filter("toast"), QStringList());
    }
    pavtest::finishShownToasts();
    m_sheet->sheet()->close();
}

TEST_F(CreateGroupSheetTest, TheIconChoiceIsTheLastStockKeyAndThePictureOnlyWhenLastChosen) {
    struct Case {
        const char* what;
        // "3" a stock row, "/path" a picture, "cancel" a cancelled file picker.
        QStringList choices;
        QString icon;
        QString customIcon;
    };
    const Case cases[] = {
        {"nothing chosen", {}, "", ""},
        {"a stock icon", {"3"}, "3", ""},
        {"a picture after a stock icon", {"3", "/tmp/me.png"}, "3", "/tmp/me.png"},
        {"a stock icon after a picture", {"/tmp/me.png", "5"}, "5", ""},
        {"a cancelled picture, then a stock icon", {"cancel", "7"}, "7", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open();
        for (const QString& choice : c.choices) {
            // A picker left open by a cancel takes the next choice.
            QPointer<GroupIconPicker> picker = m_sheet->iconPicker() ? m_sheet->iconPicker() : pickIcon();
            ASSERT_FALSE(picker.isNull());
            auto* list = picker->page()->findChild<ListView*>("listView");
            ASSERT_EQ(list->dataModel()->childCount({}), 15);
            if (choice == "cancel") {
                pickers::FilePicker::setNextCancel();
                picker->page()->actionAt(0)->trigger();
                settle();
                EXPECT_FALSE(picker.isNull()) << "the icon list stays open";
                continue;
            }
            if (choice.startsWith('/')) {
                pickers::FilePicker::setNextResult({choice});
                picker->page()->actionAt(0)->trigger();
            } else {
                list->trigger({choice.toInt()});
            }
            settle();
            EXPECT_TRUE(picker.isNull());
        }
        type("groupName", "Hikers");
        child<ActionItem>("saveButton")->trigger();
        const QList<QJsonObject> sent = creations();
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].value("icon").toString(), c.icon);
        EXPECT_EQ(sent[0].value("customIcon").toString(), c.customIcon);
        m_sheet->sheet()->close();
        settle();
        EXPECT_TRUE(m_sheet.isNull());
    }
}

TEST_F(CreateGroupSheetTest, TheGroupArrivingUnderTheCookieOpensItsLobbyAndClosesTheSheet) {
    listGroups({});
    open();
    type("groupName", "Hikers");
    child<ActionItem>("saveButton")->trigger();
    const QList<QJsonObject> sent = creations();
    ASSERT_EQ(sent.size(), 1);
    const QString cookie = sent[0].value("cookie").toString();
    bool decimal = false;
    cookie.toLongLong(&decimal);
    EXPECT_TRUE(decimal) << cookie.toStdString();
    m_pipe.deliver(R"({"listAdd":{"type":"group","cookie":"x)" + cookie +
                   R"(","elements":[{"uri":"tuqpim://group/7"}]}})");
    m_pipe.deliver(R"({"listAdd":{"type":"group","cookie":")" + cookie + R"(","elements":[]}})");
    settle();
    EXPECT_EQ(m_lobbies, QStringList()) << "another cookie, then no key";
    EXPECT_FALSE(m_sheet.isNull());
    m_sheet->sheet()->close();
    settle();

    open();
    type("groupName", "Cooks");
    child<ActionItem>("saveButton")->trigger();
    const QString second = creations().value(0).value("cookie").toString();
    m_pipe.deliver(R"({"listAdd":{"type":"group","cookie":")" + second +
                   R"(","elements":[{"uri":"tuqpim://group/8"}]}})");
    settle();
    EXPECT_EQ(m_lobbies, QStringList{"tuqpim://group/8"});
    EXPECT_TRUE(m_sheet.isNull());
}

}  // namespace
}  // namespace pavui

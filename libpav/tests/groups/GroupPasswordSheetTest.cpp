// The administration password sheet: its texts by mode and group, the set-mode rules (4 to 32
// characters, typed twice alike), the enter-mode request with its cookie and the service's answer,
// and that nothing empty is sent and nothing typed stays once the sheet closes.
#include "groups/GroupPagesSupport.h"
#include "pavui/ActivityContext.h"
#include "pavui/SmartTextField.h"
#include "pavui/groups/GroupPasswordSheet.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/driver/SceneRenderer.h"
#include "platform/system/SystemToast.h"

#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtTest/QSignalSpy>

#include <memory>

namespace pavui {
namespace {

using namespace wm::rillwork;
using pavtest::groupOne;

const QString st_withPassword = R"({"uri":"tuqpim://group/1","name":"Hikers","canRequestAdminByPassword":true})";
const QString st_withoutPassword = R"({"uri":"tuqpim://group/1","name":"Hikers"})";

class GroupPasswordSheetTest : public pavtest::GroupPagesFixture {
protected:
    ~GroupPasswordSheetTest() override {
        m_sheet.reset();
        settle();
    }
    GroupPasswordSheet* open(bool setMode, bool hasPassword = false) {
        listGroups({hasPassword ? st_withPassword : st_withoutPassword});
        m_sheet = std::make_unique<GroupPasswordSheet>(m_groups, m_activity, groupOne, setMode);
        settle();
        m_pipe.takeSent();
        return m_sheet.get();
    }
    template <class T = QObject>
    T* child(const char* name) {
        return m_sheet->sheet()->findChild<T*>(QLatin1String(name));
    }
    SmartTextField* field(const char* name) { return child<SmartTextField>(name); }
    static bool redBorder(SmartTextField* field) { return field->root()->property("showRedBorder").toBool(); }
    QString toast() {
        wm::system::SystemToast* shown = m_activity->currentToast();
        return shown ? shown->body() : QString();
    }
    // The password requests sent, each as its JSON text.
    QStringList passwordRequests() {
        QStringList out;
        for (const QString& sent : m_pipe.takeSent())
            if (sent.contains("groupAdmin")) out << sent;
        return out;
    }
    void answer(const QString& cookie, bool accepted) {
        m_pipe.deliver(
            QString(
                R"({"groupAdminRequestByPasswordResponse":{"groupUri":"%1","isPasswordAccepted":%2,"cookie":"%3"}})")
                .arg(groupOne, accepted ? "true" : "false", cookie));
        settle();
    }

    SpActivityContext m_activity{new ActivityContext};
    std::unique_ptr<GroupPasswordSheet> m_sheet;
};

TEST_F(GroupPasswordSheetTest, TextsFollowTheModeAndWhetherTheGroupHasAPassword) {
    struct Case {
        bool setMode;
        bool hasPassword;
        const char* title;
        const char* send;
        const char* hint;
        bool confirmShown;
    };
    const Case cases[] = {
        {true, false, "Create", "Save", "Must be at least 4 characters", true},
        {true, true, "Change", "Save", "Must be at least 4 characters", true},
        {false, true, "Password", "Enter", "Enter the password", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.title) + (c.setMode ? " set" : " enter"));
        open(c.setMode, c.hasPassword);
        EXPECT_TRUE(m_sheet->sheet()->isOpened());
        EXPECT_EQ(child<TitleBar>("titleBar")->title(), c.title);
        EXPECT_EQ(child<ActionItem>("sendAction")->title(), c.send);
        EXPECT_FALSE(child<ActionItem>("sendAction")->isEnabled());
        EXPECT_EQ(child<Label>("passwordLabel")->text(), "Administration Password");
        SmartTextField* password = field("passwordInput");
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(password->hintText(), c.hint);
        EXPECT_TRUE(password->isFocused());
        EXPECT_EQ(password->textField()->inputMode(), int(TextInputMode::Password));
        EXPECT_EQ(password->input()->flags(), 128);
        EXPECT_EQ(child<Label>("confirmPasswordLabel")->isVisible(), c.confirmShown);
        EXPECT_EQ(child<Label>("aboutPasswordLabel")->isVisible(), c.setMode);
        // The sheet as drawn: its title whole, nothing a user could not read or press.
        wm::rillwork::SceneRenderer renderer;
        renderer.render();
        EXPECT_TRUE(renderer.faults().isEmpty()) << renderer.faults().join("\n").toStdString();
        SmartTextField* confirm = field("confirmPasswordInput");
        ASSERT_EQ(confirm != nullptr, c.setMode);
        if (confirm) {
            EXPECT_EQ(confirm->hintText(), "Retype the password");
            EXPECT_EQ(child<Label>("confirmPasswordLabel")->text(), "Confirm Password");
            EXPECT_EQ(confirm->input()->submitKey(), 7);
        } else {
            EXPECT_EQ(password->input()->submitKey(), 7);
        }
    }
}

TEST_F(GroupPasswordSheetTest, SettingAPasswordNeedsFourCharactersTypedTwiceAlike) {
    struct Case {
        const char* what;
        QString password;
        QString confirm;
        bool confirmEnabled;
        // The toast, or "" when the password is sent, and where it shows.
        QString toast;
        int position;
        bool passwordRed;
        bool confirmRed;
    };
    const Case cases[] = {
        {"three characters", "abc", "abc", false, "Password is too short", 1, true, false},
        {"exactly four", "abcd", "abcd", true, "", 0, false, false},
        {"differs in case", "abcd", "abcD", true, "Passwords don't match", 0, false, true},
        {"confirmation missing", "abcde", "", true, "Passwords don't match", 0, false, true},
        {"thirty-two", QString(32, 'x'), QString(32, 'x'), true, "", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(true);
        QSignalSpy accepted(m_sheet.get(), &GroupPasswordSheet::passwordAccepted);
        SmartTextField* password = field("passwordInput");
        SmartTextField* confirm = field("confirmPasswordInput");
        EXPECT_FALSE(confirm->textField()->isEnabled());
        password->textField()->type(c.password);
        EXPECT_TRUE(child<ActionItem>("sendAction")->isEnabled());
        EXPECT_EQ(confirm->textField()->isEnabled(), c.confirmEnabled);
        confirm->textField()->type(c.confirm);
        child<ActionItem>("sendAction")->trigger();
        settle();
        EXPECT_EQ(toast(), c.toast);
        if (m_activity->currentToast()) {
            EXPECT_EQ(m_activity->currentToast()->position(), c.position);
        }
        EXPECT_EQ(redBorder(password), c.passwordRed);
        EXPECT_EQ(redBorder(confirm), c.confirmRed);
        const QStringList sent = passwordRequests();
        if (c.toast.isEmpty()) {
            ASSERT_EQ(sent.size(), 1);
            const QJsonObject request = QJsonDocument::fromJson(sent.first().toUtf8()).object();
            EXPECT_EQ(request.value("groupAdminSetPassword").toObject(),
                      (QJsonObject{{"setAdministratorPassword", c.password}, {"groupUri", groupOne}}));
            EXPECT_EQ(accepted.size(), 1);
            EXPECT_FALSE(m_sheet->sheet()->isOpened());
            // Nothing typed stays behind the closed sheet.
            EXPECT_EQ(password->text(), "");
            EXPECT_EQ(confirm->text(), "");
        } else {
            EXPECT_EQ(sent, QStringList());
            EXPECT_EQ(accepted.size(), 0);
            EXPECT_TRUE(m_sheet->sheet()->isOpened());
            EXPECT_EQ(password->text(), c.password);
            // Typing again clears the mark.
            (c.passwordRed ? password : confirm)->textField()->type("abcdef");
            EXPECT_FALSE(redBorder(c.passwordRed ? password : confirm));
        }
        if (m_activity->currentToast()) wm::system::SystemToast::finish(m_activity->currentToast(), 4);
        m_sheet.reset();
        settle();
    }
}

TEST_F(GroupPasswordSheetTest, SavingTellsWhetherThePasswordWasChangedOrCreated) {
    for (const bool hadPassword : {false, true}) {
        open(true, hadPassword);
        QSignalSpy accepted(m_sheet.get(), &GroupPasswordSheet::passwordAccepted);
        field("passwordInput")->textField()->type("secret");
        field("confirmPasswordInput")->textField()->type("secret");
        // The confirmation's submit key saves too; the first field's does not.
        field("passwordInput")->textField()->submit();
        EXPECT_EQ(accepted.size(), 0);
        field("confirmPasswordInput")->textField()->submit();
        ASSERT_EQ(accepted.size(), 1);
        EXPECT_EQ(accepted.first().first().toBool(), hadPassword);
        EXPECT_EQ(passwordRequests().size(), 1);
    }
}

TEST_F(GroupPasswordSheetTest, TheFieldsStopAtThirtyTwoCharacters) {
    open(true);
    field("passwordInput")->textField()->type(QString(40, 'p'));
    EXPECT_EQ(field("passwordInput")->text(), QString(32, 'p'));
    field("confirmPasswordInput")->textField()->type(QString(33, 'p'));
    EXPECT_EQ(field("confirmPasswordInput")->text(), QString(32, 'p'));
}

TEST_F(GroupPasswordSheetTest, EnteringSendsTheCookieAndOnlyItsAnswerCounts) {
    iface::testing::LogCapture log;
    open(false, true);
    SmartTextField* password = field("passwordInput");
    // An empty password is not sent, not even from the keyboard.
    password->textField()->submit();
    child<ActionItem>("sendAction")->trigger();
    EXPECT_EQ(passwordRequests(), QStringList());

    password->textField()->type("x");
    password->textField()->submit();
    const QStringList sent = passwordRequests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(QJsonDocument::fromJson(sent.first().toUtf8()).object().value("groupAdminRequestByPassword").toObject(),
              (QJsonObject{{"groupUri", groupOne}, {"password", "x"}, {"cookie", m_sheet->cookie()}}));
    EXPECT_FALSE(m_sheet->cookie().isEmpty());

    answer(m_sheet->cookie() + "1", false);
    EXPECT_FALSE(redBorder(password));
    EXPECT_EQ(toast(), "");

    answer(m_sheet->cookie(), false);
    EXPECT_TRUE(redBorder(password));
    EXPECT_EQ(toast(), "Password incorrect");
    EXPECT_TRUE(m_sheet->sheet()->isOpened());
    EXPECT_EQ(password->text(), "x");

    // The same cookie for the next try.
    password->textField()->type("right");
    EXPECT_FALSE(redBorder(password));
    child<ActionItem>("sendAction")->trigger();
    EXPECT_TRUE(passwordRequests().first().contains(m_sheet->cookie()));
    answer(m_sheet->cookie() + "1", true);
    EXPECT_TRUE(m_sheet->sheet()->isOpened());
    EXPECT_EQ(toast(), "Password incorrect");
    answer(m_sheet->cookie(), true);
    EXPECT_FALSE(m_sheet->sheet()->isOpened());
    // The member stays a member: the news is the new rights.
    EXPECT_EQ(toast(), "You are now an administrator of Hikers.");
    EXPECT_EQ(password->text(), "");
    EXPECT_TRUE(log.has("groupAdminRequestByPassword"));
    EXPECT_FALSE(log.has("right"));
}

}  // namespace
}  // namespace pavui

// The conference card's handler over a scripted core: people named by PIN and by account id (the
// latter only from system applications) counted once each; one person opens the one-to-one chat,
// none or several the multi-select picker, whose choice opens a chat or starts a conference.
#include "CardHandlersSupport.h"

#include "pav/Conversation.h"
#include "pav/ConversationManager.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/PageToActivityAdapter.h"
#include "pavui/chats/ConferenceHandler.h"
#include "pavui/chats/ConversationPane.h"
#include "pavui/listSupport.h"
#include "platform/wm/PpsObject.h"

#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>

namespace pavui {
namespace {

using wm::system::InvokeSource;

const char* const st_ann = "pavpim://user/id/a";
const char* const st_bob = "pavpim://user/id/b";

// The request's data: one map per person.
QByteArray conference(const QJsonArray& people) {
    return "conference:json:" + QJsonDocument(QJsonObject{{"contacts", people}}).toJson(QJsonDocument::Compact);
}

class ConferenceHandlerTest : public pavtest::CardHandlerFixture {
protected:
    void SetUp() override {
        CardHandlerFixture::SetUp();
        m_core.put("user",
                   {{"uri", st_ann}, {"displayName", "Ann"}, {"pins", QJsonArray{"2a3bc4d5"}}, {"ecoid", "e-ann"}});
        m_core.put("user",
                   {{"uri", st_bob}, {"displayName", "Bob"}, {"pins", QJsonArray{"3b4cd5e6"}}, {"ecoid", "e-bob"}});
        m_core.put("pinToUser", {{"pin", "2a3bc4d5"}, {"userUri", st_ann}});
        m_core.put("pinToUser", {{"pin", "3b4cd5e6"}, {"userUri", st_bob}});
    }
    bool invoke(const QByteArray& data, const QString& source = "sys.contacts") {
        auto* handler = new ConferenceHandler(m_services, m_card, m_callbacks->viewProfile, m_callbacks->paneOpeners());
        return handler->invoke(request("wm.action.PAVCONF", "", "", data, InvokeSource(1, source)));
    }
    ContactPickerMultiplePage* picker() {
        EXPECT_TRUE(m_core.waitFor([&] { return top<PageToActivityAdapter>() != nullptr; }));
        auto* adapter = top<PageToActivityAdapter>();
        return adapter ? adapter->page()->findChild<ContactPickerMultiplePage*>() : nullptr;
    }
    QString chatWith(const char* uri) const {
        return m_services->pavServices()->conversationManager()->conversationWithContact(uri).conversationUri();
    }
    QString paneUri() {
        EXPECT_TRUE(m_core.waitFor([&] { return top<ConversationPane>() != nullptr; }));
        auto* pane = top<ConversationPane>();
        return pane ? pane->conversationUri() : QString("<no pane>");
    }
};

TEST_F(ConferenceHandlerTest, NobodyNamedOpensThePickerWithAllContacts) {
    ASSERT_TRUE(invoke(conference({})));
    ContactPickerMultiplePage* page = picker();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(m_core.waitFor([&] { return listChildCount(page->listView(), {}) == 2; }));
    EXPECT_EQ(page->selectionCount(), 0);
}

TEST_F(ConferenceHandlerTest, OnePersonNamedTwiceAndByAccountIdOpensTheChat) {
    ASSERT_TRUE(invoke(conference({QJsonObject{{"pin", "2a3bc4d5"}, {"display_name", "Ann"}},
                                   QJsonObject{{"pin", "2a3bc4d5"}}, QJsonObject{{"ecoid", "e-ann"}}})));
    EXPECT_EQ(paneUri(), chatWith(st_ann));
    EXPECT_EQ(m_pane->count(), 1);
}

TEST_F(ConferenceHandlerTest, AccountIdsCountOnlyFromSystemApplications) {
    ASSERT_TRUE(invoke(conference({QJsonObject{{"pin", "2a3bc4d5"}}, QJsonObject{{"ecoid", "e-bob"}}}), "game.sys."));
    EXPECT_EQ(paneUri(), chatWith(st_ann)) << "Bob's account id is ignored";
}

TEST_F(ConferenceHandlerTest, SeveralPeopleOpenThePickerWithThemSelectedAndTheChoiceStartsTheChat) {
    ASSERT_TRUE(invoke(conference(
        {QJsonObject{{"pin", "2A3BC4D5"}}, QJsonObject{{"ecoid", "e-bob"}}, QJsonObject{{"pin", "ffffffff"}}})));
    ContactPickerMultiplePage* page = picker();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(m_core.waitFor([&] { return page->selectionCount() == 2; }));
    QStringList selected = page->selectedUris();
    selected.sort();
    EXPECT_EQ(selected, (QStringList{st_ann, st_bob}));
    m_core.requests();
    page->onDoneClicked();
    m_core.serve();
    pavtest::turnAndDelete();
    const QStringList sent = m_core.requests();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_TRUE(sent.first().startsWith(R"({"startConference":)")) << sent.first().toStdString();
    const QString started = paneUri();
    EXPECT_TRUE(sent.first().contains(started) && sent.first().contains(st_ann) && sent.first().contains(st_bob))
        << sent.first().toStdString();
    EXPECT_EQ(top<PageToActivityAdapter>(), nullptr);
}

TEST_F(ConferenceHandlerTest, ThePickersChoiceOfOneOpensTheChatAndNoneOpensNothing) {
    ASSERT_TRUE(invoke(conference({})));
    ContactPickerMultiplePage* page = picker();
    ASSERT_NE(page, nullptr);
    emit page->contactsSelected({st_bob});
    EXPECT_EQ(paneUri(), chatWith(st_bob));

    ASSERT_TRUE(invoke(conference({})));
    page = picker();
    ASSERT_NE(page, nullptr);
    const int pages = m_pane->count();
    page->onCancelClicked();
    pavtest::turnAndDelete();
    EXPECT_EQ(m_pane->count(), pages - 1);
    EXPECT_TRUE(m_core.requests().filter("startConference").isEmpty());
}

TEST_F(ConferenceHandlerTest, OtherActionsAndDataThatIsNoMapAreRefused) {
    auto* handler = new ConferenceHandler(m_services, m_card, m_callbacks->viewProfile, m_callbacks->paneOpeners());
    EXPECT_FALSE(handler->invoke(request("wm.action.CHAT", "", "", conference({}))));
    for (const QByteArray& data : {QByteArray(), QByteArray("no map here"), QByteArray("conference:json:{")}) {
        iface::testing::LogCapture log;
        EXPECT_FALSE(invoke(data));
        EXPECT_EQ(log.count("invalid variant map for conference invoke"), 1);
    }
    m_core.serve();
    EXPECT_EQ(m_pane->count(), 0);
}

}  // namespace
}  // namespace pavui

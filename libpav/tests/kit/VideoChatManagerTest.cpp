// The video chat manager without the service: per-contact availability rows held by their
// observables, the platform's updates of them, and the calls it starts or the errors it shows.
#include "iface/tests/support.h"
#include "pav/Contact.h"
#include "pavui/ActivityContext.h"
#include "pavui/VideoChatManager.h"
#include "platform/system/InvokeManager.h"
#include "platform/system/SystemToast.h"

#include <gtest/gtest.h>

namespace pavui {
namespace {

using wm::rtcservice::QAvailability;

QAvailability::ContactState stateOf(const VideoChatManager::Availability::Handle& value) {
    return value.get().value<QAvailability::ContactState>();
}

QStringList rowIds(VideoChatManager& manager) {
    QStringList ids;
    for (int i = 0; i < manager.availabilityModel()->size(); ++i)
        ids << manager.availabilityModel()->value(i).value<QAvailability::ContactState>().id;
    return ids;
}

class VideoChatManagerTest : public ::testing::Test {
protected:
    void SetUp() override { wm::system::InvokeManager::reset(); }
    void TearDown() override { wm::system::InvokeManager::reset(); }

    static pav::Contact contact(const QString& pin, const QString& name) {
        pav::Contact c;
        c.setPins(pin.isEmpty() ? QStringList() : QStringList{pin});
        c.setDisplayName(name);
        return c;
    }
    QStringList invokedTexts() const {
        QStringList texts;
        for (const wm::system::InvokeRequest& request : wm::system::InvokeManager::invocations()) {
            EXPECT_EQ(request.target(), "sys.service.videochat");
            EXPECT_EQ(request.action(), "wm.action.OPEN");
            EXPECT_EQ(request.perimeter(), 2);
            texts << QString::fromUtf8(request.data());
        }
        return texts;
    }

    VideoChatManager m_manager;
};

TEST_F(VideoChatManagerTest, AnEmptyIdGetsAnInvalidValueAndNoRow) {
    VideoChatManager::Availability::Handle none = m_manager.availability(QString());
    EXPECT_FALSE(none.get().isValid());
    EXPECT_NE(m_manager.availability(QString()), none);
    EXPECT_EQ(m_manager.availabilityModel()->size(), 0);
}

TEST_F(VideoChatManagerTest, OneIdSharesOneValueAndOneRowUntilItsLastHolderGoes) {
    {
        VideoChatManager::Availability::Handle first = m_manager.availability("2100000a");
        VideoChatManager::Availability::Handle again = m_manager.availability("2100000a");
        VideoChatManager::Availability::Handle mail = m_manager.availability("ann@example.com");
        EXPECT_EQ(first, again);
        EXPECT_EQ(rowIds(m_manager), (QStringList{"2100000a", "ann@example.com"}));
        EXPECT_EQ(stateOf(first).kind, 1);
        EXPECT_EQ(stateOf(mail).kind, 0);
        EXPECT_EQ(stateOf(first).state, 0);
        first = VideoChatManager::Availability::Handle(new VideoChatManager::Availability);
        EXPECT_EQ(rowIds(m_manager).size(), 2) << "one holder is left";
        mail = VideoChatManager::Availability::Handle(new VideoChatManager::Availability);
        EXPECT_EQ(rowIds(m_manager), QStringList{"2100000a"});
    }
    EXPECT_TRUE(rowIds(m_manager).isEmpty());
}

TEST_F(VideoChatManagerTest, ThePlatformsRowUpdatesReachTheHolder) {
    VideoChatManager::Availability::Handle pin = m_manager.availability("2100000a");
    VideoChatManager::Availability::Handle other = m_manager.availability("2100000b");
    // The model's signals are connected once the feature is found enabled; drive the slot as the
    // model's itemUpdated does.
    m_manager.availabilityModel()->replace(0, QVariant::fromValue(QAvailability::contactState("2100000a", 3)));
    m_manager.onItemUpdated({0});
    EXPECT_EQ(stateOf(pin).state, 3);
    EXPECT_EQ(stateOf(other).state, 0);

    // A row of another kind for the same text, a path of two elements and a row out of range
    // change nothing.
    m_manager.availabilityModel()->replace(0, QVariant::fromValue(QAvailability::ContactState{0, "2100000a", 5}));
    m_manager.onItemUpdated({0});
    m_manager.onItemUpdated({1, 0});
    m_manager.onItemUpdated({7});
    EXPECT_EQ(stateOf(pin).state, 3);
}

TEST_F(VideoChatManagerTest, StartingACallInvokesTheServiceWithTheVideoFlagOfTheType) {
    struct Case {
        int type;
        const char* text;
    } const cases[] = {
        {0, "dest=2100000a&video=1&name=Ann"},
        {1, "dest=2100000a&video=0&name=Ann"},
        {2, "dest=2100000a&video=1&name=Ann"},
        {3, "dest=2100000a&video=0&name=Ann"},
    };
    QStringList expected;
    for (const Case& c : cases) {
        m_manager.startCall({}, contact("2100000a", "Ann"), true, c.type, QString());
        expected << c.text;
    }
    EXPECT_EQ(invokedTexts(), expected);
}

TEST_F(VideoChatManagerTest, ValuesCannotAddFieldsToTheInvocation) {
    m_manager.startCall({}, contact("2100000a", "Eve&dest=666"), true, 0, QString());
    EXPECT_EQ(invokedTexts(), QStringList{"dest=2100000a&video=1&name=Eve%26dest%3D666"});
    EXPECT_EQ(VideoChatManager::invocationText("p", 5, "n", "s", "l", "o"),
              "dest=p&name=n&smallImage=s&largeImage=l&originalImage=o");
}

TEST_F(VideoChatManagerTest, NoPinNoCallAndARefusedCallShowsItsError) {
    QSharedPointer<ActivityContext> context(new ActivityContext);
    m_manager.startCall(context, contact(QString(), "Ann"), true, 0, QString());
    EXPECT_TRUE(wm::system::InvokeManager::invocations().isEmpty());

    m_manager.startCall(context, contact("2100000a", "Ann"), false, 0, QString());
    EXPECT_EQ(context->currentToast(), nullptr);
    m_manager.startCall(context, contact("2100000a", "Ann"), false, 0, "Ann can't take calls");
    ASSERT_NE(context->currentToast(), nullptr);
    EXPECT_EQ(context->currentToast()->body(), "Ann can't take calls");
    EXPECT_TRUE(wm::system::InvokeManager::invocations().isEmpty());
}

}  // namespace
}  // namespace pavui

// The bubble's "Resend" on one phone of the kit: the copy helper's request reaches the messaging
// core as "resendTextMessage" with the conversation's URI and the message number.
#include "CapturePipe.h"
#include "CorePhoneTest.h"
#include "QtSteps.h"
#include "iface/tests/support.h"
#include "pav/ConversationManager.h"
#include "pav/ListApiMultiplexer.h"
#include "pav/Message.h"
#include "pavui/CopyUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace pav {
namespace {

using test::afterUiEvents;

class MessageCopyProcessTest : public test::CorePhoneTest {};

TEST_F(MessageCopyProcessTest, ResendReachesTheCore) {
    QSharedPointer<test::CapturePipe> pipe;
    std::unique_ptr<ConversationManager> conversations;
    pav::testing::Script script;
    startCore(script);
    script
        .step(
            "the UI's pipe connects",
            [&] {
                pipe.reset(new test::CapturePipe);
                conversations = std::make_unique<ConversationManager>(
                    QSharedPointer<ListApiMultiplexer>(new ListApiMultiplexer(pipe)));
            },
            afterUiEvents([&] { return pipe->connected()->get(); }))
        .step(
            "a failed message's resend reaches the core, which has no such message",
            [&] {
                Message failed = Message::create("7", false, MessageStatus::Failed, "", MessageType::Text, 1);
                failed.editFields().conv = "c1";
                pavui::CopyUtil::resendMessage(failed, *conversations);
                EXPECT_EQ(
                    pipe->named("resendTextMessage"),
                    QStringList({R"({"resendTextMessage":{"conversationUri":"pavpim://conversation/c1","id":"7"}})"}));
            },
            afterUiEvents([&] { return m_phone.logged("Ignoring PAVDS resendTextMessage; "); }));
    EXPECT_EQ(run(script), "");
    EXPECT_TRUE(m_log.has("resendMessageClicked"));
}

}  // namespace
}  // namespace pav

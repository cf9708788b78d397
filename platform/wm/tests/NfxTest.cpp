#include "platform/wm/nfx.h"

#include <gtest/gtest.h>

namespace {

class KeyboardWatcher : public wm::AbstractNfxEventHandler {
public:
    QList<int> codes;
    void event(nfx_event_t* event) override { codes << event->code; }
};

TEST(NfxTest, KeyboardEventsReachSubscribersWhileRequested) {
    KeyboardWatcher watcher;
    int domain = virtualkeyboard_get_domain();
    watcher.subscribe(domain);
    int height = -1;
    EXPECT_EQ(virtualkeyboard_get_height(&height), NFX_FAILURE);

    ASSERT_EQ(nfx_initialize(0), NFX_SUCCESS);
    wm::AbstractNfxEventHandler::postEvent(domain, VIRTUALKEYBOARD_EVENT_VISIBLE, 400);
    EXPECT_TRUE(watcher.codes.isEmpty());  // not requested yet

    ASSERT_EQ(virtualkeyboard_request_events(0), NFX_SUCCESS);
    wm::AbstractNfxEventHandler::postEvent(domain, VIRTUALKEYBOARD_EVENT_VISIBLE, 400);
    wm::AbstractNfxEventHandler::postEvent(clock_get_domain(), CLOCK_EVENT_TIME_CHANGED);
    EXPECT_EQ(watcher.codes, QList<int>{VIRTUALKEYBOARD_EVENT_VISIBLE});
    ASSERT_EQ(virtualkeyboard_get_height(&height), NFX_SUCCESS);
    EXPECT_EQ(height, 400);

    watcher.unsubscribe(domain);
    wm::AbstractNfxEventHandler::postEvent(domain, VIRTUALKEYBOARD_EVENT_HIDDEN);
    EXPECT_EQ(watcher.codes.size(), 1);
    virtualkeyboard_stop_events(0);
    nfx_shutdown();
}

}  // namespace

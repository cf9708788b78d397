/* Native event fakes: the virtual-keyboard and clock event domains. The platform's keyboard
 * (wm::rillwork::VirtualKeyboard) and the test hook wm::AbstractNfxEventHandler::postEvent() produce
 * the events. Codes and domains are ours. */
#ifndef WM_NFX_H
#define WM_NFX_H

#ifdef __cplusplus
extern "C" {
#endif

typedef struct nfx_event_t {
    int domain;
    int code;
    int height; /* keyboard height in pixels for keyboard events */
} nfx_event_t;

enum { NFX_SUCCESS = 0, NFX_FAILURE = -1 };
enum { VIRTUALKEYBOARD_EVENT_VISIBLE = 1, VIRTUALKEYBOARD_EVENT_HIDDEN = 2, VIRTUALKEYBOARD_EVENT_INFO = 3 };
enum { CLOCK_EVENT_TIME_CHANGED = 1 };

int nfx_initialize(int flags);
int nfx_shutdown(void);
int virtualkeyboard_get_domain(void);
int virtualkeyboard_request_events(int flags);
int virtualkeyboard_stop_events(int flags);
/* The keyboard's height, last reported (shown or not); NFX_FAILURE before nfx_initialize. */
int virtualkeyboard_get_height(int* pixels);
int clock_get_domain(void);
/* Asks the platform to hide the virtual keyboard: it goes down (the field keeps its focus). */
int virtualkeyboard_hide(void);

#ifdef __cplusplus
}

#include <QList>

namespace wm {

// Receives the events of the domains it subscribed to.
class AbstractNfxEventHandler {
public:
    virtual ~AbstractNfxEventHandler();
    virtual void event(nfx_event_t* event) = 0;
    void subscribe(int domain);
    void unsubscribe(int domain);

    // The platform posts an event (the platform's keyboard, and tests): a keyboard event says
    // whether it shows (VISIBLE with a height, INFO its height, HIDDEN); handlers of the domain get
    // it at once, and only while that domain's events are requested (keyboard) or always (clock).
    static void postEvent(int domain, int code, int height = 0);
    // Test hook: how many times the app asked to hide the keyboard.
    static int keyboardHideRequests();
    // The platform's side, whatever the application initialised: the keyboard's height while it
    // shows, else 0; and who hears the application ask to hide it (the platform's keyboard).
    static int shownKeyboardHeight();
    static void setHideHandler(void (*handler)());

private:
    QList<int> m_domains;
};

}  // namespace wm
#endif

#endif

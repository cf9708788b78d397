#include "platform/wm/nfx.h"

namespace {

constexpr int st_keyboardDomain = 2;
constexpr int st_clockDomain = 3;

struct Nfx {
    bool initialized = false;
    bool keyboardEvents = false;
    bool keyboardShown = false;
    int keyboardHeight = 0;
    int hideRequests = 0;
    void (*hideHandler)() = nullptr;
    QList<wm::AbstractNfxEventHandler*> handlers;
};

Nfx& prv_nfx() {
    static Nfx st_nfx;
    return st_nfx;
}

}  // namespace

extern "C" {

int nfx_initialize(int) {
    prv_nfx().initialized = true;
    return NFX_SUCCESS;
}

int nfx_shutdown(void) {
    prv_nfx().initialized = false;
    prv_nfx().keyboardEvents = false;
    return NFX_SUCCESS;
}

int virtualkeyboard_get_domain(void) { return st_keyboardDomain; }
int clock_get_domain(void) { return st_clockDomain; }

int virtualkeyboard_request_events(int) {
    if (!prv_nfx().initialized) return NFX_FAILURE;
    prv_nfx().keyboardEvents = true;
    return NFX_SUCCESS;
}

int virtualkeyboard_stop_events(int) {
    prv_nfx().keyboardEvents = false;
    return NFX_SUCCESS;
}

int virtualkeyboard_get_height(int* pixels) {
    if (!prv_nfx().initialized || !pixels) return NFX_FAILURE;
    *pixels = prv_nfx().keyboardHeight;
    return NFX_SUCCESS;
}

int virtualkeyboard_hide(void) {
    ++prv_nfx().hideRequests;
    if (prv_nfx().hideHandler) prv_nfx().hideHandler();
    return NFX_SUCCESS;
}

}  // extern "C"

namespace wm {

AbstractNfxEventHandler::~AbstractNfxEventHandler() { prv_nfx().handlers.removeAll(this); }

void AbstractNfxEventHandler::subscribe(int domain) {
    if (!m_domains.contains(domain)) m_domains.append(domain);
    if (!prv_nfx().handlers.contains(this)) prv_nfx().handlers.append(this);
}

void AbstractNfxEventHandler::unsubscribe(int domain) {
    m_domains.removeAll(domain);
    if (m_domains.isEmpty()) prv_nfx().handlers.removeAll(this);
}

int AbstractNfxEventHandler::keyboardHideRequests() { return prv_nfx().hideRequests; }

int AbstractNfxEventHandler::shownKeyboardHeight() { return prv_nfx().keyboardShown ? prv_nfx().keyboardHeight : 0; }

void AbstractNfxEventHandler::setHideHandler(void (*handler)()) { prv_nfx().hideHandler = handler; }

void AbstractNfxEventHandler::postEvent(int domain, int code, int height) {
    Nfx& nfx = prv_nfx();
    if (domain == st_keyboardDomain) {
        // The keyboard is what it is, whoever listens.
        switch (code & 0xFFFF) {
        case VIRTUALKEYBOARD_EVENT_VISIBLE:
            nfx.keyboardShown = true;
            if (height > 0) nfx.keyboardHeight = height;
            break;
        case VIRTUALKEYBOARD_EVENT_INFO: nfx.keyboardHeight = height; break;
        case VIRTUALKEYBOARD_EVENT_HIDDEN: nfx.keyboardShown = false; break;
        default: break;
        }
        if (!nfx.keyboardEvents) return;
    }
    nfx_event_t event{domain, code, height};
    for (AbstractNfxEventHandler* handler : QList<AbstractNfxEventHandler*>(nfx.handlers))
        if (handler->m_domains.contains(domain)) handler->event(&event);
}

}  // namespace wm

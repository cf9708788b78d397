#include "pavui/VkbManager.h"

namespace pavui {

VkbManager::VkbManager(QObject* parent) : QObject(parent) {
    nfx_initialize(0);
    subscribe(virtualkeyboard_get_domain());
    virtualkeyboard_request_events(0);
}

VkbManager::~VkbManager() {
    virtualkeyboard_stop_events(0);
    unsubscribe(virtualkeyboard_get_domain());
    nfx_shutdown();
}

int VkbManager::keyboardHeight() {
    if (m_height == -1) {
        int height = -1;
        if (virtualkeyboard_get_height(&height) != NFX_SUCCESS) height = -1;
        m_height = height;
    }
    return m_height;
}

void VkbManager::event(nfx_event_t* event) {
    if (!event || event->domain != virtualkeyboard_get_domain()) return;
    switch (event->code & 0xFFFF) {
    case VIRTUALKEYBOARD_EVENT_VISIBLE:
        m_visible = true;
        emit onkeyboardShow();
        break;
    case VIRTUALKEYBOARD_EVENT_HIDDEN:
        m_visible = false;
        emit onkeyboardHide();
        break;
    case VIRTUALKEYBOARD_EVENT_INFO:
        m_height = event->height;
        emit onkeyboardHeightChanged(m_height);
        break;
    default: break;
    }
}

}  // namespace pavui

// The virtual keyboard: shown, hidden and its height, re-emitted as Qt signals.
#ifndef PAVUI_VKBMANAGER_H
#define PAVUI_VKBMANAGER_H

#include "platform/wm/nfx.h"

#include <QtCore/QObject>

namespace pavui {

class VkbManager : public QObject, public wm::AbstractNfxEventHandler {
    Q_OBJECT
public:
    explicit VkbManager(QObject* parent = nullptr);
    ~VkbManager() override;

    bool isVisible() const { return m_visible; }
    // Asks the platform once while no height was reported; -1 when it answers nothing.
    int keyboardHeight();

    // The platform's events; Qt's own keep their handler.
    void event(nfx_event_t* event) override;
    using QObject::event;

signals:
    void onkeyboardShow();
    void onkeyboardHide();
    void onkeyboardHeightChanged(int height);

private:
    bool m_visible = false;
    int m_height = -1;
};

}  // namespace pavui

#endif

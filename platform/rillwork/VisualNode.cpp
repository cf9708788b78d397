#include "platform/rillwork/VisualNode.h"

#include "platform/rillwork/Control.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/SceneActivity.h"

#include <QMetaMethod>

namespace wm::rillwork {

void VisualNode::setVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    SceneActivity::touch();
    Control::screenChanged();
    emit visibleChanged(visible);
}

bool VisualNode::takesTouches() const { return isSignalConnected(QMetaMethod::fromSignal(&VisualNode::touch)); }

void VisualNode::tapByTouch(float x, float y) {
    sendTouch(TouchType::Down, x, y);
    sendTouch(TouchType::Up, x, y);
}

void VisualNode::sendTouch(int type, float x, float y, int phase) {
    TouchEvent event(type, x, y, phase);
    emit touch(&event);
}

}  // namespace wm::rillwork

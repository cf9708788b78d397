#include "platform/rillwork/VisualNode.h"

#include "platform/rillwork/Events.h"
#include "platform/rillwork/SceneActivity.h"

namespace wm::rillwork {

void VisualNode::setVisible(bool visible) {
    if (m_visible == visible) return;
    m_visible = visible;
    SceneActivity::touch();
    emit visibleChanged(visible);
}

void VisualNode::sendTouch(int type, float x, float y) {
    TouchEvent event(type, x, y);
    emit touch(&event);
}

}  // namespace wm::rillwork

#include "platform/rillwork/ValueControls.h"

#include <algorithm>

namespace wm::rillwork {

void ScrollView::setContent(Control* content) {
    if (content == m_content) return;
    if (m_content && m_content->parent() == this) delete m_content.data();
    if (content) content->setParent(this);
    m_content = content;
}

void ScrollView::scrollToPoint(float x, float y) { m_position = QPointF(std::max(0.0f, x), std::max(0.0f, y)); }

}  // namespace wm::rillwork

#include "platform/rillwork/ValueControls.h"

namespace wm::rillwork {

void ScrollView::setContent(Control* content) {
    if (content == m_content) return;
    if (m_content && m_content->parent() == this) delete m_content.data();
    if (content) content->setParent(this);
    m_content = content;
}

}  // namespace wm::rillwork

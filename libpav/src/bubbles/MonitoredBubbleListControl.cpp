#include "pavui/bubbles/MonitoredBubbleListControl.h"

#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Gestures.h"

namespace pavui {

MonitoredBubbleListControl::MonitoredBubbleListControl(QSharedPointer<AllServices> services,
                                                       const QString& documentName)
    : MonitoredRowControl(std::move(services)) {
    m_rootContainer = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
        QStringLiteral("asset:///") + documentName);
    if (m_rootContainer) setRoot(m_rootContainer);
    m_contextMenuHandler = attachContextMenu(this);
}

void MonitoredBubbleListControl::onContextMenuShowing(wm::rillwork::ContextMenuShowingEvent*) {
    PAV_USER_EVENT("contextMenuShowing");
}

void MonitoredBubbleListControl::onVisualStateChanged(wm::rillwork::ContextMenuVisualState::Type) {}

}  // namespace pavui

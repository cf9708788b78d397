#include "pavui/bubbles/BubbleListControl.h"

#include "pavui/AllServices.h"

namespace pavui {

BubbleListControl::BubbleListControl(QSharedPointer<AllServices> services) : m_services(std::move(services)) {}

}  // namespace pavui

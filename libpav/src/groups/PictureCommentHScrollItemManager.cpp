#include "pavui/PictureCommentHScrollItemManager.h"

#include "pavui/PictureCommentScrollItem.h"
#include "platform/rillwork/Container.h"

namespace pavui {

PictureCommentHScrollItemManager::PictureCommentHScrollItemManager(QSharedPointer<AllServices> services,
                                                                   SpNavigationContext navigationContext,
                                                                   SpActivityContext activityContext, Pictures pictures)
    : m_allServices(std::move(services)),
      m_navigationContext(std::move(navigationContext)),
      m_activityContext(std::move(activityContext)),
      m_pictures(std::move(pictures)) {}

PictureCommentHScrollItemManager::~PictureCommentHScrollItemManager() = default;

HorizontalScrollControlItem* PictureCommentHScrollItemManager::createItem(int index, wm::rillwork::Container* parent) {
    return new PictureCommentScrollItem(m_allServices, m_navigationContext, m_activityContext, index, m_pictures,
                                        parent);
}

int PictureCommentHScrollItemManager::count() { return m_pictures.size(); }

}  // namespace pavui

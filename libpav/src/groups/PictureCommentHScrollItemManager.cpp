#include "pavui/groups/PictureCommentHScrollItemManager.h"

#include "pavui/groups/PictureCommentScrollItem.h"
#include "platform/rillwork/Container.h"

namespace pavui {

PictureCommentHScrollItemManager::PictureCommentHScrollItemManager(const PageContext& context, Pictures pictures)
    : m_allServices(context.services),
      m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_pictures(std::move(pictures)) {}

PictureCommentHScrollItemManager::~PictureCommentHScrollItemManager() = default;

HorizontalScrollControlItem* PictureCommentHScrollItemManager::createItem(int index, wm::rillwork::Container* parent) {
    return new PictureCommentScrollItem(PageContext{m_navigationContext, m_activityContext, m_allServices}, index,
                                        m_pictures, parent);
}

int PictureCommentHScrollItemManager::count() { return m_pictures.size(); }

}  // namespace pavui

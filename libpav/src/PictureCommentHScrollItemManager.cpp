#include "pavui/PictureCommentHScrollItemManager.h"

#include "pavui/PictureCommentScrollItem.h"
#include "platform/rillwork/Container.h"

namespace pavui {

PictureCommentHScrollItemManager::PictureCommentHScrollItemManager(QSharedPointer<AllServices> services,
                                                                   Pictures pictures)
    : m_allServices(std::move(services)), m_pictures(std::move(pictures)) {}

PictureCommentHScrollItemManager::~PictureCommentHScrollItemManager() = default;

HorizontalScrollControlItem* PictureCommentHScrollItemManager::createItem(int index, wm::rillwork::Container* parent) {
    return new PictureCommentScrollItem(m_allServices, index, m_pictures, parent);
}

int PictureCommentHScrollItemManager::count() { return m_pictures.size(); }

}  // namespace pavui

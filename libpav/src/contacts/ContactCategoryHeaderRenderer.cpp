#include "pavui/contacts/ContactCategoryHeaderRenderer.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/GlobalsManager.h"
#include "pavui/CategoryUtil.h"
#include "pavui/LocaleManager.h"
#include "platform/rillwork/ListItems.h"

namespace pavui {

ContactCategoryHeaderRenderer::ContactCategoryHeaderRenderer(wm::rillwork::Header* header,
                                                             QSharedPointer<pav::ContactManager> contacts,
                                                             QSharedPointer<pav::GlobalsManager> globals)
    : RowRenderer(header),
      m_header(header),
      m_titleMonitor(pro_monitor([this] { updateTitle(); })),
      m_contactManager(std::move(contacts)),
      m_globalsManager(std::move(globals)) {}

void ContactCategoryHeaderRenderer::setData(const QVariant& category) {
    m_category = iface::MapUtil::variantTo<pav::Category>(category);
    m_titleMonitor->evaluate();
}

void ContactCategoryHeaderRenderer::updateTitle() {
    m_header->setTitle(CategoryUtil::displayName(m_category, m_globalsManager->defaultCategory()));
    LocaleManager::trackLocale();
}

}  // namespace pavui

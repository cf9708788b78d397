#include "pavui/contacts/MoveContactToCategoryLayer.h"

#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "pav/ContactManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/ActivityContext.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/ComputedListItemManager.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/contacts/CreateCategoryDialog.h"
#include "pavui/contacts/moveToCategoryRows.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListView.h"

namespace pavui {
namespace {

class CategoryListItem : public ComputedListItem<MoveContactToCategoryLayerCallbacks> {
    Q_OBJECT
public:
    CategoryListItem() {
        setRoot(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Container>(
            QStringLiteral("asset:///CategoryListItem.qml")));
    }

protected:
    void updateContent() override {
        if (!root()) return;
        const QVariantMap row = m_data.toMap();
        const pav::Category category = iface::MapUtil::variantTo<pav::Category>(row.value(QStringLiteral("category")));
        const int currentId = row.value(QStringLiteral("currentId"), -1).toInt();
        const QSharedPointer<pav::PAVServices> pav = m_allservices->pavServices();
        const int defaultId = pav->globalsManager()->defaultCategory();
        root()->setProperty("label", CategoryUtil::displayName(category, defaultId));
        const pav::ContactManager::Uris members(pav->contactManager()->categoryContents(category.id()).data());
        root()->setProperty("numContacts", members.size());
        root()->setProperty("isCurrentCategory", category.id() == currentId);
        LocaleManager::trackLocale();
    }
};

using CategoryListItemManager = ComputedListItemManager<CategoryListItem, MoveContactToCategoryLayerCallbacks>;

}  // namespace

MoveContactToCategoryLayer::MoveContactToCategoryLayer(QSharedPointer<AllServices> services,
                                                       const QStringList& contactUris, QObject* parent)
    : QObject(parent),
      m_services(std::move(services)),
      m_contactUris(contactUris),
      m_layer(QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
          QStringLiteral("asset:///MoveContactToCategoryLayer.qml"), this)),
      m_rowContext(QSharedPointer<ActivityContext>::create()) {
    if (!m_layer) {
        deleteLater();
        return;
    }
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    QList<int> ids;
    for (const QString& uri : m_contactUris) ids << CategoryUtil::categoryOfContact(contacts, uri).id();
    const int currentId = sharedCategoryId(ids);
    const CategoryUtil::Categories categories = CategoryUtil::sortedCategories(m_services, false);
    // Without a category to move into the layer says so and offers to create one.
    iface::ObservableMonitor::create(
        [this, categories, currentId] {
            bool other = false;
            for (int i = 0; i < categories.size() && !other; ++i) other = categories.at(i).id() != currentId;
            if (!m_layer) return;
            m_layer->setProperty("hasCategories", categories.size() > 0);
            m_layer->setProperty("hasOtherCategory", other);
        },
        this, QString(), false)
        ->evaluate();
    if (auto* list = m_layer->findChild<wm::rillwork::ListView*>(QStringLiteral("listView"))) {
        const CategoryRows rows = moveToCategoryRows(categories, currentId);
        list->setDataModel(new pav::DataModelAdapter<QVariantMap>(rows, this));
        auto* provider = new CategoryListItemManager(m_services, QSharedPointer<NavigationContext>(), m_rowContext,
                                                     QSharedPointer<MoveContactToCategoryLayerCallbacks>::create());
        provider->setParent(this);
        list->setListItemProvider(provider);
        connect(list, &wm::rillwork::ListView::triggered, this, &MoveContactToCategoryLayer::handleCategorySelected);
    }
    if (auto* action = m_layer->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("newCategoryAction")))
        connect(action, &wm::rillwork::AbstractActionItem::triggered, this,
                &MoveContactToCategoryLayer::handleCreateCategoryClicked);
    m_layer->open();
    connect(m_layer, &wm::rillwork::Sheet::closed, this, &QObject::deleteLater);
}

void MoveContactToCategoryLayer::prv_close() {
    if (m_layer && m_layer->isOpened()) m_layer->close();
}

void MoveContactToCategoryLayer::handleCategorySelected(QVariantList indexPath) {
    PAV_USER_EVENT("handleCategorySelected");
    auto* list = m_layer ? m_layer->findChild<wm::rillwork::ListView*>(QStringLiteral("listView")) : nullptr;
    if (!list || !list->dataModel()) return;
    const QVariantMap row = list->dataModel()->data(indexPath).toMap();
    if (row.isEmpty()) return;
    const pav::Category category = iface::MapUtil::variantTo<pav::Category>(row.value(QStringLiteral("category")));
    if (category.id() == row.value(QStringLiteral("currentId")).toInt()) return;
    m_services->pavServices()->contactManager()->moveContactsToCategory(category.id(), m_contactUris);
    prv_close();
}

void MoveContactToCategoryLayer::handleCreateCategoryClicked() {
    PAV_USER_EVENT("createCategoryClicked");
    m_createCategoryDialog = QSharedPointer<CreateCategoryDialog>(
        new CreateCategoryDialog(m_services, {this, &MoveContactToCategoryLayer::handleCreateCategoryDialogClosed}),
        &QObject::deleteLater);
}

void MoveContactToCategoryLayer::handleCreateCategoryDialogClosed() {
    PAV_USER_EVENT("createCategoryDialogClosed");
    const int created = m_createCategoryDialog ? m_createCategoryDialog->createdCategoryId() : 0;
    if (created != 0) {
        m_services->pavServices()->contactManager()->moveContactsToCategory(created, m_contactUris);
        prv_close();
    }
    m_createCategoryDialog.clear();
}

}  // namespace pavui

#include "MoveContactToCategoryLayer.moc"

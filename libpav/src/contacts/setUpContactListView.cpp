#include "pavui/contacts/setUpContactListView.h"

#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/HighlightingGridListItem.h"
#include "pavui/HighlightingListItem.h"
#include "pavui/UILayoutManager.h"
#include "pavui/UiServices.h"
#include "pavui/contacts/CategoryHeaderActionHandler.h"
#include "pavui/contacts/ContactCategoryHeaderRenderer.h"
#include "pavui/contacts/ContactLastMessageRenderer.h"
#include "pavui/contacts/ContactListItemActionHandler.h"
#include "pavui/contacts/GridContactListItem.h"
#include "pavui/listSupport.h"
#include "platform/rillwork/ListItems.h"
#include "platform/rillwork/ListView.h"

#include <QtCore/QPointer>

namespace pavui {
namespace {

using wm::rillwork::Header;
using wm::rillwork::ListView;
using wm::rillwork::VisualNode;

const int st_stickyHeaders = 3;
const int st_plainHeaders = 0;

bool prv_isCategory(const QString& type) { return type == QLatin1String("pav::Category"); }

// Keeps a header's count equal to the rows under it while rows come and go below it (the list
// updates only the rows it adds or removes, never their header).
class HeaderCount : public QObject {
public:
    explicit HeaderCount(Header* header) : QObject(header), m_header(header) { setObjectName(st_name); }

    static HeaderCount* of(Header* header) {
        return static_cast<HeaderCount*>(header->findChild<QObject*>(st_name, Qt::FindDirectChildrenOnly));
    }

    void follow(ListView* list) {
        m_list = list;
        if (wm::rillwork::DataModel* model = list ? list->dataModel() : nullptr) {
            using wm::rillwork::DataModel;
            connect(model, &DataModel::itemAdded, this, &HeaderCount::refresh, Qt::UniqueConnection);
            connect(model, &DataModel::itemRemoved, this, &HeaderCount::refresh, Qt::UniqueConnection);
            connect(model, &DataModel::itemsChanged, this, &HeaderCount::refresh, Qt::UniqueConnection);
        }
        refresh();
    }

private:
    // The header's own place may have moved since it was bound: found among the list's rows.
    void refresh() {
        wm::rillwork::DataModel* model = m_list ? m_list->dataModel() : nullptr;
        if (!model) return;
        const int count = model->childCount(QVariantList());
        for (int i = 0; i < count; ++i)
            if (m_list->rowAt(QVariantList{i}) == m_header) {
                m_header->setSubtitle(QString::number(listChildCount(m_list, QVariantList{i})));
                return;
            }
    }

    static constexpr const char* st_name = "headerCount";
    Header* m_header;
    QPointer<ListView> m_list;
};

// Headers and the update of headers and contacts, shared by both forms.
class ContactListItemProviderBase : public wm::rillwork::ListItemProvider {
public:
    ContactListItemProviderBase(QSharedPointer<AllServices> services, ContactListPage* page)
        : m_services(std::move(services)), m_page(page) {}

    VisualNode* createItem(ListView*, const QString& type) override {
        if (!prv_isCategory(type)) return pro_createContact();
        const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
        auto* header = new Header;
        auto* renderer = new ContactCategoryHeaderRenderer(header, pav->contactManager(), pav->globalsManager());
        renderer->setObjectName(QStringLiteral("renderer"));
        auto* handler = new CategoryHeaderActionHandler(header, m_page);
        handler->setObjectName(QStringLiteral("actionHandler"));
        new HeaderCount(header);
        return header;
    }

    void updateItem(ListView* list, VisualNode* item, const QString& type, const QVariantList& indexPath,
                    const QVariant& data) override {
        if (prv_isCategory(type)) {
            auto* header = qobject_cast<Header*>(item);
            if (!header) return;
            if (auto* renderer = header->findChild<ContactCategoryHeaderRenderer*>(QStringLiteral("renderer")))
                renderer->setData(data);
            if (auto* handler = header->findChild<CategoryHeaderActionHandler*>(QStringLiteral("actionHandler")))
                handler->setData(data);
            header->setSubtitle(QString::number(listChildCount(list, indexPath)));
            if (HeaderCount* count = HeaderCount::of(header)) count->follow(list);
            return;
        }
        pro_updateContact(item, data);
        if (auto* handler = item->findChild<ContactListItemActionHandler*>(QStringLiteral("actionHandler")))
            handler->setData(data);
    }

protected:
    virtual VisualNode* pro_createContact() = 0;
    virtual void pro_updateContact(VisualNode* item, const QVariant& data) = 0;

    void pro_addActionHandler(wm::rillwork::Control* item) const {
        auto* handler = new ContactListItemActionHandler(item, m_page);
        handler->setObjectName(QStringLiteral("actionHandler"));
    }

    QSharedPointer<AllServices> m_services;
    ContactListPage* m_page;
};

class ContactListItemProvider : public ContactListItemProviderBase {
public:
    using ContactListItemProviderBase::ContactListItemProviderBase;

protected:
    VisualNode* pro_createContact() override {
        const QSharedPointer<UiServices> ui = m_services->uiServices();
        auto* item = new HighlightingListItem(ui->uiLayoutManager(), ui->uiStyleManager(), true);
        auto* renderer = new ContactLastMessageRenderer(item, m_services);
        pro_addActionHandler(item);
        item->setAvatar([renderer](const QVariant& data) { renderer->setData(data); });
        return item;
    }
    void pro_updateContact(VisualNode* item, const QVariant& data) override {
        if (auto* row = qobject_cast<HighlightingListItem*>(item)) row->updateAvatar(data);
    }
};

class GridContactListItemProvider : public ContactListItemProviderBase {
public:
    using ContactListItemProviderBase::ContactListItemProviderBase;

protected:
    VisualNode* pro_createContact() override {
        const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
        auto* cell = new HighlightingGridListItem(m_services->uiServices()->uiStyleManager());
        auto* renderer = new GridContactListItem(cell, pav->conversationManager(), pav->avatarManager());
        pro_addActionHandler(cell);
        cell->setDataCallback([renderer](const QVariant& data) { renderer->setData(data); });
        return cell;
    }
    void pro_updateContact(VisualNode* item, const QVariant& data) override {
        if (auto* cell = qobject_cast<HighlightingGridListItem*>(item)) cell->updateData(data);
    }
};

}  // namespace

void setUpContactListView(ListView* listView, QSharedPointer<AllServices> services, ContactListPage* page, bool grid,
                          int filterIndex) {
    if (!listView) return;
    wm::rillwork::ListItemProvider* provider = nullptr;
    if (grid)
        provider = new GridContactListItemProvider(services, page);
    else
        provider = new ContactListItemProvider(services, page);
    replaceListForm(listView, provider, grid, filterIndex == 0 ? st_stickyHeaders : st_plainHeaders,
                    *services->uiServices()->uiLayoutManager());
}

}  // namespace pavui

#include "pavui/contacts/ContactsPage.h"

#include "iface/ComputedObservableValue.h"
#include "iface/MapUtil.h"
#include "iface/ObservableMonitor.h"
#include "iface/ObservableTracker.h"
#include "pav/ContactManager.h"
#include "pav/ContactSearchAlgorithm.h"
#include "pav/ContactSearchKey.h"
#include "pav/ConversationManager.h"
#include "pav/GlobalsManager.h"
#include "pav/Log.h"
#include "pav/OptionsManager.h"
#include "pav/PAVServices.h"
#include "pav/RecentUpdateManager.h"
#include "pav_ccl/PAVCcl.h"
#include "pav_ccl/PAVCclEventAttributes.h"
#include "pavui/AllServices.h"
#include "pavui/CategoryUtil.h"
#include "pavui/ContactPickerMultiplePage.h"
#include "pavui/ContactPickerMultiplePageSheetWrapper.h"
#include "pavui/ContactPickerSingleSheet.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/LazyDataModel.h"
#include "pavui/LocaleManager.h"
#include "pavui/ProfileBanner.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/UiServices.h"
#include "pavui/VideoChatManager.h"
#include "pavui/contacts/CreateCategoryDialog.h"
#include "pavui/contacts/DeleteContactDialog.h"
#include "pavui/contacts/MoveContactToCategoryLayer.h"
#include "pavui/contacts/RenameCategoryDialog.h"
#include "pavui/contacts/contactsTabLists.h"
#include "pavui/contacts/setUpContactListView.h"
#include "pavui/contacts/videoChatContacts.h"
#include "pavui/dropDownTexts.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/ListHandlers.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Option.h"
#include "platform/rillwork/OptionControls.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"
#include "platform/wm/device/DeviceInfo.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QTimer>

namespace pavui {
namespace {

const char* const st_optionAll = "OPTION_ALL";
const char* const st_optionRecentlyUpdated = "OPTION_RECENTLY_UPDATED";
const char* const st_optionRecentlyAdded = "OPTION_RECENTLY_ADDED";
const char* const st_optionAvailable = "OPTION_AVAILABLE";
const char* const st_optionVideoChat = "OPTION_VIDEO_CHAT";

bool isFixedOptionValue(const QVariant& value) {
    const QString text = value.toString();
    for (const char* fixed :
         {st_optionAll, st_optionRecentlyUpdated, st_optionRecentlyAdded, st_optionAvailable, st_optionVideoChat})
        if (text == QLatin1String(fixed)) return true;
    return false;
}

bool isContactItem(const QVariant& item) { return qstrcmp(item.typeName(), "pav::Contact") == 0; }

}  // namespace

ContactsPage::ContactsPage(QSharedPointer<AllServices> services, SpActivityContext activityContext,
                           NavigationCallbacks callbacks)
    : NavigationTab(std::move(services), std::move(activityContext)),
      m_callbacks(std::move(callbacks)),
      m_categories(iface::ObservableListImpl<pav::Category>::create()),
      m_searchKey(pav::ContactSearchKey::create()),
      m_searchAlgorithm(pav::ContactSearchAlgorithm::create()) {
    setImageSource(QUrl(QStringLiteral("asset:///images/MainScreen/NavigationBar/contacts.png")));
    auto* videoChat = new wm::rillwork::Option(this);
    videoChat->setValue(QLatin1String(st_optionVideoChat));
    m_videoChatOption = videoChat;
    iface::ObservableMonitor::create([this] { prv_updateTitles(); }, this, QString(), false)->evaluate();
}

ContactsPage::~ContactsPage() {
    if (m_listView) m_listView->setDataModel(nullptr);
    m_lazyDataModel.reset();
    delete m_currentDataModel.data();
    // The page and its rows go while the data they read is still here.
    if (m_page) {
        if (wm::rillwork::NavigationPane* pane = m_navigationContext->navigationPane()) pane->remove(m_page);
        delete m_page.data();
    }
}

void ContactsPage::prv_updateTitles() {
    setTitle(tr("Contacts"));
    if (m_videoChatOption) m_videoChatOption->setText(tr("Video Chat Contacts"));
    prv_updateChoosing();
    prv_updateEmptyText();
    LocaleManager::trackLocale();
}

void ContactsPage::prv_updateChoosing() {
    if (!m_listView) return;
    wm::rillwork::MultiSelectHandler* handler = m_listView->multiSelectHandler();
    if (!handler->isActive()) return;
    const int chosen = m_chosen.size();
    handler->setStatus(tr("+%n Contacts Selected", nullptr, chosen));
    for (int i = 0; i < handler->actionCount(); ++i)
        if (wm::rillwork::AbstractActionItem* action = handler->actionAt(i)) action->setEnabled(chosen > 0);
}

void ContactsPage::prv_endChoosing() {
    if (m_listView) m_listView->multiSelectHandler()->cancel();
}

void ContactsPage::prv_rowsChanged() {
    prv_updateEmptyText();
    prv_keepChoosingLater();
}

void ContactsPage::prv_keepChoosingLater() {
    if (m_recountDue) return;
    // Once the list has the change too.
    m_recountDue = true;
    QTimer::singleShot(0, this, [this] {
        m_recountDue = false;
        prv_keepChoosing();
    });
}

void ContactsPage::prv_keepChoosing() {
    if (!m_listView || !m_listView->multiSelectHandler()->isActive()) return;
    // The chosen contacts that went (deleted, out of the view) are chosen no longer; when none is
    // left, there is nothing to act on and choosing ends.
    const bool anyChosen = !m_chosen.isEmpty();
    prv_restoreChoice();
    if (anyChosen && m_chosen.isEmpty())
        prv_endChoosing();
    else
        prv_updateChoosing();
}

void ContactsPage::prv_noteSelection(const QVariantList& indexPath, bool selected) {
    if (m_restoringChoice || !m_currentDataModel) return;
    if (indexPath.isEmpty()) {
        m_chosen = selected ? prv_listedChoice() : QStringList();
        return;
    }
    const QVariant item = m_currentDataModel->data(indexPath);
    if (!isContactItem(item)) return;
    const QString uri = iface::MapUtil::variantTo<pav::Contact>(item).uri();
    if (!selected)
        m_chosen.removeAll(uri);
    else if (!m_chosen.contains(uri))
        m_chosen << uri;
}

QStringList ContactsPage::prv_listedChoice() const {
    QStringList uris;
    const wm::rillwork::DropDown* dropDown = prv_dropDown();
    if (!m_listView || !m_currentDataModel || !dropDown) return uris;
    const bool grouped = dropDown->selectedValue().toString() == QLatin1String(st_optionAll);
    for (const QVariant& entry : m_listView->selectionList()) {
        const QVariantList path = entry.toList();
        if (grouped && path.size() != 2) continue;
        const QVariant item = m_currentDataModel->data(path);
        if (isContactItem(item)) uris << iface::MapUtil::variantTo<pav::Contact>(item).uri();
    }
    return uris;
}

void ContactsPage::prv_restoreChoice() {
    wm::rillwork::DataModel* model = m_currentDataModel;
    if (!m_listView || !model) return;
    QStringList shown;
    const auto restore = [this, model, &shown](const QVariantList& path) {
        const QVariant item = model->data(path);
        if (!isContactItem(item)) return false;
        const QString uri = iface::MapUtil::variantTo<pav::Contact>(item).uri();
        if (!m_chosen.contains(uri)) return true;
        shown << uri;
        if (!m_listView->isSelected(path)) m_listView->select(path, true);
        return true;
    };
    m_restoringChoice = true;
    for (int i = 0; i < model->childCount(QVariantList()); ++i)
        if (!restore({i}))
            for (int j = 0; j < model->childCount({i}); ++j) restore({i, j});
    m_restoringChoice = false;
    QStringList kept;
    for (const QString& uri : m_chosen)
        if (shown.contains(uri)) kept << uri;
    m_chosen = kept;
}

void ContactsPage::activate() {
    if (m_page) {
        if (wm::device::HardwareInfo().isPhysicalKeyboardDevice())
            if (auto* field = qobject_cast<wm::rillwork::Control*>(prv_child("searchField"))) field->requestFocus();
        handleTopPageVisibilityChanged(true);
        return;
    }
    m_page =
        QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(QStringLiteral("asset:///ContactsPage.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ContactsPage: the page document did not load";
        return;
    }
    m_categories = CategoryUtil::sortedCategories(m_services, false);
    m_listView = m_page->findChild<wm::rillwork::ListView*>(QStringLiteral("listView"));

    m_profileBanner = new ProfileBanner(m_services, m_navigationContext, m_activityContext, QString(), true);
    connect(m_profileBanner, &ProfileBanner::profileBannerTapped, this, &ContactsPage::handleProfileBannerTapped);
    if (auto* edit = qobject_cast<wm::rillwork::AbstractActionItem*>(prv_child("editShortcut")))
        connect(edit, &wm::rillwork::AbstractActionItem::triggered, this, &ContactsPage::handleProfileBannerTapped);
    if (auto* content = qobject_cast<wm::rillwork::Container*>(m_page->content()))
        content->insert(0, m_profileBanner);
    else
        m_profileBanner->setParent(m_page);

    m_layoutMonitor = iface::ObservableMonitor::create([this] { contactLayoutChanged(); }, this, QString(), false);
    m_layoutMonitor->evaluate();
    if (m_listView)
        connect(m_listView, &wm::rillwork::ListView::triggered, this, &ContactsPage::handleContactTriggered);
    if (wm::rillwork::DropDown* dropDown = prv_dropDown()) {
        handleFilterContactsChanged(dropDown->selectedIndex());
        connect(dropDown, &wm::rillwork::DropDown::selectedIndexChanged, this,
                &ContactsPage::handleFilterContactsChanged);
    }
    if (auto* field = qobject_cast<wm::rillwork::AbstractTextControl*>(prv_child("searchField")))
        connect(field, &wm::rillwork::AbstractTextControl::textChanging, this,
                &ContactsPage::handleSearchKeywordChanged);

    struct Action {
        const char* name;
        void (ContactsPage::*slot)();
    };
    const Action actions[] = {
        {"inviteAction", &ContactsPage::handleInviteActionClicked},
        {"chatAction", &ContactsPage::handleStartChatClicked},
        {"multiChatAction", &ContactsPage::handleMultipersonChatClicked},
        {"broadcastAction", &ContactsPage::handleBroadcastActionClicked},
        {"renameCategory", &ContactsPage::handleRenameCategory},
        {"moveToCategory", &ContactsPage::handleMoveContactsToCategory},
        {"delCategory", &ContactsPage::handleDeleteCategory},
        {"newCategoryAction", &ContactsPage::handleCreateCategoryClicked},
    };
    for (const auto& action : actions)
        if (auto* item = qobject_cast<wm::rillwork::AbstractActionItem*>(prv_child(action.name)))
            connect(item, &wm::rillwork::AbstractActionItem::triggered, this, action.slot);
    if (m_listView) {
        const Action multiActions[] = {
            {"startChatMultiContacts", &ContactsPage::handleStartMultiChatWithContacts},
            {"sendBroadcastMultiContacts", &ContactsPage::handleBroadcastMultiContacts},
            {"changeCategoriesMultiContacts", &ContactsPage::handleChangeMultiContactCategories},
            {"deleteMultiContacts", &ContactsPage::handleDeleteMultiContacts},
        };
        for (const auto& action : multiActions)
            if (auto* item = m_listView->multiSelectHandler()->findChild<wm::rillwork::AbstractActionItem*>(
                    QLatin1String(action.name)))
                connect(item, &wm::rillwork::AbstractActionItem::triggered, this, action.slot);
        connect(m_listView, &wm::rillwork::ListView::selectionChanged, this,
                [this](const QVariantList& indexPath, bool selected) {
                    prv_noteSelection(indexPath, selected);
                    prv_updateChoosing();
                });
        connect(m_listView->multiSelectHandler(), &wm::rillwork::MultiSelectHandler::activeChanged, this,
                [this](bool active) {
                    m_chosen = active ? prv_listedChoice() : QStringList();
                    prv_updateChoosing();
                });
    }

    m_categoryOptionsMonitor =
        iface::ObservableMonitor::create([this] { prv_refreshCategoryOptions(); }, this, QString(), false);
    m_categoryOptionsMonitor->evaluate();

    if (wm::rillwork::NavigationPane* pane = m_navigationContext->navigationPane()) {
        pane->insert(1, m_page);
        setContent(pane);
    }
    connect(m_navigationContext.data(), &NavigationContext::topPageVisibilityChanged, this,
            &ContactsPage::handleTopPageVisibilityChanged);
    if (wm::device::HardwareInfo().isPhysicalKeyboardDevice())
        if (auto* field = qobject_cast<wm::rillwork::Control*>(prv_child("searchField"))) field->requestFocus();
}

void ContactsPage::deactivate() { handleTopPageVisibilityChanged(false); }

wm::rillwork::ListView* ContactsPage::contactListView() const { return m_listView; }

ProfileBanner* ContactsPage::profileBanner() const { return m_profileBanner; }

wm::rillwork::Page* ContactsPage::page() const { return m_page; }

wm::rillwork::DataModel* ContactsPage::currentDataModel() const { return m_currentDataModel; }

void ContactsPage::openProfile(SpNavigationContext navigationContext, const ViewProfileParams& params) {
    if (m_callbacks.viewProfile)
        m_callbacks.viewProfile(PageContext{std::move(navigationContext), m_activityContext, m_services}, params);
}

void ContactsPage::openGroupPicker(const QString& contactPin, const ReceiverSlot<QStringList>& onSelected) {
    if (m_callbacks.openGroupPicker)
        m_callbacks.openGroupPicker(PageContext{m_navigationContext, m_activityContext, m_services},
                                    {contactPin, onSelected});
}

wm::rillwork::DropDown* ContactsPage::prv_dropDown() const {
    return m_page ? m_page->findChild<wm::rillwork::DropDown*>(QStringLiteral("dropDown")) : nullptr;
}

QObject* ContactsPage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<QObject*>(QLatin1String(name)) : nullptr;
}

void ContactsPage::prv_refreshCategoryOptions() {
    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
    wm::rillwork::DropDown* dropDown = prv_dropDown();
    if (contacts->contactsLoading() || !dropDown) return;
    m_page->setProperty("unknownState", false);
    m_fixedOptionCount = m_services->uiServices()->videoChatManager()->videoChatEnabled().get() ? 5 : 4;

    const QVariant selectedBefore = dropDown->selectedValue();
    const bool videoChatSelected = dropDown->selectedOption() && dropDown->selectedOption() == m_videoChatOption;
    int rememberedCategory = 0;
    const bool rememberCategory = dropDown->selectedIndex() > 3 && !isFixedOptionValue(selectedBefore);
    if (rememberCategory) rememberedCategory = selectedBefore.toInt();

    int total = 0;
    {
        // The rebuild passes through "nothing selected"; only a different selection at the end counts.
        const QSignalBlocker blocker(dropDown);
        for (int i = dropDown->count() - 1; i >= 4; --i) {
            wm::rillwork::Option* option = dropDown->at(i);
            dropDown->remove(option);
            if (option == m_videoChatOption)
                option->setParent(this);
            else
                delete option;
        }
        if (m_fixedOptionCount == 5 && m_videoChatOption) dropDown->add(m_videoChatOption);

        const int count = m_categories.size();
        // Read tracked: the sorted categories put a new default category last themselves.
        const int defaultCategory = pav->globalsManager()->defaultCategory();
        for (int i = 0; i < count; ++i) {
            const pav::Category category = m_categories.at(i);
            total += pav::ContactManager::Uris(contacts->categoryContents(category.id()).data()).size();
            if (count >= 2) addCategoryOption(category, dropDown, defaultCategory);
        }
        if (count >= 2 && rememberCategory) {
            for (int i = m_fixedOptionCount; i < dropDown->count(); ++i)
                if (dropDown->at(i)->value().toInt() == rememberedCategory) {
                    dropDown->setSelectedIndex(i);
                    break;
                }
        } else if (videoChatSelected && m_fixedOptionCount == 5) {
            dropDown->setSelectedIndex(4);
        }
        // A selection that went away (its category deleted, video chat disabled) falls back to all.
        if (dropDown->selectedIndex() < 0 && selectedBefore.isValid()) dropDown->setSelectedIndex(0);
    }
    m_page->setProperty("showEmptyContainer", contacts->contacts().size() == 0);
    setDescription(tr("%n Contacts", nullptr, total));
    LocaleManager::trackLocale();

    if (dropDown->selectedValue() != selectedBefore) {
        const int index = dropDown->selectedIndex();
        iface::ObservableTracker::runUntracked([this, index] { handleFilterContactsChanged(index); });
    }
}

void ContactsPage::handleFilterContactsChanged(int index) {
    PAV_USER_EVENT(QStringLiteral("Selected filter %1 in contacts page").arg(index));
    // What was chosen is of the rows the new view replaces.
    prv_endChoosing();
    if (auto* field = qobject_cast<wm::rillwork::AbstractTextControl*>(prv_child("searchField"))) field->resetText();
    wm::rillwork::DropDown* dropDown = prv_dropDown();
    if (index < 0 || !dropDown) return;

    const QSharedPointer<pav::PAVServices> pav = m_services->pavServices();
    const QSharedPointer<pav::ContactManager> contacts = pav->contactManager();
    wm::rillwork::DataModel* model = nullptr;
    if (index < m_fixedOptionCount) {
        prv_hideCategoryActions(true);
        // No category's heading over the other views.
        m_page->setProperty("categoryName", QString());
        const QString value = dropDown->selectedValue().toString();
        if (value == QLatin1String(st_optionAll)) {
            model = contactsByCategory(m_categories, categoryMembers(contacts), m_searchKey, m_searchAlgorithm);
        } else if (value == QLatin1String(st_optionRecentlyUpdated) || value == QLatin1String(st_optionRecentlyAdded)) {
            QPointer<ContactsPage> self(this);
            const RecentUpdateList updates(pav->recentUpdateManager()->recentUpdates().data());
            model = new pav::DataModelAdapter<pav::Contact>(recentUpdateContacts(
                updates, [self](pav::RecentUpdate update) { return self && self->filterUpdates(update); },
                recentUpdateToContactMap(contacts), m_searchKey, m_searchAlgorithm));
        } else if (value == QLatin1String(st_optionAvailable)) {
            model = new pav::DataModelAdapter<pav::Contact>(
                availableContacts(contacts->contacts(), m_searchKey, m_searchAlgorithm));
        } else if (value == QLatin1String(st_optionVideoChat)) {
            model = new pav::DataModelAdapter<pav::Contact>(
                videoChatContacts(contacts, m_services->uiServices()->videoChatManager(),
                                  m_services->uiServices()->localeManager(), m_searchKey, m_searchAlgorithm));
        }
    } else {
        const int id = selectedCategoryId();
        const pav::Category category = contacts->category(id, pav::Category());
        m_page->setProperty("categoryName", category.name());
        const UriList members(contacts->categoryContents(id).data());
        const ContactList list =
            contactsOfUris(members, iface::MapUtil::bindMap<QString, pav::Contact>([contacts](const QString& uri) {
                               return contacts->contact(uri);
                           }),
                           m_searchKey, m_searchAlgorithm);
        model = new pav::DataModelAdapter<pav::Contact>(list);
        prv_showCategoryActions(id, list.size() == 0, category.canDelete());
    }
    if (m_layoutMonitor) m_layoutMonitor->evaluate();
    if (model) prv_setView(model);
}

void ContactsPage::prv_setView(wm::rillwork::DataModel* model) {
    model->setParent(this);
    wm::rillwork::DataModel* previous = m_currentDataModel;
    m_currentDataModel = model;
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    const auto ready =
        iface::ComputedObservableValue<bool>::create([contacts] { return !contacts->contactsLoading(); });
    m_lazyDataModel.reset(new LazyDataModel(m_listView, model, LazyDataModel::Ready(ready.data())));
    if (m_listView && m_listView->dataModel() == previous) m_listView->setDataModel(nullptr);
    delete previous;
    using wm::rillwork::DataModel;
    for (auto signal : {&DataModel::itemAdded, &DataModel::itemRemoved})
        connect(model, signal, this, &ContactsPage::prv_rowsChanged);
    connect(model, &DataModel::itemsChanged, this, &ContactsPage::prv_rowsChanged);
    // Another view's rows hold none of the choice.
    prv_rowsChanged();
}

void ContactsPage::prv_updateEmptyText() {
    if (!m_page) return;
    // A view by category keeps the categories' headers: a contact is what it shows none of.
    int contacts = 0;
    if (wm::rillwork::DataModel* model = m_currentDataModel)
        for (int i = 0; i < model->childCount(QVariantList()); ++i)
            contacts += isContactItem(model->data({i})) ? 1 : model->childCount({i});
    const bool empty = m_currentDataModel && contacts == 0;
    const auto* field = qobject_cast<wm::rillwork::AbstractTextControl*>(prv_child("searchField"));
    const wm::rillwork::DropDown* dropDown = prv_dropDown();
    const QString view = dropDown ? dropDown->selectedValue().toString() : QString();
    static const struct {
        const char* view;
        const char* text;
    } st_emptyTexts[] = {
        {st_optionRecentlyUpdated, QT_TR_NOOP("No contact has updated their profile lately.")},
        {st_optionRecentlyAdded, QT_TR_NOOP("No contact was added lately.")},
        {st_optionAvailable, QT_TR_NOOP("None of your contacts is available now.")},
        {st_optionVideoChat, QT_TR_NOOP("None of your contacts can take a video chat now.")},
    };
    QString text;
    if (empty && field && !field->text().isEmpty()) {
        text = tr("No contact matches your search.");
    } else if (empty && !isFixedOptionValue(view)) {
        text = tr("No contacts in this category yet. Move Contacts puts some in it.");
    } else if (empty) {
        for (const auto& row : st_emptyTexts)
            if (view == QLatin1String(row.view)) text = tr(row.text);
    }
    m_page->setProperty("emptyListText", text);
}

void ContactsPage::prv_hideCategoryActions(bool all) {
    wm::rillwork::Control* content = m_page ? m_page->content() : nullptr;
    QStringList names{QStringLiteral("delCategory"), QStringLiteral("renameCategory")};
    if (all) names << QStringLiteral("moveToCategory");
    for (const QString& name : names) {
        auto* action = m_page->findChild<wm::rillwork::AbstractActionItem*>(name);
        if (action && m_page->removeAction(action)) action->setParent(content);
    }
}

void ContactsPage::prv_showCategoryActions(int categoryId, bool empty, bool canDelete) {
    wm::rillwork::Control* content = m_page->content();
    const auto action = [this](const char* name) {
        return m_page->findChild<wm::rillwork::AbstractActionItem*>(QLatin1String(name));
    };
    if (categoryId == m_services->pavServices()->globalsManager()->defaultCategory()) {
        prv_hideCategoryActions(false);
    } else if (wm::rillwork::AbstractActionItem* remove = action("delCategory")) {
        remove->setEnabled(canDelete && empty);
        if (remove->parent() == content) {
            m_page->addAction(remove, 0);
            if (wm::rillwork::AbstractActionItem* rename = action("renameCategory")) m_page->addAction(rename, 0);
        }
    }
    wm::rillwork::AbstractActionItem* move = action("moveToCategory");
    if (move && move->parent() == content) m_page->addAction(move);
}

bool ContactsPage::filterUpdates(pav::RecentUpdate update) {
    if (m_services->pavServices()->globalsManager()->isMe(update.userUri()) == pav::GlobalsManager::Me) return false;
    const wm::rillwork::DropDown* dropDown = prv_dropDown();
    const int index = dropDown ? dropDown->selectedIndex() : -1;
    if (index == RecentlyUpdatedChoice) return filterRecentlyUpdates(update);
    if (index == RecentlyAddedChoice) return filterRecentlyAddedUpdates(update);
    return true;
}

bool ContactsPage::filterRecentlyAddedUpdates(pav::RecentUpdate update) {
    return update.type() == QLatin1String("NewContact") || update.type() == QLatin1String("NEW_CONTACT");
}

bool ContactsPage::filterRecentlyUpdates(pav::RecentUpdate update) { return !filterRecentlyAddedUpdates(update); }

void ContactsPage::handleSearchKeywordChanged(QString text) {
    PAV_USER_EVENT("searchKeywordChanged");
    pav::ContactSearchKey::setText(m_searchKey, text);
}

void ContactsPage::contactLayoutChanged() {
    const wm::rillwork::DropDown* dropDown = prv_dropDown();
    const int index = dropDown ? dropDown->selectedIndex() : -1;
    const QString layout =
        m_services->pavServices()->optionsManager()->value(QStringLiteral("contactTabLayout")).toString();
    if (!m_listView) return;
    setUpContactListView(m_listView, m_services, this, layout == QLatin1String("grid"), index);
    // The new form's rows are chosen by none yet.
    prv_keepChoosingLater();
}

void ContactsPage::handleContactTriggered(QVariantList indexPath) {
    PAV_USER_EVENT("contact triggered");
    const QVariant item = m_currentDataModel ? m_currentDataModel->data(indexPath) : QVariant();
    if (isContactItem(item)) prv_openContactChat(iface::MapUtil::variantTo<pav::Contact>(item).uri());
    if (m_listView) m_listView->clearSelection();
}

void ContactsPage::prv_openContactChat(const QString& contactUri) {
    prv_openConversation(
        m_services->pavServices()->conversationManager()->conversationWithContact(contactUri).conversationUri());
}

void ContactsPage::prv_openConversation(const QString& conversationUri) {
    if (!m_navigationContext || conversationUri.isEmpty() || !m_callbacks.conversationPage) {
        PAV_LOG(pav::LogFilter::Warning) << "ContactsPage: no conversation pane to open";
        return;
    }
    m_navigationContext->push(m_callbacks.conversationPage(
                                  PageContext{m_navigationContext, m_activityContext, m_services}, {conversationUri}),
                              true, false);
}

void ContactsPage::handleStartChatClicked() {
    PAV_USER_EVENT("start chat clicked");
    ContactPickerSingleSheet::openSheet(m_services, this, &ContactsPage::handleStartChatContactSelected);
}

void ContactsPage::handleStartChatContactSelected(QString uri) {
    PAV_USER_EVENT("handleStartChatContactSelected");
    prv_openContactChat(uri);
}

void ContactsPage::handleMultipersonChatClicked() {
    PAV_USER_EVENT("multiperson chat clicked");
    auto* picker = new ContactPickerMultiplePage(m_services, false);
    if (!ContactPickerMultiplePageSheetWrapper::show(picker)) {
        delete picker;
        return;
    }
    picker->connectContactsSelected(this, &ContactsPage::handleMultiChatContactsSelected);
    picker->setup(m_services->pavServices()->contactManager()->contacts(), {});
}

void ContactsPage::handleMultiChatContactsSelected(QStringList uris) {
    PAV_USER_EVENT("handleMultiChatContactsSelected");
    if (uris.isEmpty()) return;
    const pav::Conversation conversation = m_services->pavServices()->conversationManager()->startConference(uris);
    pav_ccl::PAVCclEventAttributes attributes;
    attributes.add(QStringLiteral("initialContacts"), QString::number(uris.size() + 1));
    pav_ccl::PAVCcl(QString()).logCustomEvent(QStringLiteral("onMultiPersonChatStart"), attributes);
    prv_openConversation(conversation.conversationUri());
}

void ContactsPage::handleStartMultiChatWithContacts() {
    PAV_USER_EVENT("startMultiChatWithContacts");
    const QStringList uris = selectedContactUris();
    if (uris.isEmpty()) return;
    prv_endChoosing();
    // One contact chosen is a chat with that contact, as a tap on the row opens it.
    if (uris.size() == 1)
        prv_openContactChat(uris.first());
    else
        handleMultiChatContactsSelected(uris);
}

void ContactsPage::handleBroadcastActionClicked() {
    PAV_USER_EVENT("broadcast action clicked");
    prv_openBroadcastMessage(QStringList());
}

void ContactsPage::handleBroadcastMultiContacts() {
    PAV_USER_EVENT("handleBroadcastMultiContacts");
    const QStringList uris = selectedContactUris();
    if (uris.isEmpty()) return;
    prv_endChoosing();
    prv_openBroadcastMessage(uris);
}

void ContactsPage::prv_openBroadcastMessage(const QStringList& uris) {
    if (m_callbacks.openBroadcastMessage)
        m_callbacks.openBroadcastMessage(PageContext{m_navigationContext, m_activityContext, m_services}, {uris});
}

void ContactsPage::handleInviteActionClicked() {
    PAV_USER_EVENT("inviteActionClicked");
    // Deleted later: the sheet's own closing signal releases it.
    if (!m_callbacks.openComposeInvite) return;
    m_composeInvite.reset(
        m_callbacks.openComposeInvite(PageContext{m_navigationContext, m_activityContext, m_services},
                                      {{this, &ContactsPage::handleInviteSheetClosed}, QString(), QString()}),
        &QObject::deleteLater);
}

void ContactsPage::handleInviteSheetClosed() {
    PAV_USER_EVENT("handleInviteSheetClosed");
    m_composeInvite.reset();
}

void ContactsPage::handleProfileBannerTapped() {
    PAV_USER_EVENT("profile banner tapped");
    emit profileBannerTapped(m_navigationContext);
}

void ContactsPage::handleTopPageVisibilityChanged(bool visible) {
    if (!m_profileBanner) return;
    if (visible)
        m_profileBanner->startAvatarAnimation(true);
    else
        m_profileBanner->stopAvatarAnimation(true);
}

QStringList ContactsPage::selectedContactUris() const { return m_chosen; }

int ContactsPage::selectedCategoryId() const {
    const wm::rillwork::DropDown* dropDown = prv_dropDown();
    if (!dropDown || dropDown->selectedIndex() < 0) {
        PAV_LOG(pav::LogFilter::Warning) << "Invalid Category ID, nothing selected in dropdown!";
        return 0;
    }
    return dropDown->selectedValue().toInt();
}

pav::Category ContactsPage::prv_selectedCategory() const {
    return m_services->pavServices()->contactManager()->category(selectedCategoryId(), pav::Category());
}

void ContactsPage::handleChangeMultiContactCategories() {
    PAV_USER_EVENT("changeMultiContactCategories");
    const QStringList uris = selectedContactUris();
    if (!uris.isEmpty()) new MoveContactToCategoryLayer(m_services, uris);
}

void ContactsPage::handleDeleteMultiContacts() {
    PAV_USER_EVENT("handleDeleteMultiContacts");
    const QStringList uris = selectedContactUris();
    if (!uris.isEmpty()) new DeleteContactDialog(m_activityContext, m_services, uris);
}

void ContactsPage::handleCreateCategoryClicked() {
    PAV_USER_EVENT("createCategoryClicked");
    // Deleted later: the dialog's own signal releases it.
    m_createCategoryDialog.reset(
        new CreateCategoryDialog(m_services, {this, &ContactsPage::handleCreateCategoryDialogClosed}),
        &QObject::deleteLater);
}

void ContactsPage::handleCreateCategoryDialogClosed() {
    PAV_USER_EVENT("handleCreateCategoryDialogClosed");
    if (!m_createCategoryDialog) return;
    if (m_createCategoryDialog->createdCategoryId() == 0) {
        m_createCategoryDialog.reset();
        return;
    }
    auto* picker = new ContactPickerMultiplePage(m_services, false);
    if (!ContactPickerMultiplePageSheetWrapper::show(picker)) {
        delete picker;
        return;
    }
    picker->connectContactsSelected(this, &ContactsPage::handleContactsToMoveToNewCategorySelected);
    picker->setup(m_services->pavServices()->contactManager()->contacts(), {});
    picker->setCategoryName(m_createCategoryDialog->categoryName());
    picker->showSkipAsCancel(false);
}

void ContactsPage::handleContactsToMoveToNewCategorySelected(QStringList uris) {
    PAV_USER_EVENT("handleContactsToMoveToNewCategorySelected");
    if (uris.isEmpty() || !m_createCategoryDialog) return;
    m_services->pavServices()->contactManager()->moveContactsToCategory(m_createCategoryDialog->createdCategoryId(),
                                                                        uris);
    m_createCategoryDialog.reset();
}

void ContactsPage::handleRenameCategory() {
    PAV_USER_EVENT("rename category");
    const pav::Category category = prv_selectedCategory();
    new RenameCategoryDialog(m_services->pavServices()->contactManager(), selectedCategoryId(), category.name());
}

void ContactsPage::handleDeleteCategory() {
    PAV_USER_EVENT("delete category action");
    const int id = selectedCategoryId();
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    if (pav::ContactManager::Uris(contacts->categoryContents(id).data()).size() != 0) return;
    m_lastDeletedCategoryName = contacts->category(id, pav::Category()).name();
    if (wm::rillwork::DropDown* dropDown = prv_dropDown()) dropDown->setSelectedIndex(0);
    contacts->removeCategory(id);
    if (m_activityContext)
        m_activityContext->showSystemToast(tr("Category deleted"), QUrl(), wm::system::SystemUiPosition::BottomCenter,
                                           tr("Undo"), {this, &ContactsPage::handleUndoDeleteCategory},
                                           wm::system::SystemUiModality::Application);
}

void ContactsPage::handleUndoDeleteCategory(wm::system::SystemUiResult::Type result) {
    PAV_USER_EVENT("handleUndoDeleteCategory");
    if (result != wm::system::SystemUiResult::ButtonSelection || m_lastDeletedCategoryName.isEmpty()) return;
    m_services->pavServices()->contactManager()->addCategory(m_lastDeletedCategoryName);
}

void ContactsPage::handleMoveContactsToCategory() {
    PAV_USER_EVENT("moveContactsToCategory");
    const pav::Category category = prv_selectedCategory();
    const QSharedPointer<pav::ContactManager> contacts = m_services->pavServices()->contactManager();
    const pav::ContactManager::Uris members(contacts->categoryContents(category.id()).data());
    QStringList uris;
    for (int i = 0; i < members.size(); ++i) uris << members.at(i);
    auto* picker = new ContactPickerMultiplePage(m_services, false);
    if (!ContactPickerMultiplePageSheetWrapper::show(picker)) {
        delete picker;
        return;
    }
    picker->connectContactsSelected(this, &ContactsPage::handleContactsToMoveSelected);
    picker->setup(contacts->contacts(), uris);
    picker->setCategoryName(category.name());
}

void ContactsPage::handleContactsToMoveSelected(QStringList uris) {
    PAV_USER_EVENT("handleContactsToMoveSelected");
    if (uris.isEmpty()) return;
    m_services->pavServices()->contactManager()->moveContactsToCategory(selectedCategoryId(), uris);
}

}  // namespace pavui

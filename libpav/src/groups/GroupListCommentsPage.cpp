#include "pavui/groups/GroupListCommentsPage.h"

#include "iface/ObservableMonitor.h"
#include "iface/SortedList.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pavui/AllServices.h"
#include "pavui/DataModelAdapter.h"
#include "pavui/EmoticonHandler.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/UiServices.h"
#include "pavui/groups/GroupListItemsPage.h"
#include "pavui/groups/ListCommentListItem.h"
#include "pavui/registerControlTypes.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Events.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

namespace pavui {

namespace {

const int st_submitKey = 6;

using CommentItems = iface::ObservableList<pav::GroupListComment>;

// Oldest first by the time as a number; a time that is no number counts as 0. Equal times keep
// the order in which the comments reached the list (their places in it).
bool prv_earlier(pav::GroupListsManager::CommentList* comments, const pav::GroupListComment& a,
                 const pav::GroupListComment& b) {
    const qint64 first = a.timestamp().toLongLong();
    const qint64 second = b.timestamp().toLongLong();
    if (first != second) return first < second;
    return comments->indexOfKey(a.messageId()) < comments->indexOfKey(b.messageId());
}

}  // namespace

GroupListCommentsPage::GroupListCommentsPage(const PageContext& context,
                                             pav::GroupListsManager::ListView::Handle groupLists, pav::GroupList list,
                                             QString groupUri, bool toastOnRemoval,
                                             GroupListDeleteCallback listItemsCallbacks)
    : GroupActivity(context.services->groupManager(), std::move(groupUri), context.navigation, context.activity,
                    toastOnRemoval, true),
      m_allServices(context.services),
      m_listsManager(m_allServices->groupManager()->groupListsManager()),
      m_list(std::move(list)),
      m_listItemsCallbacks(std::move(listItemsCallbacks)),
      m_groupLists(std::move(groupLists)),
      m_toastOnRemoval(toastOnRemoval) {
    registerControlTypes();
    m_page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///GroupListCommentsPage.qml"));
    m_comments = m_listsManager->listComments(m_list.uri());
    pav::GroupListsManager::CommentList* const comments = m_comments.data();
    m_sortedComments = iface::sort<pav::GroupListComment>(
        CommentItems(comments), [comments](const pav::GroupListComment& a, const pav::GroupListComment& b) {
            return prv_earlier(comments, a, b);
        });
    if (!m_page) return;

    auto* listView = prv_child<wm::rillwork::ListView>("commentListView");
    if (listView) {
        listView->setListItemProvider(new ComputedListItemManager<ListCommentListItem, GroupListCommentsPageCallbacks>(
            m_allServices, this->navigationContext(), this->activityContext(), nullptr));
        auto* model = new pav::DataModelAdapter<pav::GroupListComment>(m_sortedComments);
        listView->setDataModel(model);
        listView->scrollToPosition(wm::rillwork::ScrollPosition::End);
        connect(model, &wm::rillwork::DataModel::itemAdded, this, &GroupListCommentsPage::handleItemAdded);
    }

    m_input = prv_child<SmartTextArea>("input");
    if (m_input) {
        m_input->setMax(textBounds::itemComment);
        m_input->setSubmitKey(st_submitKey);
        connect(m_input.data(), &SmartTextArea::textChanging, this, &GroupListCommentsPage::onTextChanging);
        connect(m_input->input(), &wm::rillwork::TextInputProperties::submitted, this,
                &GroupListCommentsPage::sendComment);
    }

    if (auto* area = prv_child<wm::rillwork::Container>("convInputArea")) {
        if (m_input)
            connect(m_input.data(), &SmartTextArea::focusedChanged, this, &GroupListCommentsPage::onFocusChanged);
        // showVkb is declared in the page's QML.
        connect(area, SIGNAL(showVkb(bool)), this, SLOT(onShowVkb(bool)));
        if (auto* emoticons = area->findChild<wm::rillwork::Container*>(QStringLiteral("emoticons")))
            connect(emoticons, &wm::rillwork::Container::touch, this, &GroupListCommentsPage::blockPeek);
        if (listView)
            connect(listView, &wm::rillwork::ListView::touch, this, &GroupListCommentsPage::touchHandlerHideEmoticons);
        m_emoticonHandler =
            new EmoticonHandler(area, m_page, m_allServices->uiServices()->vkbManager(), m_page, false, 141, 105);
        onShowVkb(false);
    }

    auto* send = prv_child<wm::rillwork::AbstractActionItem>("sendComment");
    if (send) {
        send->setEnabled(false);
        connect(send, &wm::rillwork::AbstractActionItem::triggered, this, &GroupListCommentsPage::sendComment);
    }
    if (auto* showList = prv_child<wm::rillwork::AbstractActionItem>("showList"))
        connect(showList, &wm::rillwork::AbstractActionItem::triggered, this, &GroupListCommentsPage::showListClicked);

    new iface::ObservableMonitor([this] { updateHeader(); }, m_page, QString());
    new iface::ObservableMonitor([this] { checkListExists(); }, m_page, QString());
}

GroupListCommentsPage::~GroupListCommentsPage() {
    m_listsManager->clearListCommentsSplat(m_list.uri());
    // The page and its monitors go before the lists they read.
    if (m_page && !m_page->parent()) delete m_page.data();
}

template <class T>
T* GroupListCommentsPage::prv_child(const char* name) const {
    return m_page ? m_page->findChild<T*>(QLatin1String(name)) : nullptr;
}

QString GroupListCommentsPage::title() const { return tr("Lists"); }

void GroupListCommentsPage::onVisibilityChanged(bool visible) {
    if (visible && m_input) m_input->requestFocus();
}

void GroupListCommentsPage::updateHeader() {
    if (!m_page) return;
    m_page->setProperty("titleText", m_list.name());
    if (auto* none = prv_child<wm::rillwork::Container>("NoCommentsContainer"))
        none->setVisible(m_sortedComments.size() == 0);
    LocaleManager::trackLocale();
}

void GroupListCommentsPage::checkListExists() {
    const iface::ObservableList<pav::GroupList> lists(m_groupLists.data());
    for (int i = 0, n = lists.size(); i < n; ++i)
        if (lists.at(i).uri() == m_list.uri()) return;
    if (m_toastOnRemoval)
        finishWithToast(tr("The list \"%1\" was deleted.").arg(m_list.name()),
                        wm::system::SystemUiPosition::MiddleCenter, QString(), {});
    else
        finish();
}

void GroupListCommentsPage::onTextChanging(QString text) {
    if (auto* send = prv_child<wm::rillwork::AbstractActionItem>("sendComment"))
        send->setEnabled(!text.trimmed().isEmpty());
}

// A comment of blanks only is not sent; a sent comment is trimmed of its surrounding blanks.
void GroupListCommentsPage::sendComment() {
    PAV_USER_EVENT("sendComment");
    if (!m_input) return;
    const QString text = m_input->text().trimmed();
    if (text.isEmpty()) return;
    m_allServices->groupManager()->discussList(text, m_list.uri());
    m_input->setText(QString(), false);
    onTextChanging(QString());
}

void GroupListCommentsPage::handleItemAdded(QVariantList) {
    PAV_USER_EVENT("handleItemAdded");
    if (auto* listView = prv_child<wm::rillwork::ListView>("commentListView"))
        listView->scrollToPosition(wm::rillwork::ScrollPosition::End);
}

void GroupListCommentsPage::showListClicked() {
    PAV_USER_EVENT("showListClicked");
    // The list takes this page's place.
    if (!groupUri().isEmpty())
        navigationContext()->replaceTop(
            new GroupListItemsPage(PageContext{navigationContext(), activityContext(), m_allServices}, m_groupLists,
                                   groupUri(), m_list, m_listItemsCallbacks, m_toastOnRemoval),
            true);
    else
        navigationContext()->performPop(this);
}

void GroupListCommentsPage::onShowVkb(bool show) {
    if (m_emoticonHandler) m_emoticonHandler->followKeyboardRequest(show, m_input);
}

void GroupListCommentsPage::onFocusChanged(bool focus) {
    if (m_emoticonHandler && m_page) m_emoticonHandler->followInputFocus(focus);
}

void GroupListCommentsPage::touchHandlerHideEmoticons() {
    if (m_emoticonHandler && m_emoticonHandler->hideForTouch()) {
        PAV_USER_EVENT("hide emoticons");
    }
}

void GroupListCommentsPage::blockPeek(wm::rillwork::TouchEvent* event) {
    auto* pane = navigationContext() ? navigationContext()->navigationPane() : nullptr;
    if (pane && event) pane->setPeekEnabled(event->isUp() || event->isCancel());
}

}  // namespace pavui

#include "pavui/groups/GroupAddListSheet.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/RandomUtil.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextArea.h"
#include "pavui/groups/GroupListItemsPage.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Color.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QRandomGenerator>

namespace pavui {

namespace {

const int st_submitKey = 7;

// Seeded once per process from the system's generator, so two processes draw different cookies.
QString newCookie() {
    static QRandomGenerator generator(pav::RandomUtil::random32());
    return QString::number(generator.generate() & 0x7fffffffU);
}

}  // namespace

GroupAddListSheet::GroupAddListSheet(const PageContext& context, pav::GroupListsManager::ListView::Handle lists,
                                     QString groupUri, GroupListDeleteCallback deleteCallback)
    : m_navigationContext(context.navigation),
      m_activityContext(context.activity),
      m_services(context.services),
      m_lists(std::move(lists)),
      m_groupUri(std::move(groupUri)),
      m_deleteCallback(std::move(deleteCallback)) {
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///GroupAddListPage.qml"), this);
    if (!m_sheet) return;
    m_title = new SmartTextArea([](const QString&) { return false; }, textBounds::listTitle, nullptr);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setHeightLimits(0, 800);
    if (auto* container = m_sheet->findChild<wm::rillwork::Container*>(QStringLiteral("titleContainer")))
        container->add(m_title);
    else
        m_title->setParent(m_sheet);
    connect(m_title.data(), &SmartTextArea::textChanging, this, &GroupAddListSheet::handleInput);
    m_title->setSubmitKey(st_submitKey);
    m_sheet->open();
    m_title->requestFocus();
    (new iface::ObservableMonitor([this] { updateCreateAction(); }, this, QString(), false))->evaluate();
    connect(m_title->input(), &wm::rillwork::TextInputProperties::submitted, this, &GroupAddListSheet::handleEnter);
    if (auto* create = m_sheet->findChild<wm::rillwork::AbstractActionItem*>(QStringLiteral("createAction")))
        connect(create, &wm::rillwork::AbstractActionItem::triggered, this, &GroupAddListSheet::createClicked);
}

GroupAddListSheet::~GroupAddListSheet() {
    if (m_sheet && m_sheet->isOpened()) m_sheet->close();
}

void GroupAddListSheet::prv_enableCreate(bool enabled) {
    if (auto* create = m_sheet ? m_sheet->findChild<wm::rillwork::AbstractActionItem*>("createAction") : nullptr)
        create->setEnabled(enabled);
}

void GroupAddListSheet::updateCreateAction() {
    if (!m_title) return;
    m_title->setHintText(tr("List Title"));
    const QString text = m_title->text();
    prv_enableCreate(!text.isEmpty() && text != m_requestedTitle);
}

bool GroupAddListSheet::validateTitle(const QString& title) {
    if (title.isEmpty()) {
        prv_enableCreate(false);
        return false;
    }
    const auto lists = m_services->groupManager()->groupListsManager()->groupLists(m_groupUri);
    for (int i = 0, n = lists->size(); i < n; ++i) {
        if (lists->at(i).name() != title) continue;
        if (m_activityContext)
            m_activityContext->showSystemToast(tr("That list already exists"), QUrl(),
                                               wm::system::SystemUiPosition::MiddleCenter, QString(), {},
                                               wm::system::SystemUiModality::Application);
        if (m_title) m_title->requestFocus();
        return false;
    }
    return true;
}

// Sets the field's text without hearing it as typing.
void GroupAddListSheet::prv_setTitle(const QString& text) {
    disconnect(m_title.data(), &SmartTextArea::textChanging, this, &GroupAddListSheet::handleInput);
    m_title->setText(text, false);
    connect(m_title.data(), &SmartTextArea::textChanging, this, &GroupAddListSheet::handleInput);
}

void GroupAddListSheet::handleInput(QString text) {
    PAV_USER_EVENT("handleInput");
    if (!m_title) return;
    if (text != m_lastText) m_requestedTitle.clear();
    if (!text.isEmpty()) {
        if (m_errorShown && text == m_lastText) return;
        if (m_errorShown) {
            m_errorShown = false;
            text = text.size() == m_lastText.size() - 1 ? QString() : text.right(1);
            m_title->showRedBorder(false);
            prv_setTitle(text);
            m_title->setTextColor(wm::rillwork::Color::Black);
            m_title->setBackgroundVisible(true);
        }
        prv_enableCreate(!text.isEmpty());
    } else {
        prv_enableCreate(false);
    }
    m_lastText = text;
}

void GroupAddListSheet::handleEnter(wm::rillwork::AbstractTextControl* control) {
    PAV_USER_EVENT("handleEnter");
    if (!m_title) return;
    const QString text = control ? control->text() : m_title->text();
    if (text.isEmpty()) {
        m_errorShown = true;
        prv_enableCreate(false);
        m_title->showRedBorder(true);
        m_title->setTextColor(wm::rillwork::Color::Red);
        m_lastText = tr("Enter a list title");
        prv_setTitle(m_lastText);
        return;
    }
    if (!m_errorShown) {
        if (validateTitle(text)) prv_startList(text);
        return;
    }
    m_title->loseFocus();
    m_title->requestFocus();
}

void GroupAddListSheet::createClicked() {
    PAV_USER_EVENT("createClicked");
    if (!m_title) return;
    const QString text = m_title->text();
    if (!validateTitle(text)) {
        m_title->requestFocus();
        return;
    }
    if (!text.isEmpty()) prv_startList(text);
}

void GroupAddListSheet::prv_startList(const QString& title) {
    m_cookie = newCookie();
    m_requestedTitle = title;
    prv_enableCreate(false);
    const QPointer<GroupAddListSheet> self(this);
    m_services->groupManager()->groupListsManager()->startNewList(m_groupUri, m_cookie, title,
                                                                  [self](const QStringList& uris) {
                                                                      if (self) self->handleListCreated(uris);
                                                                  });
}

// An answer that names no list leaves the sheet open.
void GroupAddListSheet::handleListCreated(const QStringList& listUris) {
    if (listUris.isEmpty()) return;
    const pav::GroupList list =
        m_services->groupManager()->groupListsManager()->groupList(m_groupUri, listUris.first());
    auto* page = new GroupListItemsPage(PageContext{m_navigationContext, m_activityContext, m_services}, m_lists,
                                        m_groupUri, list, m_deleteCallback, false);
    m_navigationContext->push(page, true);
    if (m_sheet) m_sheet->close();
}

}  // namespace pavui

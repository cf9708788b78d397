#include "pavui/profile/ProfilePage.h"

#include "iface/RunUntilTrue.h"
#include "pav/GlobalsManager.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/profile/ContactProfilePart.h"
#include "pavui/profile/OwnProfilePart.h"
#include "pavui/registerControlTypes.h"
#include "platform/rillwork/Page.h"

namespace pavui {

ProfilePage::ProfilePage(const PageContext& context, const QString& uri, int canStartChat)
    : Activity(context.navigation, context.activity),
      m_services(context.services),
      m_uri(uri),
      m_canStartChat(canStartChat != 0) {
    registerControlTypes();
    m_page =
        QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(QStringLiteral("asset:///ProfilePage.qml"));
    if (!m_page) {
        PAV_LOG(pav::LogFilter::Warning) << "ProfilePage: no page";
        return;
    }
    if (prv_decideMode()) return;
    PAV_LOG(pav::LogFilter::Info) << "GlobalsManager::isMe is in pending state";
    new iface::RunUntilTrue([this] { return prv_decideMode(); }, this);
}

ProfilePage::ProfilePage(const PageContext& context, const ViewProfileParams& params)
    : ProfilePage(context, params.userUri(), params.firstFlag() ? 1 : 0) {}

ProfilePage::~ProfilePage() {
    if (m_services) m_services->pavServices()->groupManager()->setPersonalQRCodeDisplayed(false, QString());
    // The part's emoticons go before the page that shows them.
    delete m_part.data();
    // A page never pushed goes with its activity.
    if (m_page && !m_page->parent()) delete m_page.data();
}

bool ProfilePage::prv_decideMode() {
    switch (m_services->pavServices()->globalsManager()->isMe(m_uri)) {
    case pav::GlobalsManager::Me:
        m_isMe = true;
        m_part = new OwnProfilePart(*this, m_services, m_page, m_uri);
        break;
    case pav::GlobalsManager::NotMe:
        m_isMe = false;
        m_part = new ContactProfilePart(*this, m_services, m_page, m_uri, m_canStartChat);
        break;
    default: return false;
    }
    m_part->setUp();
    m_setUp = true;
    return true;
}

void ProfilePage::setNavigation(NavigationCallbacks navigation) {
    m_navigation = std::move(navigation);
    // A part set up before the openers came makes its sheet now.
    if (m_part) m_part->setUpBarcodeSheet();
}

ProfileEditorPart* ProfilePage::part() const { return m_part; }

SmartTextArea* ProfilePage::nameField() const { return m_part ? m_part->nameField() : nullptr; }

SmartTextArea* ProfilePage::personalMessageField() const { return m_part ? m_part->personalMessageField() : nullptr; }

EditableLabel* ProfilePage::nicknameLabel() const {
    const auto* contact = qobject_cast<ContactProfilePart*>(m_part);
    return contact ? contact->nicknameLabel() : nullptr;
}

CustomStatusEditor* ProfilePage::customStatusEditor() const {
    const auto* own = qobject_cast<OwnProfilePart*>(m_part);
    return own ? own->customStatusEditor() : nullptr;
}

QObject* ProfilePage::barcodeSheet() const { return m_part ? m_part->barcodeSheet() : nullptr; }

void ProfilePage::onVisibilityChanged(bool visible) {
    if (m_part) m_part->onVisibilityChanged(visible);
}

}  // namespace pavui

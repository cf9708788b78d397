#include "pavui/groups/GroupPasswordSheet.h"

#include "iface/ObservableMonitor.h"
#include "pav/GroupAdminRequestByPassword.h"
#include "pav/GroupManager.h"
#include "pav/Log.h"
#include "pav/RandomUtil.h"
#include "pavui/LocaleManager.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/SmartTextField.h"
#include "pavui/textBounds.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Container.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/Label.h"
#include "platform/rillwork/Page.h"
#include "platform/rillwork/TextControls.h"

#include <QtCore/QUrl>

#include <utility>

namespace pavui {

namespace {

const int st_passwordInputMode = wm::rillwork::TextInputMode::Password;
const int st_inputFlags = 128;
const int st_submitKey = 7;

template <class T>
T* childOf(QObject* root, const char* name) {
    return root ? root->findChild<T*>(QLatin1String(name)) : nullptr;
}

void showRedBorder(SmartTextField* field, bool red) {
    if (!field || !field->root()) return;
    field->root()->setProperty("showRedBorder", red);
    field->setBackgroundVisible(!red);
}

QString newCookie() { return QString::number(pav::RandomUtil::random32() & 0x7fffffffU); }

}  // namespace

GroupPasswordSheet::GroupPasswordSheet(QSharedPointer<pav::GroupManager> groupManager,
                                       SpActivityContext activityContext, QString groupUri, bool setMode)
    : m_groupManager(std::move(groupManager)),
      m_activityContext(std::move(activityContext)),
      m_groupUri(std::move(groupUri)),
      m_setMode(setMode),
      m_cookie(newCookie()) {
    if (m_groupManager) {
        connect(m_groupManager.data(), &pav::GroupManager::groupAddAdminResponse, this,
                &GroupPasswordSheet::adminResponseReceived);
        m_group = m_groupManager->group(m_groupUri);
    }
    m_sheet = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Sheet>(
        QStringLiteral("asset:///GroupPasswordSheet.qml"), this);
    if (!m_sheet) return;
    if (auto* send = childOf<wm::rillwork::ActionItem>(m_sheet, "sendAction")) {
        connect(send, &wm::rillwork::ActionItem::triggered, this, &GroupPasswordSheet::enterButtonClicked);
        send->setEnabled(false);
    }
    connect(m_sheet.data(), &wm::rillwork::Sheet::closed, this, &GroupPasswordSheet::onSheetClosed);
    m_password = prv_addField("passwordContainer", "passwordInput");
    if (m_password) {
        connect(m_password.data(), &SmartTextField::textChanging, this, &GroupPasswordSheet::onPasswordChanging);
        if (m_password->input())
            connect(m_password->input(), &wm::rillwork::TextInputProperties::submitted, this,
                    &GroupPasswordSheet::onPasswordSubmitted);
    }
    if (m_setMode) {
        if (m_password)
            connect(m_password.data(), &SmartTextField::textChanged, this, &GroupPasswordSheet::onPasswordChanged);
        m_confirm = prv_addField("confirmPwdContainer", "confirmPasswordInput");
        if (m_confirm) {
            m_confirm->setEnabled(false);
            if (m_confirm->input()) m_confirm->input()->setSubmitKey(st_submitKey);
            connect(m_confirm.data(), &SmartTextField::textChanging, this,
                    &GroupPasswordSheet::onConfirmPasswordChanging);
            if (m_confirm->input())
                connect(m_confirm->input(), &wm::rillwork::TextInputProperties::submitted, this,
                        &GroupPasswordSheet::onConfirmPasswordSubmitted);
        }
    } else if (m_password && m_password->input()) {
        m_password->input()->setSubmitKey(st_submitKey);
    }
    m_sheet->open();
    if (m_password) m_password->requestFocus();
    new iface::ObservableMonitor([this] { prv_refreshTexts(); }, this);
}

GroupPasswordSheet::~GroupPasswordSheet() {
    if (m_groupManager)
        disconnect(m_groupManager.data(), &pav::GroupManager::groupAddAdminResponse, this,
                   &GroupPasswordSheet::adminResponseReceived);
    if (m_sheet) {
        m_sheet->disconnect(this);
        if (m_sheet->isOpened()) m_sheet->close();
    }
    onSheetClosed();
}

SmartTextField* GroupPasswordSheet::prv_addField(const char* containerName, const char* objectName) {
    auto* container = childOf<wm::rillwork::Container>(m_sheet, containerName);
    if (!container) return nullptr;
    auto* field = new SmartTextField([](const QString&) { return false; }, textBounds::groupPassword, container);
    container->add(field);
    field->setInputMode(st_passwordInputMode);
    if (field->input()) field->input()->setFlags(st_inputFlags);
    field->setObjectName(QLatin1String(objectName));
    return field;
}

void GroupPasswordSheet::prv_refreshTexts() {
    if (m_groupManager) m_group = m_groupManager->group(m_groupUri);
    LocaleManager::trackLocale();
    if (!m_sheet) return;
    if (auto* title = childOf<wm::rillwork::TitleBar>(m_sheet, "titleBar"))
        title->setTitle(!m_setMode                            ? tr("Password")
                        : m_group.canRequestAdminByPassword() ? tr("Change")
                                                              : tr("Create"));
    if (auto* send = childOf<wm::rillwork::ActionItem>(m_sheet, "sendAction"))
        send->setTitle(m_setMode ? tr("Save") : tr("Enter"));
    if (auto* label = childOf<wm::rillwork::Label>(m_sheet, "passwordLabel"))
        label->setText(tr("Administration Password"));
    // A field with no hint reads as nothing to fill in.
    if (m_password) m_password->setHintText(m_setMode ? tr("Must be at least 4 characters") : tr("Enter the password"));
    if (auto* label = childOf<wm::rillwork::Label>(m_sheet, "confirmPasswordLabel")) {
        if (m_setMode) label->setText(tr("Confirm Password"));
        label->setVisible(m_setMode);
    }
    if (m_confirm) {
        m_confirm->setHintText(tr("Retype the password"));
        m_confirm->setVisible(true);
    }
    if (auto* label = childOf<wm::rillwork::Label>(m_sheet, "aboutPasswordLabel")) label->setVisible(m_setMode);
}

void GroupPasswordSheet::onPasswordChanging(QString textContent) {
    showRedBorder(m_password, false);
    if (auto* send = childOf<wm::rillwork::ActionItem>(m_sheet, "sendAction")) send->setEnabled(!textContent.isEmpty());
    if (m_setMode && m_confirm) m_confirm->setEnabled(textContent.size() >= st_minLength);
}

void GroupPasswordSheet::onConfirmPasswordChanging(QString) { showRedBorder(m_confirm, false); }

void GroupPasswordSheet::onPasswordChanged(QString textContent) {
    if (textContent.size() < st_minLength && m_confirm && m_confirm->isFocused()) {
        showRedBorder(m_password, true);
        prv_toast(tr("Password is too short"), wm::system::SystemUiPosition::TopCenter);
    }
}

bool GroupPasswordSheet::prv_validate() {
    if (!m_password) return false;
    showRedBorder(m_password, false);
    const QString password = m_password->text();
    // An empty password is never sent, whichever control asked.
    if (password.isEmpty()) return false;
    if (!m_setMode) return true;
    if (password.size() < st_minLength) {
        showRedBorder(m_password, true);
        prv_toast(tr("Password is too short"), wm::system::SystemUiPosition::TopCenter);
        return false;
    }
    if (!m_confirm || m_confirm->text() != password) {
        showRedBorder(m_confirm, true);
        prv_toast(tr("Passwords don't match"), wm::system::SystemUiPosition::MiddleCenter);
        return false;
    }
    return true;
}

void GroupPasswordSheet::enterButtonClicked() {
    PAV_USER_EVENT("enterButtonClicked");
    if (!prv_validate() || !m_groupManager) return;
    if (m_setMode) {
        const bool hadPassword = m_group.canRequestAdminByPassword();
        m_groupManager->setAdminPassword(m_groupUri, m_password->text());
        emit passwordAccepted(hadPassword);
        if (m_sheet && m_sheet->isOpened()) m_sheet->close();
        return;
    }
    m_groupManager->requestAdminByPassword(pav::GroupAdminRequestByPassword(m_groupUri, m_password->text(), m_cookie));
}

void GroupPasswordSheet::onPasswordSubmitted() {
    if (m_setMode) return;
    if (m_password) m_password->loseFocus();
    enterButtonClicked();
}

void GroupPasswordSheet::onConfirmPasswordSubmitted() {
    if (m_confirm) m_confirm->loseFocus();
    enterButtonClicked();
}

void GroupPasswordSheet::adminResponseReceived(QString cookie, bool accepted) {
    if (cookie != m_cookie) return;
    if (accepted) {
        if (m_sheet && m_sheet->isOpened()) m_sheet->close();
        // The member was in the group already: what changed is the rights.
        const QString name = m_groupManager ? m_groupManager->group(m_groupUri).name() : m_group.name();
        prv_toast(tr("You are now an administrator of %1.").arg(name), wm::system::SystemUiPosition::MiddleCenter);
        return;
    }
    showRedBorder(m_password, true);
    prv_toast(tr("Password incorrect"), wm::system::SystemUiPosition::MiddleCenter);
}

void GroupPasswordSheet::onSheetClosed() {
    // The typed passwords go with the sheet: nothing reacts to the clearing.
    for (SmartTextField* field : {m_password.data(), m_confirm.data()}) {
        if (!field) continue;
        field->disconnect(this);
        if (field->input()) field->input()->disconnect(this);
        field->setText(QString());
    }
}

void GroupPasswordSheet::prv_toast(const QString& text, int position) {
    if (m_activityContext)
        m_activityContext->showSystemToast(text, QUrl(), wm::system::SystemUiPosition::Type(position));
}

}  // namespace pavui

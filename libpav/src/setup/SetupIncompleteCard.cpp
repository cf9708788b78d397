#include "pavui/setup/SetupIncompleteCard.h"

#include "pav/Log.h"
#include "pavui/QmlDocumentMgr.h"
#include "pavui/setup/setupInvoke.h"
#include "platform/rillwork/Buttons.h"
#include "platform/rillwork/Page.h"
#include "platform/system/InvokeManager.h"

namespace pavui {

namespace {

void prv_finishCard(const char* reason) {
    wm::system::CardDoneMessage message;
    message.setReason(QString::fromLatin1(reason));
    wm::system::InvokeManager().sendCardDone(message);
}

}  // namespace

wm::rillwork::Page* SetupIncompleteCard::create() {
    wm::rillwork::Page* page = QmlDocumentMgr::instance()->createRootObject<wm::rillwork::Page>(
        QStringLiteral("asset:///SetupIncompleteCard.qml"));
    if (page) new SetupIncompleteCard(page);
    return page;
}

SetupIncompleteCard::SetupIncompleteCard(wm::rillwork::Page* page) : QObject(page) {
    using wm::rillwork::Button;
    if (auto* exit = page->findChild<Button*>(QStringLiteral("Exit")))
        connect(exit, &Button::clicked, this, &SetupIncompleteCard::onCancelClicked);
    if (auto* go = page->findChild<Button*>(QStringLiteral("Continue")))
        connect(go, &Button::clicked, this, &SetupIncompleteCard::onContinueClicked);
}

void SetupIncompleteCard::onContinueClicked() {
    PAV_USER_EVENT("continueClicked");
    setupInvoke("sys.pav", "wm.action.SETUP");
    prv_finishCard("PAV has not been setup, discard the card invocation and launch the full PAV client");
    emit finished();
}

void SetupIncompleteCard::onCancelClicked() {
    PAV_USER_EVENT("cancelClicked");
    prv_finishCard("PAV has not been setup, and user doesn't want to perform setup at this moment.");
    emit finished();
}

}  // namespace pavui

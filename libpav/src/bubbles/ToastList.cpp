#include "pavui/bubbles/ToastList.h"

#include "iface/ObservableListImplFunctorAdapter.h"
#include "pav/CoreNotices.h"
#include "pav/PAVServices.h"
#include "pavui/AllServices.h"
#include "pavui/bubbles/ToastElement.h"
#include "platform/rillwork/Layouts.h"

namespace pavui {

ToastList::ToastList(const QString& conversationUri, QSharedPointer<AllServices> services)
    : m_conversationUri(conversationUri), m_services(std::move(services)), m_model(new ToastDataModel(m_services)) {
    m_adapter = new iface::ObservableListImplFunctorAdapter(
        m_model.data(), [this](int i) { prv_itemAdded(i); }, [this](int i) { prv_itemUpdated(i); },
        [this](int i) { prv_itemRemoved(i); }, [](const iface::ObservableListBase::Mapper&) {}, this);
    auto* layout = new wm::rillwork::StackLayout;
    layout->setOrientation(0);
    setLayout(layout);
    if (const QSharedPointer<pav::PAVServices> pav = m_services ? m_services->pavServices() : nullptr)
        connect(pav->coreNotices().data(), &pav::CoreNotices::messageArrived, this, &ToastList::onMessageArrived);
}

ToastList::~ToastList() { m_adapter->detach(); }

void ToastList::onMessageArrived(QString conversationUri) {
    if (conversationUri != m_conversationUri) m_model->add(conversationUri);
}

void ToastList::prv_itemAdded(int index) {
    auto* toast = new ToastElement(m_services, m_model->at(index));
    connect(toast, &ToastElement::triggered, this, &ToastList::onToastTriggered);
    connect(toast, &ToastElement::dismissed, this, &ToastList::onToastDismissed);
    add(toast);
}

void ToastList::prv_itemUpdated(int index) {
    if (auto* toast = qobject_cast<ToastElement*>(at(index))) toast->setConversation(m_model->at(index));
}

void ToastList::prv_itemRemoved(int index) {
    wm::rillwork::Control* control = at(index);
    if (!control) return;
    remove(control);
    control->setParent(nullptr);
    // The toast may be the sender of the dismissal that got here.
    control->deleteLater();
}

void ToastList::onToastTriggered(QString id) { emit conversationClicked(id); }

void ToastList::onToastDismissed(QString id) { m_model->remove(id); }

}  // namespace pavui

// The invitation screens over the whole services bundle on a scripted core: a screen pushed on a
// navigation pane of its own, the core's contact invitation list, and what the screen left behind
// (its dialogs, its toast, whether it popped).
#ifndef LIBPAV_TESTS_INVITATIONSCREENSSUPPORT_H
#define LIBPAV_TESTS_INVITATIONSCREENSSUPPORT_H

#include "ContactsUiSupport.h"
#include "NavigationSupport.h"

#include "pavui/ActivityContext.h"
#include "pavui/NavigationContext.h"
#include "platform/rillwork/Dialogs.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"
#include "platform/system/SystemToast.h"
#include "testing/Pictures.h"

#include <QtCore/QPointer>

#include <memory>

namespace pavui::test {

class InvitationScreenTest : public ContactsUiTest {
protected:
    void releaseHeld() override {
        ContactsUiTest::releaseHeld();
        m_pane.reset();
        pavtest::turnAndDelete();
        m_navigation.reset();
        m_context.reset();
    }

    // A contact invitation as the core lists it: received, new and unread unless fields say otherwise.
    static QJsonObject pendingContact(const QString& id, const QString& userUri, const QJsonObject& fields = {}) {
        QJsonObject record{{"id", id},         {"userUri", userUri},        {"incoming", true}, {"status", "New"},
                           {"greeting", "Hi"}, {"timestamp", "1700000000"}, {"read", false}};
        for (auto it = fields.begin(); it != fields.end(); ++it) record[it.key()] = it.value();
        return record;
    }
    // The whole list "pendingContact".
    void pendingContacts(const QList<QJsonObject>& records) {
        QJsonArray elements;
        for (const QJsonObject& r : records) elements.append(r);
        deliver(R"({"listAll":{"type":"pendingContact"}})");
        deliver(QString(R"({"listChunk":{"type":"pendingContact","elements":%1,"last":true}})").arg(compact(elements)));
        iface::testing::turnLoop();
    }
    void changePendingContact(const QJsonObject& record) {
        deliver(QString(R"({"listChange":{"type":"pendingContact","elements":[%1]}})").arg(compact(record)));
        iface::testing::turnLoop();
    }

    // The requests since the last call, each with its members in name order.
    QStringList sentRequests() {
        QStringList sorted;
        for (const QString& request : requests())
            sorted << QString::fromUtf8(QJsonDocument::fromJson(request.toUtf8()).toJson(QJsonDocument::Compact));
        return sorted;
    }
    QStringList sentGroupRequests() {
        QStringList sorted;
        for (const QString& request : groupRequests())
            sorted << QString::fromUtf8(QJsonDocument::fromJson(request.toUtf8()).toJson(QJsonDocument::Compact));
        return sorted;
    }

    // Answers the PIN lookups asked for so far: each PIN (any case) with its owner.
    void answerPins(const QMap<QString, QString>& owners) {
        QString cookie;
        for (const QString& request : allRequests())
            if (body(request)["type"].toString() == "pinToUser") cookie = body(request)["cookie"].toString();
        ASSERT_FALSE(cookie.isEmpty());
        QJsonArray elements;
        for (auto it = owners.begin(); it != owners.end(); ++it)
            elements.append(QJsonObject{{"pin", it.key().toLower()}, {"userUri", it.value()}});
        deliver(QString(R"({"listElements":{"type":"pinToUser","cookie":"%1"}})").arg(cookie));
        deliver(QString(R"({"listChunk":{"type":"pinToUser","elements":%1,"last":true}})").arg(compact(elements)));
        iface::testing::turnLoop();
    }

    // Pushes the screen as the pane's only page.
    template <class A>
    A* show(A* activity) {
        m_shown = activity;
        EXPECT_NE(activity->page(), nullptr);
        m_navigation->push(activity, true);
        iface::testing::turnLoop();
        return activity;
    }
    // True once the shown screen has popped and gone.
    bool popped() {
        pavtest::turnAndDelete();
        return m_shown.isNull() && m_pane->count() == 0;
    }
    wm::rillwork::Page* page() const { return m_shown ? m_shown->page() : nullptr; }
    QVariant property(const char* name) const { return page() ? page()->property(name) : QVariant(); }
    template <class T = QObject>
    T* find(const char* name) const {
        return page() ? page()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    QString toast() const { return m_context->currentToast() ? m_context->currentToast()->body() : QString(); }
    // The dialog on screen, or null.
    static wm::rillwork::Dialog* openDialog() {
        const QList<wm::rillwork::AbstractDialog*> open = wm::rillwork::AbstractDialog::openSheets();
        return open.isEmpty() ? nullptr : qobject_cast<wm::rillwork::Dialog*>(open.last());
    }

    // Answers the stream request of that kind whose key field holds the value with a 12×10 PNG;
    // false when no such request was written.
    bool answerPictureStream(const char* requestKind, const char* key, const QString& value) {
        QString streamId;
        for (const QString& request : requests())
            if (kind(request) == requestKind && body(request)[key] == value)
                streamId = body(request)["streamId"].toString();
        if (streamId.isEmpty()) return false;
        const QByteArray png =
            QByteArray::fromStdString(pav::testing::encodePicture(pav::testing::makePicture(12, 10), "png"));
        deliver(QString(R"({"stream":{"id":"%1","value":"%2","last":true}})")
                    .arg(streamId, QString::fromLatin1(png.toBase64())));
        return true;
    }

    std::unique_ptr<wm::rillwork::NavigationPane> m_pane{new wm::rillwork::NavigationPane};
    SpNavigationContext m_navigation{new NavigationContext(m_pane.get())};
    SpActivityContext m_context{new ActivityContext};
    QPointer<Activity> m_shown;
};

}  // namespace pavui::test

#endif

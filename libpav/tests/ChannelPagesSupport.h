// The channel pages over the whole services bundle on a scripted core: the core's channel lists
// and records are delivered as it sends them, toasts shown by a test are finished at its end.
#ifndef LIBPAV_TESTS_CHANNELPAGESSUPPORT_H
#define LIBPAV_TESTS_CHANNELPAGESSUPPORT_H

#include "ContactsUiSupport.h"

#include "iface/ObservableMonitor.h"
#include "libpav/tests/ShownToasts.h"
#include "pav/ChannelManager.h"
#include "platform/rillwork/Actions.h"
#include "platform/rillwork/Page.h"
#include "platform/system/Clipboard.h"
#include "platform/system/SystemToast.h"

namespace pavui::test {

class ChannelPagesTest : public ContactsUiTest {
protected:
    void TearDown() override {
        m_watched.clear();
        pavtest::finishShownToasts();
        ContactsUiTest::TearDown();
    }
    pav::ChannelManager& channels() { return *m_services->pavServices()->channelManager(); }

    // The user's channels: their URIs as the list "localChannel", then their records.
    void localChannels(const QList<QJsonObject>& records) {
        QStringList uris;
        for (const QJsonObject& r : records) uris << r.value("uri").toString();
        const pav::ChannelManager::Channels all = channels().channelList();
        all.size();
        uriList("localChannel", uris);
        for (int i = 0; i < all.size(); ++i) all.at(i);
        answerChannels(records);
    }
    // Answers every look-up of channel records asked since the last call with these records.
    void answerChannels(const QList<QJsonObject>& records) {
        iface::testing::turnLoop();
        for (const QString& request : allRequests()) {
            if (kind(request) != "requestListElements" || body(request)["type"].toString() != "channel") continue;
            QJsonArray elements;
            for (const QJsonObject& c : records) elements.append(c);
            const QString cookie = body(request)["cookie"].toString();
            deliver(QString(R"({"listElements":{"type":"channel","cookie":"%1"}})").arg(cookie));
            deliver(QString(R"({"listChunk":{"type":"channel","last":true,"elements":%1}})").arg(compact(elements)));
        }
        iface::testing::turnLoop();
    }
    // Reads the channel (asking the core for it, the record kept while the test runs) and answers
    // with the record.
    void knownChannel(const QJsonObject& record) {
        const QString uri = record.value("uri").toString();
        m_watched << iface::ObservableMonitor::createShared([this, uri] { channels().channel(uri); },
                                                            QStringLiteral("watchedChannel"), true);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                if (channels().channel(uri).uri() == uri) return true;
                answerChannels({record});
                return false;
            },
            5000))
            << uri.toStdString();
    }
    void changeChannel(const QJsonObject& record) {
        deliver(QString(R"({"listChange":{"type":"channel","elements":[%1]}})").arg(compact(record)));
        iface::testing::turnLoop();
    }
    static QString clipboard() { return QString::fromUtf8(wm::system::Clipboard().value("text/plain")); }
    static QStringList toasts() {
        QStringList bodies;
        for (wm::system::SystemToast* toast : wm::system::SystemToast::shownToasts()) bodies << toast->body();
        return bodies;
    }
    // The titles of the actions the page offers, in their order.
    static QStringList offered(const wm::rillwork::Page* page) {
        QStringList titles;
        for (int i = 0; page && i < page->actionCount(); ++i)
            if (page->actionAt(i)) titles << page->actionAt(i)->title();
        return titles;
    }

    QList<QSharedPointer<iface::ObservableMonitor>> m_watched;
};

}  // namespace pavui::test

#endif

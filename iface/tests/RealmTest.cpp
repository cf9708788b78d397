#include "support.h"

#include "iface/QApplicationRealm.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace iface {
namespace {

using testing::LogCapture;
using testing::turnLoop;

TEST(Realm, PriorityWorkRunsBeforeTheNextOrdinaryFunctor) {
    QApplicationRealm realm;
    QObject context;
    QStringList order;
    realm.post({&context, [&] {
                    order << "A";
                    realm.postPriority({&context, [&] { order << "P"; }});
                }});
    realm.post({&context, [&] { order << "B"; }});
    realm.post({&context, [&] { order << "C"; }});
    EXPECT_TRUE(order.isEmpty());  // never inside the caller's stack
    turnLoop();
    EXPECT_EQ(order, QStringList({"A", "P", "B", "C"}));
}

TEST(Realm, TenPriorityPostsScheduleOneExecute) {
    QApplicationRealm realm;
    QObject context;
    int queued = 0;
    QObject::connect(&realm, &QApplicationRealm::itemQueued, [&] { ++queued; });
    QList<int> ran;
    for (int i = 0; i < 10; ++i) realm.postPriority({&context, [&ran, i] { ran << i; }});
    EXPECT_EQ(queued, 1);
    turnLoop();
    EXPECT_EQ(ran, QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(Realm, OrdinaryPostedFromOrdinaryRunsAfterTheBatch) {
    QApplicationRealm realm;
    QObject context;
    int queued = 0;
    QObject::connect(&realm, &QApplicationRealm::itemQueued, [&] { ++queued; });
    QStringList order;
    realm.post({&context, [&] {
                    order << "A";
                    realm.post({&context, [&] { order << "D"; }});
                }});
    realm.post({&context, [&] { order << "B"; }});
    turnLoop();
    EXPECT_EQ(order, QStringList({"A", "B", "D"}));
    EXPECT_EQ(queued, 1);
}

TEST(Realm, DeadOrMissingContextNeverRuns) {
    QApplicationRealm realm;
    int ran = 0;
    auto* context = new QObject;
    realm.post({context, [&] { ++ran; }});
    realm.postPriority({context, [&] { ++ran; }});
    realm.post({nullptr, [&] { ++ran; }});
    realm.post({context, boost::function<void()>()});
    delete context;
    turnLoop();
    EXPECT_EQ(ran, 0);
}

TEST(Realm, ThrowingFunctorLeavesTheRealmRunning) {
    QApplicationRealm realm;
    QObject context;
    QStringList order;
    LogCapture log;
    realm.post({&context, [] { throw std::runtime_error("boom"); }});
    realm.post({&context, [&] { order << "after"; }});
    turnLoop();
    EXPECT_EQ(order, QStringList({"after"}));
    realm.post({&context, [&] { order << "later"; }});
    turnLoop();
    EXPECT_EQ(order, QStringList({"after", "later"}));
    ASSERT_FALSE(log.lines.isEmpty());
    EXPECT_TRUE(log.lines.first().contains("boom"));
}

TEST(Realm, DefaultIsPerThreadAndSetReturnsThePrevious) {
    QSharedPointer<Realm> installed = Realm::getDefault();
    ASSERT_TRUE(installed);
    QSharedPointer<Realm> other(new QApplicationRealm);
    EXPECT_EQ(Realm::setDefault(other), installed);
    EXPECT_EQ(Realm::setDefault(other), other);
    EXPECT_EQ(Realm::setDefault(QSharedPointer<Realm>()), other);
    {
        LogCapture log;
        EXPECT_FALSE(Realm::getDefault());
        EXPECT_FALSE(Realm::getDefault());
        ASSERT_EQ(log.lines.size(), 2);
        EXPECT_EQ(log.lines[0],
                  "Realm[18]: Default realm is not set! If you see this message, please add this "
                  "line of code to application startup, after instantiating the Application object: "
                  "Realm::setDefault(QSharedPointer<Realm>(new QApplicationRealm()));");
    }
    Realm::setDefault(installed);
    EXPECT_STREQ(static_cast<QApplicationRealm*>(installed.data())->metaObject()->className(),
                 "iface::QApplicationRealm");
}

}  // namespace
}  // namespace iface

// The handlers of a pipe by message name: order, catch-all, and receivers that come and go while a
// message is dispatched.
#include "pav/EmptyJsonSource.h"
#include "pav/HandlerRegistry.h"

#include <gtest/gtest.h>

#include <QtCore/QObject>

#include <memory>

namespace pav {
namespace {

class HandlerRegistryTest : public ::testing::Test {
protected:
    // Subscribes the receiver under the name; each call notes the label.
    void listen(QObject* receiver, const QString& name, const QString& label, std::function<void()> also = {}) {
        m_registry.subscribe(receiver, name, [this, label, also](QObject*, const iface::JsonReaderAttribute&) {
            m_calls << label;
            if (also) also();
        });
    }
    QStringList dispatch(const QString& name) {
        m_calls.clear();
        const iface::JsonReaderNode root(&m_source);
        m_registry.dispatch(name, iface::JsonReaderAttribute(root, "m"));
        return m_calls;
    }

    HandlerRegistry m_registry;
    EmptyJsonSource m_source;
    QStringList m_calls;
    QObject m_a, m_b, m_c;
};

TEST_F(HandlerRegistryTest, NamedHandlersInOrderThenCatchAll) {
    listen(&m_c, "", "all");
    listen(&m_a, "m", "a");
    listen(&m_b, "m", "b");
    listen(&m_a, "m", "a again");
    EXPECT_EQ(dispatch("m"), QStringList({"a", "b", "a again", "all"}));
    EXPECT_EQ(dispatch("other"), QStringList({"all"}));
    EXPECT_EQ(dispatch(""), QStringList({"all"}));
    m_registry.unsubscribe(&m_a);
    EXPECT_EQ(dispatch("m"), QStringList({"b", "all"}));
    m_registry.unsubscribe(&m_a);
    m_registry.unsubscribe(&m_c);
    EXPECT_EQ(dispatch("m"), QStringList({"b"}));
}

TEST_F(HandlerRegistryTest, ReceiversChangingDuringADispatch) {
    auto late = std::make_unique<QObject>();
    QObject added;
    listen(&m_a, "m", "a", [&] {
        listen(&added, "m", "added");
        m_registry.unsubscribe(&m_b);
        late.reset();
    });
    listen(&m_b, "m", "b");
    listen(late.get(), "m", "late");
    listen(&m_c, "m", "c");
    // b unsubscribed and late destroyed meanwhile: skipped; added hears the next message.
    EXPECT_EQ(dispatch("m"), QStringList({"a", "c"}));
    m_registry.unsubscribe(&m_a);
    EXPECT_EQ(dispatch("m"), QStringList({"c", "added"}));
    m_registry.unsubscribe(&added);
}

TEST_F(HandlerRegistryTest, DestroyedReceiversAreDroppedWithoutUnsubscribing) {
    auto gone = std::make_unique<QObject>();
    listen(gone.get(), "m", "gone");
    listen(gone.get(), "n", "gone");
    listen(&m_a, "m", "a");
    gone.reset();
    EXPECT_EQ(dispatch("m"), QStringList({"a"}));
    EXPECT_EQ(dispatch("n"), QStringList());
    // A new receiver, possibly at the same address, is unaffected by what the old one left.
    auto next = std::make_unique<QObject>();
    listen(next.get(), "m", "next");
    EXPECT_EQ(dispatch("m"), QStringList({"a", "next"}));
    m_registry.unsubscribe(next.get());
    EXPECT_EQ(dispatch("m"), QStringList({"a"}));
}

}  // namespace
}  // namespace pav

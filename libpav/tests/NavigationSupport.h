// Shared by the navigation tests: activities that write what they are told into one event list, and a
// pane with its context whose leftovers go at the end of a test.
#ifndef LIBPAV_TESTS_NAVIGATIONSUPPORT_H
#define LIBPAV_TESTS_NAVIGATIONSUPPORT_H

#include "iface/tests/support.h"
#include "pavui/Activity.h"
#include "platform/rillwork/NavigationPane.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtCore/QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace pavtest {

// "A shown", "A covered", "A finish".
class TestActivity : public pavui::Activity {
public:
    TestActivity(const QString& name, pavui::SpNavigationContext navigation, pavui::SpActivityContext activity,
                 QStringList* events)
        : pavui::Activity(std::move(navigation), std::move(activity)),
          m_page(new wm::rillwork::Page),
          m_events(events) {
        m_page->setObjectName(name);
    }
    // A page never pushed goes with its activity.
    ~TestActivity() override {
        if (m_page && !m_page->parent()) delete m_page.data();
    }

    wm::rillwork::Page* page() override { return m_page; }
    void onVisibilityChanged(bool visible) override { prv_note(visible ? "shown" : "covered"); }
    void onFinish() override { prv_note("finish"); }

private:
    void prv_note(const char* what) { m_events->append(m_page->objectName() + QLatin1Char(' ') + what); }

    QPointer<wm::rillwork::Page> m_page;
    QStringList* m_events;
};

// Deletions scheduled with deleteLater, and the zero timers of the next turns.
inline void turnAndDelete() {
    iface::testing::turnLoop();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class NavigationFixture : public ::testing::Test {
protected:
    NavigationFixture()
        : m_pane(new wm::rillwork::NavigationPane), m_context(new pavui::NavigationContext(m_pane.get())) {}
    ~NavigationFixture() override {
        m_pane.reset();
        for (const QPointer<TestActivity>& activity : m_made) delete activity.data();
        turnAndDelete();
    }

    TestActivity* make(const QString& name, pavui::SpActivityContext activityContext = {}) {
        auto* activity = new TestActivity(name, m_context, std::move(activityContext), &m_events);
        m_made.append(activity);
        return activity;
    }
    // The names of the pane's pages, bottom first.
    QStringList stack() const {
        QStringList names;
        for (int i = 0; i < m_pane->count(); ++i) names << m_pane->at(i)->objectName();
        return names;
    }
    QStringList takeEvents() { return std::exchange(m_events, QStringList()); }

    std::unique_ptr<wm::rillwork::NavigationPane> m_pane;
    pavui::SpNavigationContext m_context;
    QStringList m_events;
    QList<QPointer<TestActivity>> m_made;
};

}  // namespace pavtest

#endif

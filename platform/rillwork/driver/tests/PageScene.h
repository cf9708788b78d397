// Test helper: a page on a navigation pane as the application's scene, for the renderer's tests.
#ifndef WM_RILLWORK_DRIVER_TESTS_PAGESCENE_H
#define WM_RILLWORK_DRIVER_TESTS_PAGESCENE_H

#include "platform/rillwork/Application.h"
#include "platform/rillwork/NavigationPane.h"
#include "platform/rillwork/Page.h"

#include <gtest/gtest.h>

namespace wm::rillwork::tests {

class PageScene : public ::testing::Test {
protected:
    void SetUp() override {
        m_pane = new NavigationPane;
        m_page = new Page;
        m_pane->push(m_page);
        Application::instance()->setScene(m_pane);
    }
    void TearDown() override {
        Application::instance()->setScene(nullptr);
        delete m_pane;
    }

    NavigationPane* m_pane = nullptr;
    Page* m_page = nullptr;
};

}  // namespace wm::rillwork::tests

#endif

// Test helper: what a reader sees of a pane, as the scene renderer draws it: every text drawn, in
// drawing order and without markup; a list's texts gathered with each of its rows scrolled into view.
#ifndef PAV_LIBPAV_TESTS_LIVE_DRAWNTEXTS_H
#define PAV_LIBPAV_TESTS_LIVE_DRAWNTEXTS_H

#include "platform/rillwork/Application.h"
#include "platform/rillwork/DataModel.h"
#include "platform/rillwork/ListView.h"
#include "platform/rillwork/driver/SceneRenderer.h"

#include <QtCore/QStringList>

namespace pav::test {

// The pane as the application's scene while one render lasts.
class DrawnScene {
public:
    explicit DrawnScene(wm::rillwork::AbstractPane* pane) : m_before(wm::rillwork::Application::instance()->scene()) {
        wm::rillwork::Application::instance()->setScene(pane);
    }
    ~DrawnScene() { wm::rillwork::Application::instance()->setScene(m_before); }
    DrawnScene(const DrawnScene&) = delete;
    DrawnScene& operator=(const DrawnScene&) = delete;

    // Every text the renderer drew, each once.
    QStringList texts() {
        m_renderer.render();
        QStringList out;
        for (const wm::rillwork::detail::DrawnItem& item : m_renderer.items())
            if (item.kind == wm::rillwork::detail::DrawnItem::Text && !item.shown.isEmpty() &&
                !out.contains(item.shown))
                out << item.shown;
        return out;
    }
    // texts() with each top-level row of the list scrolled into view in turn, then the list back at
    // its top.
    QStringList listTexts(wm::rillwork::ListView* list) {
        QStringList out = texts();
        const int rows = list && list->dataModel() ? list->dataModel()->childCount({}) : 0;
        for (int i = 0; i < rows; ++i) {
            list->scrollToItem({i}, wm::rillwork::ScrollAnimation::None);
            for (const QString& text : texts())
                if (!out.contains(text)) out << text;
        }
        if (list) list->scrollToPosition(wm::rillwork::ScrollPosition::Beginning, wm::rillwork::ScrollAnimation::None);
        return out;
    }
    // What the renderer found wrong in its last render.
    QStringList faults() const { return m_renderer.faults(); }
    wm::rillwork::SceneRenderer& renderer() { return m_renderer; }

private:
    wm::rillwork::AbstractPane* m_before;
    wm::rillwork::SceneRenderer m_renderer;
};

}  // namespace pav::test

#endif

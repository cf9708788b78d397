// Draws the application's visual tree into a phone-sized image: the active pane's top page with
// its title and action bar, the tab bar with its icons and markers (with more tabs than fit, a tab
// menu in its first slot for the rest, and the sidebar listing them all while it is open; for tabs
// kept off the bars, the tab menu on the first page's bar and the same sidebar), open
// sheets and dialogs above
// it, shown toasts where their position asks (top, middle, above the action bar), and the virtual
// keyboard while it shows, over the bottom of the frame (a page that makes room for it is drawn above
// it, as is a dialog; one that keeps its size goes under it, its content moved up under its title bar
// as far as the field being typed needs to show above it; a scroll view holding the field is scrolled
// to it first; the keyboard's keys type into its field), and the menu a long
// press opened over a text field. Controls are laid out as their documents ask (stacks, docks, sizes, margins,
// alignments, space quotas, visibility), moved by their translation and rotation, and drawn plainly from what they
// hold; no theme. Every render also checks what it drew (detail/SceneFaults.h), what a user could not do on it
// (detail/ControlFaults.h) and what it leaves a reader without (detail/ContentFaults.h). Needs a QGuiApplication for
// its fonts.
#ifndef WM_RILLWORK_SCENERENDERER_H
#define WM_RILLWORK_SCENERENDERER_H

#include "platform/rillwork/driver/detail/ScenePainter.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

namespace wm::rillwork {

class AbstractPane;
class ListView;
class Page;
class Tab;
class TabbedPane;

namespace detail {
class SceneLayout;
}

class SceneRenderer {
public:
    static constexpr int frameWidth = 720;
    static constexpr int frameHeight = 1280;
    static constexpr QRgb background = 0xffffffff;

    // The running application's scene; a blank frame when there is none.
    QImage render();
    // Renders and writes a PNG file, and beside it (NAME.layout.json for NAME.png) report(); the
    // error text, empty on success.
    QString save(QString const& path);

    // From the last render: where a control, list row, tab, action, page or dialog was drawn
    // (a null rectangle when it was not), and how many rows of a list were drawn.
    QRect rectOf(QObject const* node) const { return m_rects.value(node); }
    int drawnRows(ListView const* list) const { return m_rows.value(list, 0); }
    // From the last render: what a list showed of its rows, by their number in its walking order
    // (first > last when none), and whether its beginning and its end were in view.
    struct ListShown {
        int first = 0;
        int last = -1;
        bool beginning = false;
        bool end = false;
    };
    ListShown listShown(ListView const* list) const { return m_shown.value(list); }
    // Whether the list showed its end (its beginning when end is false).
    bool listShows(ListView const* list, bool end) const {
        ListShown const shown = listShown(list);
        return end ? shown.end : shown.beginning;
    }
    // From the last render: what the screen must not show, one line each naming the control.
    QStringList const& faults() const { return m_faults; }
    // From the last render: every control, text and image drawn, where, and the faults.
    QJsonObject report() const;
    // From the last render: what was drawn, in drawing order.
    QList<detail::DrawnItem> const& items() const { return m_items; }
    // The file save() writes the report to.
    static QString reportPath(QString const& picture);
    // From the last render: where the virtual keyboard lies, empty while it is down.
    QRect keyboardArea() const {
        return m_keyboard > 0 ? QRect(0, frameHeight - m_keyboard, frameWidth, m_keyboard) : QRect();
    }
    // The tabs that the tab bar shows of the pane's, in order: all that fit, the others in its
    // tab menu.
    static QList<Tab*> barTabs(TabbedPane const* tabs);

private:
    // Draws the scene once; tell: the lists hear what they showed.
    QImage prv_paint(bool tell);
    // Scrolls each scroll view asked to (ScrollView::bringIntoView) as little as shows what it is
    // to bring into view above the keyboard: of a recipients field the line typed on and its
    // completions; its top where it is taller than the view.
    void prv_bringIntoView();
    void prv_drawTabs(TabbedPane* tabs);
    void prv_drawTabMenu(TabbedPane* tabs, QList<Tab*> const& shown, QRect const& slot);
    void prv_drawTab(Tab* tab, QRect const& slot, bool active, int titlePixels, int descriptionPixels);
    // The tabs kept off the bars, as the open sidebar lists them over the frame.
    void prv_drawSidebar(TabbedPane* tabs, QRect const& frame);
    void prv_drawPane(AbstractPane* pane, QRect const& rect);
    void prv_drawPage(Page* page, QRect const& rect, bool back);
    QRect prv_drawTitleBar(Page* page, QRect const& rect);
    QRect prv_drawActionBar(Page* page, QRect const& rect, bool back);
    void prv_drawOverlays();
    void prv_drawSystemDialogs(int& layer);
    void prv_drawToasts(int layer);
    void prv_drawKeyboard(int layer);
    // The menu a long press opened over a text field (TextEditMenu.h).
    void prv_drawEditMenu(int layer);
    // An icon tinted with one colour (the tab bar's), or as it is.
    void prv_icon(QObject const* node, QRect const& rect, QUrl const& source, QColor const& tint = QColor());

    detail::ScenePainter* m_painter = nullptr;
    detail::SceneLayout* m_layout = nullptr;
    QHash<QObject const*, QRect> m_rects;
    QHash<ListView const*, int> m_rows;
    QHash<ListView const*, ListShown> m_shown;
    QList<detail::DrawnItem> m_items;
    QStringList m_faults;
    // Where the last drawn page's content starts under its title bar (or its top) and ends above
    // its action bar (or its bottom): toasts sit between.
    int m_ceiling = 0;
    int m_floor = frameHeight;
    // The virtual keyboard's height while it shows, else 0.
    int m_keyboard = 0;
    // The page whose content goes up for the field being typed under the keyboard, and by how much.
    Page* m_panned = nullptr;
    int m_pan = 0;
    // While a tab's pane is drawn, its tabbed pane when its tabs are in the sidebar.
    TabbedPane* m_sidebarTabs = nullptr;
};

}  // namespace wm::rillwork

#endif

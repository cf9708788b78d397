// Draws the application's visual tree into a phone-sized image: the active pane's top page with
// its title and action bar, the tab bar with its markers, open sheets and dialogs above it, shown
// toasts. Each control is drawn plainly from what it holds (texts, enabled state, image files,
// a list's rows); no theme. Needs a QGuiApplication for its fonts.
#ifndef WM_RILLWORK_SCENERENDERER_H
#define WM_RILLWORK_SCENERENDERER_H

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

class QBrush;
class QFont;
class QPainter;

namespace wm::rillwork {

class AbstractPane;
class Container;
class ListView;
class Page;

class SceneRenderer {
public:
    static constexpr int frameWidth = 720;
    static constexpr int frameHeight = 1280;
    static constexpr QRgb background = 0xffffffff;

    // The running application's scene; a blank frame when there is none.
    QImage render();
    // Renders and writes a PNG file; the error text, empty on success.
    QString save(QString const& path);

    // From the last render: where a control, list row, tab, action, page or dialog was drawn
    // (a null rectangle when it was not), and how many rows of a list were drawn.
    QRect rectOf(QObject const* node) const { return m_rects.value(node); }
    int drawnRows(ListView const* list) const { return m_rows.value(list, 0); }

private:
    int prv_height(QObject* node, int width);
    int prv_naturalWidth(QObject* node);
    void prv_draw(QObject* node, QRect const& rect);
    void prv_drawContainer(Container* container, QRect const& inner);
    void prv_drawList(ListView* list, QRect const& rect);
    void prv_drawPage(Page* page, QRect const& rect, bool back);
    void prv_drawPane(AbstractPane* pane, QRect const& rect);
    void prv_drawOverlays();
    void prv_text(QRect const& rect, QString const& text, QFont const& font, QColor const& color, int flags);
    void prv_box(QRect const& rect, QBrush const& fill, QColor const& border);

    QPainter* m_painter = nullptr;
    QHash<QObject const*, QRect> m_rects;
    QHash<ListView const*, int> m_rows;
};

}  // namespace wm::rillwork

#endif

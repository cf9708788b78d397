// Lays out and draws the visual tree as the documents ask: stacks (either way), docks, lists with
// their leading visual and rows, scroll views and every control, by one table of control kinds
// (SceneKinds.cpp): how tall a kind is at a width, how wide it wants to be, how it is drawn.
#ifndef WM_RILLWORK_DETAIL_SCENELAYOUT_H
#define WM_RILLWORK_DETAIL_SCENELAYOUT_H

#include "platform/rillwork/driver/detail/ListFaults.h"
#include "platform/rillwork/driver/detail/ScenePainter.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QRect>

#include <utility>

class QMetaObject;

namespace wm::rillwork {
class ListView;
}

namespace wm::rillwork::detail {

class SceneLayout;

// One kind of control: its height at a width, its natural width (-1: it takes the room it gets)
// and its drawing; whether it takes the room a stack leaves (lists, scroll views, what holds one).
struct ControlKind {
    QMetaObject const* type;
    int (*height)(SceneLayout& layout, QObject* node, int width);
    int (*width)(SceneLayout& layout, QObject* node);
    void (*draw)(SceneLayout& layout, QObject* node, QRect const& rect);
    bool (*fills)(SceneLayout& layout, QObject* node) = nullptr;
};

// The kind of a node: the table's entry of its class or of its nearest base in the table.
ControlKind const& kindOf(QObject const* node);

class SceneLayout {
public:
    explicit SceneLayout(ScenePainter& painter) : m_painter(painter) {}

    ScenePainter& painter() { return m_painter; }
    TextLook const& body() const { return m_body; }

    static bool hidden(QObject const* node);
    // The node is the ancestor or under it.
    static bool within(QObject const* node, QObject const* ancestor);
    // A row of a list or inside one; a list's leading visual is no row.
    static bool inRow(QObject const* node);
    // The page or dialog a control is shown on; null for none.
    static QObject const* screenOf(QObject const* node);
    // Size and margins from the control's own properties, then its kind.
    int height(QObject* node, int width);
    int width(QObject* node);
    bool fills(QObject* node);
    // Draws a shown node and remembers where; group as DrawnItem's.
    void draw(QObject* node, QRect const& rect, quintptr group = 0);

    // Where a node went on the frame; remember takes its layout rectangle, moved as what is drawn now.
    QRect rectOf(QObject const* node) const { return m_rects.value(node); }
    void remember(QObject const* node, QRect const& rect) { m_rects.insert(node, m_painter.mapped(rect)); }
    int drawnRows(ListView const* list) const { return m_rows.value(list, 0); }
    void setDrawnRows(ListView const* list, int rows) { m_rows.insert(list, rows); }
    // What a list showed (ListView::setShownRows): told the list once the whole scene is drawn, so
    // that no row it lets go of serves another while the scene is laid out.
    void noteShownRows(ListView* list, int first, int last, bool beginning, bool end);
    // What a list showed, as noted.
    struct Shown {
        // Null once the list is gone.
        QPointer<QObject> alive;
        ListView* list;
        int first;
        int last;
        bool beginning;
        bool end;
    };
    QList<Shown> const& shownRows() const { return m_shown; }
    // Tells each list drawn what it showed.
    void tellShownRows();
    // What each list's layout drew, for the lists' check.
    void notePicture(ListPicture picture) { m_pictures.append(std::move(picture)); }
    QList<ListPicture> const& pictures() const { return m_pictures; }
    QHash<QObject const*, QRect> const& rects() const { return m_rects; }
    QHash<ListView const*, int> const& rows() const { return m_rows; }

private:
    ScenePainter& m_painter;
    TextLook const m_body;
    QHash<QObject const*, QRect> m_rects;
    QHash<ListView const*, int> m_rows;
    QList<Shown> m_shown;
    QList<ListPicture> m_pictures;
    QHash<QPair<QObject const*, int>, int> m_heights;
};

}  // namespace wm::rillwork::detail

#endif

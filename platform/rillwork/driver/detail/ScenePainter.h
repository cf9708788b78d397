// What the scene renderer draws with: the painter, the fonts and colours of the plain look, texts
// (plain or rich, elided where they do not fit), images, and the record of every control, text and
// image drawn with where it went and how much of it shows, for the renderer's own check.
#ifndef WM_RILLWORK_DETAIL_SCENEPAINTER_H
#define WM_RILLWORK_DETAIL_SCENEPAINTER_H

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPair>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTransform>
#include <QUrl>
#include <QVector>

class QBrush;
class QPainter;

namespace wm::rillwork {
class TextStyle;
}

namespace wm::rillwork::detail {

namespace look {
QColor const ink(0x20, 0x20, 0x20);
QColor const grey(0x8a, 0x8a, 0x8a);
QColor const line(0xd0, 0xd0, 0xd0);
QColor const faint(0xec, 0xec, 0xec);
QColor const accent(0x1f, 0x6f, 0xd1);
QColor const disabledFill(0xe4, 0xe4, 0xe4);
QColor const bar(0x2b, 0x2b, 0x2b);
// Body text in pixels; a text style's font size code is a percentage of it.
constexpr int bodyPixels = 28;
QFont font(int pixels, bool bold = false);
}  // namespace look

// A rectangle of the size placed in another as the alignment flags (Qt's) say.
QRect aligned(QRect const& within, QSize const& size, int align);

// How a text is drawn: font, colour and its alignment flags (Qt's).
struct TextLook {
    QFont font = look::font(look::bodyPixels);
    QColor color = look::ink;
    int align = Qt::AlignLeft | Qt::AlignVCenter;

    // The look a control's text style asks for, from this one.
    TextLook styled(TextStyle const* style) const;
};

// A text as a control holds it: plain, or rich (a small HTML subset drawn styled).
struct SceneText {
    QString text;
    bool rich = false;

    // A control's text in its text format (Auto: rich when it looks like markup).
    static SceneText of(QString const& text, int format);
    bool isEmpty() const { return text.isEmpty(); }
    // What a reader sees, without markup.
    QString plain() const;
};

// One thing drawn, as the record keeps it.
struct DrawnItem {
    // A Row is a list row: its shown is a text of its data when the row drew no text at all.
    enum Kind { Control, Text, Image, Row };
    Kind kind = Control;
    QObject const* node = nullptr;
    // How the check names it: class, object name, its text.
    QString name;
    QRect rect;
    // Where its glyphs (texts) went.
    QRect ink;
    // The part of the frame its fixed ancestors leave visible (a scrolling one cuts nothing above or below).
    QRect visible;
    // The part of the frame all its ancestors leave visible, scrolling ones too: what is drawn.
    QRect clip;
    // Inside a list, a scroll view or a page, which may go on above and below the frame.
    bool scrolls = false;
    // Overlay level: 0 the page, each sheet, dialog and toast one more.
    int layer = 0;
    // A touch here goes on to what lies under it: the node takes none (its touch propagation), or
    // none of what a node above it holds does.
    bool passes = false;
    // Controls laid out side by side or one under another share a group: they must not overlap.
    quintptr group = 0;
    QString shown;
    // A Row that drew neither a text nor a picture.
    bool blank = false;
    bool elided = false;
    bool placeholder = false;
    // The local file an image names, when it names one.
    QString file;
    // What a tap on this part of a text opens (an active text's link).
    QUrl link;
};

class ScenePainter {
public:
    explicit ScenePainter(QPainter& painter);
    // The decoded images this picture did not draw go.
    ~ScenePainter();
    ScenePainter(ScenePainter const&) = delete;
    ScenePainter& operator=(ScenePainter const&) = delete;

    QPainter& painter() { return m_painter; }

    // Clips what follows to the rectangle; a scrolling one (lists, pages) lets content go on above and below.
    void pushClip(QRect const& rect, bool scrolls);
    void popClip();
    // Moves what follows (a node's translation and rotation): it is drawn, recorded and clipped
    // where it goes on the frame, while rectangles given stay those of the layout.
    void pushTransform(QTransform const& transform);
    void popTransform();
    // A layout rectangle where it goes on the frame (the bounds of a turned one).
    QRect mapped(QRect const& rect) const;
    // The part of the frame the clips leave visible, scrolling ones cutting nothing above or below.
    QRect visibleArea() const { return prv_visible(); }
    void setLayer(int layer) { m_layer = layer; }

    // Records a control drawn in a rectangle; group as DrawnItem's.
    void control(QObject const* node, QRect const& rect, quintptr group);
    // Records a list row drawn in a rectangle from the items recorded since first: when none was a
    // text, the text its data holds, if any, goes with it; when none was a text or a picture, it is
    // blank.
    void row(QObject const* node, QRect const& rect, int first, QVariant const& data);

    // Single-line width and the height for a width (wrapped when multiline).
    int textWidth(SceneText const& text, TextLook const& look) const;
    int textHeight(SceneText const& text, TextLook const& look, int width, bool multiline) const;
    // Draws the text into the rectangle (elided with "…" where it does not fit) and records it.
    void text(QObject const* node, QRect const& rect, SceneText const& text, TextLook const& look, bool multiline);
    void text(QObject const* node, QRect const& rect, QString const& plain, TextLook const& look) {
        text(node, rect, SceneText{plain, false}, look, false);
    }
    // The cursor of a plain text drawn into the rectangle as text() draws it: a line before the
    // character at the position.
    void caret(QRect const& rect, QString const& text, TextLook const& look, bool multiline, int position);
    // The part of a plain text that text() shows in the rectangle with the position in it, as a
    // field scrolls to its cursor: of a text of one line the characters around it that fit, of a
    // wrapped one the lines that fit, down to the position's; the whole text when it fits. The
    // position within the part in *at.
    QString around(QRect const& rect, QString const& text, TextLook const& look, bool multiline, int position,
                   int* at) const;
    // Records the links of a rich text drawn into the rectangle as text() draws it, each where its
    // words went (none while it is cut to fit).
    void links(QObject const* node, QRect const& rect, SceneText const& text, TextLook const& look, bool multiline);
    // Records a sign drawn in the rectangle (a chosen row's tick) as the text it reads as: like a
    // text, it must not be drawn over one.
    void sign(QObject const* node, QRect const& rect, QString const& reads);

    // The image a source names (asset or file URL); null when it names none or can't be read.
    QImage load(QUrl const& source);
    // The local file a source names, whether or not it exists.
    static QString fileOf(QUrl const& source);
    // The files whose decoded images are kept for the next picture (a test's hook).
    static QStringList keptImageFiles();
    // Draws the image into the rectangle: stretched (fill), fitted, filled (cropped) or at its own
    // size, centred; ".amd" images stretch by their corners. Records it.
    enum class Fit { Stretch, Fit, Cover, Natural, Corners };
    void image(QObject const* node, QRect const& rect, QImage const& image, Fit fit, QString const& file = QString());
    // A crossed box where an image that can't be shown goes. Records it.
    void placeholder(QObject const* node, QRect const& rect, QString const& file);
    // A rectangle with crisp one-pixel edges.
    void box(QRect const& rect, QBrush const& fill, QColor const& border);

    QList<DrawnItem> const& items() const { return m_items; }

private:
    QString prv_name(QObject const* node) const;
    QRect prv_visible() const;
    QRect prv_clip() const;
    bool prv_scrolling() const;
    void prv_record(DrawnItem item);
    // Draws plain or rich text in one line or wrapped; returns where the glyphs went and what shows.
    QPair<QRect, QString> prv_draw(QRect const& rect, SceneText const& text, TextLook const& look, bool multiline,
                                   bool& elided);

    QPainter& m_painter;
    // In frame coordinates.
    QVector<QPair<QRect, bool>> m_clips;
    // From layout to frame coordinates, with those it was pushed over.
    QTransform m_transform;
    QVector<QTransform> m_transforms;
    int m_layer = 0;
    QList<DrawnItem> m_items;
    QHash<QString, QImage> m_images;
    // This picture's number.
    quint64 m_picture;
};

}  // namespace wm::rillwork::detail

#endif

// Emoji as a phone draws them: each grapheme cluster that asks for an emoji's picture (one that is
// a picture by default, one with its variation selector, a sequence joined by zero-width joiners, a
// flag, a face with its skin tone, a keycap) comes whole from the colour emoji face. Left to the
// font's fallback, the text face draws the parts it has a glyph for (♀, ❤) in black and the
// sequence falls apart; the emoji face has no glyph for the variation selector itself, which must
// not split the sequence it belongs to either.
#ifndef WM_RILLWORK_DETAIL_EMOJITEXT_H
#define WM_RILLWORK_DETAIL_EMOJITEXT_H

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <QVector>

class QPainter;

namespace wm::rillwork::detail::emoji {

// Whether the text may hold an emoji at all: a quick look that saves the rest for plain texts.
bool mayHold(QString const& text);
// Where the text breaks into what a reader takes for one character each: its start, the start of
// each grapheme cluster (an emoji sequence whole) and its end.
QVector<int> bounds(QString const& text);

// The face emoji come from, at the font's size.
QFont face(QFont const& font);
// The text a layout wraps and measures in its stead: of its length, each emoji cluster one glyph of
// the emoji face wide (its first character, or an emoji and joiners that draw nothing), with the
// ranges that give those glyphs the emoji face.
QString standIn(QString const& text);
QVector<QTextLayout::FormatRange> formats(QString const& text, QFont const& font);

// One line of the text as it is drawn: its width in the font, and the line drawn as
// QPainter::drawText(rect, flags, line) would place it, answering the rectangle its glyphs take.
int advance(QString const& line, QFont const& font);
QRect draw(QPainter& painter, QRect const& rect, int flags, QString const& line, QFont const& font);
// The line cut at the right to the width with an ellipsis after it, at whole clusters only.
QString elided(QString const& line, QFont const& font, int width);

// The emoji clusters of a text: where each starts and how long it is.
struct Cluster {
    int start = 0;
    int length = 0;
};
QVector<Cluster> clusters(QString const& text);
// What the emoji face draws of a text: its emoji clusters without the variation selectors the face
// has no glyph for.
QString drawable(QString const& text, QVector<Cluster>* drawn = nullptr);

}  // namespace wm::rillwork::detail::emoji

#endif

// What a text's content flags make of it as the platform shows it: emoticon codes drawn as the
// faces they stand for, and active text (web addresses, e-mail addresses, phone numbers) drawn as
// links a tap opens.
#ifndef WM_RILLWORK_DETAIL_CONTENTTEXT_H
#define WM_RILLWORK_DETAIL_CONTENTTEXT_H

#include <QList>
#include <QString>
#include <QUrl>

namespace wm::rillwork::detail {

// Whether the flags (TextContentFlag) ask for emoticons, and for active text.
bool showsEmoticons(int flags);
bool showsActiveText(int flags);

// The text with each emoticon code it holds as its face; the codes without one stay.
QString withEmoticons(QString const& text);

// A link of a text: where it starts and how long it is, and what a tap on it opens.
struct TextLink {
    int start = 0;
    int length = 0;
    QUrl target;
};
QList<TextLink> linksIn(QString const& text);

// The text as rich text with its links marked, for the drawing (plain otherwise).
QString linkedHtml(QString const& text, QList<TextLink> const& links);

// What a plain text shows as the flags ask: its emoticons as faces, and as rich text with its links
// marked when it has links and the flags ask for them. Worked out once per text and flags, and kept
// while the frames draw the text: a frame draws, measures and lays out each text several times.
struct ShownContent {
    QString text;
    bool rich = false;
};
ShownContent shownContent(QString const& text, int flags);

}  // namespace wm::rillwork::detail

#endif

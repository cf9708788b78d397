// Label: stored text, format, style and content flags.
#ifndef WM_RILLWORK_LABEL_H
#define WM_RILLWORK_LABEL_H

#include "platform/rillwork/Control.h"

namespace wm::rillwork {

class TextStyle;

struct TextFormat {
    enum Type { Auto = 0, Plain = 1, Html = 2 };
};

// What the platform makes of a text's content [values ours]: links of its addresses (or none),
// faces of its emoticon codes (or none).
struct TextContentFlag {
    enum Type { ActiveText = 1, ActiveTextOff = 2, Emoticons = 4, EmoticonsOff = 8 };
};

// Content flags of a text (TextContentFlag).
class TextContentProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(int flags READ flags WRITE setFlags)
public:
    explicit TextContentProperties(QObject* parent = nullptr) : QObject(parent) {}
    RW_STORED(int, flags, setFlags, 0)
};

class Label : public Control {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText)
    Q_PROPERTY(bool multiline READ multiline WRITE setMultiline)
    Q_PROPERTY(int textFormat READ textFormat WRITE setTextFormat)
    Q_PROPERTY(wm::rillwork::TextStyle* textStyle READ textStyle CONSTANT)
    Q_PROPERTY(wm::rillwork::TextContentProperties* content READ content CONSTANT)
public:
    explicit Label(QObject* parent = nullptr);

    RW_STORED(QString, text, setText, QString())
    RW_STORED(bool, multiline, setMultiline, false)
    RW_STORED(int, textFormat, setTextFormat, TextFormat::Auto)

public:
    TextStyle* textStyle() const { return m_textStyle; }
    TextContentProperties* content() const { return m_content; }

private:
    TextStyle* m_textStyle;
    TextContentProperties* m_content;
};

}  // namespace wm::rillwork

#endif

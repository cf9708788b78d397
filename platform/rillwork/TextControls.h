// Text entry: AbstractTextControl with TextField and TextArea. type()/submit() are the test
// hooks that stand for the keyboard; a field taking the focus brings up the on-screen keyboard
// (VirtualKeyboard.h), a long press on it its menu (TextEditMenu.h).
#ifndef WM_RILLWORK_TEXTCONTROLS_H
#define WM_RILLWORK_TEXTCONTROLS_H

#include "platform/rillwork/Control.h"

namespace wm::rillwork {

class AbstractTextControl;
class TextContentProperties;
class TextStyle;

struct TextInputMode {
    enum Type { Default = 0, Text = 1, Chat = 2, Password = 3 };
};

// The key that ends an entry, as the keyboard labels its Enter [values ours but the callers' 6, 7, 8]:
// none set, no submitting, Send, Submit, Done.
struct SubmitKey {
    enum Type { Default = 0, None = 1, Send = 6, Submit = 7, Done = 8 };
};

class TextInputProperties : public QObject {
    Q_OBJECT
    Q_PROPERTY(int submitKey READ submitKey WRITE setSubmitKey)
    Q_PROPERTY(int flags READ flags WRITE setFlags)
public:
    explicit TextInputProperties(QObject* parent = nullptr) : QObject(parent) {}
    RW_STORED(int, submitKey, setSubmitKey, SubmitKey::Default)
    RW_STORED(int, flags, setFlags, 0)

public:
    // Whether Enter submits: in a text of one line unless no key submits; in one of several lines
    // only with a key of its own (else Enter breaks the line).
    bool submits(bool multiline) const;

signals:
    void submitted(wm::rillwork::AbstractTextControl* submitter);
};

// Where typing goes: the cursor, a position in the text (text set or typed leaves it at the end).
class TextEditor : public QObject {
    Q_OBJECT
    Q_PROPERTY(int cursorPosition READ cursorPosition WRITE setCursorPosition)
public:
    explicit TextEditor(QObject* parent = nullptr) : QObject(parent) {}
    RW_STORED(int, cursorPosition, setCursorPosition, 0)
};

// Rewrites what the user types [ours]: the control passes each typed text through its filter
// (text set from code is taken as it is).
class AbstractTextFilter : public QObject {
    Q_OBJECT
public:
    explicit AbstractTextFilter(QObject* parent = nullptr) : QObject(parent) {}
    virtual QString filter(QString const& typed) const { return typed; }
};

// Keeps the text on one line [ours]: typed line breaks are dropped.
class SingleLineTextFilter : public AbstractTextFilter {
    Q_OBJECT
public:
    explicit SingleLineTextFilter(QObject* parent = nullptr) : AbstractTextFilter(parent) {}
    QString filter(QString const& typed) const override;
};

class AbstractTextControl : public Control {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString hintText READ hintText WRITE setHintText)
    Q_PROPERTY(int textFormat READ textFormat WRITE setTextFormat)
    Q_PROPERTY(int inputMode READ inputMode WRITE setInputMode)
    Q_PROPERTY(bool focused READ isFocused)
    Q_PROPERTY(bool backgroundVisible READ backgroundVisible WRITE setBackgroundVisible)
    Q_PROPERTY(bool focusHighlightEnabled READ focusHighlightEnabled WRITE setFocusHighlightEnabled)
    Q_PROPERTY(wm::rillwork::TextInputProperties* input READ input CONSTANT)
    Q_PROPERTY(wm::rillwork::TextContentProperties* content READ content CONSTANT)
    Q_PROPERTY(wm::rillwork::TextEditor* editor READ editor CONSTANT)
    Q_PROPERTY(wm::rillwork::TextStyle* textStyle READ textStyle CONSTANT)
    Q_PROPERTY(wm::rillwork::AbstractTextFilter* textFilter READ textFilter WRITE setTextFilter)
public:
    explicit AbstractTextControl(QObject* parent = nullptr);

    QString text() const { return m_text; }
    // A set from code counts as an edit and a commit: textChanging, then textChanged.
    void setText(QString const& text);
    void resetText() { setText(QString()); }

    RW_STORED(QString, hintText, setHintText, QString())
    RW_STORED(int, textFormat, setTextFormat, 0)
    RW_STORED(int, inputMode, setInputMode, TextInputMode::Default)
    RW_STORED(bool, backgroundVisible, setBackgroundVisible, true)
    RW_STORED(bool, focusHighlightEnabled, setFocusHighlightEnabled, true)

public:
    TextInputProperties* input() const { return m_input; }
    TextContentProperties* content() const { return m_content; }
    TextEditor* editor() const { return m_editor; }
    TextStyle* textStyle() const { return m_style; }
    // Not owned.
    AbstractTextFilter* textFilter() const { return m_textFilter; }
    void setTextFilter(AbstractTextFilter* filter) { m_textFilter = filter; }

    // Test hooks: typing replaces the text with the filtered one and emits textChanging only (the
    // commit comes on focus loss or submit); submit() commits and emits input()->submitted(this).
    void type(QString const& text);
    void submit();
    // Keys: what one types goes in at the cursor, which moves on after it; Backspace takes the
    // character before the cursor; Enter submits where the submit key says so, else breaks the
    // line (true when it submitted).
    void insert(QString const& typed);
    void erase();
    bool pressEnter();
    // The cursor within the text, whatever was set.
    int cursor() const;
    // The clipboard's text (wm::system::Clipboard, "text/plain") put in at the cursor as typed
    // (through the filter; committed as typing is); false when it holds none.
    bool paste();
    bool canPaste() const;

signals:
    void textChanging(QString text);
    void textChanged(QString text);

protected:
    void pro_focusChanged(bool focused) override;

private:
    void prv_commit();

    QString m_text;
    QString m_committed;
    TextInputProperties* m_input;
    TextContentProperties* m_content;
    TextEditor* m_editor;
    TextStyle* m_style;
    QPointer<AbstractTextFilter> m_textFilter;
};

class TextField : public AbstractTextControl {
    Q_OBJECT
public:
    explicit TextField(QObject* parent = nullptr) : AbstractTextControl(parent) {}
};

class TextArea : public AbstractTextControl {
    Q_OBJECT
public:
    explicit TextArea(QObject* parent = nullptr) : AbstractTextControl(parent) {}
};

}  // namespace wm::rillwork

#endif

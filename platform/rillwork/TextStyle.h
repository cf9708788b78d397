// Text styles and the system's default styles: a style based on another takes its values.
#ifndef WM_RILLWORK_TEXTSTYLE_H
#define WM_RILLWORK_TEXTSTYLE_H

#include "platform/rillwork/Color.h"
#include "platform/rillwork/detail/props.h"

#include <QObject>
#include <QVariant>

namespace wm::rillwork {

struct FontSize {
    enum Type { XXSmall = 80, XSmall = 90, Small = 100, Medium = 110 };
};
struct FontWeight {
    enum Type { Normal = 1, Bold = 2, W100 = 5 };
};

class TextStyle : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariant base READ base WRITE setBase)
    Q_PROPERTY(QVariant color READ colorVariant WRITE setColorVariant)
    Q_PROPERTY(int fontSize READ fontSize WRITE setFontSize)
    Q_PROPERTY(int fontWeight READ fontWeight WRITE setFontWeight)
    Q_PROPERTY(int textAlign READ textAlign WRITE setTextAlign)
public:
    explicit TextStyle(QObject* parent = nullptr) : QObject(parent) {}

    RW_STORED(Color, color, setColor, Color())
    RW_STORED(int, fontSize, setFontSize, 0)
    RW_STORED(int, fontWeight, setFontWeight, 0)
    RW_STORED(int, textAlign, setTextAlign, 0)

public:
    QVariant base() const { return m_base; }
    // A style, or a system style by name ("TitleText", "BodyText", "SubtitleText"): its values
    // become this one's, which later sets change; any other base is kept and changes none.
    void setBase(QVariant const& base);
    void setBase(TextStyle const* style);

private:
    QVariant colorVariant() const { return QVariant::fromValue(m_color); }

    QVariant m_base;
    void setColorVariant(QVariant const& value) { m_color = value.value<Color>(); }
};

// The styles every text control starts from [name ours].
class SystemDefaults {
public:
    struct TextStyles {
        static TextStyle* titleText();
        static TextStyle* bodyText();
        static TextStyle* subtitleText();
    };
    struct Paints {
        static Color defaultTextPaint() { return Color::Black; }
    };
    static TextStyle* titleText() { return TextStyles::titleText(); }
    static TextStyle* bodyText() { return TextStyles::bodyText(); }
    static TextStyle* subtitleText() { return TextStyles::subtitleText(); }
    // The system style of that name; null for none.
    static TextStyle* textStyleNamed(QString const& name);
    static Color defaultTextPaint() { return Paints::defaultTextPaint(); }
};

}  // namespace wm::rillwork

#endif

// A colour value; stored only (nothing draws). Registered as metatype "Color" too.
#ifndef WM_RILLWORK_COLOR_H
#define WM_RILLWORK_COLOR_H

#include <QMetaType>

namespace wm::rillwork {

class Color {
public:
    Color() = default;
    static Color fromARGB(unsigned argb);
    static Color fromRGBA(float r, float g, float b, float a = 1.0f);

    static Color const White;
    static Color const Black;
    static Color const Red;
    // The platform's own blue.
    static Color const Blue;

    bool isValid() const { return m_valid; }
    unsigned argb() const { return m_argb; }
    bool operator==(Color const& other) const { return m_valid == other.m_valid && m_argb == other.m_argb; }
    bool operator!=(Color const& other) const { return !(*this == other); }

private:
    unsigned m_argb = 0;
    bool m_valid = false;
};

}  // namespace wm::rillwork

typedef wm::rillwork::Color Color;
Q_DECLARE_METATYPE(wm::rillwork::Color)

#endif

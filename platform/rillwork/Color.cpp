#include "platform/rillwork/Color.h"

#include <algorithm>
#include <cmath>

namespace wm::rillwork {

Color Color::fromARGB(unsigned argb) {
    Color c;
    c.m_argb = argb;
    c.m_valid = true;
    return c;
}

Color Color::fromRGBA(float r, float g, float b, float a) {
    auto byte = [](float v) { return unsigned(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fromARGB(byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b));
}

Color const Color::White = Color::fromARGB(0xffffffff);
Color const Color::Black = Color::fromARGB(0xff000000);
Color const Color::Red = Color::fromARGB(0xffff0000);
Color const Color::Blue = Color::fromARGB(0xff0092cc);

}  // namespace wm::rillwork

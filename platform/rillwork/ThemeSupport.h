// The visual style (1 bright, 2 dark); setVisualStyle() is the test hook of a theme change.
#ifndef WM_RILLWORK_THEMESUPPORT_H
#define WM_RILLWORK_THEMESUPPORT_H

#include <QObject>

namespace wm::rillwork {

struct VisualStyle {
    enum Type { Bright = 1, Dark = 2 };
};

class ColorTheme : public QObject {
    Q_OBJECT
public:
    explicit ColorTheme(QObject* parent = nullptr) : QObject(parent) {}
    int style() const { return m_style; }

private:
    friend class ThemeSupport;
    int m_style = VisualStyle::Bright;
};

class Theme : public QObject {
    Q_OBJECT
public:
    explicit Theme(QObject* parent = nullptr) : QObject(parent), m_colorTheme(new ColorTheme(this)) {}
    ColorTheme* colorTheme() const { return m_colorTheme; }

private:
    ColorTheme* m_colorTheme;
};

class ThemeSupport : public QObject {
    Q_OBJECT
public:
    explicit ThemeSupport(QObject* parent = nullptr) : QObject(parent), m_theme(new Theme(this)) {}
    Theme* theme() const { return m_theme; }
    // Emits themeChanged only on change.
    void setVisualStyle(int style) {
        if (style == m_theme->colorTheme()->m_style) return;
        m_theme->colorTheme()->m_style = style;
        emit themeChanged(m_theme);
    }

signals:
    void themeChanged(const wm::rillwork::Theme* theme);

private:
    Theme* m_theme;
};

}  // namespace wm::rillwork

#endif

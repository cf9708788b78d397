// The scene a phone's UI application answers its driver with (UiApp::command), read as its user
// sees it, as scripts/uidrive reads it: the active tab, the front (the newest dialog, else the
// newest sheet, else the active tab's top page) with the texts it shows, the rows of the front's
// lists and the recent toasts.
#ifndef PAV_TESTING_PHONE_UISCENE_H
#define PAV_TESTING_PHONE_UISCENE_H

#include <string>
#include <vector>

namespace pav::testing::phone {

class UiScene {
public:
    // JSON that is no scene reads as an empty one, valid() false.
    explicit UiScene(std::string const& json);

    bool valid() const { return m_valid; }
    // The active tab's title or object name is name.
    bool tab(std::string const& name) const;
    // The front's class or object name contains name.
    bool front(std::string const& name) const;
    // The front shows the text.
    bool shows(std::string const& text) const;
    // A row of the front's lists shows the text.
    bool row(std::string const& text) const;
    // A recent toast contains the text.
    bool toast(std::string const& text) const;

    std::vector<std::string> const& texts() const { return m_texts; }
    std::vector<std::vector<std::string>> const& rows() const { return m_rows; }
    std::vector<std::string> const& toasts() const { return m_toasts; }
    // One line for a failure message: the tab, the front, its texts, the rows and the toasts.
    std::string summary() const;

private:
    bool m_valid = false;
    std::vector<std::string> m_tab;
    std::string m_frontClass;
    std::string m_frontName;
    std::vector<std::string> m_texts;
    std::vector<std::vector<std::string>> m_rows;
    std::vector<std::string> m_toasts;
};

}  // namespace pav::testing::phone

#endif

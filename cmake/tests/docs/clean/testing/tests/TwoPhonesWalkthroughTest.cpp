// The sections the small tree's test runs as written.
struct Section {
    char const* document;
    char const* heading;
};
Section const st_tried{"README.md", "Try it"};

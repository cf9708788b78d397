import wm.rillwork 1.0

Container {
    TokenEntry { objectName: "extra" }
}

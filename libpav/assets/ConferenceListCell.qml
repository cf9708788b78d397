import wm.rillwork 1.0

Container {
    ImageView { objectName: "avatar" }
}

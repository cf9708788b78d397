import wm.rillwork 1.0

// One member's picture in the chat's banner.
Container {
    rightPadding: 8
    ImageView {
        objectName: "avatar"
        preferredWidth: 96
        preferredHeight: 96
        scalingMethod: 2
    }
}

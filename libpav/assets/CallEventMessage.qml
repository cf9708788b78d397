import wm.rillwork 1.0

// A call event: the call's icon, the core's title, the time and a description line.
Container {
    ImageView {
        objectName: "icon"
    }
    Container {
        Label {
            objectName: "titleLabel"
        }
        Label {
            objectName: "timestampLabel"
        }
        Label {
            objectName: "descriptionLabel"
        }
    }
}

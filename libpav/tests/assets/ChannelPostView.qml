import wm.rillwork 1.0

Container {
    objectName: "channelPostView"
    property bool hyped: false
    Label { objectName: "postTitle" }
}

import wm.rillwork 1.0

Container {
    id: tile
    objectName: "discoverChannelItem"
    property string labelText
    ImageView {
        objectName: "image"
    }
    Label {
        objectName: "label"
        text: tile.labelText
        textFormat: 1
    }
}

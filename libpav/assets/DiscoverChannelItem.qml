import wm.rillwork 1.0

// A featured channel: its picture, its name under it; the name cut only where the tile ends.
Container {
    id: tile
    objectName: "discoverChannelItem"
    property string labelText
    horizontalAlignment: 3
    topPadding: 8
    leftPadding: 8
    rightPadding: 8
    ImageView {
        objectName: "image"
        horizontalAlignment: 1
        scalingMethod: 2
    }
    Label {
        objectName: "label"
        text: tile.labelText
        textFormat: 1
        horizontalAlignment: 1
    }
}

import wm.rillwork 1.0

// A shared location: the sender and time, the map, the address and the accuracy.
Container {
    property bool isIncoming: false
    property string addressLabel
    property bool isAddressVisible: false
    property string accurateWithinLabel
    layout: DockLayout {}
    ImageView {
        objectName: "background"
    }
    Container {
        Container {
            objectName: "header"
            Label {
                objectName: "contact"
            }
            Label {
                objectName: "timestamp"
            }
        }
        ImageView {
            objectName: "mapImage"
        }
        Label {
            objectName: "address"
            text: addressLabel
            visible: isAddressVisible
            multiline: true
        }
        Label {
            objectName: "accuracy"
            text: accurateWithinLabel
        }
    }
}

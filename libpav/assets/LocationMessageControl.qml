import wm.rillwork 1.0

// A shared location: the sender and time, the map, the address and the accuracy.
Container {
    property bool isIncoming: false
    property string addressLabel
    property bool isAddressVisible: false
    property string accurateWithinLabel
    layout: DockLayout {}
    horizontalAlignment: 3
    leftPadding: isIncoming ? 45 : 15
    rightPadding: isIncoming ? 13 : 43
    ImageView {
        objectName: "background"
        horizontalAlignment: 3
        verticalAlignment: 3
    }
    Container {
        horizontalAlignment: 3
        leftPadding: 16
        rightPadding: 16
        topPadding: 12
        bottomPadding: 12
        Container {
            objectName: "header"
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Label {
                objectName: "contact"
                textStyle.fontWeight: 2
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            Label {
                objectName: "timestamp"
                textStyle.fontSize: 80
                verticalAlignment: 1
            }
        }
        ImageView {
            objectName: "mapImage"
            preferredWidth: 320
            preferredHeight: 240
            scalingMethod: 2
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

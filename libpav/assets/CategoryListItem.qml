import wm.rillwork 1.0

// One category of the move layer: its name, how many contacts it holds, and whether the contacts
// being moved are in it already.
Container {
    id: item
    objectName: "categoryListItem"
    property string label
    property int numContacts: 0
    property bool isCurrentCategory: false
    property bool isHighlight: false
    horizontalAlignment: 3
    Container { objectName: "highlightContainer" }
    Container { objectName: "pressedHighlightContainer" }
    Container {
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        leftPadding: 20
        rightPadding: 20
        topPadding: 18
        bottomPadding: 18
        Label {
            objectName: "categoryLabel"
            textFormat: 1
            text: item.label
            verticalAlignment: 1
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
        }
        Label {
            objectName: "currentCategoryLabel"
            textFormat: 1
            text: qsTr("Current")
            visible: item.isCurrentCategory
            textStyle.fontSize: 80
            verticalAlignment: 1
            leftMargin: 16
        }
        Label {
            objectName: "numContactsLabel"
            textFormat: 1
            text: item.numContacts === 1 ? qsTr("1 contact") : qsTr("%1 contacts").arg(item.numContacts)
            textStyle.fontSize: 80
            verticalAlignment: 1
            leftMargin: 16
        }
    }
}

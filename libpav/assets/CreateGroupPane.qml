import wm.rillwork 1.0

Page {
    objectName: "createGroupPane"
    titleBar: TitleBar {
        title: qsTr("New Group")
        dismissAction: ActionItem {
            objectName: "closeButton"
            title: qsTr("Cancel")
        }
        acceptAction: ActionItem {
            objectName: "saveButton"
            title: qsTr("Save")
            enabled: false
        }
    }
    Container {
        objectName: "root"
        // A picture of the user's shows cropped to the icon's square, as the group will show it.
        ImageView {
            objectName: "groupIcon"
            imageSource: "asset:///images/GroupsIcons/00.png"
            preferredWidth: 160
            preferredHeight: 160
            scalingMethod: 3
        }
        Container { objectName: "groupNameContainer" }
        Container { objectName: "groupDescriptionContainer" }
        Container {
            objectName: "adminToggleLine"
            horizontalAlignment: 3
            layout: StackLayout { orientation: 2 }
            Label {
                text: qsTr("Members can invite")
                verticalAlignment: 1
                layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            }
            ToggleButton { objectName: "adminToggleButton" }
        }
    }
}

import wm.rillwork 1.0

Container {
    objectName: "groupLobbyLiveTiles"
    Container {
        objectName: "chatLiveTile"
        Label { objectName: "title" }
        ImageView { objectName: "chatSplat"; imageSource: "asset:///images/splat54x54.png"; visible: false }
        ImageView { objectName: "avatar" }
        Label { objectName: "contactName" }
        Label { objectName: "chatText" }
    }
    Container {
        objectName: "pictureLiveTile"
        Label { objectName: "title" }
        ImageView { objectName: "pictureSplat"; imageSource: "asset:///images/splat54x54.png"; visible: false }
        Container {
            objectName: "containerNoPictures"
            Label { objectName: "noPicturesLabel"; text: qsTr("No pictures") }
        }
        // A tile's preview, as small as the chat tile's avatar: the lobby's banner stays on screen.
        ImageView {
            objectName: "imagePreview"
            visible: false
            preferredWidth: 160
            preferredHeight: 120
            scalingMethod: 2
        }
    }
    Container {
        objectName: "listLiveTile"
        Label { objectName: "title" }
        ImageView { objectName: "listSplat"; imageSource: "asset:///images/splat54x54.png"; visible: false }
        Container {
            objectName: "noListContainer"
            Label { objectName: "noListLabel"; text: qsTr("No lists") }
        }
        Label { objectName: "listNameLabel"; visible: false }
        Container {
            objectName: "listItemContainer"
            visible: false
            CheckBox { objectName: "listItemCheckBox" }
            Label { objectName: "listItemLabel" }
            Label { objectName: "dueDateLabel" }
        }
    }
    Container {
        objectName: "eventLiveTile"
        Label { objectName: "title" }
        ImageView { objectName: "eventSplat"; imageSource: "asset:///images/splat54x54.png"; visible: false }
        Container {
            objectName: "noEventContainer"
            Label { objectName: "noEventLabel"; text: qsTr("No events") }
        }
        Container {
            objectName: "nextEventContainer"
            visible: false
            Label { objectName: "eventDateLabel" }
            // One line each: the tile holds date, name, time and place above the action bar.
            Label { objectName: "eventNameTextArea" }
            Label { objectName: "eventTimePeriodTextArea" }
            Label { objectName: "eventLocationTextArea" }
        }
    }
}

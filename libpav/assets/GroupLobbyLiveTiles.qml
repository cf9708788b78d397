import wm.rillwork 1.0

// The lobby's four tiles, two by two: each a box whose title line stands apart from what it shows.
Container {
    objectName: "groupLobbyLiveTiles"
    horizontalAlignment: 3
    leftPadding: 8
    rightPadding: 8
    topPadding: 8
    Container {
        objectName: "tileRowTop"
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        Container {
            objectName: "chatLiveTile"
            layout: DockLayout {}
            verticalAlignment: 3
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            rightMargin: 8
            bottomMargin: 8
            ImageView { imageSource: "asset:///images/GroupLobbyPage/tile.png.amd"; horizontalAlignment: 3; verticalAlignment: 3 }
            Container {
                horizontalAlignment: 3
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 16
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    bottomPadding: 10
                    Label { objectName: "title"; textStyle.fontWeight: 2; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                    ImageView { objectName: "chatSplat"; imageSource: "asset:///images/splat54x54.png"; visible: false; preferredWidth: 27; preferredHeight: 27 }
                }
                // The chat the newest message is in, then who wrote it and what.
                Label { objectName: "chatNameLabel"; visible: false; textStyle.fontSize: 80; bottomMargin: 6 }
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    ImageView { objectName: "avatar"; preferredWidth: 72; preferredHeight: 72; scalingMethod: 1; rightMargin: 12 }
                    Container {
                        layoutProperties: StackLayoutProperties { spaceQuota: 1 }
                        Label { objectName: "contactName"; textStyle.fontSize: 80; textStyle.fontWeight: 2 }
                        Label { objectName: "chatText"; textStyle.fontSize: 80 }
                    }
                }
            }
        }
        Container {
            objectName: "pictureLiveTile"
            layout: DockLayout {}
            verticalAlignment: 3
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            bottomMargin: 8
            ImageView { imageSource: "asset:///images/GroupLobbyPage/tile.png.amd"; horizontalAlignment: 3; verticalAlignment: 3 }
            Container {
                horizontalAlignment: 3
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 16
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    bottomPadding: 10
                    Label { objectName: "title"; textStyle.fontWeight: 2; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                    ImageView { objectName: "pictureSplat"; imageSource: "asset:///images/splat54x54.png"; visible: false; preferredWidth: 27; preferredHeight: 27 }
                }
                Container {
                    objectName: "containerNoPictures"
                    Label { objectName: "noPicturesLabel"; text: qsTr("No pictures"); textStyle.fontSize: 80 }
                }
                // The newest picture, small enough that the banner and all four tiles stay on screen.
                ImageView {
                    objectName: "imagePreview"
                    visible: false
                    preferredWidth: 160
                    preferredHeight: 120
                    scalingMethod: 2
                }
            }
        }
    }
    Container {
        objectName: "tileRowBottom"
        horizontalAlignment: 3
        layout: StackLayout { orientation: 2 }
        Container {
            objectName: "listLiveTile"
            layout: DockLayout {}
            verticalAlignment: 3
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            rightMargin: 8
            bottomMargin: 8
            ImageView { imageSource: "asset:///images/GroupLobbyPage/tile.png.amd"; horizontalAlignment: 3; verticalAlignment: 3 }
            Container {
                horizontalAlignment: 3
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 16
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    bottomPadding: 10
                    Label { objectName: "title"; textStyle.fontWeight: 2; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                    ImageView { objectName: "listSplat"; imageSource: "asset:///images/splat54x54.png"; visible: false; preferredWidth: 27; preferredHeight: 27 }
                }
                Container {
                    objectName: "noListContainer"
                    Label { objectName: "noListLabel"; text: qsTr("No lists"); textStyle.fontSize: 80 }
                }
                Label { objectName: "listNameLabel"; visible: false; textStyle.fontSize: 80; textStyle.fontWeight: 2 }
                Container {
                    objectName: "listItemContainer"
                    visible: false
                    horizontalAlignment: 3
                    // The item on one line with its check box, its due date under it.
                    Container {
                        horizontalAlignment: 3
                        layout: StackLayout { orientation: 2 }
                        CheckBox { objectName: "listItemCheckBox"; verticalAlignment: 1; rightMargin: 10 }
                        Label { objectName: "listItemLabel"; textStyle.fontSize: 80; verticalAlignment: 1; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                    }
                    Label { objectName: "dueDateLabel"; textStyle.fontSize: 80 }
                }
            }
        }
        Container {
            objectName: "eventLiveTile"
            layout: DockLayout {}
            verticalAlignment: 3
            layoutProperties: StackLayoutProperties { spaceQuota: 1 }
            bottomMargin: 8
            ImageView { imageSource: "asset:///images/GroupLobbyPage/tile.png.amd"; horizontalAlignment: 3; verticalAlignment: 3 }
            Container {
                horizontalAlignment: 3
                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 16
                Container {
                    horizontalAlignment: 3
                    layout: StackLayout { orientation: 2 }
                    bottomPadding: 10
                    Label { objectName: "title"; textStyle.fontWeight: 2; layoutProperties: StackLayoutProperties { spaceQuota: 1 } }
                    ImageView { objectName: "eventSplat"; imageSource: "asset:///images/splat54x54.png"; visible: false; preferredWidth: 27; preferredHeight: 27 }
                }
                Container {
                    objectName: "noEventContainer"
                    Label { objectName: "noEventLabel"; text: qsTr("No events"); textStyle.fontSize: 80 }
                }
                Container {
                    objectName: "nextEventContainer"
                    visible: false
                    // One line each: date, name, time and place.
                    Label { objectName: "eventDateLabel"; textStyle.fontSize: 80 }
                    Label { objectName: "eventNameTextArea"; textStyle.fontSize: 80; textStyle.fontWeight: 2 }
                    Label { objectName: "eventTimePeriodTextArea"; textStyle.fontSize: 80 }
                    Label { objectName: "eventLocationTextArea"; textStyle.fontSize: 80 }
                }
            }
        }
    }
}

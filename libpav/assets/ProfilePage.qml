import wm.rillwork 1.0

Page {
    objectName: "profilePage"
    property bool showEmptyUpdateContainer: false
    titleBar: TitleBar { title: qsTr("Profile") }
    Container {
        objectName: "root"
        // As wide as the page: the picture inside centres on it in both modes.
        Container { objectName: "profileBannerContainer"; horizontalAlignment: 3 }
        Container {
            objectName: "editableLabelContainer"
            ImageButton { objectName: "resetDisplayName"; visible: false }
            ImageButton { objectName: "videoChatButtonIcon"; visible: false }
        }
        Container { objectName: "detailsContainer" }
        SegmentedControl {
            objectName: "segmentedControl"
            Option { text: qsTr("Updates"); value: "updates" }
            Option { text: qsTr("Profile Boxes"); value: "boxes" }
        }
        Container {
            objectName: "profileBottomControl"
            Container {
                objectName: "profileTimeLineContent"
                ListView { objectName: "updatesListView" }
            }
            Container {
                objectName: "profileBoxTimeLineContent"
                property bool showEmptyContainer: false
                ListView { objectName: "boxesListView" }
            }
        }
        Container { objectName: "bottomContainer" }
    }
}

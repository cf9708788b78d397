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
        // The selected segment shows its list, and only it.
        SegmentedControl {
            id: segments
            objectName: "segmentedControl"
            Option { text: qsTr("Updates"); value: "updates"; selected: true }
            Option { text: qsTr("Profile Boxes"); value: "boxes" }
        }
        Container {
            objectName: "profileBottomControl"
            Container {
                objectName: "profileTimeLineContent"
                visible: segments.selectedIndex === 0
                Label {
                    objectName: "emptyUpdatesLabel"
                    text: qsTr("No updates yet")
                    visible: showEmptyUpdateContainer
                    leftMargin: 20
                    topMargin: 20
                }
                ListView { objectName: "updatesListView" }
            }
            Container {
                id: boxesContent
                objectName: "profileBoxTimeLineContent"
                property bool showEmptyContainer: false
                visible: segments.selectedIndex === 1
                Label {
                    objectName: "emptyBoxesLabel"
                    text: qsTr("No profile boxes")
                    visible: boxesContent.showEmptyContainer
                    leftMargin: 20
                    topMargin: 20
                }
                ListView { objectName: "boxesListView" }
            }
        }
        Container { objectName: "bottomContainer" }
    }
}

import wm.rillwork 1.0

Page {
    id: page
    objectName: "recentUpdatesPage"
    property bool unknownState: true
    property bool showEmptyContainer: false
    // A list of the feed is still on its way.
    property bool loading: false
    actions: [
        ActionItem {
            objectName: "inviteAction"
            title: qsTr("Invite to PAV")
            imageSource: "file:///usr/share/icons/ic_invite_to_pav.png"
            actionBarPlacement: 2
        },
        ActionItem {
            objectName: "editShortcut"
            title: qsTr("Edit Profile")
            imageSource: "file:///usr/share/icons/ic_edit.png"
        }
    ]
    Container {
        objectName: "contentContainer"
        // The drop-down heads the updates and scrolls with them: open with many categories it stays
        // in reach.
        ListView {
            objectName: "listView"
            leadingVisual: Container {
                objectName: "updatesHead"
                DropDown {
                    objectName: "dropDown"
                    title: qsTr("Show")
                }
                // Above the rows come so far, while the rest is on its way.
                Container {
                    objectName: "loadingContainer"
                    visible: page.loading
                    layout: StackLayout { orientation: 2 }
                    leftPadding: 20
                    topPadding: 10
                    bottomPadding: 10
                    ActivityIndicator { objectName: "loadingIndicator" }
                    Label {
                        objectName: "loadingLabel"
                        text: qsTr("Loading updates...")
                        leftMargin: 16
                        verticalAlignment: 1
                    }
                }
            }
        }
        Container {
            objectName: "emptyContainer"
            visible: page.showEmptyContainer
            Label {
                objectName: "emptyLabel"
                text: qsTr("No updates")
            }
        }
    }
}

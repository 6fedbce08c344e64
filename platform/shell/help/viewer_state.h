// The open viewer's state, shared by its frame (help_viewer.cpp) and its topic view (topic_view.cpp).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/help/help_file.h"
#include "shell/help/help_layout.h"
#include "user/window_state.h"

namespace help {

struct Viewer : user::WindowState {
    HelpFile file;
    std::string path;  // the host file it was read from
    HWND frame = 0;
    HWND view = 0;
    HWND buttons[4] = {};  // Contents, Search, Back, History
    std::unique_ptr<TopicFonts> fonts;
    int topic = -1;
    std::vector<int> back;     // topics to go back to, the last one first
    std::vector<int> history;  // topics seen, most recent first, each once
    TopicLayout layout;
    int scroll = 0;      // pixels of the topic above the view
    int selected = -1;   // the hotspot chosen with Tab
    int refreshing = 0;  // depth of Refresh (showing the scroll bar resizes the view)
};

Viewer* TheViewer();  // null when the viewer is not open

// Goes to a topic; remember puts the one shown now on the Back list.
void GoToTopic(int topic, bool remember);

// The topic view.
void RegisterTopicViewClass();
extern const char kTopicViewClass[];
// Lays the topic out again at the view's width and sets the scroll bar; keeps the scroll in range.
void RefreshView(Viewer* v);
void ScrollViewTo(Viewer* v, int scroll);

}  // namespace help

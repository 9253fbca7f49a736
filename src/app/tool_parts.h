// The objects of the desktop tool that the composition root owns and hands to the main window:
// the show with its document state, its undo history and its coder, the editing state, where the
// settings live, the controller link with its download, the preview cycle, the show-file
// actions with the recent files, the venue, and the two services that talk to the user (message
// boxes, file dialogs).
#pragma once

namespace tz58
{

class Clock;
class DeviceImage;
class FileDialogs;
class Link;
class MessageService;
class PreviewCycle;
class RecentFiles;
class SettingsLocation;
class ShowData;
class ShowDocument;
class ShowHistory;
class ShowDownload;
class ShowFileActions;
class VenueModel;
struct EditingContext;
struct EditorState;

struct ToolParts {
    const Clock &clock;
    ShowData &show;
    ShowDocument &document;
    ShowHistory &history;
    EditingContext &editing;
    DeviceImage &image;
    EditorState &editor;
    const SettingsLocation &settings;
    Link &link;
    ShowDownload &download;
    PreviewCycle &preview;
    RecentFiles &recent;
    ShowFileActions &fileActions;
    VenueModel &venue;
    MessageService &messages;
    FileDialogs &fileDialogs;
};

} // namespace tz58

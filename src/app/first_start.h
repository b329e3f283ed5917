// The viewer's first start: with no settings file yet, the user is asked
// for the directories once the main window is on the screen.
#pragma once

class CMainFrame;

// True when a settings file stands at `path` (read before anything of
// this run writes it).
bool SettingsFileExists(const char* path);

// When `settingsFileExisted` is false, runs the 環境 command of `frame`
// once, after the events that show the window.
void OpenDirectoriesOnFirstStart(CMainFrame& frame, bool settingsFileExisted);

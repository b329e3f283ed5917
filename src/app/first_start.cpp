/*
 * Checks whether a settings file exists and, if none did, queues the directories command on the
 * event loop.
 */
#include "app/first_start.h"

#include <QTimer>
#include <filesystem>

#include "app/main_frame.h"
#include "shell/command_ids.h"

bool SettingsFileExists(const char* path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing.
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec)) && !ec;
}

void OpenDirectoriesOnFirstStart(CMainFrame& frame, bool settingsFileExisted) {
  if (settingsFileExisted) return;
  QTimer::singleShot(0, &frame, [&frame] { frame.OnCommand(cmd::kDirectories); });
}

// The main menu, the keys and the toolbar of resource 2, as data. The frame
// makes one QAction per command from these tables.
#pragma once

#include <span>

namespace res {

// One command: its number, its menu text (UTF-8, "&" before the access
// letter) and its key ("" when it has none).
struct CommandEntry {
  int id;
  const char* text;
  const char* key;
  bool checkable;  // the bar toggles and the generations carry a check mark
};

// One line of the menu: a pop-up title, a pop-up within it (its items
// follow until kEndSubmenu), an item or a separator.
struct MenuEntry {
  enum Kind { kPopup, kSubmenu, kEndSubmenu, kItem, kSeparator } kind;
  const char* text;  // kPopup, kSubmenu: the pop-up's title
  int id;            // kItem: the command
};

std::span<const CommandEntry> Commands();
const CommandEntry* FindCommand(int id);
std::span<const MenuEntry> MainMenu();

// Toolbar buttons from left to right; 0 is a separator. The n-th button
// with a command shows image n of the toolbar bitmap.
std::span<const int> ToolbarButtons();
// The index of `id`'s image in the toolbar bitmap; -1 for none.
int ToolbarImageOf(int id);

}  // namespace res

#pragma once
// Scripted input for demos and tests: a text file of timed touches and keys
// (format in docs/TOUCH_SCRIPT.md), expanded into primitive events that the
// runner feeds to the game when the virtual clock reaches their time.

#include <string>
#include <vector>

struct ScriptPoint {
  int finger;  // 0 or 1
  float x, y;  // design points, origin top-left
};

struct ScriptEvent {
  enum Kind { TouchDown, TouchMove, TouchUp, BackKey, Wheel, Screenshot, Background, Foreground };
  double time = 0;  // game seconds
  Kind kind = TouchDown;
  std::vector<ScriptPoint> points;  // touch events: the fingers of this event
  float amount = 0;                 // wheel notches
  std::string name;                 // screenshot file name (no extension)
};

// Parses a script. On the first bad line it sets `error` to "file:line: reason"
// and returns false.
bool ParseTouchScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& events,
                      std::string& error);

bool LoadTouchScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error);

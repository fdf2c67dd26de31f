/*
 * Turns the text of a timed script into a flat list of primitive events ordered by time.
 * LoadTouchScript reads the file and hands its text to ParseTouchScript, which checks a line, then
 * appends the events it stands for. Drags and pinches go through expandDrag and expandPinch, whose
 * events can run past the times of later lines, so the list is sorted once at the end. The first
 * bad line stops the parse.
 */
#include "host/touch_script.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace {

// Compound gestures move once per display frame, as a finger would report.
constexpr double kStep = 1.0 / 60.0;

ScriptEvent touch(double time, ScriptEvent::Kind kind, std::vector<ScriptPoint> points) {
  ScriptEvent event;
  event.time = time;
  event.kind = kind;
  event.points = std::move(points);
  return event;
}

// Finger 0 goes down at t, moves in even steps and lifts one step after the last move. A drag from
// x 0 to 30 over 0.05 s takes 3 steps: moves to 10, 20 and 30 at 1/60, 2/60 and 3/60 s after t,
// then the release at 4/60.
void expandDrag(double t, float x1, float y1, float x2, float y2, double duration, std::vector<ScriptEvent>& out) {
  out.push_back(touch(t, ScriptEvent::TouchDown, {{0, x1, y1}}));
  // Adding 0.5 rounds to the nearest step count; the minimum of 1 keeps one move even when the
  // duration is under half a step.
  int steps = std::max(1, static_cast<int>(duration / kStep + 0.5));
  for (int i = 1; i <= steps; ++i) {
    float f = static_cast<float>(i) / steps;
    out.push_back(touch(t + i * kStep, ScriptEvent::TouchMove, {{0, x1 + (x2 - x1) * f, y1 + (y2 - y1) * f}}));
  }
  out.push_back(touch(t + (steps + 1) * kStep, ScriptEvent::TouchUp, {{0, x2, y2}}));
}

// The fingers sit on a horizontal line through the centre, half the distance to either side. With
// cx 480, a pinch from 100 to 200 starts at x 430 and 530 and ends at 380 and 580. Timing matches
// expandDrag.
void expandPinch(double t, float cx, float cy, float d1, float d2, double duration, std::vector<ScriptEvent>& out) {
  auto fingers = [&](float d) {
    return std::vector<ScriptPoint>{{0, cx - d / 2, cy}, {1, cx + d / 2, cy}};
  };
  out.push_back(touch(t, ScriptEvent::TouchDown, fingers(d1)));
  int steps = std::max(1, static_cast<int>(duration / kStep + 0.5));
  for (int i = 1; i <= steps; ++i) {
    float f = static_cast<float>(i) / steps;
    out.push_back(touch(t + i * kStep, ScriptEvent::TouchMove, fingers(d1 + (d2 - d1) * f)));
  }
  out.push_back(touch(t + (steps + 1) * kStep, ScriptEvent::TouchUp, fingers(d2)));
}

}  // namespace

// Appends to `events` without clearing it. After a failure the vector still holds what earlier
// lines added, not yet sorted.
bool ParseTouchScript(const std::string& text, const std::string& fileName, std::vector<ScriptEvent>& events,
                      std::string& error) {
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  double lastTime = 0;
  auto fail = [&](const std::string& why) {
    error = fileName + ":" + std::to_string(lineNumber) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++lineNumber;
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    double t;
    std::string command;
    // A failed read means either a blank or comment-only line, which is skipped, or a line that
    // begins with something else, which is an error. Reading one word tells them apart.
    if (!(words >> t)) {
      std::string rest;
      if (std::istringstream(line) >> rest) return fail("a line starts with its time in seconds");
      continue;
    }
    if (t < 0) return fail("times cannot be negative");
    if (t < lastTime) return fail("times must not go backwards");
    lastTime = t;
    if (!(words >> command)) return fail("a command must follow the time");

    // Reads floats until a read fails, then requires the exact count and that the text ran out.
    // For tap, "10 20" passes, while "10 20 ms" stops at the word with eof unset and is refused.
    auto numbers = [&](int count, std::vector<float>& out) {
      out.clear();
      float v;
      while (words >> v) out.push_back(v);
      return static_cast<int>(out.size()) == count && words.eof();
    };
    std::vector<float> n;
    if (command == "tap") {
      if (!numbers(2, n)) return fail("tap needs x y");
      events.push_back(touch(t, ScriptEvent::TouchDown, {{0, n[0], n[1]}}));
      events.push_back(touch(t + kStep, ScriptEvent::TouchUp, {{0, n[0], n[1]}}));
    } else if (command == "down" || command == "move" || command == "up") {
      if (!numbers(2, n)) return fail(command + " needs x y");
      auto kind = command == "down" ? ScriptEvent::TouchDown
                  : command == "move" ? ScriptEvent::TouchMove
                                      : ScriptEvent::TouchUp;
      events.push_back(touch(t, kind, {{0, n[0], n[1]}}));
    } else if (command == "down2" || command == "move2" || command == "up2") {
      if (!numbers(4, n)) return fail(command + " needs x1 y1 x2 y2");
      auto kind = command == "down2" ? ScriptEvent::TouchDown
                  : command == "move2" ? ScriptEvent::TouchMove
                                       : ScriptEvent::TouchUp;
      events.push_back(touch(t, kind, {{0, n[0], n[1]}, {1, n[2], n[3]}}));
    } else if (command == "drag") {
      if (!numbers(5, n) || n[4] <= 0) return fail("drag needs x1 y1 x2 y2 seconds");
      expandDrag(t, n[0], n[1], n[2], n[3], n[4], events);
    } else if (command == "pinch") {
      if (!numbers(5, n) || n[4] <= 0 || n[2] <= 0 || n[3] <= 0)
        return fail("pinch needs centre-x centre-y start-distance end-distance seconds");
      expandPinch(t, n[0], n[1], n[2], n[3], n[4], events);
    } else if (command == "wheel") {
      if (!numbers(1, n)) return fail("wheel needs a number of notches");
      ScriptEvent event;
      event.time = t;
      event.kind = ScriptEvent::Wheel;
      event.amount = n[0];
      events.push_back(event);
    } else if (command == "key") {
      std::string key;
      if (!(words >> key) || key != "back") return fail("key knows only: key back");
      ScriptEvent event;
      event.time = t;
      event.kind = ScriptEvent::BackKey;
      events.push_back(event);
    } else if (command == "screenshot") {
      std::string name;
      if (!(words >> name)) return fail("screenshot needs a name");
      for (char c : name) {
        // isalnum is undefined for negative values other than EOF, which a plain char may hold,
        // hence the cast.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
          return fail("screenshot names use letters, digits, '_' and '-' only");
      }
      ScriptEvent event;
      event.time = t;
      event.kind = ScriptEvent::Screenshot;
      event.name = name;
      events.push_back(event);
    } else if (command == "background" || command == "foreground") {
      ScriptEvent event;
      event.time = t;
      event.kind = command == "background" ? ScriptEvent::Background : ScriptEvent::Foreground;
      events.push_back(event);
    } else {
      return fail("unknown command " + command);
    }
  }
  // A drag at 1.0 lasting 0.5 s appends events up to about 1.52, ahead of those from a following
  // line at 1.2. The stable sort interleaves them and keeps script order for equal times.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
  return true;
}

bool LoadTouchScript(const std::string& path, std::vector<ScriptEvent>& events, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot read script " + path;
    return false;
  }
  std::stringstream text;
  // Binary mode can leave a '\r' at a line's end; the parser's >> skips it as whitespace.
  text << file.rdbuf();
  return ParseTouchScript(text.str(), path, events, error);
}

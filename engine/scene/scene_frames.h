#pragma once
// Pictures named in scene files: an atlas frame name ("gameui/rect.png") when
// a loaded atlas has it, else an image file path.

#include <string>

namespace engine {

class Sprite;

// Shows the frame or image on the sprite. False (the sprite unchanged, one
// log line naming `context`) when neither exists.
bool setSceneSpriteFrame(Sprite* sprite, const std::string& name, const std::string& context);

}  // namespace engine

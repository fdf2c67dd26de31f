#pragma once
// Pictures named in scene files: an atlas frame name ("gameui/rect.png") when
// a loaded atlas has it, else an image file path.

#include <string>

namespace engine {

class Sprite;

// Shows the frame or image on the sprite. False, with the sprite unchanged and
// `fault` saying what is wrong, when neither exists (the caller logs it: a
// file built hundreds of times reports a fault once).
bool setSceneSpriteFrame(Sprite* sprite, const std::string& name, std::string& fault);

}  // namespace engine

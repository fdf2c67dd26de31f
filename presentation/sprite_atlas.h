#pragma once
// Loading and unloading the frames of ".plist" atlases. Screens load theirs on
// entry and unload them when they leave.

void M_AddSpriteFramesWithFile(const char* plist);
void M_RemoveSpriteFramesWithFile(const char* plist);

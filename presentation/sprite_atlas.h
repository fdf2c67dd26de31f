#pragma once
// Loading and unloading the frames of ".plist" atlases. Screens load theirs on
// entry and unload them when they leave.

void M_AddSpriteFramesWithFile(const char* plist);
void M_RemoveSpriteFramesWithFile(const char* plist);

// The common interface atlas ("gameui.plist": the white square of lines and
// rectangles, popup frames, buttons, icons). Loaded on first need; 1 when its
// frames are there.
int M_LoadGameUIFrames();

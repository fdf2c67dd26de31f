#pragma once
// Background music and sound effects by bare name. Music is "soundBGM/<name>.mp3",
// effects "soundEffect/<name>.ogg" under the packaged assets.

extern char __PlayBGMName[128];
extern float __prevMuteBGMVolume;
extern float __prevMuteSoundVolume;

void M_LoadBGM(const char* name);
void M_LoadEffect(const char* name);

// 1 when the track started; 0 when it is already the one playing (not restarted)
// or the name cannot form a path.
int M_PlayBGM(const char* name, int loop, float volume);
void M_StopBGM();
void M_PauseBGM();
void M_ResumeBGM();
bool M_IsPlayBGM();

void M_PlayEffect(const char* name, float volume);
void M_PlayEffectDist(const char* name, int x1, int y1, int x2, int y2, int nearDistance, int farDistance);
void M_StopEffect();

void M_SetBGMVolume(float volume);
float M_GetBGMVolume();
void M_SetEffectVolume(float volume);
float M_GetEffectVolume();

void M_StopSoundAll();
void M_SetMute(int on);

// Called by the platform when the app is paused or resumed.
void M_PauseSound();
void M_ResumeSound();

// Per-frame hook from the stage draw; nothing to do on this platform.
void PlayBGM();

// Path builders with the game's buffer sizes (64 for music, 48 for effects).
// They return false, log and leave out empty when the name does not fit.
bool MakeBGMPath(const char* name, char* out, int outSize);
bool MakeEffectPath(const char* name, char* out, int outSize);

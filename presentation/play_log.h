#pragma once
// The analytics play log: one event with the player's current resources.
// Categories: "플레이" (play), "습득" (gain), "소비" (spend). The reason is
// sent as "reason:detail" unless detail is "!".

void SendPlayLog(const char* category, int stageIndex, int goldChange, int foodChange, int crystalChange,
                 float value, int extra, const char* reason, const char* detail);

#pragma once
// The player's resources (record `eco`) and the economy second that drives the
// territories, taxes and enemy armies.
#include <cstdint>

// Values are kept encoded with a key drawn once per run, so they cannot be
// found and edited in memory; only the accessors below read or write them.
struct EcoRecord {
    uint32_t playLevel;
    uint32_t score;
    uint32_t gold;
    uint32_t food;
    uint32_t crystal;
    uint32_t maxFood;
    uint32_t military;
    uint8_t taxDue;
};
extern EcoRecord eco;

// The stored form of `eco` in the save file: the seven values as plain
// little-endian i32, the tax byte, three zero bytes.
constexpr int kEcoStoredSize = 32;
constexpr int kMaxScore = 99999999;

int GetScore();
void SetScore(int v);
void IncreaseScore(int d);
int GetGold();
void SetGold(int v);
void IncreaseGold(int d, bool unused = false);
int GetFood();
void SetFood(int v);
// With `capped`, a gain does nothing while food is at or above the capacity.
void IncreaseFood(int d, bool capped);
int GetMaxFood();
void SetMaxFood(int v);
int GetCristal();
void SetCristal(int v);
void IncreaseCristal(int d);
// Reads as 5 (and stores 5) when the stored value is 0 or less.
int GetMilitary();
void SetMilitary(int v);
void IncreaseMilitary(int d);
int GetPlayLevel();
void SetPlayLevel(int v);
int GetTaxDue();
void SetTaxDue(int due);

// Encoded-to-stored form and back (the save section's 32 bytes).
void EncodeEcoStored(uint8_t out[kEcoStoredSize]);
void DecodeEcoStored(const uint8_t in[kEcoStoredSize]);

void InitEconomy();
void LoadEconomyResAll();
void UpdateResourceAll();
void DoEconomySec();
void ProductResourceAllForSec();
void NextTurn();
void InitTurn();

class StoredReader;
class StoredWriter;
void WriteEconomySection(StoredWriter& out);
// Reads `eco` and the territory block; applies both only when the whole
// section is there. Returns false (nothing changed) otherwise.
bool ReadEconomySection(StoredReader& in);
void SaveEconomy(long file);
bool LoadEconomy(long file);

#pragma once
// The built-in scenario of worldsim: small castle and unit databases and a map
// of twelve territories, for runs that must not depend on the packaged content.

// Fills __stCastleDB, __CastleRewardDB and stUnitDB with the scenario's rows.
void FillScenarioDatabases();
// Writes the scenario map as the writable "worldmap.mdt" a new game starts from.
void WriteScenarioMap();

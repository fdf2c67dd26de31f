/*
 * Turns the words written in the symbolic columns of the database tables into numbers, by
 * comparing a word with one flat list from the top down. The list serves different columns at
 * once, so "infantry", "light", "land" and "sword" all give 0, and a result has a meaning only
 * together with the column it came from.
 */
#include "battle/field/define_words.h"

#include <cstring>
#include <iterator>

namespace {

struct DefineWord {
    const char* name;
    int value;
};

// Order matters: the first match wins, so the second "magic" (11) is never returned.
const DefineWord kDefineWords[] = {
    {"card_unit", 0},   {"card_build", 1}, {"card_spell", 2}, {"card_king", 3},  {"none", 0},
    {"bright", 1},      {"vival", 2},      {"free", 9},       {"cash", 10},      {"infantry", 0},
    {"cavaly", 1},      {"siege", 2},      {"dragon", 3},     {"defense", 4},    {"build", 7},
    {"spell", 5},       {"light", 0},      {"heavy", 1},      {"missile", 2},    {"spearman", 3},
    {"magic", 4},       {"land", 0},       {"sky", 1},        {"all", 2},        {"sword", 0},
    {"spear", 1},       {"javelin", 2},    {"arrow", 3},      {"arrow2", 4},     {"ballista", 5},
    {"cannon", 7},      {"fire", 8},       {"magic", 11},     {"heal", 9},       {"rest", 10},
    {"product", 6},     {"build", 7},      {"stage", 8},      {"tower", 5},      {"wall", 6},
    {"wallside", 7},    {"gate", 8},       {"base", 9},       {"tree", 10},      {"water", 11},
    {"castle", 13},     {"farm", 14},      {"villiage", 17},  {"camp", 15},      {"fortress", 16},
    {"factory", 19},    {"city", 18},      {"laboratory", 20}, {"nest", 21},
};
// Exactly the 54 rows of the vocabulary.
static_assert(std::size(kDefineWords) == kDefineWordCount, "the define-word table has 54 rows");

}  // namespace

int GetDefineInt(const char* text) {
    if (!text) return 0;
    // The spellings in the list are the keys themselves, so "cavaly" has to stay in step with what
    // the tables contain.
    for (const DefineWord& word : kDefineWords) {
        if (std::strcmp(word.name, text) == 0) return word.value;
    }
    // An unknown word ends up as 0 too, so the caller cannot tell it from "none" or "land".
    return 0;
}

#pragma once
// Profiles shared by the progression tests, benchmark and fuzz seed corpus.

#include <fmt/format.h>

#include "progression/ProfileData.h"

using namespace hexfall;

/// A profile with every field away from its default: `skins` ball and theme skins in every
/// state, `achievements` achieved ids and a rewarded-video count for each third of them.
inline ProfileData FullProfile(int skins, int achievements) {
    ProfileData p;
    p.highScore = 187;
    p.gamePlayed = 42;
    p.bubblesCollected = 12345;
    for (int id = 0; id < skins; ++id) {
        p.ballStates[id] = static_cast<SKIN_STATE>(id % 3);
        p.themeStates[id] = static_cast<SKIN_STATE>((id + 1) % 3);
    }
    p.themeId = skins > 1 ? 1 : 0;
    p.ballId = skins > 2 ? 2 : 0;
    for (int id = 0; id < achievements; ++id) {
        p.achievedIds.push_back(achievements - id);
        if (id % 3 == 0) p.watchedIvs[fmt::format("Rewarded Video_Achievement{}", id)] = id + 1;
    }
    p.hideCLUF = true;
    p.hideRate = true;
    p.rateLater = 2;
    // A local date: universal ticks with the top bit set, so the value is negative.
    p.lastDate = static_cast<std::int64_t>(0x88DC'2B7E'4A1C'8000ull);
    p.consecutiveDaysPlayed = 6;
    p.tutoData.notMatchingColorTutoProc = true;
    p.watchedIvs["ünicode_key"] = 3;
    p.soundActive = false;
    p.notifData.firstNotifDisplayed = true;
    return p;
}

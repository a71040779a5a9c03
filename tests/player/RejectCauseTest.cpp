/*
 * Checks that the reject causes have distinct names and that a few of them are spelled exactly as
 * expected.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "player/model/RejectCauseNames.h"

using Game::Api::Commands::CauseName;
using Game::Api::Commands::RejectCause;

TEST(RejectCauseTest, EveryCauseHasItsOwnName)
{
    const std::pair<RejectCause, std::string> cases[] = {
        {RejectCause::NotAllowed, "NotAllowed"},
        {RejectCause::IslandLocked, "IslandLocked"},
        {RejectCause::NotEnoughGems, "NotEnoughGems"},
        {RejectCause::InvalidCapsuleState, "InvalidCapsuleState"},
    };
    for (const auto& [cause, name] : cases)
        EXPECT_EQ(CauseName(cause), name);
    std::set<std::string> names;
    // Relies on the causes being numbered from 0 without gaps and on InvalidCapsuleState being the
    // last. The set drops duplicates, so its size matches only if no two causes share a name.
    for (int i = 0; i <= int(RejectCause::InvalidCapsuleState); ++i)
        names.insert(CauseName(RejectCause(i)));
    EXPECT_EQ(names.size(), std::size_t(int(RejectCause::InvalidCapsuleState) + 1));
    EXPECT_EQ(names.count("Unknown"), 0u);
}

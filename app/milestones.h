// Milestones of a run that the start-up benchmarks stop at (--until): the first frame drawn
// with the start-up screen, and the first frame of level 1 the player can play.
#pragma once
#include <string>

namespace mf {

// True for a name --until knows.
bool IsMilestone(const std::string& name);
// Whether the frame just finished has reached the milestone.
bool MilestoneReached(const std::string& name);

}  // namespace mf

// Ours, in place of upstream's src/common/b2_timer.cpp on Linux.
//
// Box2D 2.4 times every step and every island with b2Timer (gettimeofday, six
// reads per island per step) for b2World::GetProfile, and has no switch to
// turn it off. The game never reads the profile, and with fifty moving bodies
// those reads were a sixth of a busy level's run time. This clock reads 0 ms;
// the simulation never looks at it.
#include "box2d/b2_timer.h"

b2Timer::b2Timer() : m_start_sec(0), m_start_usec(0) {}
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const { return 0.0f; }

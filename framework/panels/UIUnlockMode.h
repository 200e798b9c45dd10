#pragma once
// What the unlock panel offers for a locked part: try it on, give it up, or unlock a
// tab. The facade forwards it to the panel as UIUnlock::Mode.
enum class UIUnlockMode { TryOn = 0, GiveUp = 1, Tab = 2 };

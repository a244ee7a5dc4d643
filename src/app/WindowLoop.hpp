#pragma once

namespace app {

class GameRunner;

/// Runs the game in its window until the player quits: frames at the display's refresh, their
/// length measured and capped so a stall (a dragged window, a tab in the background) does not
/// fling the riders. On the desktop it returns when the game quits; in a browser the page's
/// animation frames drive it and it never returns, so `runner` and everything it uses must
/// stay alive (the web build's main never unwinds).
void playInWindow(GameRunner& runner);

} // namespace app

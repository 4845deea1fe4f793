#!/usr/bin/env python3
"""A quick click on a real X server dismisses Gemrow's title, and Escape then ends the game.

xdotool's click presses and lets go a few milliseconds apart, as a touchpad tap or a quick mouse
does, so both usually reach the game between two of its frames. The title is seen to go by comparing
pictures of the game's window: once it has been up and still for a moment, a picture that differs
from it over much of the window means the board is showing.

Usage: title_click_test.py GEMROW LOG-FOLDER
"""

import os
import sys

from xserver import XServer, ended_within, fail, require, share_differing, share_lit, signal_name, wait_for

# Generous, for a slow shared machine drawing with a software rasteriser, and together within the
# test's time limit.
WINDOW_SECONDS = 30
TITLE_SECONDS = 40
DISMISS_SECONDS = 15
EXIT_SECONDS = 10


def main():
    require("Xvfb", "xdotool", "xwd", "xwininfo")
    gemrow, log_folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    log = os.path.join(log_folder, "title_click_gemrow.log")
    with XServer(1920, 1080) as x:
        game = x.start([gemrow], log)
        window = wait_for(lambda: game.poll() is None and x.find_window("Orv Gemrow Game"), WINDOW_SECONDS)
        if not window:
            fail("no Gemrow window (%s); see %s" % (signal_name(game.poll()), log))
        x.xdotool("mousemove", "400", "300")

        # The splash is mostly black and fades; the title fills the window and holds still.
        seen = {"last": None, "still": 0}

        def title_up():
            shot = x.capture(window)
            if shot is None or share_lit(shot) < 0.6:
                seen["last"], seen["still"] = None, 0
                return None
            still = seen["last"] is not None and share_differing(shot, seen["last"], tolerance=0) == 0
            seen["last"], seen["still"] = shot, seen["still"] + 1 if still else 0
            return shot if seen["still"] >= 3 else None

        title = wait_for(title_up, TITLE_SECONDS)
        if not title:
            fail("the title did not come up and hold still (%s); see %s" % (signal_name(game.poll()), log))

        x.xdotool("click", "1")
        if not wait_for(lambda: share_differing(x.capture(window), title) > 0.3, DISMISS_SECONDS):
            fail("the title is still up %d s after a click" % DISMISS_SECONDS)

        # With no window manager nobody gives the window the keyboard; a player's desktop would.
        # The game ends on Escape held at the end of a frame, so the key is held until it has.
        x.xdotool("windowfocus", window)
        x.xdotool("keydown", "Escape")
        ended = ended_within(game, EXIT_SECONDS)
        x.xdotool("keyup", "Escape")
        if not ended:
            fail("Gemrow still runs %d s after Escape went down" % EXIT_SECONDS)
        if game.returncode != 0:
            fail("Gemrow ended with %s; see %s" % (signal_name(game.returncode), log))
    print("the click dismissed the title, and Escape ended the game")


if __name__ == "__main__":
    main()

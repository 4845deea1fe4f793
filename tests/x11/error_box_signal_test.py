#!/usr/bin/env python3
"""A program showing the uncaught-exception box still ends on SIGTERM and on SIGINT.

On an X server without a window manager nobody may be able to close the box, so a service
manager's SIGTERM or a terminal's Ctrl+C is the only way left to end the program. A signal that
arrives just before the box goes up must end it too.

Usage: error_box_signal_test.py ERROR-BOX-APP LOG-FOLDER
"""

import os
import signal
import sys

from xserver import SKIP, XServer, ended_within, fail, require, signal_name, wait_for

BOX_SECONDS = 30  # starting the engine on a software rasteriser can be slow on a busy machine
END_SECONDS = 5


def box_then_signal(app, log_folder, sig):
    log = os.path.join(log_folder, "error_box_%s.log" % sig.name)
    with XServer(1024, 768) as x:
        program = x.start([app], log)
        box = wait_for(lambda: program.poll() is not None or x.find_window("Error"), BOX_SECONDS)
        if program.poll() is not None:
            with open(log, errors="replace") as output:
                if "[Error] Uncaught exception" in output.read():
                    print("skipped: SDL could not show a box on this server (xfonts-base missing?)")
                    sys.exit(SKIP)
            fail("the program ended (%s) before its box showed; see %s" % (signal_name(program.returncode), log))
        if not box:
            fail("no box captioned Error showed within %d s; see %s" % (BOX_SECONDS, log))
        program.send_signal(sig)
        if not ended_within(program, END_SECONDS):
            fail("%s: the program still runs %d s later, its box up" % (sig.name, END_SECONDS))
        if not wait_for(lambda: not x.find_window("Error"), END_SECONDS):
            fail("%s: the program ended but its box is still on the screen" % sig.name)
        print("%s with the box up: ended (%s), and the box went with it" % (sig.name, signal_name(program.returncode)))


def signal_before_box(app, log_folder):
    log = os.path.join(log_folder, "error_box_signalled_first.log")
    with XServer(1024, 768) as x:
        program = x.start([app], log, {"ERROR_BOX_APP_MODE": "signalled-first"})
        if not ended_within(program, BOX_SECONDS):
            fail("SIGTERM before the box: the program still runs %d s later%s" %
                 (BOX_SECONDS, ", its box up" if x.find_window("Error") else ""))
        if program.returncode != 0:
            fail("SIGTERM before the box: the program ended with %s; see %s" % (signal_name(program.returncode), log))
        print("SIGTERM before the box: the program quit without waiting on it")


def main():
    require("Xvfb", "xwininfo")
    app, log_folder = os.path.abspath(sys.argv[1]), sys.argv[2]
    for sig in (signal.SIGTERM, signal.SIGINT):
        box_then_signal(app, log_folder, sig)
    signal_before_box(app, log_folder)


if __name__ == "__main__":
    main()

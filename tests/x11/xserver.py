"""A private virtual X server for tests that drive a real program from outside.

Each test starts its own Xvfb, with no window manager, whatever display the caller has, so a click
sent with xdotool never lands on a desktop someone is using. Programs the test starts, and the
server itself, are ended by their own process ids when the test is done.
"""

import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

SKIP = 77  # ctest's SKIP_RETURN_CODE for these tests


def require(*tools):
    """Skips the test when one of the programs it drives the server with is missing."""
    missing = [tool for tool in tools if shutil.which(tool) is None]
    if missing:
        print("skipped: not installed: " + ", ".join(missing) + " (scripts/install-deps.sh installs them)")
        sys.exit(SKIP)


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


class XServer:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.server = None
        self.programs = []
        self.home = tempfile.TemporaryDirectory(prefix="brightloom_x11_")
        self.env = None

    def __enter__(self):
        # A test run out of time is ended with SIGTERM: leave through __exit__, which ends the
        # programs and the server.
        signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))
        read_end, write_end = os.pipe()
        # -displayfd picks a free display number and writes it once the server accepts clients;
        # -br gives a black root, so nothing outside a window looks like drawing.
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (self.width, self.height),
             "-nolisten", "tcp", "-br"],
            pass_fds=[write_end], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number:
            fail("Xvfb did not start")
        self.env = dict(os.environ)
        self.env["DISPLAY"] = ":" + number
        # A throw-away user: the window position the engine saves, no sound card.
        self.env["HOME"] = self.home.name
        self.env["XDG_DATA_HOME"] = os.path.join(self.home.name, "data")
        self.env["SDL_AUDIODRIVER"] = "dummy"
        return self

    def __exit__(self, *exc):
        for program in self.programs:
            if program.poll() is None:
                program.kill()
                program.wait()
        self.server.terminate()
        try:
            self.server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()
        self.home.cleanup()
        return False

    def start(self, command, log_path, extra_env=None):
        """Starts a program on the server, its output going to log_path."""
        env = dict(self.env, **(extra_env or {}))
        log = open(log_path, "wb")
        program = subprocess.Popen(command, env=env, stdout=log, stderr=subprocess.STDOUT, cwd=self.home.name)
        log.close()
        self.programs.append(program)
        return program

    def xdotool(self, *arguments, check=True):
        result = subprocess.run(["xdotool"] + list(arguments), env=self.env, capture_output=True, text=True,
                                timeout=30)
        if check and result.returncode != 0:
            fail("xdotool %s: %s" % (" ".join(arguments), result.stderr.strip()))
        return result.stdout.strip()

    def find_window(self, name):
        """The id of a window with exactly this name, or None. (xwininfo reads names in any encoding,
        where xdotool's search misses a name stored as UTF-8.)"""
        tree = subprocess.run(["xwininfo", "-root", "-tree"], env=self.env, capture_output=True, text=True,
                              timeout=30)
        match = re.search(r"^\s*(0x[0-9a-f]+) %s:" % re.escape('"%s"' % name), tree.stdout, re.MULTILINE)
        return match.group(1) if match else None

    def capture(self, window, step=8):
        """Samples of a window's pixels, every step-th pixel of every step-th row, as (r, g, b)."""
        shot = subprocess.run(["xwd", "-silent", "-id", window], env=self.env, capture_output=True, timeout=30)
        if shot.returncode != 0:
            return None
        return read_xwd(shot.stdout, step)


def read_xwd(data, step):
    # The header is 25 big-endian 32-bit fields, then the window's name; then the colour map.
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks, colours = fields[14:17], fields[19]
    if bits_per_pixel != 32:
        fail("expected 32-bit pixels from xwd, got %d" % bits_per_pixel)
    order = "little" if byte_order == 0 else "big"
    shifts = [(mask & -mask).bit_length() - 1 for mask in masks]
    pixels = data[header_size + 12 * colours:]
    samples = []
    for y in range(0, height, step):
        row = y * bytes_per_line
        for x in range(0, width, step):
            value = int.from_bytes(pixels[row + 4 * x:row + 4 * x + 4], order)
            samples.append(tuple((value & mask) >> shift for mask, shift in zip(masks, shifts)))
    return samples


def share_differing(a, b, tolerance=24):
    """The share of samples at which two captures differ by more than the tolerance."""
    if not a or not b or len(a) != len(b):
        return 1.0
    differing = sum(1 for p, q in zip(a, b) if max(abs(p[i] - q[i]) for i in range(3)) > tolerance)
    return differing / len(a)


def share_lit(samples, threshold=16):
    """The share of samples that are not black."""
    if not samples:
        return 0.0
    return sum(1 for p in samples if max(p) > threshold) / len(samples)


def wait_for(what, seconds, poll=0.25):
    """Calls what() until it returns something true, for at most the given time."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = what()
        if result:
            return result
        time.sleep(poll)
    return None


def ended_within(program, seconds):
    try:
        program.wait(timeout=seconds)
        return True
    except subprocess.TimeoutExpired:
        return False


def signal_name(returncode):
    if returncode is not None and returncode < 0:
        return signal.Signals(-returncode).name
    return "exit status %s" % returncode

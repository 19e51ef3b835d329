#!/usr/bin/env python3
"""lumeno.exe under Wine on an X desktop with a window manager (DISPLAY, at 96 DPI), driven and watched
with xdotool and xprop from outside and with SignWindowProbe.exe from inside Wine: Wine leaves a popup
without a caption to the window manager only when it was activated, so X may show no stacking for it.

Usage: sign-window-wine-e2e.py --lumeno EXE --probe EXE --settings-tool EXE CASE...
Each case runs lumeno.exe in a program folder of its own: a copy of the executable and of the database
and password file beside it, and a lumeno.ini written with lumeno's own settings code or given by the
case. Exit status 0 when every case passed, 1 when one failed, 77 when there is no display to run on.
"""

import argparse
import dataclasses
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

TWIPS_PER_PIXEL = 15  # at 96 DPI
SKIPPED = 77
OPACITY_PER_ALPHA = 0x01010101  # _NET_WM_WINDOW_OPACITY spans 32 bits, the alpha 8


class CaseFailed(Exception):
    pass


def run(command, **options):
    """The command's standard output; its errors are dropped, as the Linux tests do."""
    return subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True,
                          **options).stdout


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.1)
    return bool(condition())


def windows_path(path):
    # Wine's drive Z: is the Unix root; '/' between the parts, as lumeno.exe has its own folder.
    return "Z:" + os.path.abspath(path)


def wine(program, *arguments):
    """Runs a helper under Wine; a start that dies before the program prints anything is tried again, as
    scripts/wine-test.sh does."""
    for _ in range(3):
        done = subprocess.run(["wine", program, *arguments], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              text=True, timeout=60)
        if done.stdout or done.stderr:
            return done
    return done


@dataclasses.dataclass
class Geometry:
    x: int
    y: int
    width: int
    height: int

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


def x_geometry(window):
    """The X window's place and size on the screen."""
    text = run(["xwininfo", "-id", window])
    values = {}
    for label, name in (("Absolute upper-left X:", "x"), ("Absolute upper-left Y:", "y"),
                        ("Width:", "width"), ("Height:", "height")):
        found = re.search(re.escape(label) + r"\s*(-?\d+)", text)
        values[name] = int(found.group(1)) if found else -1
    return Geometry(**values)


class WindowFacts:
    """One line of SignWindowProbe's report."""

    def __init__(self, line):
        facts, _, self.title = line.partition(" title=")
        fields = dict(re.findall(r"(\w+)=(\S*)", facts))
        self.caption = fields["caption"] == "1"
        self.topmost = fields["topmost"] == "1"
        self.layered = fields["layered"] == "1"
        self.alpha = None if fields["alpha"] == "none" else int(fields["alpha"])
        self.foreground = fields["foreground"] == "1"
        left, top, right, bottom = map(int, fields["rect"].split(","))
        self.rect = Geometry(left, top, right - left, bottom - top)
        left, top, right, bottom = map(int, fields["client"].split(","))
        self.client = Geometry(left, top, right - left, bottom - top)


class Failures:
    def __init__(self):
        self.messages = []

    def expect(self, condition, message):
        if not condition:
            self.messages.append(message)

    def require(self, condition, message):
        if not condition:
            raise CaseFailed(message)


class Lumeno:
    """lumeno.exe in a program folder of its own, started with given settings, or with the bytes of a
    lumeno.ini of the case's own; ended with the case."""

    def __init__(self, tools, ini_bytes=None, **settings):
        self.tools = tools
        self.process = None
        self.window = None
        self.folder = tempfile.mkdtemp(prefix="lumeno-wine-e2e-")
        self.program = os.path.join(self.folder, "lumeno.exe")
        try:
            source = os.path.dirname(os.path.abspath(tools.lumeno))
            if not os.path.isfile(os.path.join(source, "Database", "Velmora.mdb")):
                raise CaseFailed(f"no sample database in {source} (see LUMENO_NATIVE_SIGNS_TOOL)")
            shutil.copy(tools.lumeno, self.program)
            shutil.copytree(os.path.join(source, "Database"), os.path.join(self.folder, "Database"))
            shutil.copy(os.path.join(source, "lumeno.password"), self.folder)
            if ini_bytes is not None:
                with open(os.path.join(self.folder, "lumeno.ini"), "wb") as ini:
                    ini.write(ini_bytes)
            else:
                assignments = [f"{name}={value}" for name, value in settings.items()]
                written = wine(tools.settings_tool, "write", windows_path(self.folder), *assignments)
                if written.returncode != 0:
                    raise CaseFailed("lumeno.ini not written: " + written.stderr.strip())
        except BaseException:
            shutil.rmtree(self.folder, ignore_errors=True)
            raise

    def __enter__(self):
        return self

    def __exit__(self, *_):
        if self.process is not None and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self):
        self.process = subprocess.Popen(["wine", self.program], cwd=self.folder, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        if not wait_for(self._find_window, 20):
            raise CaseFailed("no window of lumeno.exe appeared on the display")
        if self.sign() is None:
            titles = [facts.title for facts in self.windows()]
            raise CaseFailed(f"Wine shows no caption-less window of lumeno.exe, only windows titled {titles}")
        # Let Wine settle the window before looking at it.
        time.sleep(0.3)

    def _find_window(self):
        found = run(["xdotool", "search", "--all", "--onlyvisible", "--pid", str(self.process.pid)]).split()
        self.window = found[0] if found else None
        return self.window is not None

    def windows(self):
        """lumeno.exe's visible top-level windows as Wine sees them, the caption-less ones first."""
        report = wine(self.tools.probe, windows_path(self.program))
        return [WindowFacts(line) for line in report.stdout.splitlines() if line.startswith("window ")]

    def sign(self):
        found = self.windows()
        return found[0] if found and not found[0].caption else None

    def options(self):
        return next((facts for facts in self.windows() if facts.caption), None)

    def x_property(self, name):
        return run(["xprop", "-id", self.window, name])

    def x_opacity(self):
        """_NET_WM_WINDOW_OPACITY, a full 32 bits when the window sets none."""
        found = re.search(r"= (\d+)", self.x_property("_NET_WM_WINDOW_OPACITY"))
        return int(found.group(1)) if found else 0xFFFFFFFF

    def wait_for_exit(self, seconds):
        """The exit status, or None when lumeno.exe is still running."""
        try:
            return self.process.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            return None

    def stored_settings(self):
        """The settings as the next start would read them."""
        report = wine(self.tools.settings_tool, "read", windows_path(self.folder)).stdout
        return dict(line.split("=", 1) for line in report.splitlines() if "=" in line)

    def ini_lines(self):
        with open(os.path.join(self.folder, "lumeno.ini"), "rb") as ini:
            return ini.read().split(b"\r\n")[:-1]


def xdotool(*arguments):
    run(["xdotool", *map(str, arguments)])


def click(x, y, button=1):
    xdotool("mousemove", x, y, "click", button)


def x_shows_stacking(lumeno, topmost):
    """Whether X agrees with the stacking. Wine leaves a popup to the window manager only when it was
    activated; an unmanaged one has no state in X to agree."""
    if "window state:" not in lumeno.x_property("WM_STATE"):
        return True
    return ("_NET_WM_STATE_ABOVE" in lumeno.x_property("_NET_WM_STATE")) == topmost


def check_geometry(failures, what, geometry, x, y):
    failures.expect((geometry.x, geometry.y) == (x, y), f"{what} at {geometry}, expected +{x}+{y}")


def shows_the_sign_where_it_was_and_stores_where_it_is_dragged(tools, failures):
    with Lumeno(tools, WindowLeft=1500, WindowTop=750, VisibilityLevel=200, AlwaysOnTop=1,
                CloseAfterMinutes=0.2) as lumeno:  # twelve seconds: time enough to look, drag and click
        lumeno.start()
        placed = x_geometry(lumeno.window)
        check_geometry(failures, "the placed sign", placed, 100, 50)
        failures.expect(placed.width == round((8850 + 100) / TWIPS_PER_PIXEL), f"width of {placed}")
        failures.expect(placed.height >= round(960 / TWIPS_PER_PIXEL), f"height of {placed}")
        failures.expect(lumeno.x_opacity() == 200 * OPACITY_PER_ALPHA, f"X opacity {lumeno.x_opacity()} for 200")

        sign = lumeno.sign()
        failures.require(sign is not None, "Wine lost the sign window")
        failures.expect(sign.topmost, "the sign is not topmost in Wine")
        failures.expect(x_shows_stacking(lumeno, True), "the window manager keeps the sign among the others")
        failures.expect(sign.layered and sign.alpha == 200, f"Wine: layered {sign.layered}, alpha {sign.alpha}")
        failures.expect(sign.rect == placed, f"Wine has the sign at {sign.rect}, X at {placed}")

        # Moves without a button pressed leave the sign where it is.
        for offset in (0, 30, 60):
            xdotool("mousemove", placed.x + 40 + offset, placed.y + 20 + offset // 3)
            time.sleep(0.05)
        check_geometry(failures, "the sign after moves without a button", x_geometry(lumeno.window), placed.x,
                       placed.y)

        xdotool("mousemove", placed.x + 40, placed.y + 20, "mousedown", 1)
        for _ in range(6):
            xdotool("mousemove_relative", "--", 25, 15)
            time.sleep(0.05)
        xdotool("mouseup", 1)
        time.sleep(0.3)
        dragged = x_geometry(lumeno.window)
        check_geometry(failures, "the dragged sign", dragged, placed.x + 150, placed.y + 90)
        sign = lumeno.sign()
        failures.expect(sign is not None and sign.rect == dragged,
                        f"after the drag Wine has the sign at {sign and sign.rect}, X at {dragged}")

        click(dragged.x + 40, dragged.y + 20, 3)
        failures.expect(wait_for(lambda: lumeno.options() is not None, 5), "a right click opens the options")

        status = lumeno.wait_for_exit(20)
        failures.require(status == 0, f"the sign closes itself, and the program, with status 0: {status}")
        stored = lumeno.stored_settings()
        failures.expect(stored.get("WindowLeft") == str(dragged.x * TWIPS_PER_PIXEL) and
                        stored.get("WindowTop") == str(dragged.y * TWIPS_PER_PIXEL),
                        f"stored place {stored}, dragged to {dragged}")
        failures.expect(len(lumeno.ini_lines()) == 203, f"lumeno.ini has {len(lumeno.ini_lines())} lines")


def saving_the_options_puts_the_sign_on_top_without_moving_it(tools, failures):
    with Lumeno(tools, WindowLeft=3000, WindowTop=1500, VisibilityLevel=255, CloseAfterMinutes=0.2) as lumeno:
        lumeno.start()
        sign = lumeno.sign()
        failures.require(sign is not None, "Wine lost the sign window")
        failures.expect(not sign.topmost, "the sign is topmost in Wine before the save")
        failures.expect(x_shows_stacking(lumeno, False), "the window manager keeps the sign above before the save")
        failures.expect(sign.alpha == 255, f"Wine: alpha {sign.alpha} for level 255")
        failures.expect(lumeno.x_opacity() == 255 * OPACITY_PER_ALPHA, f"X opacity {lumeno.x_opacity()} for 255")
        placed = x_geometry(lumeno.window)

        click(placed.x + 40, placed.y + 20, 3)
        failures.require(wait_for(lambda: lumeno.options() is not None, 5), "a right click opens the options")
        time.sleep(0.3)
        dialog = lumeno.options().client
        failures.expect((dialog.width, dialog.height) ==
                        (round(4965 / TWIPS_PER_PIXEL), round(3150 / TWIPS_PER_PIXEL)), f"options dialog {dialog}")

        def click_control(left, top, width, height):
            click(dialog.x + int((left + width / 2) / TWIPS_PER_PIXEL),
                  dialog.y + int((top + height / 2) / TWIPS_PER_PIXEL))
            time.sleep(0.3)

        click_control(1575, 735, 2895, 375)  # Check1: always on top
        click_control(3360, 2520, 1335, 375)  # Command2: save
        failures.expect(wait_for(lambda: lumeno.options() is None, 3), "the save closes the options")
        failures.expect(wait_for(lambda: (lumeno.sign() or sign).topmost, 3), "the save puts the sign on top")
        failures.expect(wait_for(lambda: x_shows_stacking(lumeno, True), 3),
                        "the window manager keeps the sign among the others after the save")
        check_geometry(failures, "the sign after the save", x_geometry(lumeno.window), placed.x, placed.y)

        status = lumeno.wait_for_exit(20)
        failures.require(status == 0, f"the sign closes itself with status 0: {status}")
        failures.expect(lumeno.stored_settings().get("AlwaysOnTop") == "1", "AlwaysOnTop not stored")


def a_stored_place_off_the_screen_shows_the_sign_whole_on_it_and_is_corrected(tools, failures):
    minutes = 0.05
    with Lumeno(tools, WindowLeft=-1e9, WindowTop=1e6, CloseAfterMinutes=minutes) as lumeno:
        lumeno.start()
        shown = time.monotonic()
        placed = x_geometry(lumeno.window)
        screen_height = int(run(["xdotool", "getdisplaygeometry"]).split()[1])
        failures.expect(placed.x == 0 and placed.y + placed.height == screen_height,
                        f"the sign at {placed}, not on the screen whole")
        sign = lumeno.sign()
        failures.require(sign is not None, "Wine lost the sign window")
        failures.expect(not sign.topmost and sign.alpha == 150, "not the default stacking and level 150 in Wine")
        failures.expect(lumeno.x_opacity() == 150 * OPACITY_PER_ALPHA, f"X opacity {lumeno.x_opacity()} for 150")

        status = lumeno.wait_for_exit(20)
        failures.require(status == 0, f"the sign closes itself with status 0: {status}")
        # The close comes at the tick after the set time, never before it.
        lasted = time.monotonic() - shown
        failures.expect(lasted >= minutes * 60, f"closed after {lasted:.1f} s, before {minutes * 60:.0f} s")
        stored = lumeno.stored_settings()
        failures.expect(stored.get("WindowLeft") == "0" and
                        stored.get("WindowTop") == str(placed.y * TWIPS_PER_PIXEL),
                        f"stored place {stored}, shown at {placed}")


def a_stored_place_partly_off_the_screen_is_kept(tools, failures):
    # 300 of its 597 pixels left of the screen: it can still be taken hold of, so lumeno leaves it there.
    # Where it shows is the window manager's choice here: openbox puts a newly mapped Wine window on the
    # screen, which Windows would not do; the Linux test sees the sign at -300.
    with Lumeno(tools, WindowLeft=-4500, WindowTop=750, CloseAfterMinutes=0.05) as lumeno:
        lumeno.start()
        status = lumeno.wait_for_exit(20)
        failures.require(status == 0, f"the sign closes itself with status 0: {status}")
        stored = lumeno.stored_settings()
        failures.expect(stored.get("WindowLeft") == "-4500" and stored.get("WindowTop") == "750",
                        f"stored place {stored}")


def an_unusable_file_is_replaced_with_the_program_folder_in_windows_form(tools, failures):
    # A file of one line cannot be read: lumeno writes the defaults at once, as at a first save.
    with Lumeno(tools, ini_bytes=b"damaged\r\n") as lumeno:
        lumeno.start()
        folder = "Z:" + os.path.abspath(lumeno.folder).replace("/", "\\")
        expected = [folder + "\\Database\\Velmora.mdb", folder + "\\\\", folder + "\\Images\\",
                    folder + "\\Maps\\", folder + "\\Explain\\", "", folder + "\\Audio\\"]
        lines = [line.decode("cp1252", "replace") for line in lumeno.ini_lines()]
        failures.expect(len(lines) == 203, f"lumeno.ini has {len(lines)} lines")
        failures.expect(lines[:7] == expected, f"lines 1 to 7: {lines[:7]}, expected {expected}")


def a_second_start_brings_the_running_sign_to_the_front_and_ends_without_saving(tools, failures):
    with Lumeno(tools, CloseAfterMinutes=0.3) as lumeno:
        lumeno.start()
        # The options dialog takes the foreground from the sign.
        placed = x_geometry(lumeno.window)
        click(placed.x + 40, placed.y + 20, 3)
        failures.require(wait_for(lambda: getattr(lumeno.options(), "foreground", False), 5),
                         "a right click opens the options in the foreground")
        with open(os.path.join(lumeno.folder, "lumeno.ini"), "rb") as ini:
            before = ini.read()

        try:
            second = subprocess.run(["wine", lumeno.program], cwd=lumeno.folder, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.DEVNULL, timeout=10)
        except subprocess.TimeoutExpired:
            raise CaseFailed("the second start did not end at once")
        failures.expect(second.returncode == 0, f"the second start ended with status {second.returncode}")
        failures.expect(wait_for(lambda: getattr(lumeno.sign(), "foreground", False), 5),
                        "the running sign is not in the foreground")
        with open(os.path.join(lumeno.folder, "lumeno.ini"), "rb") as ini:
            failures.expect(ini.read() == before, "the second start changed lumeno.ini")
        failures.expect(lumeno.process.poll() is None, "the first sign ended")


def a_killed_sign_leaves_nothing_that_keeps_the_next_start_away(tools, failures):
    with Lumeno(tools, CloseAfterMinutes=0.05) as lumeno:
        lumeno.start()
        lumeno.process.kill()
        lumeno.process.wait()
        lumeno.start()
        status = lumeno.wait_for_exit(20)
        failures.require(status == 0, f"the next sign closes itself with status 0: {status}")


CASES = {
    "ShowsTheSignWhereItWasAndStoresWhereItIsDragged": shows_the_sign_where_it_was_and_stores_where_it_is_dragged,
    "SavingTheOptionsPutsTheSignOnTopWithoutMovingIt": saving_the_options_puts_the_sign_on_top_without_moving_it,
    "AStoredPlaceOffTheScreenShowsTheSignWholeOnItAndIsCorrected":
        a_stored_place_off_the_screen_shows_the_sign_whole_on_it_and_is_corrected,
    "AStoredPlacePartlyOffTheScreenIsKept": a_stored_place_partly_off_the_screen_is_kept,
    "AnUnusableFileIsReplacedWithTheProgramFolderInWindowsForm":
        an_unusable_file_is_replaced_with_the_program_folder_in_windows_form,
    "ASecondStartBringsTheRunningSignToTheFrontAndEndsWithoutSaving":
        a_second_start_brings_the_running_sign_to_the_front_and_ends_without_saving,
    "AKilledSignLeavesNothingThatKeepsTheNextStartAway": a_killed_sign_leaves_nothing_that_keeps_the_next_start_away,
}


def end_on_termination(*_):
    # CTest's timeout: end lumeno.exe and remove its folder on the way out.
    sys.exit(1)


def main():
    signal.signal(signal.SIGTERM, end_on_termination)
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--lumeno", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--settings-tool", required=True)
    parser.add_argument("cases", nargs="+", choices=sorted(CASES))
    tools = parser.parse_args()
    if not os.environ.get("DISPLAY"):
        print("DISPLAY names no X server to run on")
        return SKIPPED
    failed = False
    for name in tools.cases:
        failures = Failures()
        try:
            CASES[name](tools, failures)
        except CaseFailed as failure:
            failures.messages.append(str(failure))
        for message in failures.messages:
            print(f"{name}: {message}")
        print(f"{name}: {'FAILED' if failures.messages else 'passed'}")
        failed |= bool(failures.messages)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

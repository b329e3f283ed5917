#!/usr/bin/env python3
"""Opens the viewer's windows in a real X server under a window manager
and reports where their frames stand.

Starts Xvfb with one screen of the given size and openbox on it, starts
the viewer (QT_SCALE_FACTOR as given) on the demo database of a build
tree with a settings file of its own, opens a pedigree, then every dialog
of the menus ﾌｧｲﾙ and 操作 (and the help window) in turn (最近の馬 is a
popup menu, which no window manager frames), and prints for
each the frame the window manager drew: the client's place and size from
xwininfo with the widths of _NET_FRAME_EXTENTS around it, and whether it
lies inside the screen. Exit status 1 when a frame reaches outside.

Needs Debian's xvfb, openbox, xdotool and x11-utils (and scrot for --shots). Not a test of the
build: a check run by hand, e.g.

  scripts/x11-frames.py build/default --screen 1280x800 --scale 1.5
"""
import argparse
import os
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import time

CAPTION_MAIN = "ZELKOVA ゼルコバ血統ビューア"


def run(args, env, check=True):
    return subprocess.run(args, env=env, check=check, capture_output=True, text=True).stdout


def wait_for(predicate, timeout=15.0, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return None


def visible_windows(env, caption):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^%s$" % re.escape(caption)],
                         env=env, capture_output=True, text=True).stdout
    return [int(w) for w in out.split()]


def frame_of(env, wid):
    info = run(["xwininfo", "-id", str(wid)], env)
    x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
    y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
    w = int(re.search(r"Width:\s+(\d+)", info).group(1))
    h = int(re.search(r"Height:\s+(\d+)", info).group(1))
    prop = run(["xprop", "-id", str(wid), "_NET_FRAME_EXTENTS"], env, check=False)
    m = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", prop)
    left, right, top, bottom = (int(v) for v in m.groups()) if m else (0, 0, 0, 0)
    return (x - left, y - top, w + left + right, h + top + bottom), (x, y, w, h), (left, right, top, bottom)


class Session:
    def __init__(self, build, width, height, scale, display):
        self.build = pathlib.Path(build).resolve()
        self.width, self.height = width, height
        self.tmp = pathlib.Path(tempfile.mkdtemp(prefix="zelkova-x11-"))
        self.env = dict(os.environ, DISPLAY=":%d" % display, QT_QPA_PLATFORM="xcb",
                        QT_SCALE_FACTOR=str(scale), XDG_CONFIG_HOME=str(self.tmp / "config"),
                        HOME=str(self.tmp))
        self.env.pop("WAYLAND_DISPLAY", None)
        self.procs = []
        self.rows = []
        self.outside = 0

    def start(self, display):
        self.procs.append(subprocess.Popen(
            ["Xvfb", ":%d" % display, "-screen", "0", "%dx%dx24" % (self.width, self.height),
             "-nolisten", "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        if not wait_for(lambda: os.path.exists("/tmp/.X11-unix/X%d" % display)):
            raise SystemExit("Xvfb did not start")
        shutil.copy("/etc/xdg/openbox/rc.xml", self.tmp / "openbox-rc.xml")
        self.procs.append(subprocess.Popen(["openbox", "--config-file", str(self.tmp / "openbox-rc.xml")],
                                           env=self.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL))
        wait_for(lambda: "window id" in run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], self.env,
                                               check=False))
        demo = self.build / "demo"
        ini = self.tmp / "config" / "zelkova" / "ZELKOVA.INI"
        ini.parent.mkdir(parents=True)
        (self.tmp / "text").mkdir()
        ini.write_bytes(("[Environ.]\r\nDir=%s\r\nTxtDir=%s\r\nSeisekiDir=%s\r\nG1Dir=%s\r\n" % (
            demo / "data", self.tmp / "text", demo / "seiseki", demo / "g1")).encode())
        self.procs.append(subprocess.Popen([str(self.build / "src" / "zelkova")], env=self.env,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    def stop(self):
        for p in reversed(self.procs):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def grow_title_bar(self):
        rc = pathlib.Path("/etc/xdg/openbox/rc.xml").read_text()
        rc = re.sub(r"(<font place=\"(?:Active|Inactive)Window\">\s*<name>[^<]*</name>\s*<size>)8<",
                    r"\g<1>24<", rc)
        target = self.tmp / "openbox-rc.xml"
        target.write_text(rc)
        run(["openbox", "--reconfigure"], self.env, check=False)
        # openbox reads the file named at its start; it was started with
        # --config-file, so --reconfigure reads this one.
        time.sleep(1.5)

    def key(self, *keys):
        run(["xdotool", "key", "--delay", "80"] + list(keys), self.env)

    def type(self, text):
        run(["xdotool", "type", "--delay", "30", text], self.env)

    def measure(self, name, caption, before=()):
        wid = wait_for(lambda: [w for w in visible_windows(self.env, caption) if w not in before])
        if not wid:
            self.rows.append((name, None))
            return None
        wid = wid[0]
        time.sleep(0.6)  # the frame and any refit settle
        frame, client, extents = frame_of(self.env, wid)
        if self.shots:
            run(["scrot", "-o", str(self.shots / (name.replace(" ", "_").replace(",", "") + ".png"))],
                self.env, check=False)
        x, y, w, h = frame
        inside = x >= 0 and y >= 0 and x + w <= self.width and y + h <= self.height
        self.outside += 0 if inside else 1
        self.rows.append((name, (frame, client, extents, inside)))
        return wid

    def dialog(self, name, caption, keys, close=("Escape",)):
        main = visible_windows(self.env, CAPTION_MAIN)
        run(["xdotool", "windowactivate", "--sync", str(main[0])], self.env, check=False)
        time.sleep(0.2)
        self.key(*keys)
        wid = self.measure(name, caption)
        if wid:
            for k in close:
                self.key(k)
            wait_for(lambda: not visible_windows(self.env, caption), timeout=5)
        else:
            self.key("Escape")  # whatever opened instead (a menu, a message)

    def report(self):
        print("screen %dx%d  QT_SCALE_FACTOR=%s" % (self.width, self.height, self.env["QT_SCALE_FACTOR"]))
        for name, row in self.rows:
            if row is None:
                print("  %-16s not seen" % name)
                continue
            (x, y, w, h), client, extents, inside = row
            print("  %-16s frame %4dx%-4d at %4d,%-4d  (client %dx%d, extents l%d r%d t%d b%d)  %s" % (
                name, w, h, x, y, client[2], client[3], *extents, "inside" if inside else "OUTSIDE"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="build tree with src/zelkova and demo/")
    parser.add_argument("--screen", default="1280x800")
    parser.add_argument("--scale", default="1")
    parser.add_argument("--display", type=int, default=97)
    parser.add_argument("--shots", help="a folder for a screenshot of each window (scrot)")
    args = parser.parse_args()
    width, height = (int(v) for v in args.screen.split("x"))
    s = Session(args.build, width, height, args.scale, args.display)
    s.shots = pathlib.Path(args.shots) if args.shots else None
    if s.shots:
        s.shots.mkdir(parents=True, exist_ok=True)
    try:
        s.start(args.display)
        s.measure("main window", CAPTION_MAIN)
        # A pedigree for the commands that need one: the name dialog, a
        # stored name typed, OK.
        s.dialog("血統オープン", "馬名入力ダイアログ", ["ctrl+k"], close=())
        s.type("sadler tiger")
        s.key("Return")
        wait_for(lambda: not visible_windows(s.env, "馬名入力ダイアログ"), timeout=10)
        s.dialog("ファイルに出力", "テキスト出力", ["ctrl+f"])
        # Its settings dialog, from the button 設定 (the third of the row).
        s.dialog("テキスト出力環境", "テキスト出力環境", ["ctrl+f", "Tab", "Tab", "space"],
                 close=("Escape", "Escape"))
        s.dialog("印刷", "印刷", ["alt+f", "p"])
        s.dialog("印刷プレビュー", "印刷プレビュー", ["alt+f", "v"])
        s.dialog("画像として保存", "画像として保存", ["alt+f", "i"])
        s.dialog("環境", "ディレクトリ設定", ["alt+f", "e"])
        s.dialog("クロスを表示", "クロス表", ["ctrl+b"])
        s.dialog("血統分析", "血統分析", ["alt+b", "a"])
        s.dialog("成績表示", "成績表示", ["F4"])
        s.dialog("産駒一覧", "産駒一覧", ["alt+b", "o"])
        s.dialog("兄弟", "兄弟", ["alt+b", "s"])
        s.dialog("牝系", "牝系", ["alt+b", "f"])
        s.dialog("仮想配合", "仮想配合", ["alt+b", "m"])
        s.dialog("目次", "ZELKOVA ヘルプ", ["F1"])
        s.dialog("バージョン情報", "ZELKOVA のバージョン情報", ["alt+h", "a"])
        # The window manager's frame changes under the shown window: a
        # title font three times as large makes the title bar taller.
        s.grow_title_bar()
        s.measure("main, taller title", CAPTION_MAIN)
        s.dialog("産駒一覧, taller title", "産駒一覧", ["alt+b", "o"])
        s.report()
    finally:
        s.stop()
    return 1 if s.outside else 0


if __name__ == "__main__":
    sys.exit(main())

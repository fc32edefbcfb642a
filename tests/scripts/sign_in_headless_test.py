#!/usr/bin/env python3
"""The real game, headless, signs in against the social network's stand-in on loopback.

Usage: sign_in_headless_test.py GAME STANDIN WORK_DIR

A first run meets no kept sign-in: it asks for a device code, polls, is approved and takes the
player's id into the settings file. Its token is kept in a file only the player may read and in
none of the game's other files. A second run signs in silently with that token: no code is
asked for. A third, against a network that no longer knows the token, drops it.
"""
import os
import shutil
import stat
import subprocess
import sys


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


class Standin:
    def __init__(self, standin, log_path, *args):
        self.log_path = log_path
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen([standin, "--port", "0", "--max-seconds", "60", *args],
                                     stdout=subprocess.PIPE, stderr=self.log, text=True)
        line = self.proc.stdout.readline().strip()
        prefix = "listening on 127.0.0.1:"
        if not line.startswith(prefix):
            fail("the stand-in did not start: " + line)
        self.base = "http://127.0.0.1:%s/" % line[len(prefix):]

    def stop(self):
        self.proc.terminate()
        self.proc.wait(timeout=10)
        self.log.close()
        with open(self.log_path) as f:
            return f.read().splitlines()


def write_settings(work, base, authorised):
    with open(os.path.join(work, "voltmender.dat"), "w") as f:
        f.write("[FACEBOOK]\nauthorised=%d\n[SERVICES]\n" % authorised)
        f.write("social_app_id=4242\n")
        f.write("social_device_url=%sdevice/code\n" % base)
        f.write("social_token_url=%sdevice/token\n" % base)
        f.write("social_graph_url=%s\n" % base)


def run_game(game, work, frames):
    # Without a session bus the token goes to its file, whatever desktop runs the test.
    env = dict(os.environ)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    out = subprocess.run([game, "--headless", "--save-dir", work, "--frames", str(frames)],
                         capture_output=True, text=True, timeout=120, env=env)
    if out.returncode != 0:
        fail("the game exited with %d" % out.returncode)
    return out.stderr + out.stdout


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


def settings_id(work):
    section = None
    for line in read(os.path.join(work, "voltmender.dat")).splitlines():
        if line.startswith("["):
            section = line.strip()
        elif section == "[FACEBOOK]" and line.startswith("id="):
            return line[3:].strip()
    return None


def main():
    game, standin, work = sys.argv[1:4]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    token_path = os.path.join(work, "social_token")

    # First run: the device grant, then the profile.
    net = Standin(standin, os.path.join(work, "standin1.log"),
                  "--player", "777:Ada", "--polls", "pending,token")
    write_settings(work, net.base, 1)
    log = run_game(game, work, 1200)
    asked = net.stop()
    if "Facebook response (me) received" not in log:
        fail("the first run did not take the profile:\n" + log)
    if not any(l.startswith("POST /device/code 200") for l in asked):
        fail("no device code was asked for: %s" % asked)
    if settings_id(work) != "777":
        fail("the settings file holds id %s" % settings_id(work))
    if not os.path.exists(token_path):
        fail("no token was kept")
    mode = stat.S_IMODE(os.stat(token_path).st_mode)
    if mode != 0o600:
        fail("the token file has mode %o" % mode)
    token = read(token_path).split()[0]
    for name in os.listdir(work):
        path = os.path.join(work, name)
        if name != "social_token" and os.path.isfile(path) and token in read(path):
            fail("the token is in " + name)

    # Second run: the kept token signs in without a code.
    net = Standin(standin, os.path.join(work, "standin2.log"),
                  "--token", token + "=777:Ada", "--deny")
    write_settings(work, net.base, 1)
    log = run_game(game, work, 600)
    asked = net.stop()
    if any("/device/" in l for l in asked):
        fail("the kept sign-in still asked for a code: %s" % asked)
    if "GET /me 200 me 777" not in asked or "Facebook response (me) received" not in log:
        fail("the kept sign-in did not take the profile: %s" % asked)

    # Third run: the network no longer knows the token, so it is dropped.
    net = Standin(standin, os.path.join(work, "standin3.log"), "--deny")
    write_settings(work, net.base, 1)
    run_game(game, work, 600)
    asked = net.stop()
    if "GET /me 401 invalid_token" not in asked:
        fail("the unknown token was not sent: %s" % asked)
    if os.path.exists(token_path):
        fail("the refused token is still kept")
    print("ok")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Two installs of the game signed in as one player end with the same, merged progress.

Starts the maker's service (on SQLite, or on a throw-away PostgreSQL cluster) and the social
network's stand-in on 127.0.0.1, each on a free port and stopped by its own process id; runs
headless games at the window's pace with separate save folders; then checks each store holds
the union of the progress, and that a client with a forged token is refused and changes nothing.

Usage: two_installs.py --game G --server S --standin T --scripts DIR --work DIR [--db sqlite|postgresql]
Exit 0 on success, 77 when PostgreSQL cannot start here (the test is then skipped), 1 on failure.
"""
import argparse
import json
import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import sys
import time
import urllib.error
import urllib.parse
import urllib.request

SKIP = 77
PLAYER_ID = "424242"
PLAYER_NAME = "Ada"
OTHER_ID = "515151"
OTHER_TOKEN = "token-of-another-player"
# A token the stand-in holds for the player, for the test's own reads of the server's copy.
PLAYER_TOKEN = "token-of-the-player-for-the-test"


def fail(message):
    print("FAIL: " + message, flush=True)
    sys.exit(1)


class service:
    """A program of ours that prints 'listening on 127.0.0.1:PORT' once it serves."""

    def __init__(self, name, command, log_path, timeout=20):
        self.name = name
        self.log = open(log_path, "w")
        self.proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=self.log, text=True)
        self.port = None
        deadline = time.monotonic() + timeout
        seen = ""
        while time.monotonic() < deadline and self.port is None:
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.2)
            if ready:
                line = self.proc.stdout.readline()
                if not line:
                    break
                seen += line
                found = re.search(r"listening on 127\.0\.0\.1:(\d+)", line)
                if found:
                    self.port = int(found.group(1))
            elif self.proc.poll() is not None:
                break
        if self.port is None:
            self.stop()
            fail(f"{name} did not start: {seen.strip()} (log: {log_path})")

    def url(self, path=""):
        return f"http://127.0.0.1:{self.port}/{path}"

    def stop(self):
        if self.proc.poll() is None:
            os.kill(self.proc.pid, signal.SIGTERM)
            try:
                self.proc.wait(timeout=10)
            except subprocess.TimeoutExpired:
                os.kill(self.proc.pid, signal.SIGKILL)
                self.proc.wait()
        self.log.close()


class postgres_cluster:
    """A throw-away cluster in a folder of its own, run as an unprivileged user."""

    BIN = "/usr/lib/postgresql/15/bin"

    def __init__(self, folder):
        self.folder = folder
        self.data = os.path.join(folder, "data")
        self.proc = None
        self.as_user = []
        if os.geteuid() == 0:
            # The server refuses to run as root: the cluster belongs to nobody.
            os.makedirs(folder, exist_ok=True)
            nobody = pwd.getpwnam("nobody")
            os.chown(folder, nobody.pw_uid, nobody.pw_gid)
            self.as_user = ["runuser", "-u", "nobody", "--"]
        else:
            os.makedirs(folder, exist_ok=True)

    def start(self):
        initdb = os.path.join(self.BIN, "initdb")
        if not os.path.exists(initdb):
            return "PostgreSQL's initdb is not installed"
        made = subprocess.run(self.as_user + [initdb, "-D", self.data, "-A", "trust", "-U",
                                              "voltmender", "--no-sync"],
                              capture_output=True, text=True, timeout=120)
        if made.returncode != 0:
            return "initdb failed: " + made.stderr.strip()[-300:]
        import socket
        with socket.socket() as s:
            s.bind(("127.0.0.1", 0))
            self.port = s.getsockname()[1]
        started = subprocess.run(
            self.as_user + [os.path.join(self.BIN, "pg_ctl"), "-D", self.data, "-w", "-t", "60",
                            "-l", os.path.join(self.folder, "postgres.log"), "-o",
                            f"-p {self.port} -k {self.folder} -c listen_addresses=127.0.0.1 "
                            "-c fsync=off", "start"],
            capture_output=True, text=True, timeout=90)
        if started.returncode != 0:
            return "postgres did not start: " + started.stderr.strip()[-300:]
        with open(os.path.join(self.data, "postmaster.pid")) as f:
            self.pid = int(f.readline())
        return None

    def url(self):
        return f"postgresql://voltmender@127.0.0.1:{self.port}/postgres"

    def stop(self):
        if getattr(self, "pid", None):
            try:
                os.kill(self.pid, signal.SIGTERM)
                for _ in range(100):
                    os.kill(self.pid, 0)
                    time.sleep(0.1)
            except ProcessLookupError:
                pass


def write_settings(save, maker, standin, authorised):
    os.makedirs(save, exist_ok=True)
    with open(os.path.join(save, "voltmender.dat"), "w") as f:
        f.write("[SERVICES]\n")
        f.write(f"maker_base_url = {maker.url()}\n")
        f.write("social_app_id = 1234567890\n")
        f.write(f"social_device_url = {standin.url('device/code')}\n")
        f.write(f"social_token_url = {standin.url('device/token')}\n")
        f.write(f"social_graph_url = {standin.url()}\n")
        f.write("[FACEBOOK]\n")
        f.write(f"authorised = {authorised}\n")
        # Music and effects off: the run is headless anyway, and quicker so.
        f.write("[SETTINGS]\nmusic = 0\nsfx = 0\n")


def admin(args, db, *command):
    done = subprocess.run([args.server, *command, "--db", db], capture_output=True, text=True,
                          timeout=30)
    if done.returncode != 0:
        fail(f"voltmender-server {' '.join(command)} failed: {done.stderr}")


def settings_of(save):
    """The HALVO section of an install's settings file, as numbers."""
    values, section = {}, None
    with open(os.path.join(save, "voltmender.dat")) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                section = line.strip("[]")
            elif section == "HALVO" and "=" in line:
                key, value = (part.strip() for part in line.split("=", 1))
                values[key] = int(float(value.strip('"')))
    return values


def both(args, *runs):
    """Runs games side by side, each (save folder, frames, extra arguments); their logs."""
    games = []
    for save, frames, extra in runs:
        command = [args.game, "--headless", "--realtime", "--save-dir", save, "--frames",
                   str(frames), "--report", os.path.join(save, "report.json"), *extra]
        games.append((subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       text=True), frames))
    logs = []
    for game, frames in games:
        try:
            _, log = game.communicate(timeout=frames / 60 + 60)
        except subprocess.TimeoutExpired:
            game.kill()
            _, log = game.communicate()
            fail("a game did not end in time: " + log[-2000:])
        if game.returncode != 0:
            fail(f"a game exited with {game.returncode}: {log[-2000:]}")
        logs.append(log)
    return logs


def stored(save):
    """The progress store as the game saved it in scope.ini."""
    with open(os.path.join(save, "scope.ini")) as f:
        text = f.read()
    found = re.search(r"^\s*0\s*=\s*(.*)$", text, re.M)
    if not found:
        fail("no stored progress in " + save)
    value = found.group(1).strip()
    if value.startswith('"') and value.endswith('"'):
        value = value[1:-1]
    return json.loads(value)


def level_perc(store, pack, robot, level):
    return store.get(f"pck_{pack:02X}_rbt_{robot:02X}_lvl_{level:02X}_perc", 0)


def server_copy(maker, token):
    request = urllib.request.Request(maker.url(f"vm/loaddata.php?fb={PLAYER_ID}"),
                                     headers={"Authorization": "Bearer " + token})
    with urllib.request.urlopen(request, timeout=10) as reply:
        return reply.read().decode()


def forged_upload(maker, token, body_store):
    form = urllib.parse.urlencode({"sc": body_store, "fb": PLAYER_ID}).encode()
    request = urllib.request.Request(maker.url("vm/savedata.php?"), data=form,
                                     headers={"Authorization": "Bearer " + token})
    try:
        with urllib.request.urlopen(request, timeout=10) as reply:
            return reply.status
    except urllib.error.HTTPError as e:
        return e.code


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--game", required=True)
    p.add_argument("--server", required=True)
    p.add_argument("--standin", required=True)
    p.add_argument("--scripts", required=True)
    p.add_argument("--work", required=True)
    p.add_argument("--db", choices=["sqlite", "postgresql"], default="sqlite")
    args = p.parse_args()

    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    cluster = None
    started = []
    try:
        if args.db == "postgresql":
            cluster = postgres_cluster(os.path.join(args.work, "pg"))
            why = cluster.start()
            if why:
                print("SKIPPED: PostgreSQL cannot start here: " + why, flush=True)
                return SKIP
            db = cluster.url()
        else:
            db = "sqlite:" + os.path.join(args.work, "server.sqlite")

        standin = service("the social stand-in", [
            args.standin, "--port", "0", "--max-seconds", "600",
            "--player", f"{PLAYER_ID}:{PLAYER_NAME}",
            "--token", f"{OTHER_TOKEN}={OTHER_ID}:Eve",
            "--token", f"{PLAYER_TOKEN}={PLAYER_ID}:{PLAYER_NAME}"], os.path.join(args.work, "standin.log"))
        started.append(standin)
        maker = service("the maker's service", [
            args.server, "serve", "--port", "0", "--db", db, "--graph", standin.url()],
            os.path.join(args.work, "server.log"))
        started.append(maker)

        a = os.path.join(args.work, "install_a")
        b = os.path.join(args.work, "install_b")
        for save in (a, b):
            write_settings(save, maker, standin, authorised=1)
        # Both installs play at once, as two devices of one player would: first each signs in
        # (the stored sign-in renews itself at start, by the device code the first time), then
        # each wins its own level, then each starts again and takes in what the other sent.
        admin(args, db, "news", "12", "3", "Hola", "Hello")
        admin(args, db, "games", "7")
        both(args, (a, 600, ()), (b, 600, ()))
        # The first news ever and the first game count are only recorded.
        for save in (a, b):
            halvo = settings_of(save)
            if (halvo.get("last_mess"), halvo.get("previous_games")) != (12, 7):
                fail(f"the first start-up recorded news and count as {halvo}")
        both(args, (a, 1200, ("--level", "0", "--script", os.path.join(args.scripts, "win0.txt"))),
             (b, 1200, ("--level", "6", "--script", os.path.join(args.scripts, "keys6.txt"))))
        # A newer message, shown at the next start-up of each (in a box over the title, so it is
        # not asked for while a level plays), and two new games of the maker.
        admin(args, db, "news", "13", "2", "Hola otra vez", "Hello again")
        admin(args, db, "games", "9")
        log_a, log_b = both(args, (a, 600, ()), (b, 600, ()))

        # The newer message was shown, once more to come; the badge counts the two new games.
        for save in (a, b):
            halvo = settings_of(save)
            if (halvo.get("last_mess"), halvo.get("last_mess_count")) != (13, 1):
                fail(f"after two showings of message 13 the settings hold {halvo}")
            with open(os.path.join(save, "report.json")) as f:
                report = json.load(f)
            if report["player"] != int(PLAYER_ID) or report["maker_games"] != {
                    "now": 9, "at_last_visit": 7}:
                fail(f"the last start-up's player and count are {report}")
        print("news shown as often as asked, the badge counts the new games", flush=True)

        for name, save, log in (("A", a, log_a), ("B", b, log_b)):
            s = stored(save)
            got = (level_perc(s, 0, 0, 0), level_perc(s, 1, 0, 0))
            if got != (100, 100):
                fail(f"install {name} holds levels 0 and 6 at {got}, not both 100\n{log[-3000:]}")
        print("both installs hold the union of their progress", flush=True)

        # A client with another player's token, and one with a made-up token, are refused, and
        # the copy the player's own token reads back is the same before and after.
        copy_before = server_copy(maker, PLAYER_TOKEN)
        if len(copy_before) <= 1024:
            fail("the server holds no copy for the player: " + copy_before)
        forged = json.dumps({"version": 99, "pck_00_rbt_00_lvl_00_perc": 0,
                             "achievement_01": 9, "stats_games": 1})
        for token in (OTHER_TOKEN, "made-up-token-0000"):
            status = forged_upload(maker, token, forged)
            if status != 401:
                fail(f"an upload with a forged token got {status}, not 401")
        if server_copy(maker, PLAYER_TOKEN) != copy_before:
            fail("a refused upload changed the stored copy")
        print("forged tokens are refused and the stored copy is unchanged", flush=True)
        return 0
    finally:
        for s in reversed(started):
            s.stop()
        if cluster:
            cluster.stop()


if __name__ == "__main__":
    sys.exit(main())
